// Label: a caption that a person cannot change or focus; word wrap and alignment.
#pragma once

#include "platform/ui/Control.h"

namespace quillmet::ui {

class Label : public Control {
public:
    Label();
    std::string_view ClassName() const override { return "Label"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<Label>(); }
    void OnPaint(ControlPainter& painter) const override;

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string value);
    // 0 left, 1 right, 2 centre.
    int16_t Alignment() const { return m_alignment; }
    void SetAlignment(int16_t value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    // The label fits its caption: without WordWrap its width and height follow the text; with it
    // the width stays and the height follows the wrapped lines.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);
    void SetFont(const FontSpec& value) override;
    // 0 transparent, 1 opaque.
    int16_t BackStyle() const { return m_backStyle; }
    void SetBackStyle(int16_t value);
    // 0 none, 1 fixed single.
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t value);

private:
    void Fit();

    std::string m_caption;
    bool m_autoSize = false;
    int16_t m_alignment = 0;
    bool m_wordWrap = false;
    int16_t m_backStyle = 1;
    int16_t m_borderStyle = 0;
};

}  // namespace quillmet::ui
