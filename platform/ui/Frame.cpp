// Frame: caption and border.
#include "platform/ui/Frame.h"

#include "platform/ui/UiError.h"

namespace quillmet::ui {

Frame::Frame() {
    m_width = 2415;
    m_height = 1455;
}

void Frame::SetCaption(std::string value) { Update(m_caption, std::move(value), Dirty::Paint); }
void Frame::SetBorderStyle(int16_t value) {
    Update(m_borderStyle, CheckedEnum(*this, "BorderStyle", value, 0, 1), Dirty::Paint);
}

const PropertyTable& Frame::Properties() const {
    static const PropertyTable table(
        &FontAndColorProperties(),
        {
            Property<Frame>("Caption", PropertyType::String, &Frame::Caption, &Frame::SetCaption, Variant("Frame")),
            Property<Frame>("BorderStyle", PropertyType::Integer, &Frame::BorderStyle, &Frame::SetBorderStyle,
                            Variant(int16_t{0})),
        });
    return table;
}

}  // namespace quillmet::ui
