// ControlClasses: the class list and creation by class name.
#include "platform/ui/ControlClasses.h"

#include <array>
#include <utility>

#include "platform/automation/AgentError.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Line.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/VScrollBar.h"

namespace quillmet::ui {
namespace {

using Adder = Control& (*)(Form&, std::string, int16_t, Control*);

// One instantiation per class gives every entry of kClasses a plain function pointer of the same
// Adder type, so one table can hold all of them. Each one forwards the name, index and container
// to Form::Add of its class.
template <typename T>
Control& Add(Form& form, std::string name, int16_t index, Control* container) {
    return form.Add<T>(std::move(name), index, container);
}

// The order of entries is the order ControlClassNames returns. The 17 must equal the number of
// entries: with fewer initialisers, the remaining elements would have empty names and null adders.
constexpr std::array<std::pair<std::string_view, Adder>, 17> kClasses = {{
    {"Label", &Add<Label>},
    {"CommandButton", &Add<CommandButton>},
    {"OptionButton", &Add<OptionButton>},
    {"CheckBox", &Add<CheckBox>},
    {"TextBox", &Add<TextBox>},
    {"ComboBox", &Add<ComboBox>},
    {"Frame", &Add<Frame>},
    {"PictureBox", &Add<PictureBox>},
    {"Slider", &Add<Slider>},
    {"ListView", &Add<ListView>},
    {"Toolbar", &Add<Toolbar>},
    {"TabStrip", &Add<TabStrip>},
    {"ImageList", &Add<ImageList>},
    {"Image", &Add<Image>},
    {"Timer", &Add<Timer>},
    {"VScrollBar", &Add<VScrollBar>},
    {"Line", &Add<Line>},
}};

}  // namespace

std::vector<std::string_view> ControlClassNames() {
    std::vector<std::string_view> names;
    // Names come in table order, so "Label" is first and "Line" is last.
    for (const auto& [name, add] : kClasses) names.push_back(name);
    return names;
}

Control& AddControlOfClass(Form& form, std::string_view className, std::string name, int16_t index,
                           Control* container) {
    // This is a linear search with an exact, case-sensitive comparison, so "textbox" matches
    // nothing. The first entry that matches creates the control.
    for (const auto& [known, add] : kClasses)
        if (known == className) return add(form, std::move(name), index, container);
    // For a class name not in the table, nothing is added to the form, and the error is invalid
    // procedure call (5) with the name in its message.
    throw AgentError(vbError::kInvalidProcedureCall, "Quillmet.ControlClasses",
                     "invalid procedure call: there is no control class '" + std::string(className) + "'");
}

}  // namespace quillmet::ui
