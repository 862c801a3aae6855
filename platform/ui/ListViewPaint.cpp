// ListView's look: column headers, then the rows from the top index down, with icons, the
// selection and grid lines; and the row metrics a mirror draws with. Kept apart from the list's
// model in ListView.cpp.
#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/ControlPainter.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

namespace quillmet::ui {

// Fills the whole control, draws the sunken frame, then opens a group inset by two pixels on every
// side, so all later coordinates count from the inner corner and are clipped to innerW by innerH.
void ListView::OnPaint(ControlPainter& painter) const {
    const float px = painter.Px();
    const float x = Left(), y = Top(), w = Width(), h = Height();
    const float inset = 2 * px;
    painter.Rectangle(x, y, w, h, BackColor());
    painter.Sunken(x, y, w, h);
    const float innerW = w - 2 * inset, innerH = h - 2 * inset;
    painter.BeginGroup(x + inset, y + inset, innerW, innerH);
    const FontSpec& font = Font();
    const float headerH = HeaderHeight();
    const float rowH = RowHeight();
    const float lineHeight = painter.LineHeight(font);
    // columnX holds each column's left edge and then the right end of the last column: widths 1200
    // and 800 give {0, 1200, 2000}.
    std::vector<float> columnX{0};
    for (int32_t i = 1; i <= ColumnCount(); ++i) columnX.push_back(columnX.back() + Column(i).width);
    // With no columns the list is {0, innerW}, so the first-column clip and the full-row highlight
    // span the whole inner width.
    if (ColumnCount() == 0) columnX.push_back(innerW);
    if (headerH > 0) {
        for (int32_t i = 1; i <= ColumnCount(); ++i) {
            const float cx = columnX[static_cast<size_t>(i - 1)], cw = Column(i).width;
            painter.Rectangle(cx, 0, cw, headerH, SystemColor::kButtonFace);
            painter.Raised(cx, 0, cw, headerH);
            // Header text is clipped 3 pixels short of the column edge; the max keeps a very
            // narrow column from getting a negative clip width.
            painter.BeginGroup(cx, 0, std::max(0.0F, cw - 3 * px), headerH);
            painter.Text(5 * px, (headerH - lineHeight) / 2, Column(i).text, font, SystemColor::kButtonText);
            painter.EndGroup();
        }
        // Paints the header strip to the right of the last column, so the header band stays
        // continuous when the columns are narrower than the control.
        if (columnX.back() < innerW)
            painter.Rectangle(columnX.back(), 0, innerW - columnX.back(), headerH, SystemColor::kButtonFace);
    }
    const ImageList* smallIcons = ImageListNamed(*this, SmallIcons());
    float rowY = headerH;
    // Rows start at TopIndex and run up to ItemCount inclusive; the loop stops once a row would
    // start at or below innerH, so a partly visible last row is still drawn and clipped.
    for (int32_t index = TopIndex(); index <= ItemCount() && rowY < innerH; ++index, rowY += rowH) {
        const ListItem& item = Item(index);
        // A selected item is shown as selected only while the list has focus, or at any time when
        // HideSelection is off.
        const bool selected = item.Selected() && (HasFocus() || !HideSelection());
        FontSpec itemFont = font;
        itemFont.bold = item.Bold();
        const Color textColor = item.Ghosted() ? SystemColor::kGrayText
                                : selected     ? SystemColor::kHighlightText
                                               : ForeColor();
        float textX = 2 * px;
        const float iconSize = 16 * px;
        if (smallIcons) {
            // The small icon key falls back to Icon when SmallIcon is empty; the text moves right
            // by the icon width whenever the image list exists, even if the key is not found, so
            // the text of every row starts at the same x.
            if (const ListImage* icon = smallIcons->Find(item.SmallIcon().empty() ? item.Icon() : item.SmallIcon()))
                painter.Image(textX, rowY + (rowH - iconSize) / 2, iconSize, iconSize, icon->picture);
            textX += iconSize + 2 * px;
        }
        const float firstWidth = columnX.size() > 1 ? columnX[1] : innerW;
        // Full-row selection highlights from the text start to the right end of the last column;
        // otherwise the highlight is the text width plus 2 pixels of padding on each side,
        // matching the text drawn at textX + 2 pixels.
        const float highlightW =
            FullRowSelect() ? columnX.back() - textX : painter.TextWidth(item.Text(), itemFont) + 4 * px;
        if (selected) painter.Rectangle(textX, rowY, highlightW, rowH, SystemColor::kHighlight);
        // The first column's text is clipped at that column's width less 2 pixels; the clip starts
        // at 0, so it includes the icon area.
        painter.BeginGroup(0, rowY, std::max(0.0F, firstWidth - 2 * px), rowH);
        painter.Text(textX + 2 * px, (rowH - lineHeight) / 2, item.Text(), itemFont, textColor);
        painter.EndGroup();
        // Column c shows SubItem(c - 1), so column 2 shows SubItem(1); its colour follows the
        // selection only under full-row selection.
        for (int32_t column = 2; column <= ColumnCount(); ++column) {
            const float cx = columnX[static_cast<size_t>(column - 1)];
            painter.BeginGroup(cx, rowY, std::max(0.0F, Column(column).width - 2 * px), rowH);
            painter.Text(5 * px, (rowH - lineHeight) / 2, item.SubItem(column - 1), itemFont,
                         selected && FullRowSelect() ? SystemColor::kHighlightText : ForeColor());
            painter.EndGroup();
        }
        // The grid line lies on the last pixel of the row and spans only the columns, not the
        // empty space to their right.
        if (GridLines()) painter.Line(0, rowY + rowH - px, columnX.back(), rowY + rowH - px, SystemColor::k3DLight);
    }
    painter.EndGroup();
}

// Row n's top inside the inset group is headerHeight + (n - topIndex) * rowHeight, the same
// arithmetic OnPaint uses.
void ListView::AddMirrorLayout(nlohmann::json& layout) const {
    layout["headerHeight"] = HeaderHeight();
    layout["rowHeight"] = RowHeight();
    layout["topIndex"] = m_topIndex;
}

}  // namespace quillmet::ui
