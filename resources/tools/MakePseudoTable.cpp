// make_pseudo_table ENGLISH PSEUDO: writes the PIG table of an English string table (build step).
#include <cstdio>
#include <fstream>

#include "platform/resources/PseudoLocalisation.h"
#include "platform/resources/StringTable.h"

int main(int argc, char** argv) {
    // The exit status is 2 for a wrong argument count, 1 for a failed load or write, and 0 on
    // success.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_pseudo_table ENGLISH.str PSEUDO.str\n");
        return 2;
    }
    try {
        std::filesystem::path source = argv[1];
        quillmet::StringTable english = quillmet::StringTable::Load(source);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        // Only the source's file name, without its directory, goes into the generated table.
        out << quillmet::PseudoTableText(english, source.filename().string());
        // Closing flushes the stream first, so a write that fails at the end still shows in the
        // check below.
        out.close();
        if (!out) {
            std::fprintf(stderr, "make_pseudo_table: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_pseudo_table: %s\n", error.what());
        return 1;
    }
    return 0;
}
