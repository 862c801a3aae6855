// The `quillmet reg`, `strings` and `snapshot wizard --language` commands, run as a person runs
// them, and the shipped default registry file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "platform/hive/Hive.h"
#include "platform/resources/ProgramFolder.h"
#include "tests/platform/TempFolder.h"

namespace quillmet {
namespace {

// exitCode stays -1 when the pipe cannot be opened or the program does not end normally.
struct Result {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs quillmet with the arguments (each quoted for the shell) and the hive file given.
Result Quillmet(const std::filesystem::path& hive, const std::vector<std::string>& arguments) {
    // Wraps the text in single quotes and writes each embedded quote as '\'' (close, escaped
    // quote, reopen), so it's becomes 'it'\''s'.
    auto quote = [](const std::string& text) {
        std::string out = "'";
        for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    };
    // The QUILLMET_HIVE assignment applies to this one command only, pointing the program at the
    // test's own hive file.
    std::string command =
        "QUILLMET_HIVE=" + quote(hive.string()) + " " + quote((ProgramFolder() / "quillmet").string());
    for (const std::string& argument : arguments) command += " " + quote(argument);
    // Standard error is sent into the pipe, so error messages land in output.
    command += " 2>&1";
    Result result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    int status = ::pclose(pipe);
    // A program ended by a signal has no exit status and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Falls back to the current folder when QUILLMET_SOURCE_DIR is not set.
std::filesystem::path SourceFile(const std::string& relative) {
    const char* root = std::getenv("QUILLMET_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / relative;
}

// Both root spellings are accepted, and "@" names the default value. Key and value names match
// without regard to case. After the value is deleted, the query exits 1. Deleting without a value
// name removes the key itself. Roots other than HKEY_LOCAL_MACHINE are refused.
TEST(QuillmetReg, SetQueryExportDelete) {
    testing::TempFolder folder;
    std::filesystem::path hive = folder / "hive.db";
    EXPECT_EQ(Quillmet(hive, {"reg", "set", "HKLM\\SOFTWARE\\Orvanta\\Common", "DefaultLanguage", "1031"}).exitCode, 0);
    EXPECT_EQ(Quillmet(hive, {"reg", "set", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Common", "@", "default"}).exitCode,
              0);

    Result query = Quillmet(hive, {"reg", "query", "HKLM\\SOFTWARE\\Orvanta\\common", "defaultlanguage"});
    EXPECT_EQ(query.exitCode, 0);
    // The key path is echoed as typed ("common"), while the value name keeps its stored spelling.
    EXPECT_EQ(query.output, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\common\n    DefaultLanguage    REG_SZ    1031\n");

    Result exported = Quillmet(hive, {"reg", "export", "HKLM\\SOFTWARE\\Orvanta"});
    // The parent key is listed even though it holds no values, and a blank line ends each key's
    // block.
    EXPECT_EQ(exported.output,
              "Windows Registry Editor Version 5.00\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta]\n\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Common]\n"
              "\"DefaultLanguage\"=\"1031\"\n"
              "@=\"default\"\n\n");

    EXPECT_EQ(Quillmet(hive, {"reg", "delete", "HKLM\\SOFTWARE\\Orvanta\\Common", "DefaultLanguage"}).exitCode, 0);
    Result gone = Quillmet(hive, {"reg", "query", "HKLM\\SOFTWARE\\Orvanta\\Common", "DefaultLanguage"});
    EXPECT_EQ(gone.exitCode, 1);
    EXPECT_NE(gone.output.find("has no value 'DefaultLanguage'"), std::string::npos) << gone.output;
    EXPECT_EQ(Quillmet(hive, {"reg", "delete", "HKLM\\SOFTWARE\\Orvanta"}).exitCode, 0);
    EXPECT_EQ(Quillmet(hive, {"reg", "query", "HKLM\\SOFTWARE\\Orvanta"}).exitCode, 1);

    Result otherRoot = Quillmet(hive, {"reg", "set", "HKEY_CURRENT_USER\\Software", "A", "1"});
    EXPECT_EQ(otherRoot.exitCode, 1);
    EXPECT_NE(otherRoot.output.find("only keys below HKEY_LOCAL_MACHINE"), std::string::npos) << otherRoot.output;
    EXPECT_EQ(Quillmet(hive, {"reg", "path"}).output, hive.string() + "\n");
}

TEST(QuillmetReg, ImportRefusesABadFileWhole) {
    testing::TempFolder folder;
    std::filesystem::path hive = folder / "hive.db";
    std::filesystem::path file = folder / "settings.reg";
    testing::WriteFile(file,
                       "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\Common]\n\"DefaultLanguage\"="
                       "\"1031\"\n\"Count\"=dword:00000002\n");
    Result result = Quillmet(hive, {"reg", "import", file.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("settings.reg line 5: value 'Count' has type dword"), std::string::npos)
        << result.output;
    EXPECT_EQ(Quillmet(hive, {"reg", "query", "HKLM\\SOFTWARE\\Orvanta\\Common"}).exitCode, 1) << "nothing applied";
    Result missing = Quillmet(hive, {"reg", "import", (folder / "missing.reg").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
}

// --only-if-new applies the file to a hive that does not exist yet. The second import is skipped,
// so the 1031 set in between survives, even though the file holds 1033.
TEST(QuillmetReg, TheDefaultsGoIntoANewHiveOnly) {
    testing::TempFolder folder;
    std::filesystem::path hive = folder / "hive.db";
    std::string defaults = SourceFile("resources/defaults.reg").string();
    ASSERT_EQ(Quillmet(hive, {"reg", "import", "--only-if-new", defaults}).exitCode, 0);
    ASSERT_EQ(Quillmet(hive, {"reg", "set", "HKLM\\SOFTWARE\\Orvanta\\Common", "DefaultLanguage", "1031"}).exitCode, 0);
    ASSERT_EQ(Quillmet(hive, {"reg", "import", "--only-if-new", defaults}).exitCode, 0);
    EXPECT_NE(
        Quillmet(hive, {"reg", "query", "HKLM\\SOFTWARE\\Orvanta\\Common", "DefaultLanguage"}).output.find("1031"),
        std::string::npos)
        << "an existing hive keeps its settings";
}

// The shipped defaults hold what the agent reads, for every kind of feature the report knows.
TEST(DefaultRegistry, HoldsWhatTheAgentReads) {
    testing::TempFolder folder;
    std::filesystem::path hiveFile = folder / "hive.db";
    ASSERT_EQ(Quillmet(hiveFile, {"reg", "import", SourceFile("resources/defaults.reg").string()}).exitCode, 0);
    auto hive = Hive::Open(hiveFile, HiveAccess::ReadOnly);
    // A missing key and a missing value both give an empty string, so one emptiness check catches
    // both.
    auto value = [&](const std::string& key, const std::string& name) {
        auto found = hive->OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\" + key);
        return found ? hive->GetValue(*found, name).value_or("") : std::string();
    };
    EXPECT_EQ(value("Common", "DefaultLanguage"), "1033");
    EXPECT_FALSE(value("Common", "InstallDirectory").empty());
    EXPECT_FALSE(value("Kelvory\\Settings", "InstallDirectory").empty());
    EXPECT_FALSE(value("Kelvory\\Settings", "TempDirectory").empty());
    const std::string user = "Kelvory\\Users\\Demo\\InspectionDefaults";
    // Each heading must be exactly "true" or "false".
    for (const char* heading :
         {"FeatureName", "FeatureType", "SeqNum", "IDData", "DisplayValues", "ColumnTitles", "FeatureGraph"})
        EXPECT_TRUE(value(user + "\\Headings", heading) == "true" || value(user + "\\Headings", heading) == "false")
            << heading;
    const std::set<std::string> columns = {"A", "N", "P", "M", "D", "O", "B"};
    const std::set<std::string> rows = {"R",  "A",  "A'", "X",  "Y", "Z", "DI", "RD", "AN", "AN'", "DS", "PS",
                                        "PE", "PA", "RO", "FM", "I", "J", "K",  "MR", "1",  "2",   "3"};
    // Empty items are kept: an empty list gives one empty item, and "A,,B" gives A, an empty item,
    // and B. An empty item then fails the membership checks.
    auto split = [](const std::string& list) {
        std::vector<std::string> items;
        size_t start = 0;
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            items.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return items;
    };
    // Both lists must hold six mnemonics, each one from the set of columns.
    for (const char* name : {"Bilateral", "Limit"}) {
        auto items = split(value(user + "\\Columns", name));
        EXPECT_EQ(items.size(), 6u) << name << ": one mnemonic per title place";
        for (const auto& item : items) EXPECT_TRUE(columns.count(item)) << name << ": " << item;
    }
    // The empty kind checks the Rows of InspectionDefaults itself; the others check each feature
    // kind's subkey.
    for (const char* kind :
         {"", "\\Point", "\\Plane", "\\Line", "\\Circle", "\\Sphere", "\\Cylinder", "\\Cone", "\\Ellipse", "\\Distance",
          "\\Width", "\\Cparlnf", "\\Cparlnr", "\\Angle", "\\Parallelism", "\\Perpendicularity"}) {
        std::string list = value(user + kind, "Rows");
        EXPECT_FALSE(list.empty()) << kind;
        for (const auto& item : split(list)) EXPECT_TRUE(rows.count(item)) << kind << ": " << item;
    }
    EXPECT_FALSE(value("Kelvory\\Machines\\Demo", "Name").empty());
    // The demo probe set must have at least three tips, each with a description and a date-time.
    auto probes = hive->OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Probes\\DemoSet");
    ASSERT_TRUE(probes);
    auto tips = hive->SubKeys(*probes);
    EXPECT_GE(tips.size(), 3u);
    for (const std::string& tip : tips) {
        EXPECT_FALSE(value("Probes\\DemoSet\\" + tip, "Description").empty()) << tip;
        EXPECT_FALSE(value("Probes\\DemoSet\\" + tip, "DateTime").empty()) << tip;
    }
}

// "Kreis" is passed after the string id and appears in the German text. Language -1 gives text
// that starts with '['.
TEST(QuillmetStrings, ShowsATextInALanguage) {
    testing::TempFolder folder;
    Result german = Quillmet(folder / "hive.db", {"strings", "get", "113001", "Kreis", "--language", "1031"});
    EXPECT_EQ(german.exitCode, 0);
    EXPECT_EQ(german.output, "Assistent Element messen - Kreis\n");
    Result pseudo = Quillmet(folder / "hive.db", {"strings", "get", "110005", "--language", "-1"});
    EXPECT_EQ(pseudo.output.front(), '[') << pseudo.output;
}

// The language may be given as a numeric identifier or as a locale name. Anything else makes the
// command fail with the message checked at the end.
TEST(QuillmetSnapshot, TheWizardSpeaksTheLanguageAskedFor) {
    testing::TempFolder folder;
    const struct {
        const char* language;
        const char* cancel;
    } rows[] = {{"1031", "Abbrechen"}, {"de-DE", "Abbrechen"}, {"1033", "Cancel"}};
    for (const auto& row : rows) {
        Result snapshot =
            Quillmet(folder / "hive.db", {"snapshot", "wizard", "--page", "0", "--language", row.language});
        // Only the first 200 characters of the output go into the failure message.
        EXPECT_EQ(snapshot.exitCode, 0) << row.language << ": " << snapshot.output.substr(0, 200);
        EXPECT_NE(snapshot.output.find(row.cancel), std::string::npos) << row.language;
    }
    Result wrong = Quillmet(folder / "hive.db", {"snapshot", "wizard", "--language", "Klingon"});
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_NE(wrong.output.find("neither a language identifier nor a known locale"), std::string::npos) << wrong.output;
}

}  // namespace
}  // namespace quillmet
