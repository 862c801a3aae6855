// Where the socket is made and what may be in its way: mode 0600, the default under
// $XDG_RUNTIME_DIR, a stale socket replaced, a live agent or a plain file left alone.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/loop/MessageLoop.h"
#include "remote/AgentServer.h"
#include "remote/SocketPath.h"
#include "tests/platform/TempFolder.h"

namespace quillmet {
namespace {

using testing::TempFolder;

// Uses lstat, so a symlink at the path reports its own mode and not its target's. A failed lstat
// records a test failure and returns the zeroed mode, for which S_ISSOCK is false.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

// A socket file that nobody listens on, as an agent that crashed leaves it.
void LeaveStaleSocket(const std::filesystem::path& path) {
    // Binding creates the socket file. Closing the descriptor without listen or unlink leaves that
    // file on disk with nothing behind it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and strncpy copies at most sizeof sun_path - 1 bytes, so the path
    // stays terminated; a longer path is cut short.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // ASSERT_EQ in a void helper returns only from the helper, so the calling test goes on after a
    // failed bind.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Gives the runtime_error message from building a server at the path, or an empty string when it
// is built. A server that is built is destroyed at the end of the try block.
std::string FailureOf(MessageLoop& loop, const std::filesystem::path& path) {
    try {
        remote::AgentServer server(loop, {path});
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(SocketPath, TheSocketIsTheUsersAloneAndGoesWithTheServer) {
    TempFolder folder;
    MessageLoop loop;
    const auto path = folder / "agent.sock";
    {
        remote::AgentServer server(loop, {path});
        EXPECT_TRUE(S_ISSOCK(ModeOf(path)));
        EXPECT_EQ(ModeOf(path) & 0777, 0600u);
    }
    // Checked after the scope closes, so the expectation covers what the server's destruction
    // leaves behind.
    EXPECT_FALSE(std::filesystem::exists(path)) << "the server removes its socket";
}

TEST(SocketPath, AStaleSocketIsReplacedAndALiveOneOrAFileIsLeftAlone) {
    TempFolder folder;
    MessageLoop loop;
    const auto stale = folder / "stale.sock";
    LeaveStaleSocket(stale);
    EXPECT_EQ(FailureOf(loop, stale), "") << "a socket nobody listens on is replaced";

    const auto live = folder / "live.sock";
    // first stays alive to the end of the test, so the later attempt on the same path finds a
    // listener.
    remote::AgentServer first(loop, {live});
    EXPECT_EQ(FailureOf(loop, live), live.string() + ": another agent is listening there");
    EXPECT_TRUE(S_ISSOCK(ModeOf(live))) << "the live agent keeps its socket";

    const auto file = folder / "notes.txt";
    testing::WriteFile(file, "keep me");
    EXPECT_EQ(FailureOf(loop, file), file.string() + ": is in the way and is not a socket; it is left alone");
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST(SocketPath, TheDefaultIsUnderTheRuntimeFolder) {
    TempFolder folder;
    const char* previous = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied before setenv, because the pointer getenv returned may be overwritten by
    // a later setenv.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    EXPECT_EQ(remote::DefaultSocketPath(), folder / "quillmet.sock");
    // EXPECT_EQ does not return on failure, so the old value is put back whether or not the check
    // passed.
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace quillmet
