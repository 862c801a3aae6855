// NumberFormat: numbers to text and back, as the original toolkit's Format, CStr and CDbl do them.
#pragma once

#include <string>
#include <string_view>

#include "platform/locale/Locale.h"

namespace quillmet {

// Formats with a digit pattern: '0' a digit always shown, '#' a digit shown when significant,
// one optional '.' standing for the locale's separator ("0", "0.", "0.0000", "##0.", "##0.000",
// "#.##"). The value is first taken to 15 significant digits, then rounded half away from zero,
// so 2.675 with "0.00" gives 2.68 as the operator would expect. A result that shows only zeros
// carries no minus sign. Raises AgentError 5 for another pattern and 6 for a non-finite value.
std::string FormatNumber(double value, std::string_view format, const Locale& locale = Locale::Current());

// The general text form of a number (CStr): up to 15 significant digits, the locale's separator,
// exponent form ("1.5E-05", "1E+15") for very small and very large values.
std::string FormatGeneral(double value, const Locale& locale = Locale::Current());

// The invariant plain form of the report records: "." separator and no zero before it
// (".05", "-.05", "25.4"), up to 15 significant digits.
std::string FormatInvariant(double value);

enum class ParseStatus { Ok, NotANumber, Overflow };

struct ParsedNumber {
    ParseStatus status = ParseStatus::NotANumber;
    double value = 0;
    bool Ok() const { return status == ParseStatus::Ok; }
};

// Reads a number typed in the locale's form: blanks around it, a sign, digits with the locale's
// separator, an exponent. Thousands separators are not accepted: "1,5" in an English locale is
// not a number rather than fifteen.
ParsedNumber ParseNumber(std::string_view text, const Locale& locale = Locale::Current());

// Reads a number in the invariant form ("." separator) of command lines and stored files.
ParsedNumber ParseInvariantNumber(std::string_view text);

}  // namespace quillmet
