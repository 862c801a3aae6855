// NumberFormat: decimal digit arithmetic on the 15 significant digits of a double.
#include "platform/locale/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/automation/AgentError.h"

namespace quillmet {
namespace {

// Scientific output with 14 digits after the point gives exactly 15 significant digits.
constexpr int kSignificantDigits = 15;

// value = digits (as an integer) × 10^(pointPos − digits.size()), sign aside.
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;
};

// to_chars writes d.dddddddddddddde±xx. The digits before 'e' are kept without the point, the
// exponent after it is read with atoi, and pointPos becomes exponent + 1. Example: 0.05 gives
// digits "500000000000000" with pointPos −1.
Decimal Decompose(double value) {
    if (!std::isfinite(value))
        throw AgentError(vbError::kOverflow, "Quillmet.NumberFormat", "overflow: the value is not a finite number");
    char buffer[40];
    auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kSignificantDigits - 1);
    *written.ptr = '\0';
    std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
    Decimal d;
    size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    d.digits.reserve(kSignificantDigits + 2);
    for (; i < text.size() && text[i] != 'e'; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    int exponent = std::atoi(buffer + i + 1);
    d.pointPos = exponent + 1;
    return d;
}

bool AllZero(const std::string& digits) { return digits.find_first_not_of('0') == std::string::npos; }

// Rounds half away from zero so that no digit remains right of 10^-decimals.
void RoundTo(Decimal& d, int decimals) {
    // keep is how many leading digits survive. Example: 2.675 with 2 decimals has digits
    // "267500000000000" and pointPos 1, so keep is 3, and the dropped '5' rounds "267" up to
    // "268".
    int keep = d.pointPos + decimals;
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The first digit lies at least two places below the last kept one, so it cannot round up and
    // the value becomes zero (empty digits, which AllZero accepts).
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (!up) return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        char& c = d.digits[static_cast<size_t>(i)];
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            break;
        }
    }
    // Every kept digit was 9, or keep was 0, so a leading 1 is added and the point moves right.
    // Example: 9.996 with 2 decimals becomes "1000" with pointPos 2, that is 10.00.
    if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.pointPos;
    }
}

// The integer part is padded with zeros when the point lies past the digits, and the fraction gets
// leading zeros when the point lies before them. Leading zeros are stripped, so a value below one
// gives an empty integer part: digits "5" with pointPos −1 give "" and "05".
void SplitAtPoint(const Decimal& d, std::string& integer, std::string& fraction) {
    int len = static_cast<int>(d.digits.size());
    if (d.pointPos <= 0) {
        integer.clear();
        fraction.assign(static_cast<size_t>(-d.pointPos), '0');
        fraction += d.digits;
    } else if (d.pointPos >= len) {
        integer = d.digits;
        integer.append(static_cast<size_t>(d.pointPos - len), '0');
        fraction.clear();
    } else {
        integer = d.digits.substr(0, static_cast<size_t>(d.pointPos));
        fraction = d.digits.substr(static_cast<size_t>(d.pointPos));
    }
    size_t firstNonZero = integer.find_first_not_of('0');
    integer.erase(0, firstNonZero == std::string::npos ? integer.size() : firstNonZero);
}

// minInteger counts '0' before the point ('#' there adds nothing), decimals counts every
// placeholder after it, and minDecimals is the position of the last '0' after it. Example: "#.0#"
// gives 0, 2 and 1.
struct Pattern {
    int minInteger = 0;
    int decimals = 0;
    int minDecimals = 0;
    bool hasPoint = false;
};

Pattern ParsePattern(std::string_view format) {
    Pattern p;
    bool afterPoint = false;
    for (char c : format) {
        if (c == '.' && !afterPoint) {
            afterPoint = p.hasPoint = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++p.decimals;
                if (c == '0') p.minDecimals = p.decimals;
            } else if (c == '0') {
                ++p.minInteger;
            }
        } else {
            throw AgentError(vbError::kInvalidProcedureCall, "Quillmet.NumberFormat",
                             "unsupported number format '" + std::string(format) + "'");
        }
    }
    return p;
}

