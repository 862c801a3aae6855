// Variant: storage and the toolkit's conversion rules between the value types.
#include "platform/automation/Variant.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/VariantArray.h"
#include "platform/locale/NumberFormat.h"

namespace quillmet {
namespace {

// Source name attached to every AgentError this file raises.
constexpr const char* kSource = "Quillmet.Variant";
// Error number for using Null where a value is needed, raised next to 13 (type mismatch) and 6
// (overflow).
constexpr int32_t kInvalidUseOfNull = 94;

// Marked noreturn, so a switch case that ends in this call needs no return or break after it. The
// message names both the held type and the requested one.
[[noreturn]] void TypeMismatch(VariantType from, std::string_view to) {
    throw AgentError(vbError::kTypeMismatch, kSource,
                     "type mismatch: cannot convert " + std::string(VariantTypeName(from)) + " to " + std::string(to));
}

// Never returns, so each Null case in the conversion switches ends here.
[[noreturn]] void NullUse() { throw AgentError(kInvalidUseOfNull, kSource, "invalid use of Null"); }

// Strips only blanks and tabs from both ends. An empty or all-blank text gives an empty view, so
// later compares see "".
std::string_view Trim(std::string_view text) {
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// A text that ParseNumber reports as Overflow raises 6. Any other failed parse raises 13, so
// callers can tell a too-large number from a non-number.
double ParseOrRaise(const std::string& text, VariantType from) {
    ParsedNumber parsed = ParseNumber(text);
    if (parsed.status == ParseStatus::Overflow)
        throw AgentError(vbError::kOverflow, kSource, "overflow: '" + text + "' is too large");
    if (!parsed.Ok()) {
        (void)from;
        throw AgentError(vbError::kTypeMismatch, kSource, "type mismatch: '" + text + "' is not a number");
    }
    return parsed.value;
}

// Banker's rounding to a whole number within [low, high], or overflow.
double RoundHalfEven(double value, double low, double high, std::string_view target) {
    double rounded = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
    // The range test is on the rounded value. 32767.4 fits Integer as 32767, but 32767.5 rounds to
    // the even 32768 and overflows. NaN and infinities fail the finite test.
    if (!std::isfinite(value) || rounded < low || rounded > high)
        throw AgentError(vbError::kOverflow, kSource, "overflow: value does not fit in " + std::string(target));
    return rounded;
}

// Output follows the current locale. Serial 0 shows as "12/30/1899" when the locale is month-first
// with '/', and as "30.12.1899" when it is day-first with '.', where day and month are padded to
// two digits. A time is appended only when the fraction rounds to a non-zero number of seconds.
std::string DateText(Date date) {
    const Locale& locale = Locale::Current();
    double serial = date.serial;
    // Floor, not truncation, picks the day, so a negative serial's day is the next lower whole
    // number.
    double dayPart = std::floor(serial);
    // The fraction counts from midnight whatever the sign of the day, as the toolkit keeps it.
    double fraction = std::fabs(serial - std::trunc(serial));
    // Civil date from a day count (Howard Hinnant's algorithm); day 0 is 1899-12-30, which lies
    // 25569 days before 1970-01-01.
    long long z = static_cast<long long>(dayPart) - 25569 + 719468;
    // Tracing serial 0: z = 693899, era 4, doe 109511, yoe 299, y 1899, doy 304, mp 9, d 30, m 12.
    // Since m is above 2 the year stays 1899, giving 30 December 1899. The z - 146096 term makes
    // the division floor for negative z.
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long y = yoe + era * 400;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long d = doy - (153 * mp + 2) / 5 + 1;
    long long m = mp < 10 ? mp + 3 : mp - 9;
    // The count starts years in March, so January and February belong to the following civil year.
    if (m <= 2) ++y;
    // Rounded to whole seconds: a fraction of 0.5 gives 43200 seconds, that is 12:00:00.
    long long seconds = std::llround(fraction * 86400.0);
    int hh = static_cast<int>(seconds / 3600), mm = static_cast<int>(seconds / 60 % 60),
        ss = static_cast<int>(seconds % 60);
    char buffer[64];
    char sep = locale.dateSeparator;
    if (locale.monthFirst)
        std::snprintf(buffer, sizeof buffer, "%lld%c%lld%c%lld", m, sep, d, sep, y);
    else
        std::snprintf(buffer, sizeof buffer, "%02lld%c%02lld%c%lld", d, sep, m, sep, y);
    std::string text = buffer;
    // Exact midnight shows the date alone, with no time part.
    if (seconds == 0) return text;
    // On a twelve-hour clock, hours 0 and 12 both show as 12; 43200 seconds gives " 12:00:00 PM".
    if (locale.twelveHourClock)
        std::snprintf(buffer, sizeof buffer, " %d:%02d:%02d %s", hh % 12 == 0 ? 12 : hh % 12, mm, ss,
                      hh < 12 ? "AM" : "PM");
    else
        std::snprintf(buffer, sizeof buffer, " %02d:%02d:%02d", hh, mm, ss);
    return text + buffer;
}

// Days from 30 December 1899 to a civil date (the inverse of the algorithm in DateText).
long long DaySerial(long long y, long long m, long long d) {
    // Years are counted from March so a leap day falls last. Tracing (1899, 12, 30): era 4, doy
    // 304, doe 109511, and 584388 + 109511 - 719468 + 25569 = 0.
    y -= m <= 2 ? 1 : 0;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

// Gregorian rule: a century year is a leap year only when divisible by 400.
bool LeapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A date text as CDate reads it: the ISO form "2026-11-30[ 07:42[:15]]" (a "T" may stand for the
// blank) or the locale's short form ("11/30/2026 7:42:15 AM", "30.11.2026 07:42:15"). nullopt for
// anything else, and for a day that does not exist.
std::optional<Date> ParseDateText(std::string_view text) {
    text = Trim(text);
    const Locale& locale = Locale::Current();
    int a = 0, b = 0, c = 0, hh = 0, mm = 0, ss = 0, used = 0;
    long long y = 0, m = 0, d = 0;
    // sscanf needs a NUL-terminated string, which a string_view does not guarantee. The copy holds
    // the trimmed text, so the offset `used` also indexes `text`.
    std::string owned(text);
    const char* start = owned.c_str();
    const auto dateFields = [&](char sep) {
        const std::string pattern = std::string("%d") + sep + "%d" + sep + "%d%n";
        return std::sscanf(start, pattern.c_str(), &a, &b, &c, &used) == 3;
    };
    // The ISO order is tried first. If the locale's separator is also '-', the text is read as
    // year-month-day.
    if (dateFields('-')) {
        y = a, m = b, d = c;
    } else if (dateFields(locale.dateSeparator)) {
        // The short form puts the year last. Month-first reads "11/30/2026" as m 11, d 30;
        // day-first swaps the first two fields.
        y = c;
        m = locale.monthFirst ? a : b;
        d = locale.monthFirst ? b : a;
    } else {
        return std::nullopt;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years below 100 are rejected, so two-digit years fail. The day limit adds one to February
    // only when LeapYear holds, so the 29th passes only in a leap year.
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && LeapYear(y) ? 1 : 0))
        return std::nullopt;
    // `used` is the number of characters the date fields consumed, so `rest` is whatever follows
    // the date.
    std::string_view rest = text.substr(static_cast<size_t>(used));
    if (!rest.empty() && (rest.front() == 'T' || rest.front() == 't')) rest.remove_prefix(1);
    rest = Trim(rest);
    if (!rest.empty()) {
        std::string time(rest);
        int timeUsed = 0;
        // Tries h:m:s first, then falls back to h:m with seconds set to 0. timeUsed marks where an
        // AM/PM marker may begin.
        if (std::sscanf(time.c_str(), "%d:%d:%d%n", &hh, &mm, &ss, &timeUsed) != 3) {
            ss = 0;
            if (std::sscanf(time.c_str(), "%d:%d%n", &hh, &mm, &timeUsed) != 2) return std::nullopt;
        }
        std::string_view marker = Trim(std::string_view(time).substr(static_cast<size_t>(timeUsed)));
        // The marker is matched case-insensitively. 12 AM becomes 0, 12 PM stays 12, and 7 PM
        // becomes 19. With a marker, hours outside 1 to 12 are rejected.
        if (AsciiCase::Equal(marker, "AM") || AsciiCase::Equal(marker, "PM")) {
            if (hh < 1 || hh > 12) return std::nullopt;
            hh = hh % 12 + (AsciiCase::Equal(marker, "PM") ? 12 : 0);
        } else if (!marker.empty()) {
            return std::nullopt;
        }
        // This check runs on the 24-hour value and rejects, for example, 24:00 or a minute of 60.
        if (hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 59) return std::nullopt;
    }
    // The time is a fraction of a day: 07:42:15 adds 27735 / 86400 to the day serial.
    return Date{static_cast<double>(DaySerial(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0};
}

}  // namespace

std::string_view VariantTypeName(VariantType type) {
    switch (type) {
        case VariantType::Empty: return "Empty";
        case VariantType::Null: return "Null";
        case VariantType::Missing: return "Missing";
        case VariantType::Boolean: return "Boolean";
        case VariantType::Integer: return "Integer";
        case VariantType::Long: return "Long";
        case VariantType::Single: return "Single";
        case VariantType::Double: return "Double";
        case VariantType::String: return "String";
        case VariantType::Date: return "Date";
        case VariantType::Object: return "Object";
        case VariantType::Array: return "Array";
    }
    // Reached only for a value outside the enumerators.
    return "Unknown";
}

// Each constructor picks the stored alternative, so an int16_t becomes Integer and an int32_t
// becomes Long.
Variant::Variant(bool value) : m_value(value) {}
Variant::Variant(int16_t value) : m_value(value) {}
Variant::Variant(int32_t value) : m_value(value) {}
Variant::Variant(float value) : m_value(value) {}
Variant::Variant(double value) : m_value(value) {}
Variant::Variant(Date value) : m_value(value) {}
Variant::Variant(std::string value) : m_value(std::move(value)) {}
// Text is always stored as an owned std::string, whatever form it arrives in.
Variant::Variant(std::string_view value) : m_value(std::string(value)) {}
Variant::Variant(const char* value) : m_value(std::string(value)) {}
Variant::Variant(ObjectRef value) : m_value(std::move(value)) {}
// The array is moved into a new box that this Variant alone holds.
Variant::Variant(VariantArray value) : m_value(std::make_shared<VariantArray>(std::move(value))) {}
Variant::~Variant() = default;
Variant::Variant(Variant&& other) noexcept = default;
Variant& Variant::operator=(Variant&& other) noexcept = default;

Variant::Variant(const Variant& other) {
    // An array is copied element by element into a new box, so the copy and the source never share
    // one array.
    if (auto* box = std::get_if<ArrayBox>(&other.m_value))
        m_value = std::make_shared<VariantArray>(**box);
    else
        std::visit(
            [this](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // ArrayBox is excluded because that case is handled above; assigning the box here
                // would share the pointer.
                if constexpr (!std::is_same_v<T, ArrayBox>) m_value = value;
            },
            other.m_value);
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // The copy is built first. If building it throws, *this is left unchanged.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant Variant::Null() {
    Variant v;
    // The tag keeps Null distinct from a default-constructed Variant, which holds monostate and
    // reads as Empty.
    v.m_value = NullTag{};
    return v;
}

Variant Variant::Missing() {
    Variant v;
    v.m_value = MissingTag{};
    return v;
}

VariantType Variant::Type() const {
    // The order must match the Storage alternatives index for index, with monostate at index 0
    // reading as Empty. A new alternative needs an entry here.
    static constexpr VariantType kTypes[] = {VariantType::Empty,   VariantType::Null,    VariantType::Missing,
                                             VariantType::Boolean, VariantType::Integer, VariantType::Long,
                                             VariantType::Single,  VariantType::Double,  VariantType::String,
                                             VariantType::Date,    VariantType::Object,  VariantType::Array};
    return kTypes[m_value.index()];
}

// Boolean True converts to -1, Empty to 0, and a Date to its serial. Missing, Object and Array
// reach the default case and raise 13.
double Variant::ToDouble() const {
    switch (Type()) {
        case VariantType::Empty: return 0;
        case VariantType::Null: NullUse();
        case VariantType::Boolean: return std::get<bool>(m_value) ? -1 : 0;
        case VariantType::Integer: return std::get<int16_t>(m_value);
        case VariantType::Long: return std::get<int32_t>(m_value);
        case VariantType::Single: return std::get<float>(m_value);
        case VariantType::Double: return std::get<double>(m_value);
        case VariantType::Date: return std::get<Date>(m_value).serial;
        case VariantType::String: return ParseOrRaise(std::get<std::string>(m_value), Type());
        default: TypeMismatch(Type(), "Double");
    }
}

float Variant::ToSingle() const {
    double value = ToDouble();
    // Only the magnitude is range-checked. A value within range but with more digits than a float
    // holds is rounded by the cast.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        throw AgentError(vbError::kOverflow, kSource, "overflow: value does not fit in Single");
    return static_cast<float>(value);
}

int32_t Variant::ToLong() const {
    if (auto* value = std::get_if<int32_t>(&m_value)) return *value;
    return static_cast<int32_t>(RoundHalfEven(ToDouble(), -2147483648.0, 2147483647.0, "Long"));
}

int16_t Variant::ToInteger() const {
    // Anything but a held Integer is rounded the same way, so Long 40000 raises overflow 6.
    if (auto* value = std::get_if<int16_t>(&m_value)) return *value;
    return static_cast<int16_t>(RoundHalfEven(ToDouble(), -32768.0, 32767.0, "Integer"));
}

bool Variant::ToBoolean() const {
    switch (Type()) {
        case VariantType::Empty: return false;
        case VariantType::Null: NullUse();
        case VariantType::Boolean: return std::get<bool>(m_value);
        // The text is trimmed, then matched against True or False in any case, else read as a
        // number. " 0 " gives false and "2" gives true; any other text raises 13.
        case VariantType::String: {
            std::string_view text = Trim(std::get<std::string>(m_value));
            if (AsciiCase::Equal(text, "True")) return true;
            if (AsciiCase::Equal(text, "False")) return false;
            ParsedNumber parsed = ParseNumber(text);
            if (!parsed.Ok())
                throw AgentError(vbError::kTypeMismatch, kSource,
                                 "type mismatch: '" + std::get<std::string>(m_value) + "' is not a Boolean");
            return parsed.value != 0;
        }
        case VariantType::Object:
        case VariantType::Array:
        case VariantType::Missing: TypeMismatch(Type(), "Boolean");
        default: return ToDouble() != 0;
    }
}

std::string Variant::ToString() const {
    switch (Type()) {
        case VariantType::Empty: return {};
        case VariantType::Null: NullUse();
        case VariantType::Boolean: return std::get<bool>(m_value) ? "True" : "False";
        case VariantType::Integer: return std::to_string(std::get<int16_t>(m_value));
        case VariantType::Long: return std::to_string(std::get<int32_t>(m_value));
        case VariantType::Single: {
            // A Single shows the digits it holds (7), not the noise of its widening to double.
            char buffer[32];
            // 0.1f widens to 0.100000001490116..., and "%.7g" turns that back into "0.1" before
            // the general format runs.
            std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(std::get<float>(m_value)));
            return FormatGeneral(std::strtod(buffer, nullptr));
        }
        case VariantType::Double: return FormatGeneral(std::get<double>(m_value));
        case VariantType::String: return std::get<std::string>(m_value);
        // Shows the date in the current locale's short form.
        case VariantType::Date: return DateText(std::get<Date>(m_value));
        default: TypeMismatch(Type(), "String");
    }
}

Date Variant::ToDate() const {
    // Empty converts to day 0, and numbers are taken directly as serials. Boolean reaches the
    // default case and raises 13.
    if (auto* value = std::get_if<Date>(&m_value)) return *value;
    switch (Type()) {
        case VariantType::Empty:
        case VariantType::Integer:
        case VariantType::Long:
        case VariantType::Single:
        case VariantType::Double: return Date{ToDouble()};
        case VariantType::String:
            if (auto date = ParseDateText(std::get<std::string>(m_value))) return *date;
            throw AgentError(vbError::kTypeMismatch, kSource,
                             "type mismatch: '" + std::get<std::string>(m_value) + "' is not a date");
        case VariantType::Null: NullUse();
        default: TypeMismatch(Type(), "Date");
    }
}

ObjectRef Variant::ToObject() const {
    // A held ObjectRef is returned even when it is an empty reference. Null falls to TypeMismatch
    // here, so it raises 13 rather than 94.
    if (auto* value = std::get_if<ObjectRef>(&m_value)) return *value;
    if (IsEmpty()) return nullptr;
    TypeMismatch(Type(), "Object");
}

const VariantArray& Variant::ToArray() const {
    // The reference points into the boxed array and stays valid only while this Variant holds that
    // array.
    if (auto* box = std::get_if<ArrayBox>(&m_value)) return **box;
    TypeMismatch(Type(), "Array");
}

VariantArray& Variant::ToArray() {
    // Edits made through this reference change only this Variant's array, since copies of the
    // Variant are deep.
    if (auto* box = std::get_if<ArrayBox>(&m_value)) return **box;
    TypeMismatch(Type(), "Array");
}

bool Variant::IsNumeric() const {
    // Date is not counted as numeric here. A text counts when ParseNumber accepts it as held,
    // without trimming.
    switch (Type()) {
        case VariantType::Empty:
        case VariantType::Boolean:
        case VariantType::Integer:
        case VariantType::Long:
        case VariantType::Single:
        case VariantType::Double: return true;
        case VariantType::String: return ParseNumber(std::get<std::string>(m_value)).Ok();
        default: return false;
    }
}

bool Variant::operator==(const Variant& other) const {
    // Types must match first, so Integer 1 is not equal to Long 1. Arrays compare by contents; all
    // other types use the stored alternative's ==, which for ObjectRef is pointer identity.
    if (m_value.index() != other.m_value.index()) return false;
    if (auto* box = std::get_if<ArrayBox>(&m_value)) return **box == *std::get<ArrayBox>(other.m_value);
    return m_value == other.m_value;
}

}  // namespace quillmet
