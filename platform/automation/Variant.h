// Variant: the automation value that crosses the boundary between the agent, its host and the
// components, with the original toolkit's conversion rules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace quillmet {

class Dispatchable;
class VariantArray;
using ObjectRef = std::shared_ptr<Dispatchable>;

enum class VariantType { Empty, Null, Missing, Boolean, Integer, Long, Single, Double, String, Date, Object, Array };

std::string_view VariantTypeName(VariantType type);

// A point in time as the toolkit keeps it: days since 30 December 1899, the fraction the time.
struct Date {
    double serial = 0;
    bool operator==(const Date&) const = default;
};

class Variant {
public:
    Variant() = default;
    Variant(bool value);
    Variant(int16_t value);
    Variant(int32_t value);
    Variant(float value);
    Variant(double value);
    Variant(Date value);
    Variant(std::string value);
    Variant(std::string_view value);
    Variant(const char* value);
    Variant(ObjectRef value);
    Variant(VariantArray value);
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    static Variant Null();
    // An optional argument the caller left out.
    static Variant Missing();

    VariantType Type() const;
    bool IsEmpty() const { return Type() == VariantType::Empty; }
    bool IsNull() const { return Type() == VariantType::Null; }
    bool IsMissing() const { return Type() == VariantType::Missing; }
    bool IsObject() const { return Type() == VariantType::Object; }
    bool IsArray() const { return Type() == VariantType::Array; }
    bool IsString() const { return Type() == VariantType::String; }

    // Conversions raise AgentError 13 (type mismatch), 6 (overflow) or 94 (invalid use of Null).
    bool ToBoolean() const;
    int16_t ToInteger() const;  // halves round to even
    int32_t ToLong() const;     // halves round to even
    float ToSingle() const;
    double ToDouble() const;
    std::string ToString() const;
    // Numbers are day serials; a text is read as CDate reads it (ISO or the locale's short form), else 13.
    Date ToDate() const;
    // The object held, or an empty reference for Empty/Nothing; other values raise 13.
    ObjectRef ToObject() const;
    const VariantArray& ToArray() const;
    VariantArray& ToArray();

    // True when the value converts to a number: Empty, Boolean, numbers, numeric text.
    bool IsNumeric() const;

    // Same type and same value (arrays element by element, objects by identity).
    bool operator==(const Variant& other) const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct MissingTag {
        bool operator==(const MissingTag&) const = default;
    };
    // Held by pointer since an array holds Variants; copies are deep (arrays are values).
    using ArrayBox = std::shared_ptr<VariantArray>;
    using Storage = std::variant<std::monostate, NullTag, MissingTag, bool, int16_t, int32_t, float, double,
                                 std::string, Date, ObjectRef, ArrayBox>;
    Storage m_value;
};

}  // namespace quillmet
