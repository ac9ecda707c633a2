#include "lessons/results_store.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <utility>

namespace vertunya {

namespace {

constexpr std::string_view kWaitingFolderName = "waiting";
// A taken name gets another random part; a folder full of planted names is given up on.
constexpr int kNameAttempts = 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLowerHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f'); }

std::uint32_t RandomPart() {
    std::random_device random;
    return static_cast<std::uint32_t>(random());
}

// The same pass's name with another random part.
std::string WithNewRandomPart(const std::string& name) {
    std::array<char, 16> random{};
    std::snprintf(random.data(), random.size(), "%08x", static_cast<unsigned>(RandomPart()));
    // "…_3f2a9c01.json": the random part is the 8 characters before the extension.
    if (!IsResultsFileName(name)) return name;
    return name.substr(0, name.size() - 13) + random.data() + ".json";
}

}  // namespace

std::string PassFileName(const RecordTime& started, std::string_view machine,
                         std::uint32_t random_part) {
    std::string host;
    for (char c : machine) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        // Works byte by byte, which keeps path separators and dots out of the file name: "pc 07"
        // becomes "pc-07", and a letter of two bytes becomes two dashes.
        host += plain ? c : '-';
    }
    if (host.empty()) host = "machine";
    std::array<char, 64> stamp{};
    // Seconds counts from midnight: 32703 gives 32703 / 3600 = 9, 545 % 60 = 5 and 32703 % 60 = 3,
    // written as 09-05-03.
    std::snprintf(stamp.data(), stamp.size(), "%04d-%02d-%02d_%02d-%02d-%02d", started.Year,
                  started.Month, started.Day, started.Seconds / 3600, started.Seconds / 60 % 60,
                  started.Seconds % 60);
    std::array<char, 16> random{};
    std::snprintf(random.data(), random.size(), "%08x", static_cast<unsigned>(random_part));
    return std::string(stamp.data()) + "_" + host + "_" + random.data() + ".json";
}

bool IsResultsFileName(std::string_view name) {
    // yyyy-mm-dd_hh-mm-ss_<machine>_<8 hex>.json
    constexpr std::string_view kStamp = "dddd-dd-dd_dd-dd-dd_";
    constexpr std::size_t kTail = 1 + 8 + 5;  // "_3f2a9c01.json"
    if (name.size() < kStamp.size() + 1 + kTail || !name.ends_with(".json")) return false;
    for (std::size_t i = 0; i < kStamp.size(); ++i) {
        if (kStamp[i] == 'd' ? !IsDigit(name[i]) : name[i] != kStamp[i]) return false;
    }
    const std::size_t random_at = name.size() - kTail;
    if (name[random_at] != '_') return false;
    for (std::size_t i = random_at + 1; i < random_at + 9; ++i) {
        if (!IsLowerHex(name[i])) return false;
    }
    for (std::size_t i = kStamp.size(); i < random_at; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '-')) {
            return false;
        }
    }
    return true;
}

ResultsStore::ResultsStore(ResultsFolders folders, const Clock& clock)
    : folders_(std::move(folders)), clock_(clock) {}

std::string ResultsStore::WaitingFolder() const {
    return (std::filesystem::path(folders_.Default) / kWaitingFolderName).string();
}

RecordTime ResultsStore::Now() const { return RecordTimeOf(clock_); }

FolderHandle* ResultsStore::DefaultFolder() {
    if (!default_) default_ = FolderHandle::Open(folders_.Default, true);
    if (!default_) return nullptr;
    if (!cleared_default_) {
        default_->RemoveStaleSideFiles();
        cleared_default_ = true;
    }
    return &*default_;
}

FolderHandle* ResultsStore::TeacherFolder() {
    if (folders_.Teacher.empty()) return nullptr;
    // Opened again after a failure: a network folder may have been mounted anew.
    if (!teacher_) teacher_ = FolderHandle::Open(folders_.Teacher, false);
    if (!teacher_) return nullptr;
    if (!cleared_teacher_) {
        // A folder where the pupils may not list (the recommended one) keeps such files
        // until the teacher clears it; that is as far as the pupil's program can go.
        teacher_->RemoveStaleSideFiles();
        cleared_teacher_ = true;
    }
    return &*teacher_;
}

