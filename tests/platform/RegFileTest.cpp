// Registry text files: what an import applies, what it refuses (with the line, applying nothing),
// and that an export reads back the same.
#include <gtest/gtest.h>

#include "platform/hive/RegFile.h"
#include "tests/platform/TempFolder.h"

namespace quillmet {
namespace {

using testing::TempFolder;

// Returns the value as text, or "<no key>" or "<no value>", so a missing key and a missing value
// fail with different messages.
std::string ValueOf(Hive& hive, const char* path, const char* name) {
    auto key = hive.OpenKey(Hive::kRoot, path);
    if (!key) return "<no key>";
    return hive.GetValue(*key, name).value_or("<no value>");
}

// Parse and apply both receive the name "test.reg", which the error messages below are expected to
// contain.
void Import(Hive& hive, std::string_view text) { ApplyRegFile(hive, ParseRegFile(text, "test.reg"), "test.reg"); }

TEST(RegFile, ImportsKeysValuesAndDeletions) {
    TempFolder folder;
    auto hive = Hive::Open(folder / "hive.db");
    // The first import uses the version 5.00 header with CRLF, escaped backslashes and quotes, '@'
    // for the default value, the HKLM short root and a key with no values.
    Import(*hive,
           "Windows Registry Editor Version 5.00\r\n"
           "\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Common]\r\n"
           "\"DefaultLanguage\"=\"1033\"\r\n"
           "\"InstallDirectory\"=\"C:\\\\Orvanta\"\r\n"
           "; a comment\r\n"
           "@=\"default value\"\r\n"
           "\"Quote\" = \"say \\\"hi\\\"\"\r\n"
           "[HKLM\\SOFTWARE\\Orvanta\\Old]\r\n"
           "\"Gone\"=\"soon\"\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Empty]\r\n");
    EXPECT_EQ(ValueOf(*hive, "SOFTWARE\\Orvanta\\Common", "DefaultLanguage"), "1033");
    // The C++ literal puts two backslashes in the file, which the import reads as one.
    EXPECT_EQ(ValueOf(*hive, "SOFTWARE\\Orvanta\\Common", "InstallDirectory"), "C:\\Orvanta");
    EXPECT_EQ(ValueOf(*hive, "SOFTWARE\\Orvanta\\Common", ""), "default value");
    EXPECT_EQ(ValueOf(*hive, "SOFTWARE\\Orvanta\\Common", "Quote"), "say \"hi\"");
    EXPECT_TRUE(hive->OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Empty")) << "a key line alone creates the key";

    // The second import uses the REGEDIT4 header with LF only; "[-...]" deletes a whole key and
    // "=-" deletes one value, leaving the others in the key.
    Import(*hive,
           "REGEDIT4\n"
           "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Old]\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Common]\n"
           "\"Quote\"=-\n");
    EXPECT_FALSE(hive->OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Old"));
    EXPECT_EQ(ValueOf(*hive, "SOFTWARE\\Orvanta\\Common", "Quote"), "<no value>");
    EXPECT_EQ(ValueOf(*hive, "SOFTWARE\\Orvanta\\Common", "DefaultLanguage"), "1033");
}

TEST(RegFile, RefusesTheWholeFileWithTheLineOfTheFault) {
    const std::string good = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Applied]\n\"A\"=\"1\"\n";
    struct Row {
        const char* description;
        std::string text;
        const char* expected;
    } rows[] = {
        {"no header", "[HKEY_LOCAL_MACHINE\\A]\n", "line 1: expected \"REGEDIT4\""},
        {"empty file", "", "is empty"},
        {"a dword value", good + "\"Count\"=dword:00000010\n", "line 4: value 'Count' has type dword"},
        {"a hex value", good + "\"Bytes\"=hex:01,02\n", "line 4: value 'Bytes' has type hex"},
        {"an expandable string", good + "\"Path\"=hex(2):43,00\n", "line 4: value 'Path' has type hex(2)"},
        {"data without quotes", good + "\"Name\"=CMM1\n", "line 4: value 'Name' needs its data in double quotes"},
        {"an unknown escape", good + "\"Name\"=\"C:\\Temp\"\n", "line 4: unknown escape '\\T'"},
        {"an unclosed text", good + "\"Name\"=\"CMM1\n", "line 4: the quoted text is not closed"},
        {"text after the data", good + "\"Name\"=\"CMM1\" x\n", "line 4: unexpected text after the data"},
        {"no equals sign", good + "\"Name\" \"CMM1\"\n", "line 4: expected '='"},
        {"a key without its bracket", good + "[HKEY_LOCAL_MACHINE\\B\n", "line 4: a key line must end with ']'"},
        {"another root", good + "[HKEY_CURRENT_USER\\Software]\n", "line 4: only keys below HKEY_LOCAL_MACHINE"},
        {"an empty key name", good + "[HKEY_LOCAL_MACHINE\\A\\\\B]\n",
         "line 4: the key 'HKEY_LOCAL_MACHINE\\A\\\\B' has an empty name"},
        {"a value before any key", "REGEDIT4\n\"A\"=\"1\"\n", "line 2: a value before the first key"},
        {"a value under a deleted key", good + "[-HKEY_LOCAL_MACHINE\\B]\n\"A\"=\"1\"\n",
         "line 5: a value below a key"},
        {"a stray line", good + "DefaultLanguage=1033\n", "line 4: expected a key in brackets"},
        {"a key name too long", good + "[HKEY_LOCAL_MACHINE\\" + std::string(256, 'k') + "]\n", "line 4: a key name"},
    };
    for (const Row& row : rows) {
        // Each row gets a fresh hive so nothing applied by an earlier row can be mistaken for this
        // one.
        TempFolder folder;
        auto hive = Hive::Open(folder / "hive.db");
        std::string message;
        try {
            // If no RegFileError is thrown, message stays empty and both find checks below fail.
            Import(*hive, row.text);
        } catch (const RegFileError& error) {
            message = error.what();
        }
        // Only a part of the message is matched, so the message may carry more, such as the file
        // name.
        EXPECT_NE(message.find(row.expected), std::string::npos) << row.description << ": " << message;
        EXPECT_NE(message.find("test.reg"), std::string::npos) << row.description << " names the file";
        EXPECT_FALSE(hive->OpenKey(Hive::kRoot, "Applied")) << row.description << ": nothing of the file is applied";
    }
}

TEST(RegFile, AFailingWriteAppliesNothing) {
    TempFolder folder;
    std::filesystem::path file = folder / "hive.db";
    // The key is created through a writable handle, then the file is opened read-only, so the text
    // parses and the import can fail only while applying it.
    Hive::Open(file)->CreateKey(Hive::kRoot, "Existing");
    auto readOnly = Hive::Open(file, HiveAccess::ReadOnly);
    std::string message;
    try {
        Import(*readOnly, "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Existing]\n\"A\"=\"1\"\n");
    } catch (const RegFileError& error) {
        message = error.what();
    }
    EXPECT_NE(message.find("test.reg line"), std::string::npos) << message;
    // A fresh writable handle is opened to check that no part of the failed import reached the
    // file.
    EXPECT_EQ(ValueOf(*Hive::Open(file), "Existing", "A"), "<no value>");
}

// The UTF-8 literal is turned into code points and then into UTF-16LE units after the FF FE mark,
// so the importer gets the bytes of a UTF-16 file.
TEST(RegFile, ReadsUtf16FilesAsRegeditWritesThem) {
    std::string utf8 =
        "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\Machines\\Prüfmaschine]\r\n\"Name\"=\"Größe "
        "🙂\"\r\n";
    // Encode as UTF-16LE with its mark.
    std::u32string wide;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets the length; for ü, bytes C3 BC, 0xC3 is below 0xE0 so the length is 2
        // and the start is 0xC3 & 0x1F = 0x03.
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        // Each following byte adds six bits; for ü, (0x03 << 6) | (0xBC & 0x3F) gives 0xFC.
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        wide += code;
        i += length;
    }
    std::string bytes = "\xFF\xFE";
    auto unit = [&](uint32_t u) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    };
    for (char32_t code : wide) {
        // Code points above 0xFFFF become a surrogate pair; 🙂 is U+1F642, and 0xF642 >> 10 = 0x3D
        // and 0xF642 & 0x3FF = 0x242 give D83D and DE42.
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    TempFolder folder;
    auto hive = Hive::Open(folder / "hive.db");
    Import(*hive, bytes);
    // The expected value is UTF-8, so the import must convert the UTF-16 text back.
    EXPECT_EQ(ValueOf(*hive, "Machines\\Prüfmaschine", "Name"), "Größe 🙂");
}

TEST(RegFile, ExportReadsBackTheSame) {
    TempFolder folder;
    auto hive = Hive::Open(folder / "hive.db");
    // The text is already in the exact export form, with a blank line after each key, keys without
    // values kept and escapes written out, so the export of the subtree must match it byte for
    // byte.
    const std::string text =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta]\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Common]\n"
        "\"DefaultLanguage\"=\"1031\"\n"
        "@=\"back\\\\slash \\\"quoted\\\"\"\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Common\\ISData]\n"
        "\"MRU00\"=\"Lot 4711\"\n\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Kelvory]\n\n";
    Import(*hive, text);
    EXPECT_EQ(ExportRegFile(*hive, "SOFTWARE\\Orvanta"), text);
    EXPECT_THROW(ExportRegFile(*hive, "SOFTWARE\\Missing"), RegFileError);

