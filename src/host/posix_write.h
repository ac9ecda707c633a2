#pragma once

// Writing on POSIX systems, shared by the plain files and the results folder's files.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace vertunya {

// Writes every byte, going on after a signal; false on any error or a write of nothing.
inline bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace vertunya
