// PartProgram: text form and writing.
#include "sim/PartProgram.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace quillmet::sim {

std::string PartProgram::Text() const {
    std::string text;
    for (const Block& b : m_blocks) {
        // A feature block prints its first line as a label and indents the rest by two spaces. An
        // empty "3" block prints nothing, and any other kind prints its lines unchanged.
        if (b.kind == "3" && !b.lines.empty()) {
            text += b.lines.front() + "\n";
            for (size_t i = 1; i < b.lines.size(); ++i) text += "  " + b.lines[i] + "\n";
        } else {
            for (const std::string& line : b.lines) text += line + "\n";
        }
    }
    return text;
}

bool PartProgram::Write(const std::filesystem::path& file, std::string& error) const {
    // The temporary file sits beside the target, so the rename stays within one directory.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = temporary.string() + ": cannot write the part program";
            return false;
        }
        out << Text();
        out.flush();
        if (!out) {
            error = temporary.string() + ": writing the part program failed";
            std::filesystem::remove(temporary);
            return false;
        }
    }
    std::error_code ec;
    // The error_code overload reports a failure in ec instead of throwing.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = file.string() + ": cannot replace the part program: " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace quillmet::sim
