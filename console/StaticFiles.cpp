// StaticFiles: request paths checked segment by segment, then the canonical file checked against
// the canonical folder, so that neither "..", an encoded dot nor a symbolic link leads out of it.
#include "console/StaticFiles.h"

#include <system_error>

namespace quillmet::console {
namespace {

// A segment a person's page may ask for: letters, digits, '-', '_' and inner dots.
bool PlainSegment(std::string_view segment) {
    // Refuses an empty segment, which comes from "//" or a trailing "/", and any segment starting
    // with a dot, which rules out "." and ".." as well as hidden files. "app.min.js" passes;
    // "a%2e" does not, because of the '%'.
    if (segment.empty() || segment.front() == '.') return false;
    for (const char c : segment) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// Compares whole path elements, not characters. So "/srv/app/x" is below "/srv/app", but
// "/srv/application/x" is not.
bool IsBelow(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // the trailing separator of a folder
        if (f == file.end() || *f != *d) return false;
    }
    return true;
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) {
    std::error_code error;
    // When the folder cannot be made canonical, for instance because it does not exist, the root
    // stays empty and Resolve serves only the fixed files.
    m_root = std::filesystem::canonical(root, error);
    if (error) m_root.clear();
}

void StaticFiles::Add(std::string requestPath, std::filesystem::path file) {
    // A second Add for the same request path replaces the first.
    m_fixed[std::move(requestPath)] = std::move(file);
}

std::optional<std::filesystem::path> StaticFiles::Resolve(std::string_view requestPath) const {
    if (requestPath.empty()) requestPath = "index.html";
    // Fixed entries match the exact request string and are returned before any segment or folder
    // check runs.
    if (const auto fixed = m_fixed.find(std::string(requestPath)); fixed != m_fixed.end()) return fixed->second;
    if (m_root.empty()) return std::nullopt;
    std::filesystem::path relative;
    size_t start = 0;
    // The condition uses <= so that the text after the last '/' is checked too. A find that
    // returns npos is clamped to the end of the path.
    while (start <= requestPath.size()) {
        const size_t end = std::min(requestPath.find('/', start), requestPath.size());
        const std::string_view segment = requestPath.substr(start, end - start);
        if (!PlainSegment(segment)) return std::nullopt;
        relative /= std::string(segment);
        start = end + 1;
    }
    std::error_code error;
    // canonical resolves symbolic links and fails for a file that does not exist, which is why the
    // containment test runs on its result rather than on the joined path.
    const std::filesystem::path file = std::filesystem::canonical(m_root / relative, error);
    if (error || !IsBelow(file, m_root) || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
    return file;
}

std::string_view StaticFiles::ContentType(const std::filesystem::path& file) {
    // Extensions are compared case-sensitively, so ".HTML" falls through to the octet-stream type.
    const std::string extension = file.extension().string();
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".js") return "text/javascript; charset=utf-8";
    if (extension == ".css") return "text/css; charset=utf-8";
    if (extension == ".ttf") return "font/ttf";
    if (extension == ".svg") return "image/svg+xml";
    if (extension == ".png") return "image/png";
    if (extension == ".json") return "application/json";
    return "application/octet-stream";
}

}  // namespace quillmet::console
