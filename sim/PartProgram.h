// PartProgram: what the agent recorded in the host's part program through the instruction
// accumulator: taught moves ("2") and feature blocks ("3"), in order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillmet::sim {

class PartProgram {
public:
    struct Block {
        std::string kind;                // "2" a taught move, "3" a feature block
        std::vector<std::string> lines;  // the elements after the kind
    };

    void Record(Block block) { m_blocks.push_back(std::move(block)); }
    const std::vector<Block>& Blocks() const { return m_blocks; }
    void Clear() { m_blocks.clear(); }

    // The program as text: a feature block's label on a line of its own and its command lines
    // indented under it; a taught move as its line.
    std::string Text() const;
    // Writes Text() to a file, replacing it whole (a temporary file renamed over it). False with
    // the reason when it cannot.
    bool Write(const std::filesystem::path& file, std::string& error) const;

private:
    std::vector<Block> m_blocks;
};

}  // namespace quillmet::sim
