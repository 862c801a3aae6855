// PropertyTable: lookup by name, the walk in declaration order, and the value conversions.
#include "platform/ui/PropertyTable.h"

#include "platform/AsciiCase.h"
#include "platform/automation/AgentError.h"
#include "platform/automation/VariantArray.h"
#include "platform/ui/Control.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

std::string_view PropertyTypeName(PropertyType type) {
    switch (type) {
        case PropertyType::Boolean: return "Boolean";
        case PropertyType::Integer: return "Integer";
        case PropertyType::Long: return "Long";
        case PropertyType::Single: return "Single";
        case PropertyType::String: return "String";
        case PropertyType::Color: return "Color";
        case PropertyType::List: return "List";
    }
    // The switch returns a name for every enumerator; "?" is returned only for a value outside the
    // enum.
    return "?";
}

PropertyTable::PropertyTable(const PropertyTable* base, std::vector<PropertyInfo> properties)
    : m_base(base), m_properties(std::move(properties)) {}

namespace {
bool SameName(std::string_view a, std::string_view b) { return AsciiCase::Equal(a, b); }
}  // namespace

const PropertyInfo* PropertyTable::Find(std::string_view name) const {
    // Own entries are searched first and the first case-insensitive match wins, so a redeclared
    // name hides the base entry; otherwise the search walks up the base chain.
    for (const auto& property : m_properties)
        if (SameName(property.name, name)) return &property;
    return m_base ? m_base->Find(name) : nullptr;
}

std::vector<const PropertyInfo*> PropertyTable::All() const {
    // The base list comes first, built recursively down the chain.
    std::vector<const PropertyInfo*> all = m_base ? m_base->All() : std::vector<const PropertyInfo*>{};
    for (const auto& property : m_properties) {
        bool replaced = false;
        // An own entry replaces every base entry with the same name in place, and is appended if
        // none matches: base {Caption, Enabled} with own {Enabled, Value} gives {Caption, own
        // Enabled, Value}.
        for (auto& entry : all)
            if (SameName(entry->name, property.name)) {
                entry = &property;
                replaced = true;
            }
        if (!replaced) all.push_back(&property);
    }
    return all;
}

Variant GetProperty(const Control& control, std::string_view name) {
    const PropertyInfo* property = control.Properties().Find(name);
    // An unknown name throws kMemberNotFound, with the control's class in the source and its path
    // in the message.
    if (!property)
        throw AgentError(vbError::kMemberNotFound, "Quillmet." + std::string(control.ClassName()),
                         "object doesn't support this property: " + control.Path() + "." + std::string(name));
    return property->get(control);
}

void SetProperty(Control& control, std::string_view name, const Variant& value) {
    const PropertyInfo* property = control.Properties().Find(name);
    if (!property)
        throw AgentError(vbError::kMemberNotFound, "Quillmet." + std::string(control.ClassName()),
                         "object doesn't support this property: " + control.Path() + "." + std::string(name));
    // A read-only property is rejected before any conversion, so its empty setter is never called.
    if (property->ReadOnly())
        throw AgentError(kPropertyReadOnly, "Quillmet." + std::string(control.ClassName()),
                         "property is read-only: " + control.Path() + "." + property->name);
    property->set(control, value);
}

Variant ToPropertyValue(bool value) { return Variant(value); }
Variant ToPropertyValue(int16_t value) { return Variant(value); }
Variant ToPropertyValue(int32_t value) { return Variant(value); }
// The cast keeps the bits: a colour above 0x7FFFFFFF becomes a negative Long.
Variant ToPropertyValue(uint32_t value) { return Variant(static_cast<int32_t>(value)); }
Variant ToPropertyValue(float value) { return Variant(value); }
Variant ToPropertyValue(const std::string& value) { return Variant(value); }
Variant ToPropertyValue(const VariantArray& value) { return Variant(value); }

template <>
bool FromPropertyValue<bool>(const Variant& value) {
    return value.ToBoolean();
}
template <>
int16_t FromPropertyValue<int16_t>(const Variant& value) {
    return value.ToInteger();
}
template <>
int32_t FromPropertyValue<int32_t>(const Variant& value) {
    return value.ToLong();
}
template <>
uint32_t FromPropertyValue<uint32_t>(const Variant& value) {
    // Colours arrive as Long (system colours are negative) or as a Double from a script.
    if (value.Type() == VariantType::Double || value.Type() == VariantType::Single) {
        const double number = value.ToDouble();
        if (number >= 0 && number <= 4294967295.0) return static_cast<uint32_t>(number);
    }
    // Every other value, including a negative or out-of-range Double, goes through ToLong and is
    // cast: a Long of -5 becomes 4294967291.
    return static_cast<uint32_t>(value.ToLong());
}
template <>
float FromPropertyValue<float>(const Variant& value) {
    return value.ToSingle();
}
template <>
std::string FromPropertyValue<std::string>(const Variant& value) {
    return value.ToString();
}
template <>
VariantArray FromPropertyValue<VariantArray>(const Variant& value) {
    // Anything other than an array is a type mismatch; a scalar is never wrapped into a
    // one-element list.
    if (!value.IsArray())
        throw AgentError(vbError::kTypeMismatch, "Quillmet.PropertyTable",
                         "type mismatch: a list property takes an array");
    return value.ToArray();
}

}  // namespace quillmet::ui
