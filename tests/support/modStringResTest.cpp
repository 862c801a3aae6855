// modStringRes: language choice, where tables are found, missing texts and placeholders.
#include <gtest/gtest.h>

#include "platform/locale/Locale.h"
#include "platform/resources/ProgramFolder.h"
#include "support/RegEntry.h"
#include "support/modStringRes.h"
#include "tests/support/RegistryFixture.h"

namespace quillmet {
namespace {

using testing::RaisedBy;

// Tables of a language that the program does not ship (French), placed below the install folder.
class StringResTest : public testing::RegistryFixture {
protected:
    // Every test starts with Common's InstallDirectory set to the temporary folder, so tables that
    // InstallTable writes sit in its Bin folder, which is searched after the program's own folder.
    StringResTest() { Plant("Common", "InstallDirectory", Folder().Path().string()); }

    // The file goes into Bin below the set install folder; ATableThatAppearsLaterIsFound shows
    // that a file written after the language was chosen is still found on the next lookup.
    void InstallTable(const std::string& name, const std::string& content) {
        testing::WriteFile(Folder() / ("Bin/" + name), content);
    }
    // Choosing the identifier already active keeps its loaded tables, while choosing a different
    // one unloads them all.
    static void Select(int32_t languageId) { modStringRes::SelectLanguage(languageId); }
};

// Once ResetTexts has run, plain and formatted lookups both return an empty string and load no
// table.
TEST_F(StringResTest, NothingBeforeInitTexts) {
    modStringRes::ResetTexts();
    EXPECT_EQ(modStringRes::GetText(110005), "");
    EXPECT_EQ(modStringRes::GetTextFormatted(113001, "Circle"), "");
    EXPECT_TRUE(modStringRes::LoadedLibraries().empty());
}

// Each row pairs an identifier with its expected code; identifiers outside the mapping, such as
// 1045, 9999 and 0, fall back to ENU, and -1 gives PIG.
TEST_F(StringResTest, LanguageCodes) {
    struct Row {
        int32_t id;
        const char* code;
    } rows[] = {{1028, "CHT"}, {1030, "DAN"}, {1031, "DEU"}, {1034, "ESP"}, {1036, "FRA"}, {1040, "ITA"}, {1041, "JPN"},
                {1042, "KOR"}, {1043, "NLD"}, {1044, "NOR"}, {1046, "PTB"}, {1053, "SVE"}, {2052, "CHS"}, {2055, "DES"},
                {2057, "ENG"}, {2058, "ESM"}, {2060, "FRB"}, {2064, "ITS"}, {2067, "NLB"}, {2068, "NON"}, {2070, "PTG"},
                {3079, "DEA"}, {3081, "ENA"}, {3082, "ESN"}, {3084, "FRC"}, {4105, "ENC"}, {4108, "FRS"}, {5129, "ENZ"},
                {6153, "ENI"}, {-1, "PIG"},   {1033, "ENU"}, {9999, "ENU"}, {0, "ENU"},    {1045, "ENU"}};
    for (const Row& row : rows) EXPECT_EQ(modStringRes::LanguageCode(row.id), row.code) << row.id;
}

// Identifier 0 makes SelectLanguage read Common's DefaultLanguage and write the chosen identifier
// back through its reference argument; an unknown number such as 1045 is kept as the identifier
// while its code falls back to ENU.
TEST_F(StringResTest, LanguageZeroTakesTheRegistryDefault) {
    struct Row {
        const char* description;
        const char* defaultLanguage;  // nullptr: no value
        int32_t expectedId;
        const char* expectedCode;
    } rows[] = {
        {"no value means US English", nullptr, 1033, "ENU"},
        {"German", "1031", 1031, "DEU"},
        {"an unknown identifier", "1045", 1045, "ENU"},
    };
    for (const Row& row : rows) {
        RegEntry reg;
        reg.CreateKey("Common");
        // A row with no value writes an empty string, which must give the same result as no value
        // at all (1033, ENU).
        reg.SetString("DefaultLanguage", row.defaultLanguage ? row.defaultLanguage : "");
        // Reset on every row, because SelectLanguage overwrites it with the chosen identifier and
        // only 0 asks for the registry default.
        int32_t id = 0;
        EXPECT_TRUE(modStringRes::SelectLanguage(id));
        EXPECT_EQ(id, row.expectedId) << row.description;
        EXPECT_EQ(modStringRes::CurrentLanguageCode(), row.expectedCode) << row.description;
    }
    RegEntry reg;
    reg.CreateKey("Common");
    reg.SetString("DefaultLanguage", "German");
    int32_t id = 0;
    // Text that is not a number raises an error whose description names the DefaultLanguage value.
    auto error = RaisedBy([&] { modStringRes::SelectLanguage(id); });
    ASSERT_TRUE(error);
    EXPECT_NE(error->Description().find("DefaultLanguage"), std::string::npos) << error->Description();

    // With the whole Common key removed, no default is used: the registry error 5001 is passed
    // through to the caller.
    HiveFile().DeleteKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Common");
    error = RaisedBy([&] { modStringRes::SelectLanguage(id); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), 5001) << "a missing Common reaches the caller";
}

// Tables load lazily, one per group of a thousand numbers, on the first lookup in that group;
// 110005 and 113005 load groups 110000 and 113000, and each table's name is the language code
// followed by its group number.
TEST_F(StringResTest, TheSameLanguageKeepsItsTablesAnotherUnloadsThem) {
    Select(-1);
    modStringRes::GetText(110005);
    modStringRes::GetText(113005);
    EXPECT_EQ(modStringRes::LoadedLibraries(), (std::vector<std::string>{"/PIG110000.str", "/PIG113000.str"}));
    Select(-1);
    EXPECT_EQ(modStringRes::LoadedLibraries().size(), 2u) << "the same language keeps its tables";
    // A different language unloads every table, even before any lookup is made in it.
    Select(1033);
    EXPECT_TRUE(modStringRes::LoadedLibraries().empty());
    modStringRes::GetText(110005);
    // 110006 falls in the already loaded 110000 group, so the list stays at one entry.
    modStringRes::GetText(110006);
    EXPECT_EQ(modStringRes::LoadedLibraries(), std::vector<std::string>{"/ENU110000.str"}) << "loaded once per group";
    modStringRes::InitTexts();
    EXPECT_TRUE(modStringRes::LoadedLibraries().empty()) << "InitTexts empties the list";
}

TEST_F(StringResTest, MissingNumbersAndMissingTables) {
    // 113999 has no entry in its table, so its text is the group's message 113000 filled with the
    // missing number.
    std::string missing = modStringRes::GetText(113999);
    EXPECT_EQ(missing, modStringRes::GetTextFormatted(113000, "113999"));
    EXPECT_NE(missing.find("113999"), std::string::npos) << missing;
    // A group with no table at all, here 777000, gives kResourceFileNotFound both for its own
    // message number and for any other number in it.
    EXPECT_EQ(modStringRes::GetText(777001), modStringRes::kResourceFileNotFound) << "no table for the group";
    EXPECT_EQ(modStringRes::GetText(777000), modStringRes::kResourceFileNotFound);
    Select(1036);
    // This table has 113005 but no 113000 message, so the missing-text message cannot be built and
    // 113006 gives kResourceFileNotFound.
    InstallTable("FRA113000.str", "113005\tCercle\n");
    EXPECT_EQ(modStringRes::GetText(113006), modStringRes::kResourceFileNotFound)
        << "a table without its group's message";
}

// Tables in the program's own folder come first, and Bin below the install folder second; French
// has no table of its own, so the Bin file is used, while the planted ENU file loses to the
// program's English table.
TEST_F(StringResTest, TablesBelowTheInstallFolderAreFoundSecond) {
    InstallTable("FRA113000.str", "113000\tTexte %0% manquant.\n113005\tCercle\n");
    InstallTable("ENU113000.str", "113000\tWrong %0%\n113005\tWrong table\n");
    Select(1036);
    EXPECT_EQ(modStringRes::GetText(113005), "Cercle");
    // 113006 is missing, so "Texte %0% manquant." is filled with 113006.
    EXPECT_EQ(modStringRes::GetText(113006), "Texte 113006 manquant.");
    Select(1033);
    EXPECT_NE(modStringRes::GetText(113005), "Wrong table") << "the program's own folder comes first";
}

// A failed lookup is not remembered: once the file exists, the next call in the group loads it.
TEST_F(StringResTest, ATableThatAppearsLaterIsFound) {
    Select(1036);
    EXPECT_EQ(modStringRes::GetText(118005), modStringRes::kResourceFileNotFound);
    InstallTable("FRA118000.str", "118000\tTexte %0% manquant.\n118005\tChoisir le palpeur :\n");
    EXPECT_EQ(modStringRes::GetText(118005), "Choisir le palpeur :");
}

TEST_F(StringResTest, AMalformedTableIsNeverHalfLoaded) {
    InstallTable("FRA121000.str", "121000\tTexte %0% manquant.\n121001\tRapport\n121002\tNom\\q\n");
    Select(1036);
    EXPECT_EQ(modStringRes::GetText(121001), modStringRes::kResourceFileNotFound);
    ASSERT_FALSE(modStringRes::TableErrors().empty());
    const std::string& message = modStringRes::TableErrors().back();
    EXPECT_NE(message.find("FRA121000.str line 3"), std::string::npos) << message;
    EXPECT_TRUE(modStringRes::LoadedLibraries().empty());
}

TEST_F(StringResTest, MissingCommonReachesTheLookupWithoutLoopingBack) {
    // Without Common, the French tables cannot be located, and the caller receives the registry's
    // own error, number 5001 from RegEntry.OpenInternal, rather than a failure from looking up the
    // error's text.
    HiveFile().DeleteKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Common");
    Select(1036);
    // The registry error's own text is looked up in the same missing language; it must not go back
    // to the registry.
    auto error = RaisedBy([] { modStringRes::GetText(110005); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), 5001);
    EXPECT_EQ(error->Source(), "RegEntry.OpenInternal");
    Select(1033);
    // The English tables lie in the program's own folder, so this lookup needs no registry and
    // must not throw.
    EXPECT_NO_THROW(modStringRes::GetText(110005)) << "tables in the program's folder need no registry";
}

TEST_F(StringResTest, LongTextsAreCut) {
    // The text is 1202 bytes, with the two bytes of é at positions 900 and 901; the result must be
    // a prefix of at most kMaxTextLength bytes and at least one byte fewer, which lets the cut
    // stop before a split character.
    std::string longText(600, 'a');
    longText += std::string(300, 'x') + "\xC3\xA9" + std::string(300, 'y');  // an é across the cut
    InstallTable("FRA124000.str", "124000\tTexte %0% manquant.\n124001\t" + longText + "\n124002\tcourt\n");
    Select(1036);
    std::string text = modStringRes::GetText(124001);
    EXPECT_LE(text.size(), modStringRes::kMaxTextLength);
    EXPECT_GE(text.size(), modStringRes::kMaxTextLength - 1);
    EXPECT_EQ(text, longText.substr(0, text.size()));
    // The entry after the long line still reads correctly, so the cut does not affect later
    // entries.
    EXPECT_EQ(modStringRes::GetText(124002), "court");
}

// %0% and %1% are filled in turn, each replacing every occurrence in the text as it stands so far.
TEST_F(StringResTest, PlaceholdersAreFilledInOrder) {
    InstallTable("FRA113000.str",
                 "113000\tTexte %0% manquant.\n113500\tPoints %0% sur %1%\n113501\t%0% %1% %0%\n113502\tStep %0%\n");
    Select(1036);
    struct Row {
        const char* description;
        int32_t number;
        std::vector<Variant> arguments;
        const char* expected;
    } rows[] = {
        {"two arguments", 113500, {Variant(int16_t{3}), Variant(int16_t{5})}, "Points 3 sur 5"},
        {"the first argument only", 113500, {Variant(int16_t{3})}, "Points 3 sur %1%"},
        {"a skipped argument", 113500, {Variant::Missing(), Variant("5")}, "Points %0% sur 5"},
        {"an argument without text form", 113500, {Variant::Null(), Variant("5")}, "Points %0% sur 5"},
        {"every occurrence", 113501, {Variant("a"), Variant("b")}, "a b a"},
        {"an argument's own placeholder is filled by the next", 113501, {Variant("%1%"), Variant("z")}, "z z z"},
        {"a later argument's placeholder is left", 113501, {Variant("x"), Variant("%0%")}, "x %0% x"},
        {"a Boolean", 113502, {Variant(true)}, "Step True"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(modStringRes::GetTextFormatted(row.number, std::span<const Variant>(row.arguments)), row.expected)
            << row.description;
    // Numbers are turned into text in the current locale's form, so 2.5 appears as 2,5 under
    // de-DE.
    ScopedLocale german("de-DE");
    EXPECT_EQ(modStringRes::GetTextFormatted(113502, 2.5), "Step 2,5") << "numbers in the locale's form";
}

TEST_F(StringResTest, ReplaceTextAndGroups) {
    struct Row {
        const char* text;
        const char* search;
        const char* replacement;
        const char* expected;
    } rows[] = {
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"%0%", "%0%", "%0%%0%", "%0%%0%"},
        {"Abc abc", "abc", "x", "Abc x"},
        {"none", "zz", "y", "none"},
        {"keep", "", "y", "keep"},
        {"", "a", "b", ""},
    };
    // Matching is case-sensitive and left to right without overlap, so "aaa" gives "ba"; replaced
    // text is not scanned again, and an empty search string leaves the text unchanged.
    for (const Row& row : rows)
        EXPECT_EQ(modStringRes::ReplaceText(row.text, row.search, row.replacement), row.expected)
            << row.text << "/" << row.search;
    // TextGroup rounds down to the thousand (113020 gives 113000), and numbers below 1000 give 0.
    EXPECT_EQ(modStringRes::TextGroup(113020), 113000);
    EXPECT_EQ(modStringRes::TextGroup(113000), 113000);
    EXPECT_EQ(modStringRes::TextGroup(101040), 101000);
    EXPECT_EQ(modStringRes::TextGroup(999), 0);
}

}  // namespace
}  // namespace quillmet
