// ImageList: pictures by key for list views, toolbars and drawing; not shown itself.
#pragma once

#include <vector>

#include "platform/automation/VariantArray.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Picture.h"
#include "platform/ui/Control.h"

namespace quillmet::ui {

struct ListImage {
    std::string key;
    quillmet::Picture picture;
    bool operator==(const ListImage&) const = default;
};

class ImageList : public Control {
public:
    ImageList();
    std::string_view ClassName() const override { return "ImageList"; }
    const PropertyTable& Properties() const override;
    std::shared_ptr<Control> NewOfSameClass() const override { return std::make_shared<ImageList>(); }
    bool HasFont() const override { return false; }

    // The size of every image, in pixels.
    int16_t ImageWidth() const { return m_imageWidth; }
    void SetImageWidth(int16_t value);
    int16_t ImageHeight() const { return m_imageHeight; }
    void SetImageHeight(int16_t value);

    // Images, 1-based; keys unique and not numbers (35602, 35603).
    const ListImage& Add(std::string key, quillmet::Picture picture);
    int32_t Count() const { return static_cast<int32_t>(m_images.size()); }
    // Raise 35600 or 35601 for a missing image.
    const ListImage& Image(int32_t index) const;
    const ListImage& Image(std::string_view key) const;
    const ListImage* Find(std::string_view key) const;
    void Clear();

    // ListImage.Draw: paints the image at (x, y) twips on a canvas, at the list's image size.
    void Draw(std::string_view key, quillmet::Canvas& canvas, float x, float y) const;

    // An image as a list property: (key, source, width, height).
    VariantArray ImageListValue() const;
    void SetImageListValue(const VariantArray& images);

private:
    std::vector<ListImage> m_images;
    int16_t m_imageWidth = 16;
    int16_t m_imageHeight = 16;
};

// The image list of the control's window that a property names (a list view's SmallIcons, a
// toolbar's ImageList); nullptr for an empty name or when the window has no such image list.
const ImageList* ImageListNamed(const Control& control, const std::string& name);

}  // namespace quillmet::ui
