// WholeFile: read() until the end, retrying interrupted calls.
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quillmet {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, int& error) {
    // Cleared first so that success always reports 0.
    error = 0;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    std::string content;
    char buffer[16384];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried, and the content gathered so far is kept.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // errno is saved before close(), because close() may overwrite it.
            error = errno;
            ::close(fd);
            return std::nullopt;
        }
        // A read of 0 bytes means end of file, so an empty file yields an empty string, not
        // nullopt.
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return content;
}

}  // namespace quillmet
