// SocketPath: where the agent's socket lives and how a new one makes its place: under
// $XDG_RUNTIME_DIR by default, else in a private folder of the user's own under /tmp; a file in the
// way is replaced only when it is a socket nobody listens on.
#pragma once

#include <filesystem>

namespace quillmet::remote {

// $XDG_RUNTIME_DIR/quillmet.sock, or /tmp/quillmet-UID/quillmet.sock in a folder created with mode
// 0700 (an existing one must be the user's, a real folder, and closed to others). Raises
// std::runtime_error saying what is wrong.
std::filesystem::path DefaultSocketPath();

// Makes way for a socket at the path: nothing there is fine; a socket that refuses connections is
// removed; anything else raises std::runtime_error (a live agent, a file that is not a socket).
void ClearStaleSocket(const std::filesystem::path& path);

}  // namespace quillmet::remote
