// The hive: names without case, enumeration order, files that are not hives, several processes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "platform/hive/Hive.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/TempFolder.h"
#include "tests/testing/TestFiles.h"

namespace quillmet {
namespace {

using testing::TempFolder;

// Returns what() of a thrown HiveError, or an empty string when the action does not throw. Other
// exception types pass through.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const HiveError& error) {
        return error.what();
    }
    return "";
}

TEST(Hive, NamesCompareWithoutCaseAndKeepTheirSpelling) {
    TempFolder folder;
    auto hive = Hive::Open(folder / "hive.db");
    // CreateKey makes every missing level of the path and returns the id of the last one.
    Hive::KeyId key = hive->CreateKey(Hive::kRoot, "SOFTWARE\\Orvanta\\Common");
    EXPECT_EQ(hive->OpenKey(Hive::kRoot, "software\\ORVANTA\\common"), key);
    EXPECT_EQ(hive->CreateKey(Hive::kRoot, "Software\\orvanta\\COMMON"), key) << "creating again opens";
    // SubKeys lists the first spelling, not the one used in later calls.
    EXPECT_EQ(hive->SubKeys(*hive->OpenKey(Hive::kRoot, "SOFTWARE")), std::vector<std::string>{"Orvanta"});

    hive->SetValue(key, "DefaultLanguage", "1031");
    // Writing under another case replaces the value instead of adding a second one.
    hive->SetValue(key, "DEFAULTLANGUAGE", "1033");
    EXPECT_EQ(hive->GetValue(key, "defaultlanguage"), "1033");
    auto values = hive->Values(key);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, "DefaultLanguage") << "a value written again keeps the spelling of its name";
}

TEST(Hive, EnumeratesKeysAlphabeticallyAndValuesInCreationOrder) {
    TempFolder folder;
    auto hive = Hive::Open(folder / "hive.db");
    Hive::KeyId key = hive->CreateKey(Hive::kRoot, "Probes\\Set1");
    // Compared upper-cased, "t1a0b0" and "T1A90B0" differ at the fourth character, where '0' comes
    // before '9', so the shorter name sorts first.
    for (const char* name : {"T1A90B0", "t1a0b0", "A_B", "AB", "Zeta"}) hive->CreateSubKey(key, name);
    // The registry compares upper-cased names, so "_" sorts after the letters.
    EXPECT_EQ(hive->SubKeys(key), (std::vector<std::string>{"AB", "A_B", "t1a0b0", "T1A90B0", "Zeta"}));

    // Values come back in creation order, not sorted.
    for (const char* name : {"Zulu", "Alpha", "Mike"}) hive->SetValue(key, name, name);
    hive->SetValue(key, "alpha", "again");
    auto values = hive->Values(key);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].first, "Zulu");
    EXPECT_EQ(values[1], (std::pair<std::string, std::string>("Alpha", "again")))
        << "a rewritten value keeps its place";
    EXPECT_EQ(values[2].first, "Mike");
    // Deleting also matches the name without case.
    hive->DeleteValue(key, "ALPHA");
    hive->SetValue(key, "Alpha", "new");
    EXPECT_EQ(hive->Values(key).back().first, "Alpha") << "a deleted and re-created value goes to the end";
}

TEST(Hive, PathsAndNames) {
    TempFolder folder;
    auto hive = Hive::Open(folder / "hive.db");
    Hive::KeyId common = hive->CreateKey(Hive::kRoot, "A\\Common");
    struct Row {
        const char* description;
        const char* path;
        bool found;
    } rows[] = {
        {"plain", "A\\Common", true},
        {"trailing backslashes are ignored", "A\\Common\\\\", true},
        {"an empty name inside the path", "A\\\\Common", false},
        {"a leading backslash", "\\A\\Common", false},
        {"blanks are part of the name", " A\\Common", false},
        {"missing level", "A\\Common\\Missing", false},
    };
    // Paths split at backslashes and trailing ones are dropped. An empty level, a leading
    // backslash or blanks all produce a name that does not exist.
    for (const Row& row : rows) {
        auto key = hive->OpenKey(Hive::kRoot, row.path);
        EXPECT_EQ(key.has_value(), row.found) << row.description;
        if (row.found) {
            EXPECT_EQ(*key, common) << row.description;
        }
    }
    EXPECT_EQ(hive->OpenKey(common, ""), common) << "an empty path is the key itself";

    // Names are limited to 255 characters and must not be empty; 255 is the longest length
    // accepted.
    std::string longName(256, 'k');
    EXPECT_NE(ErrorOf([&] { hive->CreateSubKey(common, longName); }).find("longer than 255"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { hive->CreateSubKey(common, ""); }).find("empty"), std::string::npos);
    EXPECT_NO_THROW(hive->CreateSubKey(common, std::string(255, 'k')));
}

