#include "lessons/results_store.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/file_io.h"

namespace vertunya {

namespace fs = std::filesystem;

namespace {

// A larger file in the waiting place is no pass.
constexpr std::uintmax_t kLargestResultsFile = kResultsFileLimit;

std::string InFolder(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

bool WriteInto(const std::string& folder, const std::string& name, const std::string& bytes,
               bool create_folder) {
    std::error_code error;
    if (create_folder) fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) return false;
    return WriteFileReplacing(InFolder(folder, name), bytes) == SaveResult::Saved;
}

}  // namespace

std::string PassFileName(const RecordTime& started, std::string_view machine,
                         std::uint32_t random_part) {
    std::string host;
    for (char c : machine) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        host += plain ? c : '-';
    }
    if (host.empty()) host = "machine";
    std::array<char, 64> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "%04d-%02d-%02d_%02d-%02d-%02d", started.Year,
                  started.Month, started.Day, started.Seconds / 3600, started.Seconds / 60 % 60,
                  started.Seconds % 60);
    std::array<char, 16> random{};
    std::snprintf(random.data(), random.size(), "%08x", static_cast<unsigned>(random_part));
    return std::string(stamp.data()) + "_" + host + "_" + random.data() + ".json";
}

ResultsStore::ResultsStore(ResultsFolders folders) : folders_(std::move(folders)) {}

std::string ResultsStore::WaitingFolder() const { return InFolder(folders_.Default, "waiting"); }

bool ResultsStore::Save(const std::string& file_name, const PassRecord& record) {
    const std::string bytes = PassRecordToJson(record);
    if (folders_.Teacher.empty()) return WriteInto(folders_.Default, file_name, bytes, true);
    if (WriteInto(folders_.Teacher, file_name, bytes, false)) {
        // A copy that waited from an earlier outcome is older than the one just written.
        std::error_code error;
        fs::remove(InFolder(WaitingFolder(), file_name), error);
        return true;
    }
    WriteInto(WaitingFolder(), file_name, bytes, true);
    return false;
}

int ResultsStore::DeliverWaiting() {
    std::error_code error;
    const fs::path waiting = WaitingFolder();
    if (!fs::is_directory(waiting, error)) return 0;
    const bool to_teacher = !folders_.Teacher.empty();
    const std::string target = to_teacher ? folders_.Teacher : folders_.Default;
    // Collected first: the loop removes what it has delivered.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(waiting, error), end; !error && it != end; it.increment(error)) {
        std::error_code entry_error;
        if (it->path().extension() == ".json" && it->is_regular_file(entry_error) &&
            it->file_size(entry_error) <= kLargestResultsFile) {
            files.push_back(it->path());
        }
    }
    int delivered = 0;
    for (const fs::path& path : files) {
        const std::optional<std::string> bytes = ReadFileBytes(path.string());
        if (!bytes) continue;
        PassRecordRead read = PassRecordFromJson(*bytes);
        if (!read.Record) continue;
        read.Record->CameLate = to_teacher;
        if (!WriteInto(target, path.filename().string(), PassRecordToJson(*read.Record),
                       !to_teacher)) {
            continue;
        }
        std::error_code removal;
        fs::remove(path, removal);
        ++delivered;
    }
    return delivered;
}

}  // namespace vertunya
