// Frame: a captioned border that contains other controls (and groups option buttons).
#pragma once

#include "platform/ui/Control.h"

namespace quillmet::ui {

class Frame : public Control {
public:
    Frame();
    std::string_view ClassName() const override { return "Frame"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<Frame>(); }
    void OnPaint(ControlPainter& painter) const override;
    bool IsContainer() const override { return true; }

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string value);
    // 0 none, 1 fixed single.
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t value);

private:
    std::string m_caption;
    int16_t m_borderStyle = 1;
};

}  // namespace quillmet::ui
