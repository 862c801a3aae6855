// CaptionText: dropping the access-key marks.
#include "platform/ui/CaptionText.h"

namespace quillmet::ui {

std::string CaptionText(std::string_view caption) {
    std::string shown;
    shown.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        // A single & is dropped and && gives one &, so "Fish && &Chips" shows "Fish & Chips". A
        // trailing lone & is dropped.
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                shown += '&';
                ++i;
            }
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

}  // namespace quillmet::ui
