// Variant conversions with the toolkit's rules, and arrays.
#include <gtest/gtest.h>

#include "platform/automation/VariantArray.h"
#include "platform/locale/Locale.h"
#include "tests/testing/ErrorNumberOf.h"

namespace quillmet {
namespace {

using testing::ErrorNumberOf;

TEST(Variant, ConvertsToNumbers) {
    // The locale fixes the decimal separator used when text is read as a number.
    ScopedLocale locale("en-US");
    struct Row {
        const char* description;
        Variant value;
        double asDouble;
        int32_t asLong;
    };
    // clang-format off
    const Row rows[] = {
        {"empty is zero", Variant(), 0, 0},
        {"true is minus one", Variant(true), -1, -1},
        {"false is zero", Variant(false), 0, 0},
        {"integer", Variant(int16_t{-7}), -7, -7},
        {"double half to even down", Variant(2.5), 2.5, 2},
        {"double half to even up", Variant(3.5), 3.5, 4},
        {"negative half to even", Variant(-2.5), -2.5, -2},
        {"text", Variant("12.75"), 12.75, 13},
        {"text with blanks", Variant(" 4 "), 4, 4},
        {"single", Variant(1.5f), 1.5, 2},
    };
    // clang-format on
    for (const auto& row : rows) {
        EXPECT_DOUBLE_EQ(row.value.ToDouble(), row.asDouble) << row.description;
        // ToLong rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2,
        // while 12.75 rounds normally to 13; true converts to -1.
        EXPECT_EQ(row.value.ToLong(), row.asLong) << row.description;
    }
}

// Empty text raises 13, but an Empty Variant converts to 0. Null raises 94 for both numbers and
// text, where Empty gives 0 and "".
TEST(Variant, RaisesTheToolkitsErrors) {
    ScopedLocale locale("en-US");
    struct Row {
        const char* description;
        std::function<void()> action;
        int32_t number;
    };
    // clang-format off
    const Row rows[] = {
        {"text that is no number", [] { Variant("abc").ToDouble(); }, 13},
        {"empty text is no number", [] { Variant("").ToLong(); }, 13},
        {"long overflow", [] { Variant(3e9).ToLong(); }, 6},
        {"integer overflow", [] { Variant(40000).ToInteger(); }, 6},
        {"integer overflow from text", [] { Variant("32768").ToInteger(); }, 6},
        {"text too large for a double", [] { Variant("1e400").ToDouble(); }, 6},
        {"null to number", [] { Variant::Null().ToDouble(); }, 94},
        {"null to text", [] { Variant::Null().ToString(); }, 94},
        {"text that is no Boolean", [] { Variant("maybe").ToBoolean(); }, 13},
        {"array to text", [] { Variant(VariantArray(0, 1)).ToString(); }, 13},
        {"number to array", [] { Variant(1).ToArray(); }, 13},
        {"number to object", [] { Variant(1).ToObject(); }, 13},
    };
    // clang-format on
    for (const auto& row : rows) EXPECT_EQ(ErrorNumberOf(row.action), row.number) << row.description;
}

TEST(Variant, ConvertsToBooleanAndText) {
    ScopedLocale locale("en-US");
    // Text reads as a Boolean with blanks trimmed and case ignored, and numeric text converts by
    // value, so "-1" is true and "0" false.
    EXPECT_TRUE(Variant("true").ToBoolean());
    EXPECT_TRUE(Variant(" TRUE ").ToBoolean());
    EXPECT_FALSE(Variant("False").ToBoolean());
    EXPECT_TRUE(Variant("-1").ToBoolean());
    EXPECT_FALSE(Variant("0").ToBoolean());
    // Any nonzero number is true, so 0.5 is true rather than rounded to 0 first.
    EXPECT_TRUE(Variant(0.5).ToBoolean());
    EXPECT_FALSE(Variant().ToBoolean());
    EXPECT_EQ(Variant(true).ToString(), "True");
    EXPECT_EQ(Variant(false).ToString(), "False");
    EXPECT_EQ(Variant(2.5).ToString(), "2.5");
    // A single shows its short form "0.1", not the longer decimal of its nearest binary value.
    EXPECT_EQ(Variant(0.1f).ToString(), "0.1");
    EXPECT_EQ(Variant(int16_t{12}).ToString(), "12");
    EXPECT_EQ(Variant().ToString(), "");
    {
        // Under de-DE the comma is the decimal separator both when writing and when reading text.
        ScopedLocale german("de-DE");
        EXPECT_EQ(Variant(2.5).ToString(), "2,5");
        EXPECT_DOUBLE_EQ(Variant("2,5").ToDouble(), 2.5);
    }
}

TEST(Variant, TellsWhatIsNumeric) {
    ScopedLocale locale("en-US");
    // Empty and Boolean count as numeric, but empty text, Null and a Date do not.
    EXPECT_TRUE(Variant().IsNumeric());
    EXPECT_TRUE(Variant(true).IsNumeric());
    EXPECT_TRUE(Variant("1.5e3").IsNumeric());
    EXPECT_FALSE(Variant("1.5x").IsNumeric());
    EXPECT_FALSE(Variant("").IsNumeric());
    EXPECT_FALSE(Variant::Null().IsNumeric());
    EXPECT_FALSE(Variant(Date{45000}).IsNumeric());
}

TEST(Variant, ShowsDatesInTheLocalesForm) {
    // 45000 is 15 March 2023; .75 is 18:00.
    {
        ScopedLocale locale("en-US");
        // A whole serial shows only the date; a fraction adds the time, in 12-hour form under
        // en-US and 24-hour form with two-digit day and month under de-DE.
        EXPECT_EQ(Variant(Date{45000}).ToString(), "3/15/2023");
        EXPECT_EQ(Variant(Date{45000.75}).ToString(), "3/15/2023 6:00:00 PM");
        EXPECT_EQ(Variant(Date{2}).ToString(), "1/1/1900");
    }
    ScopedLocale locale("de-DE");
    EXPECT_EQ(Variant(Date{45000.75}).ToString(), "15.03.2023 18:00:00");
}

TEST(Variant, ReadsDateTextsAsTheToolkitDoes) {
    struct Case {
        const char* locale;
        const char* text;
        double serial;  // below 0: not a date
    };
    // clang-format off
    const Case cases[] = {
        {"en-US", "2023-03-15", 45000},
        {"en-US", " 2023-03-15 18:00 ", 45000.75},
        {"en-US", "2023-03-15T18:00:00", 45000.75},
        {"en-US", "3/15/2023 6:00:00 PM", 45000.75},
        {"en-US", "3/15/2023 12:00:00 AM", 45000},
        {"de-DE", "15.03.2023 18:00:00", 45000.75},
        {"en-US", "2024-02-29", 45351},
        {"en-US", "2023-02-29", -1},
        {"en-US", "15.03.2023", -1},
        {"en-US", "3/15/2023 25:00", -1},
        {"en-US", "3/15/2023 6:00 XM", -1},
        {"en-US", "last week", -1},
        {"en-US", "", -1},
    };
    // clang-format on
    for (const Case& c : cases) {
        ScopedLocale locale(c.locale);
        // A negative serial marks a text that must throw AgentError. The leap day row traces as
        // 366 days from 15 March 2023 to 15 March 2024, less 15 days, giving 45000 + 351 = 45351,
        // while 2023 has no 29 February. The German dotted form is refused under en-US, as are
        // hour 25 and an unknown AM/PM marker.
        if (c.serial < 0) {
            EXPECT_THROW(Variant(c.text).ToDate(), AgentError) << c.text;
            continue;
        }
        // The tolerance allows for the fraction that the time of day adds to the serial.
        EXPECT_NEAR(Variant(c.text).ToDate().serial, c.serial, 1e-9) << c.text;
    }
    // Through a date and back: the locale's own form.
    ScopedLocale locale("en-US");
    // The round trip keeps the time but drops the hour's leading zero, 07 becoming 7.
    EXPECT_EQ(Variant(Variant("2026-11-30 07:42:15").ToDate()).ToString(), "11/30/2026 7:42:15 AM");
}

TEST(Variant, CopiesArraysByValue) {
    VariantArray lines = VariantArray::Of({"CB INTERNAL", "MN"});
    Variant unit(lines);
    Variant copy = unit;
    // Assigning through ToArray changes the copy's own array, which shows ToArray gives access to
    // the stored elements; the original keeps "MN".
    copy.ToArray().At(1) = "QQ $CRI";
    EXPECT_EQ(unit.ToArray().At(1).ToString(), "MN");
    EXPECT_EQ(copy.ToArray().At(1).ToString(), "QQ $CRI");
    EXPECT_FALSE(unit == copy);
    // Equality compares contents, so the original still equals a Variant made from the unchanged
    // lines.
    EXPECT_TRUE(unit == Variant(lines));
}

TEST(VariantArray, KeepsBoundsAndDimensions) {
    // Both bounds are inclusive, so this table holds 6 by 18 elements.
    VariantArray table(0, 5, 0, 17);
    EXPECT_EQ(table.Dimensions(), 2);
    EXPECT_EQ(table.UBound(1), 5);
    EXPECT_EQ(table.UBound(2), 17);
    table.At(3, 9) = 2.5;
    EXPECT_DOUBLE_EQ(table.At(3, 9).ToDouble(), 2.5);
    // Error 9 comes for a subscript past a bound, for the wrong number of subscripts, and for a
    // dimension the array does not have.
    EXPECT_EQ(ErrorNumberOf([&] { table.At(6, 0); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { table.At(0); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { table.UBound(3); }), 9);

    VariantArray oneBased(1, 3);
    EXPECT_EQ(oneBased.LBound(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { oneBased.At(0); }), 9);
    oneBased.At(3) = "last";
    // ResizePreserve raises the upper bound from 3 to 4, keeping the existing elements; the new
    // one is Empty.
    oneBased.ResizePreserve(4);
    EXPECT_EQ(oneBased.At(3).ToString(), "last");
    EXPECT_TRUE(oneBased.At(4).IsEmpty());

    VariantArray empty;
    // An array with no bounds reports an upper bound of -1, and an upper bound below the lower one
    // raises 9.
    EXPECT_EQ(empty.UBound(), -1);
    EXPECT_EQ(ErrorNumberOf([] { VariantArray(3, 0); }), 9);
}

}  // namespace
}  // namespace quillmet
