// Locale: a small table of the locales an operator console is likely to run in.
#include "platform/locale/Locale.h"

#include <array>
#include <cstdlib>

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"

namespace quillmet {
namespace {

struct LocaleRow {
    const char* name;
    int32_t languageId;
    char decimalSeparator;
    char dateSeparator;
    bool monthFirst;
    bool twelveHourClock;
};

// The array size must equal the row count. FromName scans rows in order and returns the first
// match, so a name listed twice would only ever give its first row.
constexpr std::array<LocaleRow, 18> kLocales{{
    {"en-US", 1033, '.', '/', true, true},
    {"en-GB", 2057, '.', '/', false, false},
    {"de-DE", 1031, ',', '.', false, false},
    {"de-AT", 3079, ',', '.', false, false},
    {"de-CH", 2055, '.', '.', false, false},
    {"fr-FR", 1036, ',', '/', false, false},
    {"it-IT", 1040, ',', '/', false, false},
    {"es-ES", 3082, ',', '/', false, false},
    {"nl-NL", 1043, ',', '-', false, false},
    {"sv-SE", 1053, ',', '-', false, false},
    {"pl-PL", 1045, ',', '.', false, false},
    {"cs-CZ", 1029, ',', '.', false, false},
    {"pt-BR", 1046, ',', '/', false, false},
    {"ja-JP", 1041, '.', '/', false, false},
    {"zh-CN", 2052, '.', '/', false, false},
    {"zh-TW", 1028, '.', '/', false, false},
    {"ko-KR", 1042, '.', '-', false, false},
    {"ru-RU", 1049, ',', '.', false, false},
}};

// Equal when the lengths match and every character agrees once '_' is read as '-' and ASCII
// letters are lowered, so "DE_de" matches "de-DE".
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] == '_' ? '-' : a[i];
        char y = b[i] == '_' ? '-' : b[i];
        if (AsciiCase::Lower(x) != AsciiCase::Lower(y)) return false;
    }
    return true;
}

// One slot for the whole process, created empty on first use. Current fills it lazily and
// SetCurrent overwrites it.
std::optional<Locale>& CurrentSlot() {
    static std::optional<Locale> current;
    return current;
}

}  // namespace

std::optional<Locale> Locale::FromName(std::string_view name) {
    for (const auto& row : kLocales) {
        if (SameName(row.name, name))
            return Locale{row.name,          row.languageId, row.decimalSeparator,
                          row.dateSeparator, row.monthFirst, row.twelveHourClock};
    }
    return std::nullopt;
}

const Locale& Locale::Current() {
    auto& current = CurrentSlot();
    if (!current) {
        const char* setting = std::getenv("QUILLMET_LOCALE");
        std::string_view name = (setting && *setting) ? setting : "en-US";
        // An unknown name leaves the slot empty, so every later call reads the variable again and
        // raises again. An empty variable counts as unset.
        current = FromName(name);
        if (!current)
            throw AgentError(vbError::kInvalidProcedureCall, "Quillmet.Locale",
                             "unknown locale '" + std::string(name) + "' in QUILLMET_LOCALE");
    }
    return *current;
}

void Locale::SetCurrent(const Locale& locale) { CurrentSlot() = locale; }

// The previous locale is copied before the new name is checked. An unknown name then throws with
// nothing changed, and since the constructor never finished, no destructor runs to restore
// anything.
ScopedLocale::ScopedLocale(std::string_view name) : m_previous(Locale::Current()) {
    auto locale = Locale::FromName(name);
    if (!locale)
        throw AgentError(vbError::kInvalidProcedureCall, "Quillmet.Locale",
                         "unknown locale '" + std::string(name) + "'");
    Locale::SetCurrent(*locale);
}

// Puts back the copy taken at construction, so nested scopes unwind in reverse order.
ScopedLocale::~ScopedLocale() { Locale::SetCurrent(m_previous); }

}  // namespace quillmet