// DeleteKey matches without case and removes the key with its subkeys and values. It returns false
// when the path is not there, and a sibling under the same parent survives.
TEST(Hive, DeletingAKeyTakesEverythingBelowIt) {
    TempFolder folder;
    auto hive = Hive::Open(folder / "hive.db");
    Hive::KeyId deep = hive->CreateKey(Hive::kRoot, "A\\B\\C");
    hive->SetValue(deep, "v", "1");
    Hive::KeyId sibling = hive->CreateKey(Hive::kRoot, "A\\D");
    EXPECT_TRUE(hive->DeleteKey(Hive::kRoot, "a\\b"));
    EXPECT_FALSE(hive->OpenKey(Hive::kRoot, "A\\B\\C"));
    EXPECT_FALSE(hive->KeyExists(deep));
    EXPECT_TRUE(hive->KeyExists(sibling));
    EXPECT_FALSE(hive->DeleteKey(Hive::kRoot, "A\\B")) << "already gone";
    EXPECT_THROW(hive->DeleteKey(Hive::kRoot, ""), HiveError) << "the machine root stays";
    // A key deleted under an open handle refuses writes rather than writing into nowhere.
    EXPECT_THROW(hive->SetValue(deep, "v", "2"), HiveError);
    EXPECT_THROW(hive->CreateSubKey(deep, "E"), HiveError);
}

