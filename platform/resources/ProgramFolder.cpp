// ProgramFolder: read once; the executable does not move while it runs.
#include "platform/resources/ProgramFolder.h"

namespace quillmet {

const std::filesystem::path& ProgramFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code error;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::filesystem::current_path(error) : exe.parent_path();
    }();
    return folder;
}

}  // namespace quillmet
