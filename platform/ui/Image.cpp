// Image: picture, stretch and border.
#include "platform/ui/Image.h"

#include "platform/ui/ControlPainter.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

// A new image's default size is 975 by 975 twips.
Image::Image() {
    m_width = 975;
    m_height = 975;
}

void Image::SetPicture(const quillmet::Picture& value) {
    // When Update returns false the picture stays as it was and the size is not touched.
    if (!Update(m_picture, value, Dirty::Paint)) return;
    // Without Stretch the control takes the picture's size, as the toolkit's does.
    if (!m_stretch && !value.IsEmpty()) {
        SetWidth(value.width);
        SetHeight(value.height);
    }
}

VariantArray Image::PictureValue() const {
    // The fields keep the order that SetPictureValue reads back: source, width, height.
    return VariantArray::Of({m_picture.source, m_picture.width, m_picture.height});
}

void Image::SetPictureValue(const VariantArray& value) {
    const auto& fields = value.Elements();
    if (fields.size() != 3)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: a picture is (source, width, height)");
    // A list of any other length throws before the picture changes. The fields are read as a
    // string and two singles.
    SetPicture(quillmet::Picture{fields[0].ToString(), fields[1].ToSingle(), fields[2].ToSingle()});
}

void Image::SetStretch(bool value) { Update(m_stretch, value, Dirty::Paint); }
void Image::SetBorderStyle(int16_t value) {
    Update(m_borderStyle, CheckedEnum(*this, "BorderStyle", value, 0, 1), Dirty::Paint);
}

const PropertyTable& Image::Properties() const {
    static const PropertyTable table(
        &VisualProperties(),
        {
            Property<Image>("Stretch", PropertyType::Boolean, &Image::Stretch, &Image::SetStretch, Variant(true)),
            Property<Image>("Picture", PropertyType::List, &Image::PictureValue, &Image::SetPictureValue,
                            Variant(VariantArray::Of({"images/backdrop.png", 480.0F, 480.0F}))),
            Property<Image>("BorderStyle", PropertyType::Integer, &Image::BorderStyle, &Image::SetBorderStyle,
                            Variant(int16_t{1})),
        });
    return table;
}

void Image::OnPaint(ControlPainter& painter) const {
    if (!Picture().IsEmpty()) {
        // Without Stretch the picture is drawn at its own size even after the control is resized.
        // With Stretch it fills the control.
        const float w = Stretch() ? Width() : Picture().width;
        const float h = Stretch() ? Height() : Picture().height;
        painter.Image(Left(), Top(), w, h, Picture());
    }
    // The border is an unfilled outline over the control's bounds, drawn after the picture so it
    // stays on top.
    if (BorderStyle() == 1) painter.Rectangle(Left(), Top(), Width(), Height(), std::nullopt, 0);
}

}  // namespace quillmet::ui
