// Image: a picture on a window, at its own size or stretched to the control.
#pragma once

#include "platform/automation/VariantArray.h"
#include "platform/canvas/Picture.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

// A control showing one picture. Setting the picture resizes the control to it unless Stretch is
// on, and painting uses Stretch to choose between the picture's size and the control's.
class Image : public Control {
public:
    Image();
    std::string_view ClassName() const override { return "Image"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<Image>(); }
    void OnPaint(ControlPainter& painter) const override;
    bool HasFont() const override { return false; }

    const quillmet::Picture& Picture() const { return m_picture; }
    void SetPicture(const quillmet::Picture& value);
    // PictureValue and SetPictureValue carry the picture as the three-element list (source, width,
    // height) used by the property table.
    VariantArray PictureValue() const;
    void SetPictureValue(const VariantArray& value);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);
    int16_t BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int16_t value);

private:
    // While this is empty, OnPaint draws only the border, if any.
    quillmet::Picture m_picture;
    bool m_stretch = false;
    int16_t m_borderStyle = 0;
};

}  // namespace quillmet::ui
