// ImageList: keyed pictures and drawing them.
#include "platform/ui/ImageList.h"

#include "platform/AsciiCase.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiError.h"

namespace quillmet::ui {

// A new image list's default size is 480 by 480 twips.
ImageList::ImageList() {
    m_width = 480;
    m_height = 480;
}

void ImageList::SetImageWidth(int16_t value) {
    // A width below 1 pixel throws before anything changes. The same holds for the height.
    if (value < 1)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: ImageWidth " + std::to_string(value));
    Update(m_imageWidth, value, Dirty::None);
}

void ImageList::SetImageHeight(int16_t value) {
    if (value < 1)
        ThrowUiError(kInvalidPropertyValue, *this, "invalid property value: ImageHeight " + std::to_string(value));
    Update(m_imageHeight, value, Dirty::None);
}

const ListImage& ImageList::Add(std::string key, quillmet::Picture picture) {
    // An empty key skips both checks, so many images may have no key. Those images can be reached
    // only by index, since Find never matches an empty key.
    if (!key.empty()) {
        // A key that Variant sees as numeric, such as "12", is refused, and so is a key Find
        // already matches.
        if (Variant(key).IsNumeric()) ThrowUiError(kInvalidKey, *this, "invalid key: '" + key + "'");
        if (Find(key)) ThrowUiError(kKeyNotUnique, *this, "key is not unique in collection: '" + key + "'");
    }
    m_images.push_back(ListImage{std::move(key), std::move(picture)});
    MarkDirty(Dirty::Mirror);
    // The reference points into the vector and is valid only until the next Add, Clear or
    // SetImageListValue.
    return m_images.back();
}

const ListImage& ImageList::Image(int32_t index) const {
    // Indexes are 1-based: index 1 is m_images[0], and 0 or Count() + 1 throws kIndexOutOfBounds.
    if (index < 1 || index > Count())
        ThrowUiError(kIndexOutOfBounds, *this, "index out of bounds: image " + std::to_string(index));
    return m_images[static_cast<size_t>(index - 1)];
}

const ListImage* ImageList::Find(std::string_view key) const {
    // Returns the first match in list order under AsciiCase::Equal. An empty key gives nullptr.
    for (const auto& image : m_images)
        if (!key.empty() && AsciiCase::Equal(image.key, key)) return &image;
    return nullptr;
}

const ListImage& ImageList::Image(std::string_view key) const {
    const ListImage* image = Find(key);
    if (!image) ThrowUiError(kElementNotFound, *this, "element not found: image '" + std::string(key) + "'");
    return *image;
}

void ImageList::Clear() {
    // Clearing an empty list marks nothing dirty.
    if (m_images.empty()) return;
    m_images.clear();
    MarkDirty(Dirty::Mirror);
}

void ImageList::Draw(std::string_view key, quillmet::Canvas& canvas, float x, float y) const {
    const ListImage& image = Image(key);
    // Sizes go from pixels to twips. For example, an ImageWidth of 16 at 15 twips per pixel draws
    // 240 twips wide, whatever the picture's own size. An unknown key throws through Image(key).
    canvas.PaintPicture(image.picture, x, y, static_cast<float>(m_imageWidth * Screen::TwipsPerPixelX()),
                        static_cast<float>(m_imageHeight * Screen::TwipsPerPixelY()));
}

VariantArray ImageList::ImageListValue() const {
    std::vector<Variant> images;
    for (const auto& image : m_images)
        images.emplace_back(
            VariantArray::Of({image.key, image.picture.source, image.picture.width, image.picture.height}));
    return VariantArray::FromVector(std::move(images));
}

void ImageList::SetImageListValue(const VariantArray& images) {
    // Setting the current value again is a no-op and marks nothing dirty.
    if (images == ImageListValue()) return;
    std::vector<ListImage> parsed;
    // The new images are built in parsed first, so a malformed element throws with the old images
    // still in place.
    for (const auto& element : images.Elements()) {
        const auto& fields = element.ToArray().Elements();
        if (fields.size() != 4)
            ThrowUiError(kInvalidPropertyValue, *this,
                         "invalid property value: an image is (key, source, width, height)");
        parsed.push_back(ListImage{
            fields[0].ToString(), quillmet::Picture{fields[1].ToString(), fields[2].ToSingle(), fields[3].ToSingle()}});
    }
    m_images = std::move(parsed);
    MarkDirty(Dirty::Mirror);
}

const PropertyTable& ImageList::Properties() const {
    // This table is chained after the base control properties. Its defaults are 32 by 32 images
    // and one image keyed "Blank".
    static const PropertyTable table(
        &ControlProperties(),
        {
            Property<ImageList>("ImageWidth", PropertyType::Integer, &ImageList::ImageWidth, &ImageList::SetImageWidth,
                                Variant(int16_t{32})),
            Property<ImageList>("ImageHeight", PropertyType::Integer, &ImageList::ImageHeight,
                                &ImageList::SetImageHeight, Variant(int16_t{32})),
            Property<ImageList>(
                "ListImages", PropertyType::List, &ImageList::ImageListValue, &ImageList::SetImageListValue,
                Variant(VariantArray::Of({Variant(VariantArray::Of({"Blank", "images/blank.svg", 240.0F, 240.0F}))}))),
        });
    return table;
}

const ImageList* ImageListNamed(const Control& control, const std::string& name) {
    // The name is looked up in the control's Parent, and the result is kept only if it is an
    // ImageList. A same-named control of another class also gives nullptr.
    return name.empty() ? nullptr : dynamic_cast<const ImageList*>(control.Parent().Find(name));
}

}  // namespace quillmet::ui
