// modUtilities: command numbers, paths, help lookup, ini wrappers and value conversions.
#include <gtest/gtest.h>

#include "platform/locale/Locale.h"
#include "platform/resources/ProgramFolder.h"
#include "support/HelpViewer.h"
#include "support/RegEntry.h"
#include "support/modUtilities.h"
#include "tests/support/RegistryFixture.h"

namespace quillmet {
namespace {

namespace util = modUtilities;

// CommandNumber formats with the given pattern, then drops trailing zeros and a dangling point,
// always writing "." and no grouping whatever the locale; for example, 12.34567 with "0.000"
// becomes 12.346, and -0.00001 rounds to zero and loses its sign.
TEST(modUtilities, CommandNumberDropsTrailingZeros) {
    struct Row {
        const char* locale;
        Variant value;
        const char* format;
        const char* expected;
    } rows[] = {
        {"en-US", Variant(10.0), "0.0000", "10"},        {"en-US", Variant(-2.5), "0.0000", "-2.5"},
        {"en-US", Variant(0.0), "0.0000", "0"},          {"en-US", Variant(0.125), "0.0000", "0.125"},
        {"en-US", Variant(100.0), "0.00", "100"},        {"en-US", Variant(-0.00001), "0.0000", "0"},
        {"en-US", Variant(12.34567), "0.000", "12.346"}, {"en-US", Variant(int32_t{7}), "0.000000", "7"},
        {"en-US", Variant("2.50"), "0.0000", "2.5"},     {"de-DE", Variant(-2.5), "0.0000", "-2.5"},
        {"de-DE", Variant(1234.5), "0.000", "1234.5"},   {"en-US", Variant(0.5), "#.##", ".5"},
        {"en-US", Variant(100.0), "0", "100"},  // a format without a point has no trailing zeros
    };
    for (const Row& row : rows) {
        ScopedLocale locale(row.locale);
        EXPECT_EQ(util::CommandNumber(row.value, row.format), row.expected)
            << row.locale << " " << row.value.ToString() << " " << row.format;
    }
}

// Only the first locale decimal separator becomes a point; under en-US a comma is not that
// separator, so the text is left unchanged.
TEST(modUtilities, NormaliseDecimalChangesTheFirstSeparator) {
    ScopedLocale german("de-DE");
    EXPECT_EQ(util::NormaliseDecimal("1,5"), "1.5");
    EXPECT_EQ(util::NormaliseDecimal("1,5,5"), "1.5,5");
    EXPECT_EQ(util::NormaliseDecimal("15"), "15");
    ScopedLocale english("en-US");
    EXPECT_EQ(util::NormaliseDecimal("1,5"), "1,5");
}

// Blanks around both parts are trimmed and the parts are joined with one "/"; a name that is
// already absolute, with a drive letter or a leading slash, is returned as it is, and an empty
// folder gives "/name".
TEST(modUtilities, BuildPath) {
    struct Row {
        const char* folder;
        const char* name;
        const char* expected;
    } rows[] = {
        {"/opt/orvanta ", "ENUTessel.html", "/opt/orvanta/ENUTessel.html"},
        {"/opt/orvanta/", " ENUTessel.html ", "/opt/orvanta/ENUTessel.html"},
        {"/opt/orvanta", "C:\\Help\\Tessel.chm", "C:\\Help\\Tessel.chm"},
        {"/opt/orvanta", "/usr/share/help.html", "/usr/share/help.html"},
        {"", "name", "/name"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(util::BuildPath(row.folder, row.name), row.expected) << row.folder << "|" << row.name;
}

// True for both files and folders, with * and ? accepted as wildcards; an empty path, or a pattern
// inside a missing folder, gives false.
TEST(modUtilities, FileExistsSearchesLikeTheFileSystem) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "ENUTessel.html", "<html></html>");
    std::filesystem::create_directory(folder / "Bin");
    struct Row {
        std::string path;
        bool expected;
    } rows[] = {
        {"", false},
        {(folder / "ENUTessel.html").string(), true},
        {(folder / "DEUTessel.html").string(), false},
        {(folder / "Bin").string(), true},
        {(folder / "*Tessel.html").string(), true},
        {(folder / "ENU?essel.*").string(), true},
        {(folder / "*.chm").string(), false},
        {(folder / "missing/*.html").string(), false},
    };
    for (const Row& row : rows) EXPECT_EQ(util::FileExists(row.path), row.expected) << row.path;
}

// Null, empty, arrays, zero and text other than True or False give false; a nonzero number such as
// -1 gives true, and text is matched regardless of case.
TEST(modUtilities, ValuesAndLanguages) {
    struct Row {
        const char* description;
        Variant value;
        bool expected;
    } rows[] = {
        {"null", Variant::Null(), false},
        {"empty", Variant(), false},
        {"true", Variant(true), true},
        {"text True", Variant("True"), true},
        {"text false", Variant("false"), false},
        {"a number", Variant(int16_t{-1}), true},
        {"zero", Variant(0.0), false},
        {"text that is no Boolean", Variant("yes"), false},
        {"an array", Variant(VariantArray(0, 1)), false},
    };
    for (const Row& row : rows) EXPECT_EQ(util::VariantToBoolean(row.value), row.expected) << row.description;
    EXPECT_TRUE(util::IsJapanese(1041));
    EXPECT_FALSE(util::IsJapanese(1042));
    EXPECT_EQ(util::LanguageCode(1031), "DEU");
    EXPECT_EQ(util::ReplaceText("a.b.c", ".", "::"), "a::b::c");
}

class UtilitiesTest : public testing::RegistryFixture {};

// Values are read from Kelvory\Settings with their blanks trimmed; a missing key gives empty
// strings, and InstallBinDirectory adds "/Bin".
TEST_F(UtilitiesTest, HostFoldersFromTheRegistry) {
    EXPECT_EQ(util::InstallDirectory(), "") << "missing key";
    EXPECT_EQ(util::TempDirectory(), "");
    Plant("Kelvory\\Settings", "InstallDirectory", "  /opt/orvanta/kelvory  ");
    Plant("Kelvory\\Settings", "TempDirectory", " /var/tmp/kelvory ");
    EXPECT_EQ(util::InstallDirectory(), "/opt/orvanta/kelvory");
    EXPECT_EQ(util::InstallBinDirectory(), "/opt/orvanta/kelvory/Bin");
    EXPECT_EQ(util::TempDirectory(), "/var/tmp/kelvory");
}

TEST_F(UtilitiesTest, FindHelpFileTriesTheCandidatesInOrder) {
    Plant("Kelvory\\Settings", "InstallDirectory", Folder().Path().string());
    std::filesystem::path bin = Folder() / "Bin";
    std::filesystem::create_directories(bin);
    // A search that finds nothing returns false and leaves the help file that was set before.
    util::SetHelpFile("previous");
    EXPECT_FALSE(util::FindHelpFile(1031, "Testhelp"));
    EXPECT_EQ(util::HelpFile(), "previous") << "nothing found leaves the help file";

    // Each step adds a file that comes earlier in the order of candidates.
    struct Row {
        const char* add;
        const char* expected;
    } rows[] = {
        {"ENUTesthelp.htm", "ENUTesthelp.htm"},    // 8: the host's folder, English, second kind
        {"DEUTesthelp.htm", "DEUTesthelp.htm"},    // 6: the host's folder, German, second kind
        {"ENUTesthelp.html", "ENUTesthelp.html"},  // 4: the host's folder, English, first kind
        {"DEUTesthelp.html", "DEUTesthelp.html"},  // 2: the host's folder, German, first kind
    };
    // Each added file comes earlier in the order than every file before it, so it wins each time:
    // the chosen language before English, and .html before .htm.
    for (const Row& row : rows) {
        testing::WriteFile(bin / row.add, "<html></html>");
        EXPECT_TRUE(util::FindHelpFile(1031, "Testhelp")) << row.add;
        EXPECT_EQ(util::HelpFile(), (bin / row.expected).string()) << row.add;
    }
    // 1041 has no pages here, so the English .html page is found.
    EXPECT_TRUE(util::FindHelpFile(1041, "Testhelp"));
    EXPECT_EQ(util::HelpFile(), (bin / "ENUTesthelp.html").string())
        << "a language without pages falls back to English";
}

// With no help file set, ShowHelp returns 0 and sends no request; otherwise it hands the file, the
// topic and the window to the current viewer.
TEST_F(UtilitiesTest, ShowHelpHandsTheTopicToTheViewer) {
    RecordingHelpViewer& recorder = RecordingHelpViewer::Default();
    recorder.Clear();
    util::SetHelpFile("");
    EXPECT_EQ(util::ShowHelp(7, 12004), 0);
    EXPECT_TRUE(recorder.Requests().empty()) << "no help file, no request";

    util::SetHelpFile("/opt/orvanta/bin/DEUTessel.HTML");
    EXPECT_EQ(util::ShowHelp(7, 12004), 1);
    ASSERT_EQ(recorder.Requests().size(), 1u);
    EXPECT_EQ(recorder.Requests()[0].file, "/opt/orvanta/bin/DEUTessel.HTML");
    EXPECT_EQ(recorder.Requests()[0].topic, 12004);
    EXPECT_EQ(recorder.Requests()[0].window, 7);
    // .html, .htm and .chm files are opened with HtmlTopic, and .hlp files with Context.
    const struct {
        const char* file;
        HelpCommand command;
    } kinds[] = {
        {"/opt/orvanta/bin/DEUTessel.html", HelpCommand::HtmlTopic},
        {"/opt/orvanta/bin/DEUTessel.htm", HelpCommand::HtmlTopic},
        {"/opt/orvanta/bin/DEUTessel.chm", HelpCommand::HtmlTopic},
        {"/opt/orvanta/bin/DEUTessel.hlp", HelpCommand::Context},
    };
    for (const auto& kind : kinds) {
        recorder.Clear();
        util::SetHelpFile(kind.file);
        util::ShowHelp(8, 27005);
        ASSERT_EQ(recorder.Requests().size(), 1u) << kind.file;
        EXPECT_EQ(recorder.Requests()[0].command, kind.command) << kind.file;
    }

    struct Refusing : HelpViewer {
        int32_t ShowTopic(const HelpRequest&) override { return 0; }
    };
    // ShowHelp returns whatever the viewer answers, so a viewer that returns 0 makes ShowHelp
    // return 0.
    HelpViewer::SetCurrent(std::make_shared<Refusing>());
    EXPECT_EQ(util::ShowHelp(7, 12004), 0) << "the viewer's answer is returned";
    // Setting nullptr restores the default recording viewer.
    HelpViewer::SetCurrent(nullptr);
    EXPECT_EQ(&HelpViewer::Current(), &recorder);
}

// Sections and keys match regardless of case; WriteIni returns 1 on success and 0 when the folder
// does not exist, and a read returns at most 4095 characters even though all 5000 were written.
TEST_F(UtilitiesTest, IniWrappers) {
    std::string file = (Folder() / "part.ini").string();
    EXPECT_EQ(util::ReadIni(file, "LastSeqUsed", "MeasureCircle"), "");
    EXPECT_EQ(util::WriteIni(file, "LastSeqUsed", "MeasureCircle", "12"), 1);
    EXPECT_EQ(util::ReadIni(file, "LastSeq", "MeasureCircle"), "") << "a different section";
    EXPECT_EQ(util::ReadIni(file, "LASTSEQUSED", "measurecircle"), "12");
    EXPECT_EQ(util::WriteIni((Folder() / "missing/part.ini").string(), "A", "k", "v"), 0);
    std::string longValue(5000, 'v');
    EXPECT_EQ(util::WriteIni(file, "A", "k", longValue), 1);
    EXPECT_EQ(util::ReadIni(file, "A", "k"), std::string(4095, 'v')) << "at most 4095 characters";
}

}  // namespace
}  // namespace quillmet