// Digits with the point placed, in plain or exponent form, without a sign.
std::string GeneralDigits(double value, char separator, bool leadingZero, bool& negative) {
    // Trailing zeros are dropped first, keeping one digit, and a zero value returns "0" without a
    // sign. Exponents below −4 or from 15 up use exponent form: 0.000015 has digits "15" and
    // exponent −5, giving "1.5E-05".
    Decimal d = Decompose(value);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    negative = d.negative && !AllZero(d.digits);
    if (AllZero(d.digits)) return "0";
    int exponent = d.pointPos - 1;
    std::string out;
    if (exponent < -4 || exponent >= kSignificantDigits) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += separator;
            out.append(d.digits, 1);
        }
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + buffer;
    }
    std::string integer, fraction;
    SplitAtPoint(d, integer, fraction);
    if (integer.empty() && leadingZero) integer = "0";
    out = integer;
    if (!fraction.empty()) {
        out += separator;
        out += fraction;
    }
    return out;
}

std::string_view TrimBlanks(std::string_view text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

ParsedNumber ParseWith(std::string_view text, char separator) {
    // Builds a copy that from_chars can read. A '+' is dropped, the locale's first separator
    // becomes '.', and 'd' or 'D' counts as an exponent mark. Any character left over makes the
    // text not a number, so "1,5" with a '.' separator is rejected.
    text = TrimBlanks(text);
    std::string normal;
    normal.reserve(text.size());
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') normal.push_back('-');
        ++i;
    }
    bool digitsSeen = false;
    bool pointSeen = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            digitsSeen = true;
            normal.push_back(c);
        } else if (c == separator && !pointSeen) {
            pointSeen = true;
            normal.push_back('.');
        } else {
            break;
        }
    }
    if (!digitsSeen) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        normal.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal.push_back(text[i++]);
        bool exponentDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponentDigits = true;
            normal.push_back(text[i]);
        }
        if (!exponentDigits) return {};
    }
    if (i != text.size()) return {};
    ParsedNumber result;
    auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), result.value);
    if (error == std::errc::result_out_of_range) {
        // Underflow towards zero is harmless; only a value too large to hold is an error.
        bool tiny = normal.find("e-") != std::string::npos;
        if (!tiny) return {ParseStatus::Overflow, 0};
        return {ParseStatus::Ok, 0};
    }
    if (error != std::errc() || end != normal.data() + normal.size()) return {};
    result.status = ParseStatus::Ok;
    return result;
}

}  // namespace

std::string FormatNumber(double value, std::string_view format, const Locale& locale) {
    // The pattern is checked before the value, so a bad pattern is reported even for a non-finite
    // value. The sign is taken after rounding, so -0.001 with "0.00" gives "0.00".
    Pattern pattern = ParsePattern(format);
    Decimal d = Decompose(value);
    RoundTo(d, pattern.decimals);
    bool negative = d.negative && !AllZero(d.digits);
    std::string integer, fraction;
    SplitAtPoint(d, integer, fraction);
    if (static_cast<int>(integer.size()) < pattern.minInteger)
        integer.insert(0, static_cast<size_t>(pattern.minInteger) - integer.size(), '0');
    // Pads the fraction to the pattern's decimals, then trims trailing zeros down to minDecimals.
    // With "#.##", 2.5 gives "2.5" and 0.5 gives ".5", since no '0' stands before the point.
    fraction.resize(static_cast<size_t>(pattern.decimals), '0');
    while (static_cast<int>(fraction.size()) > pattern.minDecimals && fraction.back() == '0') fraction.pop_back();

    std::string out;
    out.reserve(integer.size() + fraction.size() + 2);
    if (negative) out.push_back('-');
    out += integer;
    // The separator is written whenever the pattern has one, even with no fraction, so 3 with "0."
    // gives "3.".
    if (pattern.hasPoint) out.push_back(locale.decimalSeparator);
    out += fraction;
    return out;
}

std::string FormatGeneral(double value, const Locale& locale) {
    bool negative = false;
    std::string digits = GeneralDigits(value, locale.decimalSeparator, true, negative);
    return negative ? "-" + digits : digits;
}

std::string FormatInvariant(double value) {
    bool negative = false;
    std::string digits = GeneralDigits(value, '.', false, negative);
    return negative ? "-" + digits : digits;
}

ParsedNumber ParseNumber(std::string_view text, const Locale& locale) {
    return ParseWith(text, locale.decimalSeparator);
}

ParsedNumber ParseInvariantNumber(std::string_view text) { return ParseWith(text, '.'); }

}  // namespace quillmet
