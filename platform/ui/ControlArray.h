// ControlArray: typed access to the elements of a control array of a window: element by index,
// loading and unloading elements at run time, and handlers that every element gets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

template <typename T>
class ControlArray {
public:
    ControlArray(Form& form, std::string name) : m_form(&form), m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    // Raises 340 when the element is not loaded.
    T& operator()(int16_t index) const {
        Control* element = m_form->Find(m_name, index);
        if (!element || index < 0)
            ThrowUiError(kElementDoesNotExist, *m_form,
                         "control array element does not exist: " + m_name + "(" + std::to_string(index) + ")");
        return static_cast<T&>(*element);
    }
    bool Exists(int16_t index) const { return index >= 0 && m_form->Find(m_name, index) != nullptr; }

    // A new element copying the lowest element (hidden, last in tab order).
    T& Load(int16_t index) const { return static_cast<T&>(m_form->LoadElement(m_name, index)); }
    void Unload(int16_t index) const { m_form->UnloadElement(m_name, index); }

    std::vector<T*> Elements() const {
        std::vector<T*> elements;
        for (Control* element : m_form->Elements(m_name)) elements.push_back(static_cast<T*>(element));
        return elements;
    }
    int32_t Count() const { return static_cast<int32_t>(m_form->Elements(m_name).size()); }
    // The lowest and highest loaded index; -1 when the array is empty.
    int16_t LBound() const {
        const auto elements = m_form->Elements(m_name);
        return elements.empty() ? int16_t{-1} : elements.front()->Index();
    }
    int16_t UBound() const {
        const auto elements = m_form->Elements(m_name);
        return elements.empty() ? int16_t{-1} : elements.back()->Index();
    }

    // Runs a setup on every element now and on every element loaded later (connecting the
    // array's handlers, which read the element's Index).
    void ForEach(std::function<void(T&)> setup) const {
        m_form->ForEachElement(m_name,
                               [setup = std::move(setup)](Control& element) { setup(static_cast<T&>(element)); });
    }

private:
    Form* m_form;
    std::string m_name;
};

}  // namespace quillmet::ui
