#pragma once

// A program folder of its own for one test, with data files written byte for byte and
// removed with the folder afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/file_io.h"
#include "support/string_bounds.h"

namespace vertunya::testing {

class ProgramDir {
  public:
    ProgramDir() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "vertunya-";
        name += test ? test->test_suite_name() : "suite";
        name += "-";
        name += test ? test->name() : "test";
        VERTUNYA_STRING_BOUNDS_BEGIN
        name += "-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++);
        VERTUNYA_STRING_BOUNDS_END
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ProgramDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    std::string Path() const { return PathString(path_); }

    // relative is written with backslashes, as the program names its data files; its names
    // are UTF-8, as the program's own paths are.
    std::string Write(std::string_view relative, std::string_view bytes) const {
        std::filesystem::path file = path_;
        std::string part;
        for (char c : relative) {
            if (c == '\\' || c == '/') {
                file /= HostPath(part);
                part.clear();
            } else {
                part.push_back(c);
            }
        }
        file /= HostPath(part);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return PathString(file);
    }

  private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// Lines joined with CR LF after each, as the school's editors write them.
inline std::string CrLfLines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace vertunya::testing
