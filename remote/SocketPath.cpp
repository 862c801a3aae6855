// SocketPath: the private folder and the stale socket checks.
#include "remote/SocketPath.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace quillmet::remote {
namespace {

// File name placed in whichever folder DefaultSocketPath picks, so the agent's socket has the same
// name in both places.
constexpr const char* kSocketName = "quillmet.sock";
// The mode goes to mkdir, and the umask can only narrow it. EnsurePrivateFolder then refuses any
// group or other bits, whoever made the folder.
constexpr mode_t kPrivateFolderMode = 0700;

std::runtime_error Failure(const std::filesystem::path& path, const std::string& what) {
    return std::runtime_error(path.string() + ": " + what);
}

// The folder exists (made here when missing), is a real folder of this user, and only the user's.
void EnsurePrivateFolder(const std::filesystem::path& folder) {
    // EEXIST is let through because something already at the path may be acceptable. The lstat
    // below decides. Since lstat does not follow links, a link to a folder fails the S_ISDIR test.
    if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        throw Failure(folder, std::string("cannot create the folder: ") + std::strerror(errno));
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) throw Failure(folder, std::strerror(errno));
    if (!S_ISDIR(info.st_mode)) throw Failure(folder, "is not a folder (a link or a file is in the way)");
    if (info.st_uid != ::getuid()) throw Failure(folder, "belongs to another user");
    if ((info.st_mode & 077) != 0) throw Failure(folder, "is open to other users (its mode must be 0700)");
}

// True when something accepts connections on the socket.
bool SomeoneListens(const std::filesystem::path& path) {
    // SOCK_CLOEXEC keeps the probe descriptor out of any program this process executes while it is
    // open.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw Failure(path, std::string("cannot make a socket: ") + std::strerror(errno));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most sizeof - 1 bytes into the zeroed address leaves a terminating zero, so a
    // path longer than sun_path is cut short rather than written past the field.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // errno is taken before close, because close may change it.
    const int error = errno;
    ::close(fd);
    if (result == 0) return true;
    // ECONNREFUSED means the socket file is there but nothing accepts on it: a stale socket. Any
    // other error raises, so ClearStaleSocket removes nothing it is unsure about.
    if (error == ECONNREFUSED) return false;
    throw Failure(path, std::string("cannot tell whether an agent listens: ") + std::strerror(error));
}

}  // namespace

std::filesystem::path DefaultSocketPath() {
    // The variable is used only when it is absolute and names a folder (stat follows links here).
    // Otherwise the per-user folder under /tmp is used. Ownership and mode of the runtime folder
    // are not checked.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        struct stat info {};
        if (::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) return std::filesystem::path(runtime) / kSocketName;
    }
    // The user's numeric id in the name gives each user a folder of their own, e.g. uid 1000 gives
    // /tmp/quillmet-1000.
    const std::filesystem::path folder = "/tmp/quillmet-" + std::to_string(::getuid());
    EnsurePrivateFolder(folder);
    return folder / kSocketName;
}

void ClearStaleSocket(const std::filesystem::path& path) {
    struct stat info {};
    // lstat looks at the path itself, so a link there is seen as a link and refused by the
    // S_ISSOCK check rather than judged by its target.
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return;
        throw Failure(path, std::strerror(errno));
    }
    if (!S_ISSOCK(info.st_mode)) throw Failure(path, "is in the way and is not a socket; it is left alone");
    if (SomeoneListens(path)) throw Failure(path, "another agent is listening there");
    // The socket is unlinked only after the probe found nobody listening.
    if (::unlink(path.c_str()) != 0)
        throw Failure(path, std::string("cannot remove the stale socket: ") + std::strerror(errno));
}

}  // namespace quillmet::remote
