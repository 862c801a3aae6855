// Locale: the user's locale as the agent sees it: decimal separator, language identifier, dates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmet {

struct Locale {
    std::string name;        // "en-US"
    int32_t languageId = 0;  // 1033
    char decimalSeparator = '.';
    char dateSeparator = '/';
    bool monthFirst = true;  // short dates as M/D/YYYY rather than D.M.YYYY
    bool twelveHourClock = true;

    // The locales we know by name (case-insensitive, "de-DE" or "de_DE"); nullopt for others.
    static std::optional<Locale> FromName(std::string_view name);

    // The user's locale: QUILLMET_LOCALE, else "en-US". An unknown name raises an AgentError
    // naming the setting, so that a typo never silently changes how numbers are read.
    static const Locale& Current();

    // Replaces the current locale (tests, and a host that tells us its locale).
    static void SetCurrent(const Locale& locale);
};

// Sets a locale for the lifetime of the object and puts the previous one back.
class ScopedLocale {
public:
    explicit ScopedLocale(std::string_view name);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    Locale m_previous;
};

}  // namespace quillmet