FolderHandle* ResultsStore::Waiting(bool create) {
    if (!waiting_) {
        FolderHandle* home = DefaultFolder();
        if (!home || !home->MakePrivate()) return nullptr;
        waiting_ = home->OpenInside(std::string(kWaitingFolderName), create);
        // A link, or a folder that is not the pupil's own, is never used: what is
        // delivered from it is removed from it.
        if (waiting_ && !waiting_->MakePrivate()) waiting_.reset();
    }
    if (!waiting_) return nullptr;
    return &*waiting_;
}

bool ResultsStore::WriteAs(FolderHandle& folder, std::string& name, std::string_view bytes,
                           unsigned mode) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        switch (folder.WriteOwnFile(name, bytes, mode)) {
            case OwnFileWrite::Written:
                return true;
            case OwnFileWrite::Failed:
                return false;
            case OwnFileWrite::Taken:
                break;
        }
        const std::string renamed = WithNewRandomPart(name);
        if (renamed == name) return false;
        for (auto& [original, now] : renamed_) {
            if (now == name) now = renamed;
        }
        if (!renamed_.contains(name)) renamed_[name] = renamed;
        name = renamed;
    }
    return false;
}

bool ResultsStore::Save(std::string& file_name, const PassRecord& record) {
    if (const auto found = renamed_.find(file_name); found != renamed_.end()) {
        file_name = found->second;
    }
    const std::string bytes = PassRecordToJson(record);
    if (folders_.Teacher.empty()) {
        FolderHandle* home = DefaultFolder();
        return home && WriteAs(*home, file_name, bytes, kOwnResultsMode);
    }
    const std::string waiting_name = file_name;
    if (FolderHandle* teacher = TeacherFolder()) {
        if (WriteAs(*teacher, file_name, bytes, kSharedResultsMode)) {
            // A copy that waited from an earlier outcome is older than the one just written.
            if (FolderHandle* waiting = Waiting(false)) waiting->RemoveOwnFile(waiting_name);
            if (something_waits_) DeliverWaiting();
            return true;
        }
        teacher_.reset();
    }
    if (FolderHandle* waiting = Waiting(true)) {
        std::string name = waiting_name;
        if (waiting->WriteOwnFile(name, bytes, kOwnResultsMode) == OwnFileWrite::Written) {
            something_waits_ = true;
        }
    }
    return false;
}

int ResultsStore::DeliverWaiting() {
    FolderHandle* waiting = Waiting(false);
    if (!waiting) {
        something_waits_ = false;
        return 0;
    }
    std::vector<std::string> names;
    for (std::string& name : waiting->Names()) {
        if (IsResultsFileName(name)) names.push_back(std::move(name));
    }
    const bool to_teacher = !folders_.Teacher.empty();
    FolderHandle* target = to_teacher ? TeacherFolder() : DefaultFolder();
    if (!target) {
        something_waits_ = !names.empty();
        return 0;
    }
    int delivered = 0;
    bool stopped = false;
    for (const std::string& name : names) {
        const std::optional<std::string> bytes = waiting->ReadOwnFile(name, kResultsFileLimit);
        PassRecordRead read = bytes ? PassRecordFromJson(*bytes) : PassRecordRead{};
        if (!read.Record) continue;  // no pass: it stays where it is, and nothing waits for it
        read.Record->CameLate = to_teacher;
        if (to_teacher) read.Record->Delivered = Now();
        std::string delivered_name = name;
        if (const auto found = renamed_.find(name); found != renamed_.end()) {
            delivered_name = found->second;
        }
        if (!WriteAs(*target, delivered_name, PassRecordToJson(*read.Record),
                     to_teacher ? kSharedResultsMode : kOwnResultsMode)) {
            stopped = true;
            if (to_teacher) teacher_.reset();
            break;
        }
        if (delivered_name != name) renamed_[name] = delivered_name;
        // Only now, with the delivered copy on disk, may the waiting one go.
        waiting->RemoveOwnFile(name);
        ++delivered;
    }
    something_waits_ = stopped;
    return delivered;
}

}  // namespace vertunya
