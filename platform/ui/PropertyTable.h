// PropertyTable: one table per control class listing its properties (name, type, get, set).
// The generic round-trip test, the snapshot, the SVG renderer and the console all walk it, so
// nobody writes per-control serialisation by hand.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/automation/Variant.h"
#include "platform/ui/Color.h"

namespace quillmet::ui {

class Control;

// How a value crosses the table: Integer 16-bit, Long 32-bit, Single the geometry in twips,
// Color a Long holding 0x00BBGGRR or a system colour, List an array (items, columns, buttons).
enum class PropertyType { Boolean, Integer, Long, Single, String, Color, List };

std::string_view PropertyTypeName(PropertyType type);

struct PropertyInfo {
    using Getter = std::function<Variant(const Control&)>;
    using Setter = std::function<void(Control&, const Variant&)>;

    std::string name;
    PropertyType type = PropertyType::String;
    Getter get;
    Setter set;  // empty for a read-only property
    // A valid value that differs from the default: the round-trip test sets it and reads it back.
    Variant example;
    // The event a change raises ("Change", "Click"), as it would when a person made the change.
    std::string raises;
    // False for properties that a control array's new element must not copy from its first
    // element (a selected option, a default button, list positions).
    bool copiedOnLoad = true;

    bool ReadOnly() const { return !set; }
};

class PropertyTable {
public:
    PropertyTable(const PropertyTable* base, std::vector<PropertyInfo> properties);

    // Case-insensitive; the class's own entries hide its base's. nullptr when there is none.
    const PropertyInfo* Find(std::string_view name) const;
    // Base entries first, in declaration order; an entry the class redeclares takes its base's place.
    std::vector<const PropertyInfo*> All() const;

private:
    const PropertyTable* m_base;
    std::vector<PropertyInfo> m_properties;
};

// Reads and writes a property by name; raise AgentError 438 for an unknown property and 383
// for writing a read-only one. Conversions raise the Variant's errors (13, 6).
Variant GetProperty(const Control& control, std::string_view name);
void SetProperty(Control& control, std::string_view name, const Variant& value);

// The conversion of a value to and from a table type.
Variant ToPropertyValue(bool value);
Variant ToPropertyValue(int16_t value);
Variant ToPropertyValue(int32_t value);
Variant ToPropertyValue(uint32_t value);  // a colour
Variant ToPropertyValue(float value);
Variant ToPropertyValue(const std::string& value);
Variant ToPropertyValue(const VariantArray& value);

template <typename T>
T FromPropertyValue(const Variant& value);

// Builds an entry from a class's getter and setter members:
//   Property<Label>("Caption", PropertyType::String, &Label::Caption, &Label::SetCaption)
template <typename C, typename G, typename S>
PropertyInfo Property(std::string name, PropertyType type, G getter, S setter, Variant example = {},
                      std::string raises = {}, bool copiedOnLoad = true) {
    PropertyInfo info;
    info.name = std::move(name);
    info.type = type;
    info.get = [getter](const Control& control) { return ToPropertyValue((static_cast<const C&>(control).*getter)()); };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
        info.set = [setter](Control& control, const Variant& value) {
            using Arg = std::remove_cvref_t<decltype((std::declval<const C&>().*getter)())>;
            (static_cast<C&>(control).*setter)(FromPropertyValue<Arg>(value));
        };
    }
    info.example = std::move(example);
    info.raises = std::move(raises);
    info.copiedOnLoad = copiedOnLoad;
    return info;
}

template <typename C, typename G>
PropertyInfo ReadOnlyProperty(std::string name, PropertyType type, G getter) {
    return Property<C>(std::move(name), type, getter, nullptr);
}

}  // namespace quillmet::ui
