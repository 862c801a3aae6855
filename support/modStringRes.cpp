// modStringRes: one process-wide list of loaded tables, searched by name on every lookup.
#include "support/modStringRes.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/AutoReset.h"
#include "platform/automation/AgentError.h"
#include "platform/resources/ProgramFolder.h"
#include "platform/resources/StringTable.h"
#include "support/RegEntry.h"

namespace quillmet::modStringRes {
namespace {

// A loaded table and the name it is found by, the "/"-prefixed file name built in TextLibrary
// (such as "/ENU113000.str").
struct Library {
    std::shared_ptr<const StringTable> table;
    std::string name;
};

// The module's whole state. ready is set by InitTexts or by a language change. libraries only
// grows until FreeTextLibraries, InitTexts or ResetTexts. tableErrors keeps every distinct load
// error until ResetTexts.
struct State {
    bool ready = false;
    std::string languageCode;
    std::vector<Library> libraries;
    std::vector<std::string> tableErrors;
    // Set while the install folder is read from the registry: a registry error's own text must not
    // send the lookup back to the registry.
    bool readingInstallFolder = false;
};

// A function-local static, so the state is built on first use.
State& Module() {
    static State state;
    return state;
}

struct LanguageRow {
    int32_t id;
    const char* code;
};

// clang-format off
constexpr LanguageRow kLanguages[] = {
    {1028, "CHT"}, {1030, "DAN"}, {1031, "DEU"}, {1034, "ESP"}, {1036, "FRA"}, {1040, "ITA"}, {1041, "JPN"},
    {1042, "KOR"}, {1043, "NLD"}, {1044, "NOR"}, {1046, "PTB"}, {1053, "SVE"}, {2052, "CHS"}, {2055, "DES"},
    {2057, "ENG"}, {2058, "ESM"}, {2060, "FRB"}, {2064, "ITS"}, {2067, "NLB"}, {2068, "NON"}, {2070, "PTG"},
    {3079, "DEA"}, {3081, "ENA"}, {3082, "ESN"}, {3084, "FRC"}, {4105, "ENC"}, {4108, "FRS"}, {5129, "ENZ"},
    {6153, "ENI"}, {-1, "PIG"},
};
// clang-format on

// Loads one table file; a file that is missing or malformed counts as no table. A malformed one is
// reported once per file, naming the file and the line.
std::shared_ptr<const StringTable> LoadTable(const std::filesystem::path& file, int32_t group) {
    std::error_code error;
    // The error_code overload keeps a missing or unreadable path from throwing; such a file is
    // simply no table.
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    try {
        return std::make_shared<const StringTable>(StringTable::Load(file, group));
    } catch (const StringTableError& failure) {
        auto& errors = Module().tableErrors;
        std::string message = failure.what();
        bool reported = false;
        // Each new message is compared with every earlier one, so a file that fails on each lookup
        // prints only once.
        for (const std::string& seen : errors) reported = reported || seen == message;
        if (!reported) {
            errors.push_back(message);
            std::fprintf(stderr, "quillmet: string table not loaded: %s\n", message.c_str());
        }
        return nullptr;
    }
}

const StringTable* TextLibrary(int32_t number) {
    State& state = Module();
    if (!state.ready) return nullptr;
    // Example: 113020 falls in group 113000, so its name is "/" plus that group's file name for
    // the current language.
    int32_t group = TextGroup(number);
    std::string name = "/" + StringTableFileName(state.languageCode, group);
    for (const Library& library : state.libraries)
        if (library.name == name) return library.table.get();

    // The program's folder is tried first; the registry is read only when that fails.
    std::shared_ptr<const StringTable> table = LoadTable(ProgramFolder().string() + name, group);
    // A registry error's text is looked up through GetText. That nested lookup finds the flag set
    // and stops after the program folder instead of reading the registry again. Registry errors
    // from OpenKey or GetString leave this function.
    if (!table && !state.readingInstallFolder) {
        std::string folder;
        {
            AutoReset<bool> reading(state.readingInstallFolder, true);
            RegEntry reg;
            reg.OpenKey("Common");
            folder = reg.GetString("InstallDirectory");
        }
        table = LoadTable(folder + "/Bin" + name, group);
    }
    // A failed load is not remembered, so each later lookup in that group searches both folders
    // again.
    if (!table) return nullptr;
    // The list's shared_ptr keeps the table alive, so the returned pointer stays valid until the
    // list is cleared.
    state.libraries.push_back({table, name});
    return table.get();
}

// The first kMaxTextLength bytes, not cutting a character in two.
std::string Cut(const std::string& text) {
    if (text.size() <= kMaxTextLength) return text;
    size_t length = kMaxTextLength;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

}  // namespace

void InitTexts() {
    State& state = Module();
    state.libraries.clear();
    state.ready = true;
}

bool SelectLanguage(int32_t& languageId) {
    // 0 means "take the registry's default", and the number read is written back to the caller.
    if (languageId == 0) {
        RegEntry reg;
        reg.OpenKey("Common");
        std::string text = reg.GetString("DefaultLanguage");
        if (text.empty()) text = "1033";
        try {
            languageId = Variant(text).ToLong();
        } catch (const AgentError& error) {
            throw AgentError(
                error.Number(), "modStringRes.SelectLanguage",
                "value DefaultLanguage of registry key Common is not a language identifier: '" + text + "'");
        }
    }
    // Every unknown identifier maps to "ENU", so switching between two of them keeps the loaded
    // tables.
    std::string code = LanguageCode(languageId);
    State& state = Module();
    if (code != state.languageCode) {
        FreeTextLibraries();
        state.languageCode = code;
        state.ready = true;
    }
    return true;
}

std::string GetText(int32_t number) {
    if (!Module().ready) return {};
    const StringTable* table = TextLibrary(number);
    if (table) {
        // A text found empty counts as missing.
        if (const std::string* text = table->Find(number); text && !text->empty()) return Cut(*text);
        int32_t group = TextGroup(number);
        // The fallback is the group's own text, with the missing number as %0%. Example: 113020
        // missing gives text 113000 with "113020". When the number is the group itself, the search
        // stops here, so this recursion is one level deep.
        if (number != group) return GetTextFormatted(group, std::to_string(number));
    }
    return std::string(kResourceFileNotFound);
}

std::string GetTextFormatted(int32_t number, std::span<const Variant> arguments) {
    if (!Module().ready) return {};
    // Arguments go into the already cut text, so the result may be longer than kMaxTextLength.
    return SubstituteArguments(GetText(number), arguments);
}

std::string LanguageCode(int32_t languageId) {
    for (const LanguageRow& row : kLanguages)
        if (row.id == languageId) return row.code;
    return "ENU";
}

// Integer division truncates toward zero: 113020/1000 = 113, giving 113000; -1500 gives -1000.
int32_t TextGroup(int32_t number) { return number / 1000 * 1000; }

void FreeTextLibraries() {
    State& state = Module();
    if (state.ready) state.libraries.clear();
}

void ResetTexts() { Module() = State(); }

std::string ReplaceText(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search would be found at the same position forever, so the text is returned as it
    // is.
    if (search.empty()) return std::string(text);
    std::string out;
    size_t pos = 0;
    while (true) {
        // Searching continues in the original text after each match, so inserted text is never
        // matched. Example: "aaa" with "aa"→"a" gives "aa".
        size_t found = text.find(search, pos);
        if (found == std::string_view::npos) break;
        out.append(text.substr(pos, found - pos)).append(replacement);
        pos = found + search.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string SubstituteArguments(std::string_view text, std::span<const Variant> arguments) {
    std::string out(text);
    // Slot k fills "%k%". Arguments past the tenth are ignored.
    for (size_t slot = 0; slot < 10 && slot < arguments.size(); ++slot) {
        const Variant& argument = arguments[slot];
        if (argument.IsMissing()) continue;
        std::string value;
        try {
            value = argument.ToString();
        } catch (const AgentError&) {
            continue;
        }
        // Each slot works on the previous slot's result. A value holding "%3%" inserted at slot 1
        // is therefore replaced again at slot 3.
        out = ReplaceText(out, "%" + std::to_string(slot) + "%", value);
    }
    return out;
}

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> names;
    for (const Library& library : Module().libraries) names.push_back(library.name);
    return names;
}

const std::string& CurrentLanguageCode() { return Module().languageCode; }

const std::vector<std::string>& TableErrors() { return Module().tableErrors; }

}  // namespace quillmet::modStringRes
