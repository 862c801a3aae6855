// RegEntry: the agent's registry rules over the hive, and its three errors.
#include <gtest/gtest.h>

#include "support/RegEntry.h"
#include "tests/support/RegistryFixture.h"
#include "tests/testing/TestFiles.h"

namespace quillmet {
namespace {

using testing::RaisedBy;

// Each test gets its own hive file in a temporary folder, made the default for the test. English
// texts are loaded, so error descriptions can be compared with the texts from modStringRes.
class RegEntryTest : public testing::RegistryFixture {};

// Joins `times` copies of `text`, giving an empty string when `times` is zero or less. The
// multibyte rows below use it to build data whose byte length is twice the count.
std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST_F(RegEntryTest, OpenKeyTrimsBlanksAndTrailingBackslashes) {
    Plant("Common", "DefaultLanguage", "1031");
    for (const char* path : {"Common", "Common\\", "Common\\\\", "  Common  ", " common\\ "}) {
        RegEntry reg;
        EXPECT_NO_THROW(reg.OpenKey(path)) << path;
        EXPECT_EQ(reg.GetString("DefaultLanguage"), "1031") << path;
    }
    RegEntry reg;
    // TestKey does not strip blanks, so "  Common" names a missing key; a trailing backslash still
    // reaches the same key.
    EXPECT_FALSE(reg.TestKey("  Common")) << "TestKey takes the path as given";
    EXPECT_TRUE(reg.TestKey("Common\\")) << "a trailing backslash names the same key";
}

TEST_F(RegEntryTest, BooleansReadByTheAgentsRule) {
    struct Row {
        const char* data;  // nullptr: no value
        bool expected;
    } rows[] = {
        {nullptr, false}, {"0", false},   {"no", false},  {"No", false}, {"FALSE", false},
        {"false", false}, {"true", true}, {"TRUE", true}, {"1", true},   {"-1", true},
        {"yes", true},    {"x", true},    {" 0", true},  // only the exact texts are false
    };
    // The unrelated value only makes the key exist before the loop starts deleting and writing
    // VerifyComp.
    Plant("Common\\VerifyComp", "Other", "x");
    // These rows read false: a missing value, "0", and the texts "no" and "false" in the cases
    // listed. Every other text reads true, including "-1", "x" and " 0", because the blank is not
    // trimmed.
    for (const Row& row : rows) {
        RegEntry reg;
        reg.OpenKey("Common\\VerifyComp");
        // Deleting first means a nullptr row really starts with no value, not with the one the
        // previous row wrote.
        reg.DeleteValue("VerifyComp");
        if (row.data) reg.SetString("VerifyComp", row.data);
        EXPECT_EQ(reg.GetBoolean("VerifyComp"), row.expected) << (row.data ? row.data : "(missing)");
    }
    RegEntry reg;
    reg.CreateKey("Common\\VerifyComp");
    // SetBoolean stores the words "true" and "false" as text, which is why GetString reads them
    // back.
    reg.SetBoolean("VerifyComp", true);
    EXPECT_EQ(reg.GetString("VerifyComp"), "true");
    reg.SetBoolean("VerifyComp", false);
    EXPECT_EQ(reg.GetString("VerifyComp"), "false");
    EXPECT_FALSE(reg.GetBoolean("VerifyComp"));
}

TEST_F(RegEntryTest, AnEmptyTextDeletesTheValue) {
    RegEntry reg;
    reg.CreateKey("Common\\MeasurePrompts");
    reg.SetString("MRU00", "Touch the bore");
    // Writing an empty text removes the value instead of storing an empty one, as the zero count
    // from QueryValues shows.
    reg.SetString("MRU00", "");
    EXPECT_EQ(reg.GetString("MRU00"), "");
    VariantArray table;
    EXPECT_EQ(reg.QueryValues(table), 0) << "the value is gone, not empty";
    // Deleting a value that does not exist raises nothing.
    EXPECT_NO_THROW(reg.DeleteValue("NeverThere"));
}

TEST_F(RegEntryTest, ReadsThroughA255ByteBuffer) {
    // The planted value only creates the Limits key; each row then overwrites "Value" directly.
    Plant("Limits", "Other", "");
    struct Row {
        const char* description;
        std::string data;
        std::string expected;
    } rows[] = {
        {"255 characters read back whole", std::string(255, 'a'), std::string(255, 'a')},
        {"256 characters read as empty", std::string(256, 'a'), ""},
        {"one terminating NUL is dropped", std::string(254, 'a') + '\0', std::string(254, 'a')},
        {"the NUL counts towards the limit", std::string(255, 'a') + '\0', ""},
        {"128 characters of two bytes each are 256 bytes", Repeated("\xC3\xA9", 128), ""},
        {"127 of them fit", Repeated("\xC3\xA9", 127), Repeated("\xC3\xA9", 127)},
    };
    // Reads go through a 255-byte buffer, and one trailing NUL is dropped. 254 'a' plus a NUL is
    // 255 bytes and reads as 254 characters, but 255 'a' plus a NUL is 256 bytes and reads as
    // empty. 127 two-byte characters are 254 bytes and fit; 128 of them are 256 bytes and do not.
    for (const Row& row : rows) {
        // The data is written raw through the hive, not through RegEntry, so the stored bytes are
        // exactly what the row gives, NULs included.
        Hive::KeyId key = *HiveFile().OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Limits");
        HiveFile().SetValue(key, "Value", row.data);
        RegEntry reg;
        reg.OpenKey("Limits");
        EXPECT_EQ(reg.GetString("Value"), row.expected) << row.description;
    }
    RegEntry reg;
    reg.OpenKey("Limits");
    // A 255-character write through SetString reads back whole as well.
    reg.SetString("Written", std::string(255, 'w'));
    EXPECT_EQ(reg.GetString("Written"), std::string(255, 'w'));
}

TEST_F(RegEntryTest, CreateKeyMakesEveryMissingLevel) {
    Plant("Users", "Existing", "1");
    RegEntry reg;
    // One call creates both Demo and InspectionDefaults below the existing Users key. The hive is
    // then read directly under SOFTWARE\Orvanta to confirm it.
    reg.CreateKey("Users\\Demo\\InspectionDefaults");
    reg.SetString("MinPoints", "4");
    EXPECT_EQ(HiveFile().GetValue(
                  *HiveFile().OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Users\\Demo\\InspectionDefaults"), "MinPoints"),
              "4");
    RegEntry again;
    // A different letter case opens the existing key; it neither fails nor makes a second key.
    again.CreateKey("users\\DEMO\\inspectiondefaults");
    EXPECT_EQ(again.GetString("MinPoints"), "4") << "an existing key is opened";
}

TEST_F(RegEntryTest, MissingKeys) {
    RegEntry reg;
    EXPECT_FALSE(reg.TestKey("Probes\\Set9"));
    // RaisedBy runs the action and hands back the error it raised, if any.
    auto error = RaisedBy([&] { reg.OpenKey("Probes\\Set9"); });
    ASSERT_TRUE(error);
    // A missing key gives error 5001 from OpenInternal. Its description is text 110001 filled with
    // the full path, default root included.
    EXPECT_EQ(error->Number(), 5001);
    EXPECT_EQ(error->Source(), "RegEntry.OpenInternal");
    EXPECT_EQ(error->Description(),
              modStringRes::GetTextFormatted(110001, std::string("SOFTWARE\\Orvanta\\Probes\\Set9")));
    EXPECT_NE(error->Description().find("SOFTWARE\\Orvanta\\Probes\\Set9"), std::string::npos);
}

TEST_F(RegEntryTest, AFailedOpenLeavesNoKeyOpen) {
    Plant("Common", "DefaultLanguage", "1033");
    RegEntry reg;
    reg.OpenKey("Common");
    // After the failed open no key stays open. Reads give empty or false, SetString writes nothing
    // without raising, Query leaves the collection alone and returns 0, and QueryValues empties
    // the table.
    EXPECT_THROW(reg.OpenKey("Missing"), AgentError);
    EXPECT_EQ(reg.GetString("DefaultLanguage"), "");
    EXPECT_FALSE(reg.GetBoolean("DefaultLanguage"));
    EXPECT_NO_THROW(reg.SetString("DefaultLanguage", "1031"));
    std::vector<std::string> names{"kept"};
    EXPECT_EQ(reg.Query(names), 0);
    EXPECT_EQ(names.size(), 1u);
    // The table is given non-empty bounds so that its reset to an empty VariantArray can be seen.
    VariantArray table(0, 1, 0, 0);
    EXPECT_EQ(reg.QueryValues(table), 0);
    EXPECT_EQ(table, VariantArray()) << "the table is reset";
    // A separate RegEntry confirms that the SetString above wrote nothing.
    RegEntry check;
    check.OpenKey("Common");
    EXPECT_EQ(check.GetString("DefaultLanguage"), "1033") << "nothing was written";
}

TEST_F(RegEntryTest, QueryValuesFillsAColumnRowTable) {
    RegEntry reg;
    reg.CreateKey("Common\\ISData");
    // A pre-sized table is also reset to empty when the key has no values.
    VariantArray table(0, 3);
    EXPECT_EQ(reg.QueryValues(table), 0);
    EXPECT_EQ(table, VariantArray());

    reg.SetString("MRU00", "Lot 4711");
    reg.SetString("MRU01", "Lot 4710");
    reg.SetString("MRU02", "First article");
    Hive::KeyId key = *HiveFile().OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Common\\ISData");
    // MRU01 is rewritten through the hive with two trailing NULs, which QueryValues must strip.
    HiveFile().SetValue(key, "MRU01", std::string("Lot 4710\0\0", 10));
    ASSERT_EQ(reg.QueryValues(table), 3);
    // The table has two dimensions. Index 0 of the first holds the name and index 1 the data; the
    // second runs over the values, so three values give UBound(2) = 2.
    ASSERT_EQ(table.Dimensions(), 2);
    EXPECT_EQ(table.UBound(1), 1);
    EXPECT_EQ(table.UBound(2), 2);
    const char* names[] = {"MRU00", "MRU01", "MRU02"};
    const char* data[] = {"Lot 4711", "Lot 4710", "First article"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table.At(0, i).ToString(), names[i]);
        EXPECT_EQ(table.At(1, i).ToString(), data[i]) << "trailing NULs removed";
    }
    // Enumeration ends at a value that does not fit the reading buffer.
    HiveFile().SetValue(key, "MRU03", std::string(256, 'x'));
    HiveFile().SetValue(key, "MRU04", "after");
    // MRU04 comes after the oversized MRU03 and is never reached, so the count stays at 3.
    EXPECT_EQ(reg.QueryValues(table), 3);
}

TEST_F(RegEntryTest, QueryAddsSubKeysToTheCollection) {
    // The tips are planted out of order; the expected collection shows Query appends the sub-key
    // names sorted.
    for (const char* tip : {"T1A90B0", "T1A0B0", "T1A90B180"})
        Plant(std::string("Probes\\Set1\\") + tip, "Description", tip);
    RegEntry reg;
    reg.OpenKey("Probes\\Set1");
    std::vector<std::string> collection{"already", "there"};
    // Query appends after the two existing items and returns the collection's total size, 2 + 3 =
    // 5.
    EXPECT_EQ(reg.Query(collection), 5);
    EXPECT_EQ(collection, (std::vector<std::string>{"already", "there", "T1A0B0", "T1A90B0", "T1A90B180"}));
    RegEntry empty;
    empty.CreateKey("Probes\\Empty");
    // With no sub-keys nothing is added, and Query still returns the size of what is there.
    EXPECT_EQ(empty.Query(collection), 5) << "no sub-keys: the count of what is there";
}

TEST_F(RegEntryTest, ErrorsOfCreateAndWrite) {
    Plant("Existing", "A", "1");
    // The same hive file is reopened read-only and made the default for this scope. Planted data
    // stays readable while RegEntry's writes are refused.
    auto readOnly = Hive::Open(HiveFile().File(), HiveAccess::ReadOnly);
    Hive::ScopedDefault scoped(readOnly);
    struct Row {
        const char* description;
        std::function<void()> action;
        int32_t number;
        const char* source;
        int32_t text;
        const char* name;
    } rows[] = {
        {"an intermediate level", [] { RegEntry().CreateKey("New\\Deep"); }, 5000, "RegEntry.CreateInternal", 110002,
         "New"},
        {"the last level", [] { RegEntry().CreateKey("Existing\\Leaf"); }, 5000, "RegEntry.CreateInternal", 110001,
         "Leaf"},
        {"a refused write",
         [] {
             RegEntry reg;
             reg.OpenKey("Existing");
             reg.SetString("A", "2");
         },
         5002, "RegEntry.SetValue", 110003, "A"},
    };
    // Creation failures give 5000 from CreateInternal, with text 110002 when an intermediate level
    // fails and 110001 when the last level fails. A refused SetString gives 5002 with text 110003,
    // naming the value.
    for (const Row& row : rows) {
        auto error = RaisedBy(row.action);
        ASSERT_TRUE(error) << row.description;
        EXPECT_EQ(error->Number(), row.number) << row.description;
        EXPECT_EQ(error->Source(), row.source) << row.description;
        std::string expected = modStringRes::GetTextFormatted(row.text, std::string(row.name));
        // Only a prefix is compared, because the hive's own reason follows the text and must name
        // the hive file.
        EXPECT_EQ(error->Description().substr(0, expected.size()), expected) << row.description;
        EXPECT_NE(error->Description().find(HiveFile().File().string()), std::string::npos)
            << row.description << ": the hive's reason names the file: " << error->Description();
    }
    RegEntry reg;
    reg.OpenKey("Existing");
    EXPECT_EQ(reg.GetString("A"), "1") << "reads still work";
    // A delete refused by the read-only hive is swallowed.
    EXPECT_NO_THROW(reg.DeleteValue("A")) << "a refused delete is ignored";
}

TEST_F(RegEntryTest, AnInvalidNameCannotBeCreated) {
    RegEntry reg;
    // A 300-character key name makes creation fail with 5000, carrying the hive's length reason,
    // and no key is left behind.
    auto error = RaisedBy([&] { reg.CreateKey("Common\\" + std::string(300, 'k')); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), 5000);
    EXPECT_NE(error->Description().find("longer than 255"), std::string::npos) << error->Description();
    EXPECT_FALSE(reg.TestKey("Common\\" + std::string(300, 'k')));
}

TEST_F(RegEntryTest, AHiveThatCannotBeUsedIsReportedWithItsFile) {
    // The hive path comes from QUILLMET_HIVE and the default hive is cleared, so RegEntry must
    // open this file, which is not a database.
    std::filesystem::path bad = Folder() / "not-a-hive.db";
    testing::WriteFile(bad, "this is not a database, but it is somebody's file\n");
    testing::ScopedEnvironment hivePath("QUILLMET_HIVE", bad.c_str());
    Hive::ScopedDefault none(nullptr);
    RegEntry reg;
    // TestKey reports false instead of raising.
    EXPECT_FALSE(reg.TestKey("Common"));
    auto error = RaisedBy([&] { reg.OpenKey("Common"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), 5001);
    EXPECT_NE(error->Description().find(bad.string()), std::string::npos) << error->Description();
    EXPECT_EQ(RaisedBy([&] { reg.CreateKey("Common"); })->Number(), 5000);
    // The foreign file keeps its exact contents; neither open nor create overwrote it.
    EXPECT_EQ(testing::FileText(bad), "this is not a database, but it is somebody's file\n");
}

TEST_F(RegEntryTest, AHiveWhoseFolderCannotBeSearchedIsReportedAsTheRegistrysError) {
    // A folder name longer than a name may be: searching for it fails as searching a folder
    // without search permission does (which a test run as root cannot be shown).
    std::filesystem::path bad = Folder() / std::string(300, 'f') / "hive.db";
    testing::ScopedEnvironment hivePath("QUILLMET_HIVE", bad.c_str());
    Hive::ScopedDefault none(nullptr);
    RegEntry reg;
    EXPECT_FALSE(reg.TestKey("Common"));
    auto error = RaisedBy([&] { reg.OpenKey("Common"); });
    ASSERT_TRUE(error);
    // The same error 5001 and source as a missing key.
    EXPECT_EQ(error->Number(), 5001);
    EXPECT_EQ(error->Source(), "RegEntry.OpenInternal");
    EXPECT_EQ(RaisedBy([&] { reg.CreateKey("Common"); })->Number(), 5000);
}

TEST_F(RegEntryTest, DefaultRootCanBeReplaced) {
    RegEntry reg;
    EXPECT_EQ(reg.DefaultRoot(), "SOFTWARE\\Orvanta");
    // The new root applies only to this instance: a fresh RegEntry still looks under
    // SOFTWARE\Orvanta and finds no Common.
    reg.SetDefaultRoot("SOFTWARE\\Other");
    reg.CreateKey("Common");
    reg.SetString("Name", "x");
    EXPECT_TRUE(HiveFile().OpenKey(Hive::kRoot, "SOFTWARE\\Other\\Common"));
    EXPECT_FALSE(RegEntry().TestKey("Common"));
}

}  // namespace
}  // namespace quillmet