// Open creates the missing folders, making the last one 0700 and the file 0600, and puts the
// database in WAL journal mode. The mode is read back through a separate sqlite connection.
TEST(Hive, NewFileIsPrivateToTheUser) {
    TempFolder folder;
    std::filesystem::path file = folder / "data/quillmet/hive.db";
    auto hive = Hive::Open(file);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Makes a file with some SQL, for the cases of files that are not hives.
void MakeDatabase(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Each row builds a file. Opening it and reading a key must then throw a HiveError that names the
// path and the reason and leaves the bytes as they were.
TEST(Hive, RefusesFilesThatAreNotHivesAndLeavesThemAlone) {
    struct Row {
        const char* description;
        std::function<void(const std::filesystem::path&)> make;
        const char* expected;
    } rows[] = {
        {"a text file",
         [](const std::filesystem::path& f) { testing::WriteFile(f, "[Common]\nDefaultLanguage=1033\n"); },
         "is not a quillmet hive"},
        {"another program's database",
         [](const std::filesystem::path& f) { MakeDatabase(f, "CREATE TABLE parts(id INTEGER);"); },
         "another program's database"},
        {"a hive of a newer quillmet",
         [](const std::filesystem::path& f) {
             // A real hive comes first; setting user_version to 7 then makes it look like a newer
             // one.
             Hive::Open(f);
             MakeDatabase(f, "PRAGMA user_version = 7;");
         },
         "newer quillmet"},
        {"a damaged hive",
         [](const std::filesystem::path& f) {
             { Hive::Open(f)->CreateKey(Hive::kRoot, "SOFTWARE\\Orvanta"); }
             // The checkpoint moves everything from the WAL into the main file, and DELETE mode
             // ends WAL, so the file alone holds the data. After that, every byte from offset 100
             // on, past the 100-byte database header, is overwritten.
             MakeDatabase(f, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;");
             std::string bytes = testing::FileText(f);
             for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
             testing::WriteFile(f, bytes);
         },
         "damaged"},
    };
    for (const Row& row : rows) {
        TempFolder folder;
        std::filesystem::path file = folder / "hive.db";
        row.make(file);
        // Kept to show that the failed open wrote nothing to the file.
        std::string before = testing::FileText(file);
        std::string message = ErrorOf([&] {
            auto hive = Hive::Open(file);
            // Reading a key as well means that a fault found only at the first query also counts.
            hive->OpenKey(Hive::kRoot, "SOFTWARE\\Orvanta");
        });
        EXPECT_NE(message.find(row.expected), std::string::npos) << row.description << ": " << message;
        EXPECT_NE(message.find(file.string()), std::string::npos) << row.description << " names the file: " << message;
        EXPECT_EQ(testing::FileText(file), before) << row.description << ": the file is not overwritten";
    }
}

// A read-only hive still reads what a writable one created, and its writes throw with the value
// name and the file.
TEST(Hive, ReadOnlyAccessRefusesWrites) {
    TempFolder folder;
    std::filesystem::path file = folder / "hive.db";
    Hive::KeyId key = Hive::Open(file)->CreateKey(Hive::kRoot, "Common");
    auto readOnly = Hive::Open(file, HiveAccess::ReadOnly);
    EXPECT_EQ(readOnly->OpenKey(Hive::kRoot, "Common"), key);
    std::string message = ErrorOf([&] { readOnly->SetValue(key, "Name", "x"); });
    EXPECT_NE(message.find("cannot write value 'Name'"), std::string::npos) << message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    // Opening a missing file read-only fails instead of creating the file.
    EXPECT_NE(ErrorOf([&] { Hive::Open(folder / "missing.db", HiveAccess::ReadOnly); }).find("does not exist"),
              std::string::npos);
}

// A Transaction that ends without Commit rolls back both the value and the new keys; after Commit
// the value stays.
TEST(Hive, TransactionsApplyAllOrNothing) {
    TempFolder folder;
    auto hive = Hive::Open(folder / "hive.db");
    Hive::KeyId key = hive->CreateKey(Hive::kRoot, "Common");
    {
        Hive::Transaction transaction(*hive);
        hive->SetValue(key, "A", "1");
        hive->CreateKey(Hive::kRoot, "Other\\Key");
    }  // not committed
    EXPECT_FALSE(hive->GetValue(key, "A"));
    EXPECT_FALSE(hive->OpenKey(Hive::kRoot, "Other"));
    {
        Hive::Transaction transaction(*hive);
        hive->SetValue(key, "A", "1");
        transaction.Commit();
    }
    EXPECT_EQ(hive->GetValue(key, "A"), "1");
}

// Three children each open the hive on their own and write 150 values under their own key. They
// call CreateKey every round, which opens the existing key. A child exits 0 only if its body
// finished without throwing.
TEST(Hive, SeveralProcessesWriteAtOnce) {
    TempFolder folder;
    std::filesystem::path file = folder / "hive.db";
    Hive::Open(file)->CreateKey(Hive::kRoot, "Shared");
    constexpr int kWriters = 3;
    constexpr int kValues = 150;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        children.push_back(testing::StartChild([&, writer] {
            auto hive = Hive::Open(file);
            for (int i = 0; i < kValues; ++i) {
                Hive::KeyId key = hive->CreateKey(Hive::kRoot, "Shared\\Writer" + std::to_string(writer));
                hive->SetValue(key, "V" + std::to_string(i), std::to_string(i));
            }
        }));
    }
    // WaitChild returns the exit code, or minus the signal if the 60-second watchdog or anything
    // else killed the child.
    for (pid_t child : children) EXPECT_EQ(testing::WaitChild(child), 0);
    auto hive = Hive::Open(file);
    for (int writer = 0; writer < kWriters; ++writer) {
        auto key = hive->OpenKey(Hive::kRoot, "Shared\\Writer" + std::to_string(writer));
        ASSERT_TRUE(key);
        EXPECT_EQ(hive->Values(*key).size(), static_cast<size_t>(kValues)) << "writer " << writer;
    }
}

// DefaultPath takes QUILLMET_HIVE first, then XDG_DATA_HOME/quillmet/hive.db if that path is
// absolute, and otherwise HOME/.local/share/quillmet/hive.db. An empty value counts as unset.
TEST(Hive, DefaultPathFollowsTheEnvironment) {
    struct Row {
        const char* description;
        const char* hive;
        const char* xdg;
        const char* home;
        const char* expected;
    } rows[] = {
        {"QUILLMET_HIVE wins", "/srv/cmm/hive.db", "/data", "/home/op", "/srv/cmm/hive.db"},
        {"XDG_DATA_HOME", nullptr, "/data", "/home/op", "/data/quillmet/hive.db"},
        {"empty settings count as unset", "", "", "/home/op", "/home/op/.local/share/quillmet/hive.db"},
        {"a relative XDG_DATA_HOME is ignored", nullptr, "rel/data", "/home/op",
         "/home/op/.local/share/quillmet/hive.db"},
    };
    for (const Row& row : rows) {
        testing::ScopedEnvironment hive("QUILLMET_HIVE", row.hive);
        testing::ScopedEnvironment xdg("XDG_DATA_HOME", row.xdg);
        testing::ScopedEnvironment home("HOME", row.home);
        EXPECT_EQ(Hive::DefaultPath(), std::filesystem::path(row.expected)) << row.description;
    }
}

// Default keeps one hive while QUILLMET_HIVE stays the same and opens another when it changes.
// ScopedDefault puts a chosen hive in place for its scope. Afterwards Default follows the variable
// again, back to one.db.
TEST(Hive, DefaultFollowsAChangedPathAndAScopedHive) {
    TempFolder folder;
    testing::ScopedEnvironment first("QUILLMET_HIVE", (folder / "one.db").c_str());
    auto one = Hive::Default();
    EXPECT_EQ(Hive::Default(), one) << "kept between uses";
    {
        testing::ScopedEnvironment second("QUILLMET_HIVE", (folder / "two.db").c_str());
        EXPECT_EQ(Hive::Default()->File(), folder / "two.db");
    }
    auto chosen = Hive::Open(folder / "three.db");
    {
        Hive::ScopedDefault scoped(chosen);
        EXPECT_EQ(Hive::Default(), chosen);
    }
    EXPECT_EQ(Hive::Default()->File(), folder / "one.db");
}

}  // namespace
}  // namespace quillmet
