// ProfileFile: whole-file reads and atomic replacement with POSIX calls, so that every failure is seen.
#include "platform/profile/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/WholeFile.h"
#include "platform/profile/ProfileText.h"

namespace quillmet {
namespace {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t wrote = ::write(fd, data.data(), data.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        data.remove_prefix(static_cast<size_t>(wrote));
    }
    return true;
}

mode_t DefaultFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes a new file next to the target and renames it over the target.
bool ReplaceFile(const std::filesystem::path& target, std::string_view content, const struct stat* old) {
    std::filesystem::path folder = target.parent_path();
    std::string temporary =
        (folder.empty() ? std::filesystem::path(".") : folder) / ("." + target.filename().string() + ".XXXXXX");
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, old ? (old->st_mode & 07777) : DefaultFileMode()) == 0;
    if (ok && old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid()))
        (void)::fchown(fd, old->st_uid, old->st_gid);  // best effort: only root may give a file away
    ok = ok && WriteAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk only with the folder.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key) {
    if (file.empty()) return {};
    int error = 0;
    std::optional<std::string> content = ReadWholeFile(file, error);
    if (!content) return {};
    return FindProfileValue(*content, section, key).value_or(std::string());
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    if (file.empty()) return false;
    // A linked ini file stays a link: the file it points to is replaced.
    std::error_code error;
    std::filesystem::path target = file;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, error))) {
        target = std::filesystem::weakly_canonical(file, error);
        if (error) return false;
    }

    int readError = 0;
    std::optional<std::string> old = ReadWholeFile(target, readError);
    if (!old && readError != ENOENT) return false;
    std::optional<std::string> updated = WithProfileValue(old.value_or(std::string()), section, key, value);
    if (!updated) return false;
    if (old && *updated == *old) return true;

    struct stat status {};
    bool exists = old && ::stat(target.c_str(), &status) == 0;
    return ReplaceFile(target, *updated, exists ? &status : nullptr);
}

}  // namespace quillmet
