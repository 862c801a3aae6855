// RPTDrawGraphic: the formatted report drawn as lines of text and tolerance bars.
#include "report/RPTDrawGraphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "agent/host/FormattedReport.h"
#include "platform/canvas/Canvas.h"
#include "platform/ui/Color.h"

namespace quillmet {
namespace {

constexpr uint32_t kBlack = ui::Rgb(0, 0, 0);
constexpr uint32_t kRed = ui::Rgb(255, 0, 0);
constexpr uint32_t kGrey = ui::Rgb(128, 128, 128);
constexpr uint32_t kGreen = ui::Rgb(0, 160, 0);
constexpr float kGap = 120;       // between columns, in twips
constexpr float kBarWidth = 900;  // the tolerance bar of a row

// PrintAt leaves the canvas fore color set to the given color; RPTDrawGraphic saves the caller's
// color first and puts it back before returning.
void PrintAt(Canvas& canvas, float x, float y, const std::string& text, uint32_t color) {
    canvas.SetForeColor(color);
    canvas.SetCurrentX(x);
    canvas.SetCurrentY(y);
    canvas.Print(text);
}

}  // namespace

// Returns 1 without drawing anything when the store finds nothing at the address. Otherwise it
// draws the headings, then the column titles, then one line per row, and returns 0.
int16_t RPTDrawGraphic(Canvas& canvas, float x, float y, int32_t address) {
    const auto found = FormattedReportStore::Instance().Find(address);
    if (!found) return 1;
    const FormattedReport& report = *found;
    const uint32_t oldColor = canvas.ForeColor();
    // Every line steps down by this one height, measured from text with both a tall letter and a
    // descender.
    const float lineHeight = canvas.TextHeight("Xg");
    float top = y;
    for (const std::string& line : report.headings) {
        PrintAt(canvas, x, top, line, kBlack);
        top += lineHeight;
    }
    // Columns right-aligned to the widest text printed in them.
    float labelWidth = 0;
    std::vector<float> widths(report.columns.size());
    for (size_t c = 0; c < report.columns.size(); ++c) widths[c] = canvas.TextWidth(report.columns[c]);
    for (const FormattedReport::Row& row : report.rows) {
        labelWidth = std::max(labelWidth, canvas.TextWidth(row.label));
        // A row with more cells than there are column titles gets extra columns. resize gives the
        // new widths 0, so they grow to the widest cell in them.
        if (widths.size() < row.cells.size()) widths.resize(row.cells.size());
        for (size_t c = 0; c < row.cells.size(); ++c) widths[c] = std::max(widths[c], canvas.TextWidth(row.cells[c]));
    }
    std::vector<float> rights(widths.size());
    float right = x + labelWidth;
    // Each right edge is the previous edge plus the gap plus that column's width, and right ends
    // on the last column's edge. For example, with x 0, labelWidth 1000 and widths {500, 700},
    // rights is {1620, 2440} and right is 2440.
    for (size_t c = 0; c < widths.size(); ++c) rights[c] = right += kGap + widths[c];
    if (!report.columns.empty()) {
        for (size_t c = 0; c < report.columns.size(); ++c)
            PrintAt(canvas, rights[c] - canvas.TextWidth(report.columns[c]), top, report.columns[c], kBlack);
        top += lineHeight;
    }
    for (const FormattedReport::Row& row : report.rows) {
        const uint32_t color = row.outOfTolerance ? kRed : kBlack;
        PrintAt(canvas, x, top, row.label, color);
        for (size_t c = 0; c < row.cells.size(); ++c)
            PrintAt(canvas, rights[c] - canvas.TextWidth(row.cells[c]), top, row.cells[c], color);
        // A NaN position means the row has no bar, even when the report asks for the graph.
        if (report.graph && !std::isnan(row.tolerancePosition)) {
            // The band from the minus to the plus limit, and a mark where the actual lies in it.
            const float left = right + 2 * kGap;
            const float middle = top + lineHeight / 2;
            canvas.Line(left, middle, left + kBarWidth, middle, kGrey);
            canvas.Line(left, top + 30, left, top + lineHeight - 30, kGrey);
            canvas.Line(left + kBarWidth, top + 30, left + kBarWidth, top + lineHeight - 30, kGrey);
            // A position of -1 puts the mark on the left tick and +1 on the right tick. Clamping
            // to ±1.2 keeps far-out values just beyond the band. For example, 0.5 gives left+675,
            // and 3.0 clamps to 1.2 and gives left+990, which is 90 twips past the right tick.
            const double position = std::clamp(row.tolerancePosition, -1.2, 1.2);
            const float mark = left + kBarWidth / 2 + static_cast<float>(position) * kBarWidth / 2;
            canvas.Line(mark - 30, top + 20, mark + 30, top + lineHeight - 20, row.outOfTolerance ? kRed : kGreen,
                        LineShape::FilledBox);
        }
        top += lineHeight;
    }
    // Restores the color that the PrintAt calls overwrote.
    canvas.SetForeColor(oldColor);
    return 0;
}

}  // namespace quillmet
