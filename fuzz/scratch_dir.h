#pragma once

// A private program folder for one fuzzing process: the input is written where the
// program would look for the file, then the real reader opens it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace vertunya::fuzz {

class ScratchProgramDir {
  public:
    ScratchProgramDir() {
        root_ = std::filesystem::temp_directory_path() /
                ("vertunya-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Tasks" / "Pre");
        std::filesystem::create_directories(root_ / "Tasks" / "Dec");
        std::filesystem::create_directories(root_ / "Tasks" / "Pat");
        std::filesystem::create_directories(root_ / "Lessons");
    }
    // The folder goes when the fuzzer ends; scripts/fuzz.sh also gives each fuzzer a
    // temporary folder of its own, removed whatever way the fuzzer ended.
    ~ScratchProgramDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchProgramDir(const ScratchProgramDir&) = delete;
    ScratchProgramDir& operator=(const ScratchProgramDir&) = delete;

    std::string Path() const { return root_.string(); }
    // Writes the bytes to a path relative to the folder and returns its full path.
    std::string Write(const std::string& relative, std::string_view bytes) const {
        const std::filesystem::path target = root_ / relative;
        std::ofstream(target, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return target.string();
    }

  private:
    std::filesystem::path root_;
};

inline const ScratchProgramDir& Scratch() {
    static const ScratchProgramDir dir;
    return dir;
}

}  // namespace vertunya::fuzz
