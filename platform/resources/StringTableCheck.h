// StringTableCheck: that the shipped string tables fit the code: every number the code uses exists in
// every language, every language has the numbers of English, and every translation keeps English's
// placeholders. Run by `quillmet strings check` and by CTest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillmet {

struct StringNumberUse {
    int32_t number = 0;
    std::string file;  // relative to the scanned folder
    int line = 0;
};

// The integer literals of C++ text (comments, strings and character literals left out) whose group
// is one of the given groups, with their lines.
std::vector<StringNumberUse> FindStringNumbers(std::string_view source, std::string_view fileName,
                                               const std::set<int32_t>& groups);

// FindStringNumbers over every .cpp and .h file below the folder, leaving out tests, benchmarks,
// fuzzers, resources and build folders.
std::vector<StringNumberUse> ScanStringNumbers(const std::filesystem::path& sourceRoot,
                                               const std::set<int32_t>& groups);

struct StringTableReport {
    std::vector<std::string> problems;
    std::set<std::string> languages;
    std::set<int32_t> groups;
    size_t texts = 0;
};

// Loads every table ("XXX12345.str") in the folder and checks them against English and the uses.
StringTableReport CheckStringTables(const std::filesystem::path& tablesFolder,
                                    const std::vector<StringNumberUse>& uses);

// The groups that have an English table in the folder.
std::set<int32_t> EnglishGroups(const std::filesystem::path& tablesFolder);

// The placeholders of a text in order ("%0%", "%1%", …).
std::multiset<std::string> PlaceholdersOf(std::string_view text);

}  // namespace quillmet
