// Number formats, general and invariant text forms, and parsing in the locale's form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/automation/AgentError.h"
#include "platform/locale/NumberFormat.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;

// One row per case: the value, the format pattern, and the exact text expected for en-US and for
// de-DE, which in these rows differ only in the decimal separator.
struct FormatCase {
    const char* description;
    double value;
    const char* format;
    const char* english;
    const char* german;
};

// clang-format off
const FormatCase kFormatCases[] = {
    {"four decimals", 10, "0.0000", "10.0000", "10,0000"},
    {"negative", -2.5, "0.0000", "-2.5000", "-2,5000"},
    {"zero", 0, "0.0000", "0.0000", "0,0000"},
    {"three significant decimals", 0.125, "0.0000", "0.1250", "0,1250"},
    {"half rounds away from zero", 0.125, "0.00", "0.13", "0,13"},
    {"negative half rounds away from zero", -0.125, "0.00", "-0.13", "-0,13"},
    {"binary 2.675 rounds as the decimal the operator typed", 2.675, "0.00", "2.68", "2,68"},
    {"whole number pattern rounds half up", 2.5, "0", "3", "3"},
    {"trailing point kept", 5, "0.", "5.", "5,"},
    {"hash integer places drop zero", 0.5, "##0.", "1.", "1,"},
    {"hash integer places keep one zero", 0.25, "##0.000", "0.250", "0,250"},
    {"optional decimals", 1.5, "#.##", "1.5", "1,5"},
    {"optional decimals below one", 0.5, "#.##", ".5", ",5"},
    {"carry through nines", 9.9996, "0.000", "10.000", "10,000"},
    {"carry into a new digit", 99.5, "0", "100", "100"},
    {"tiny negative shows no sign", -0.0001, "0.00", "0.00", "0,00"},
    {"negative zero shows no sign", -0.0, "0.0", "0.0", "0,0"},
    {"large value", 123456789.123, "0.0", "123456789.1", "123456789,1"},
    {"value far below the places", 1e-20, "0.0000", "0.0000", "0,0000"},
    {"round up from below the places", 0.00005, "0.0000", "0.0001", "0,0001"},
    {"many decimals", 1.0 / 3.0, "0.000000", "0.333333", "0,333333"},
};
// clang-format on

TEST(NumberFormat, FormatsLikeTheToolkit) {
    // FromName gives something that tests false for an unknown name (see the "xx-XX" check below);
    // both names here are known, so it is dereferenced at once.
    auto english = *Locale::FromName("en-US");
    auto german = *Locale::FromName("de-DE");
    for (const auto& row : kFormatCases) {
        // The description is streamed after each check so a failing row names itself in the
        // output.
        EXPECT_EQ(FormatNumber(row.value, row.format, english), row.english) << row.description;
        EXPECT_EQ(FormatNumber(row.value, row.format, german), row.german) << row.description;
    }
}

TEST(NumberFormat, RefusesWhatItCannotFormat) {
    // Without a locale argument FormatNumber is still expected to refuse a pattern with text after
    // the digits, an infinite value and NaN, each with AgentError.
    EXPECT_THROW(FormatNumber(1, "0.0 mm"), AgentError);
    EXPECT_THROW(FormatNumber(std::numeric_limits<double>::infinity(), "0.0"), AgentError);
    EXPECT_THROW(FormatNumber(std::nan(""), "0.0"), AgentError);
    // ErrorNumberOf runs the lambda and yields the number of the error it throws; NaN gives 6 with
    // the plain pattern "0" as well.
    EXPECT_EQ(ErrorNumberOf([] { FormatNumber(std::nan(""), "0"); }), 6);
}

// The general form keeps the zero before the point and the invariant form drops it (0.05 gives
// "0.05" and ".05"); both switch to an exponent at 1e15 and at 1.5e-5, and 0.1 + 0.2 must print as
// 0.3.
TEST(NumberFormat, GeneralAndInvariantForms) {
    struct Row {
        double value;
        const char* general;
        const char* invariant;
    };
    // clang-format off
    const Row rows[] = {
        {0.05, "0.05", ".05"},       {-0.05, "-0.05", "-.05"},  {25.4, "25.4", "25.4"},
        {0, "0", "0"},               {-3, "-3", "-3"},          {0.1 + 0.2, "0.3", ".3"},
        {1.0 / 3.0, "0.333333333333333", ".333333333333333"},   {123456789012345.0, "123456789012345", "123456789012345"},
        {1e15, "1E+15", "1E+15"},    {1.5e-5, "1.5E-05", "1.5E-05"}, {0.0001, "0.0001", ".0001"},
    };
    // clang-format on
    auto english = *Locale::FromName("en-US");
    for (const auto& row : rows) {
        // FormatGeneral takes a locale while FormatInvariant takes none, so only the first can
        // change its separator, as the de-DE check below shows with "2,5".
        EXPECT_EQ(FormatGeneral(row.value, english), row.general) << row.value;
        EXPECT_EQ(FormatInvariant(row.value), row.invariant) << row.value;
    }
    EXPECT_EQ(FormatGeneral(2.5, *Locale::FromName("de-DE")), "2,5");
}

