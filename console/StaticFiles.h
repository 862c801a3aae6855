// StaticFiles: the files the console serves: those below its own folder, reached by a request path
// that cannot leave it, and a few single files it names itself (the font, a help page).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillmet::console {

class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path root);

    // Serves one file of the system under a fixed request path ("fonts/DejaVuSans.ttf").
    void Add(std::string requestPath, std::filesystem::path file);

    // The file for a request path (without the leading slash, "" for the index); nullopt when the
    // path is malformed, tries to leave the folder, or names no regular file below it.
    std::optional<std::filesystem::path> Resolve(std::string_view requestPath) const;

    // The media type of a file by its extension.
    static std::string_view ContentType(const std::filesystem::path& file);

private:
    std::filesystem::path m_root;
    std::map<std::string, std::filesystem::path> m_fixed;
};

}  // namespace quillmet::console
