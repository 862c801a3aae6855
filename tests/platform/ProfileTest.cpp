// Ini files with the profile-string rules, and atomic writes that survive a kill.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include <map>

#include "platform/profile/ProfileFile.h"
#include "platform/profile/ProfileText.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/TestFiles.h"

namespace quillmet {
namespace {

using testing::TempFolder;

// The text mixes a comment, a key before any section, repeated keys and sections in differing
// case, quoting and a line without '='; each row names the rule it checks.
TEST(ProfileText, FindsValuesByTheProfileRules) {
    const std::string text =
        "; part program information\n"
        "Orphan=before any section\n"
        "[MeasureWizard]\n"
        "  Mode = 1  \n"
        "Prompt=\"  Touch the bore  \"\n"
        "Single='x'\n"
        "Unbalanced=\"x'\n"
        "Bare\n"
        "mode=2\n"
        "Empty=\n"
        "[ lastseqused ]\n"
        "MeasureCircle=11\n"
        "[LastSeqUsed]\n"
        "MeasureCircle=99\n"
        "MeasurePlane=3\n";
    // expected is nullopt where the lookup must find nothing, which differs from an empty string
    // for a key that exists with no value.
    struct Row {
        const char* description;
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    } rows[] = {
        {"blanks around the value are trimmed", "MeasureWizard", "Mode", "1"},
        {"names compare without case", "MEASUREWIZARD", "MODE", "1"},
        {"blanks around the asked names are trimmed", " MeasureWizard ", " Mode ", "1"},
        {"the first key of a name wins", "MeasureWizard", "mode", "1"},
        {"matching double quotes are dropped", "MeasureWizard", "Prompt", "  Touch the bore  "},
        {"matching single quotes are dropped", "MeasureWizard", "Single", "x"},
        {"unmatched quotes stay", "MeasureWizard", "Unbalanced", "\"x'"},
        {"a key without '=' reads empty", "MeasureWizard", "Bare", ""},
        {"an empty value", "MeasureWizard", "Empty", ""},
        {"a missing key", "MeasureWizard", "Altitude", std::nullopt},
        {"a missing section", "SupportFunctions", "MeasureCIR1", std::nullopt},
        {"lines before the first section belong to none", "", "Orphan", std::nullopt},
        {"blanks inside the brackets are trimmed; the first section wins", "LastSeqUsed", "MeasureCircle", "11"},
        {"only the first section of a name is searched", "LastSeqUsed", "MeasurePlane", std::nullopt},
        {"a comment is no key", "MeasureWizard", "; part program information", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FindProfileValue(text, row.section, row.key), row.expected) << row.description;

    // The first three bytes are a byte-order mark and the lines end in CRLF; the lookup must still
    // match "a" to [A] and "K" to k and return "v" without the trailing blank or carriage return.
    EXPECT_EQ(FindProfileValue("\xEF\xBB\xBF[A]\r\nk = v \r\n", "a", "K"), "v") << "byte-order mark and CRLF";
    // A last line with no line break is still read as a key.
    EXPECT_EQ(FindProfileValue("[A]\nk=v", "A", "k"), "v") << "no line break at the end";
}

// Each write must leave every other byte as it was, trailing blanks, comments and blank lines
// included; a new key lands after the blank line and "; next section" comment, right before the
// next header.
TEST(ProfileText, WritesChangeOneLineAndKeepTheRest) {
    const std::string text =
        "; keep me\n"
        "[MeasureWizard]\n"
        "Mode = 1   \n"
        "Prompt=old\n"
        "\n"
        "; next section\n"
        "[LastSeqUsed]\n"
        "MeasureCircle=11\n";
    // text is a std::string so rows can reuse the shared text and build on it, as the
    // missing-section row does by appending to it.
    struct Row {
        const char* description;
        std::string text;
        const char* section;
        const char* key;
        const char* value;
        std::string expected;
    } rows[] = {
        {"a value is replaced in place", text, "measurewizard", "MODE", "0",
         "; keep me\n[MeasureWizard]\nMode = 0   \nPrompt=old\n\n; next section\n[LastSeqUsed]\nMeasureCircle=11\n"},
        {"a missing key goes to the end of its section", text, "MeasureWizard", "Altitude", "2.5",
         "; keep me\n[MeasureWizard]\nMode = 1   \nPrompt=old\n\n; next "
         "section\nAltitude=2.5\n[LastSeqUsed]\nMeasureCircle=11\n"},
        {"a missing section goes to the end", text, "SupportFunctions", "MeasureCIR1", "1",
         text + "[SupportFunctions]\nMeasureCIR1=1\n"},
        {"an empty value", text, "LastSeqUsed", "MeasureCircle", "",
         "; keep me\n[MeasureWizard]\nMode = 1   \nPrompt=old\n\n; next section\n[LastSeqUsed]\nMeasureCircle=\n"},
        {"a key without '=' gets one", "[A]\nBare\n", "A", "bare", "v", "[A]\nBare=v\n"},
        {"a new file", "", "A", "k", "v", "[A]\nk=v\n"},
        {"CRLF files keep CRLF", "[A]\r\nk=1\r\n", "A", "n", "2", "[A]\r\nk=1\r\nn=2\r\n"},
        {"a last line without a break", "[A]\nk=1", "B", "n", "2", "[A]\nk=1\n[B]\nn=2\n"},
        {"a section that ends the text", "[A]", "A", "k", "v", "[A]\nk=v\n"},
        {"a byte-order mark stays", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"},
    };
    for (const Row& row : rows) {
        // written tests false when a write is refused, so it is asserted before it is
        // dereferenced.
        auto written = WithProfileValue(row.text, row.section, row.key, row.value);
        ASSERT_TRUE(written) << row.description;
        EXPECT_EQ(*written, row.expected) << row.description;
        // Reading each written value back with FindProfileValue checks that the writer and the
        // reader agree on where the key lives.
        EXPECT_EQ(FindProfileValue(*written, row.section, row.key), row.value) << row.description << " reads back";
    }
}

// Each row carries a line break, a carriage return, an '=' in the key, or a key starting with '['
// or ';', any of which would add or change a line other than the one key once written;
// WithProfileValue must refuse them all.
TEST(ProfileText, RefusesWritesThatWouldChangeOtherKeys) {
    struct Row {
        const char* description;
        const char* section;
        const char* key;
        const char* value;
    } rows[] = {
        {"a line break in the value", "A", "k", "one\n[Injected]\nx=1"},
        {"a carriage return in the key", "A", "k\r", "v"},
        {"a line break in the section", "A]\n[B", "k", "v"},
        {"an equals sign in the key", "A", "k=x", "v"},
        {"a key that looks like a section", "A", "[B]", "v"},
        {"a key that looks like a comment", "A", ";k", "v"},
    };
    for (const Row& row : rows)
        EXPECT_FALSE(WithProfileValue("[A]\nk=1\n", row.section, row.key, row.value)) << row.description;
}

TEST(ProfileFile, ReadsAndWritesFiles) {
    TempFolder folder;
    std::filesystem::path file = folder / "part.ini";
    // A file that does not exist yet reads as an empty string rather than as an error.
    EXPECT_EQ(ReadProfileString(file, "A", "k"), "") << "a missing file reads empty";
    // Writing to a missing file creates it with just the section and the key, and the names are
    // then read back in another case.
    EXPECT_TRUE(WriteProfileString(file, "LastSeqUsed", "MeasureCircle", "1"));
    EXPECT_EQ(ReadProfileString(file, "lastseqused", "measurecircle"), "1");
    EXPECT_EQ(testing::FileText(file), "[LastSeqUsed]\nMeasureCircle=1\n");

    // The mode is set to 0640 before the second write so the test can see that mode survive a
    // write to an existing file.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_TRUE(WriteProfileString(file, "LastSeqUsed", "MeasureCircle", "2"));
    struct stat status {};
    ::stat(file.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "the file keeps its permissions";

    // Each failing path, a parent folder that does not exist, a folder itself, or an empty path,
    // must fail the write and read back empty.
    struct Row {
        const char* description;
        std::filesystem::path file;
    } failing[] = {
        {"a missing folder", folder / "missing/part.ini"},
        {"a folder in place of the file", folder.Path()},
        {"no file name", ""},
    };
    for (const Row& row : failing) {
        EXPECT_FALSE(WriteProfileString(row.file, "A", "k", "v")) << row.description;
        EXPECT_EQ(ReadProfileString(row.file, "A", "k"), "") << row.description;
    }
    // The failed write into a missing folder must not create that folder along the way.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    // A value with a line break is refused for an existing file too, and the file keeps the value
    // 2 written before.
    EXPECT_FALSE(WriteProfileString(file, "A", "k", "two\nlines"));
    EXPECT_EQ(testing::FileText(file), "[LastSeqUsed]\nMeasureCircle=2\n") << "a refused write leaves the file whole";
    // After all writes, refused ones included, the folder must hold only part.ini, so no temporary
    // file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename(), "part.ini") << "no temporary file is left";
}

// Writing through a symbolic link must change the file it points to while the link itself stays a
// link.
TEST(ProfileFile, ALinkedFileStaysALink) {
    TempFolder folder;
    std::filesystem::path real = folder / "real.ini";
    std::filesystem::path link = folder / "link.ini";
    testing::WriteFile(real, "[A]\nk=1\n");
    std::filesystem::create_symlink(real, link);
    EXPECT_TRUE(WriteProfileString(link, "A", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testing::FileText(real), "[A]\nk=2\n");
}

// A writer killed in the middle of a thousand writes leaves a file in which every key has its old
// value or one of the values written, and every other line as it was.
TEST(ProfileFile, AKilledWriterLeavesAWholeFile) {
    // The file holds kKeys keys set to "old" plus a comment, a blank line and a second section, so
    // after the kill only values may differ.
    TempFolder folder;
    std::filesystem::path file = folder / "part.ini";
    constexpr int kKeys = 20;
    std::string original = "; part program information\n[MeasureWizard]\n";
    for (int k = 0; k < kKeys; ++k) original += "Key" + std::to_string(k) + "=old\n";
    original += "\n[LastSeqUsed]\nMeasureCircle=11\n";
    testing::WriteFile(file, original);

    // The child writes one byte into the pipe after each write that succeeded, and the parent
    // reads them to count finished writes.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The lambda runs in the child whose pid is returned; write i sets key i % kKeys, so i = 47
    // writes Key7=new47, and a failed write throws.
    pid_t child = testing::StartChild([&] {
        ::close(pipeEnds[0]);
        for (int i = 0; i < 1000; ++i) {
            if (!WriteProfileString(file, "MeasureWizard", "Key" + std::to_string(i % kKeys),
                                    "new" + std::to_string(i)))
                throw std::runtime_error("write failed");
            char done = 1;
            // A byte is sent only after the write returned true, so each byte read stands for one
            // completed write.
            if (::write(pipeEnds[1], &done, 1) != 1) throw std::runtime_error("pipe");
        }
    });
    ::close(pipeEnds[1]);
    // Let a good part of the writes happen, then kill the writer in the middle of the next ones.
    int reported = 0;
    // The parent waits for 150 reported writes, each with a 20 s poll limit, so the kill lands
    // while the child is still inside its thousand writes.
    while (reported < 150) {
        pollfd ready{pipeEnds[0], POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "watchdog: the writer stalled after " << reported << " writes";
        char byte;
        // A read that does not return one byte means the child closed its end, so it stopped
        // before 150 writes.
        ASSERT_EQ(::read(pipeEnds[0], &byte, 1), 1) << "the writer ended early";
        ++reported;
    }
    ::kill(child, SIGKILL);
    // SIGKILL gives the child no chance to finish the write in progress; WaitChild collects it
    // before the file is read.
    testing::WaitChild(child);
    ::close(pipeEnds[0]);

    std::string after = testing::FileText(file);
    for (int k = 0; k < kKeys; ++k) {
        std::string key = "Key" + std::to_string(k);
        std::optional<std::string> value = FindProfileValue(after, "MeasureWizard", key);
        ASSERT_TRUE(value) << key;
        // A value counts as written by the child only if it is "new" followed by an i with i %
        // kKeys equal to this key's index; Key7 may hold new47 but not new48.
        bool fromWriter = value->rfind("new", 0) == 0 && std::stoi(value->substr(3)) % kKeys == k;
        EXPECT_TRUE(*value == "old" || fromWriter) << key << " = " << *value;
    }
    // Every line but the values is as it was.
    std::string normalised = after;
    // Setting every key back to "old" with the same writer must reproduce the original text
    // exactly, so no other line was damaged.
    for (int k = 0; k < kKeys; ++k)
        normalised = *WithProfileValue(normalised, "MeasureWizard", "Key" + std::to_string(k), "old");
    EXPECT_EQ(normalised, original);
}

}  // namespace
}  // namespace quillmet