    Hive::KeyId key = *hive->OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Common");
    // A line break cannot be written inside one quoted line, so the export of any tree holding
    // this value throws, naming the value and its key.
    hive->SetValue(key, "Prompt", "two\nlines");
    try {
        ExportRegFile(*hive, "SOFTWARE");
        ADD_FAILURE() << "a line break cannot be exported";
    } catch (const RegFileError& error) {
        EXPECT_NE(std::string(error.what()).find("value 'Prompt' of key 'SOFTWARE\\Orvanta\\Common'"),
                  std::string::npos)
            << error.what();
    }
}

// A full or short HKLM name gives the path below it, the root alone gives an empty path, a path
// without a root is taken as it stands, and other roots or a longer root name give nullopt.
TEST(RegFile, MachineRelativePaths) {
    struct Row {
        const char* name;
        std::optional<std::string> expected;
    } rows[] = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta", "SOFTWARE\\Orvanta"},
        {"hklm\\SOFTWARE", "SOFTWARE"},
        {"HKEY_LOCAL_MACHINE", ""},
        {"SOFTWARE\\Orvanta", "SOFTWARE\\Orvanta"},
        {"HKEY_CURRENT_USER\\Software", std::nullopt},
        {"HKCU\\Software", std::nullopt},
        {"HKEY_LOCAL_MACHINEX\\A", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(MachineRelativePath(row.name), row.expected) << row.name;
}

}  // namespace
}  // namespace quillmet
