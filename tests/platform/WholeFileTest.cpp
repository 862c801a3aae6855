// WholeFile: every byte comes back, however long the file, and a failure tells its reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/WholeFile.h"
#include "tests/platform/TempFolder.h"

namespace quillmet {
namespace {

using testing::TempFolder;
using testing::WriteFile;

TEST(WholeFile, ReadsEveryByte) {
    TempFolder folder;
    // Longer than one read buffer, with a NUL and a line end of each kind, so nothing is cut or turned.
    std::string content = std::string("a\0b\r\nc\n", 7);
    for (int i = 0; content.size() < 40000; ++i) content += std::to_string(i) + ' ';
    WriteFile(folder / "long.bin", content);
    WriteFile(folder / "empty.txt", "");

    int error = -1;
    EXPECT_EQ(ReadWholeFile(folder / "long.bin", error), content);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(ReadWholeFile(folder / "empty.txt", error), std::string());
    EXPECT_EQ(error, 0);
}

TEST(WholeFile, AFailureTellsItsReason) {
    TempFolder folder;
    const struct {
        const char* what;
        std::filesystem::path file;
        int error;
    } cases[] = {
        {"a missing file", folder / "missing.txt", ENOENT},
        {"a folder", folder.Path(), EISDIR},
        {"below a missing folder", folder / "none" / "file.txt", ENOENT},
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_EQ(ReadWholeFile(c.file, error), std::nullopt) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace quillmet