// Each row names a text, a locale, the status expected and a value that is checked only when the
// status is Ok.
TEST(NumberFormat, ParsesTheLocaleForm) {
    struct Row {
        const char* text;
        const char* locale;
        ParseStatus status;
        double value;
    };
    // clang-format off
    const Row rows[] = {
        {"1.5", "en-US", ParseStatus::Ok, 1.5},
        {"  -2.25 ", "en-US", ParseStatus::Ok, -2.25},
        {"+7", "en-US", ParseStatus::Ok, 7},
        {".5", "en-US", ParseStatus::Ok, 0.5},
        {"5.", "en-US", ParseStatus::Ok, 5},
        {"1e3", "en-US", ParseStatus::Ok, 1000},
        {"1.5E-2", "en-US", ParseStatus::Ok, 0.015},
        {"0", "en-US", ParseStatus::Ok, 0},
        {"1,5", "de-DE", ParseStatus::Ok, 1.5},
        {"1,5", "en-US", ParseStatus::NotANumber, 0},
        {"1.5", "de-DE", ParseStatus::NotANumber, 0},
        {"", "en-US", ParseStatus::NotANumber, 0},
        {"   ", "en-US", ParseStatus::NotANumber, 0},
        {"-", "en-US", ParseStatus::NotANumber, 0},
        {".", "en-US", ParseStatus::NotANumber, 0},
        {"abc", "en-US", ParseStatus::NotANumber, 0},
        {"12abc", "en-US", ParseStatus::NotANumber, 0},
        {"1e", "en-US", ParseStatus::NotANumber, 0},
        {"1..2", "en-US", ParseStatus::NotANumber, 0},
        {"--1", "en-US", ParseStatus::NotANumber, 0},
        {"1e999", "en-US", ParseStatus::Overflow, 0},
        {"1e-999", "en-US", ParseStatus::Ok, 0},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Each locale accepts only its own separator: en-US refuses "1,5" and de-DE refuses "1.5";
        // "1e999" is an overflow while "1e-999" parses to 0 with status Ok.
        ParsedNumber parsed = ParseNumber(row.text, *Locale::FromName(row.locale));
        EXPECT_EQ(parsed.status, row.status) << '"' << row.text << "\" in " << row.locale;
        if (row.status == ParseStatus::Ok) {
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so 0.015 parsed from "1.5E-2"
            // matches despite binary rounding.
            EXPECT_DOUBLE_EQ(parsed.value, row.value) << row.text;
        }
    }
    // The invariant parser accepts a point with no leading zero and refuses a comma, whatever the
    // current locale.
    EXPECT_TRUE(ParseInvariantNumber("-.05").Ok());
    EXPECT_DOUBLE_EQ(ParseInvariantNumber("-.05").value, -0.05);
    EXPECT_FALSE(ParseInvariantNumber("1,5").Ok());
}

TEST(Locale, KnowsItsLocalesAndRefusesOthers) {
    // The name is matched without case and with an underscore in place of the hyphen.
    auto german = Locale::FromName("de_de");
    ASSERT_TRUE(german);
    EXPECT_EQ(german->languageId, 1031);
    EXPECT_EQ(german->decimalSeparator, ',');
    EXPECT_EQ(Locale::FromName("ja-JP")->languageId, 1041);
    // An unknown name gives an empty result that tests false rather than throwing.
    EXPECT_FALSE(Locale::FromName("xx-XX"));
    {
        // Locale::Current is checked only while the ScopedLocale lives, inside this block.
        ScopedLocale scoped("de-DE");
        EXPECT_EQ(Locale::Current().decimalSeparator, ',');
    }
    // A name that cannot be resolved makes the ScopedLocale constructor throw AgentError.
    EXPECT_THROW(ScopedLocale("nowhere"), AgentError);
}

}  // namespace
}  // namespace quillmet
