// FormSvg: the plain drawing of each control class.
#include "platform/ui/FormSvg.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/Colors.h"
#include "platform/canvas/SvgWriter.h"
#include "platform/canvas/TextMeasure.h"
#include "platform/ui/CaptionText.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Line.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Utf8Text.h"
#include "platform/ui/VScrollBar.h"

namespace quillmet::ui {
namespace {

using Align = SvgWriter::Align;

class Painter {
public:
    explicit Painter(const Form& form)
        : m_form(form),
          m_px(static_cast<float>(Screen::TwipsPerPixelX())),
          m_writer(form.Width(), form.Height(), m_px) {}

    std::string Paint() {
        const float w = m_form.Width(), h = m_form.Height();
        const float border = m_form.BorderWidth();
        m_writer.Rectangle(0, 0, w, h, SystemColor::kButtonFace);
        if (border > 0) Raised(0, 0, w, h);
        if (m_form.HasTitleBar()) TitleBar(border);
        const float top = border + m_form.TitleBarHeight();
        m_writer.BeginGroup(border, top, m_form.ScaleWidth(), m_form.ScaleHeight());
        m_writer.Rectangle(0, 0, m_form.ScaleWidth(), m_form.ScaleHeight(), m_form.BackColor());
        Children(m_form);
        m_writer.EndGroup();
        return m_writer.Finish();
    }

private:
    // Three-dimensional edges, two pixels wide, as the desktop draws buttons and window frames.
    void Edges(float x, float y, float w, float h, Color outerLight, Color outerDark, Color innerLight,
               Color innerDark) {
        const float p = m_px;
        m_writer.Rectangle(x, y, w, p, outerLight);
        m_writer.Rectangle(x, y, p, h, outerLight);
        m_writer.Rectangle(x, y + h - p, w, p, outerDark);
        m_writer.Rectangle(x + w - p, y, p, h, outerDark);
        m_writer.Rectangle(x + p, y + p, w - 2 * p, p, innerLight);
        m_writer.Rectangle(x + p, y + p, p, h - 2 * p, innerLight);
        m_writer.Rectangle(x + p, y + h - 2 * p, w - 2 * p, p, innerDark);
        m_writer.Rectangle(x + w - 2 * p, y + p, p, h - 2 * p, innerDark);
    }
    void Raised(float x, float y, float w, float h) {
        Edges(x, y, w, h, SystemColor::k3DLight, SystemColor::k3DDKShadow, SystemColor::k3DHighlight,
              SystemColor::kButtonShadow);
    }
    void Sunken(float x, float y, float w, float h) {
        Edges(x, y, w, h, SystemColor::kButtonShadow, SystemColor::k3DHighlight, SystemColor::k3DDKShadow,
              SystemColor::k3DLight);
    }
    void Etched(float x, float y, float w, float h) {
        m_writer.Rectangle(x + m_px, y + m_px, w - m_px, h - m_px, std::nullopt, SystemColor::k3DHighlight);
        m_writer.Rectangle(x, y, w - m_px, h - m_px, std::nullopt, SystemColor::kButtonShadow);
    }

    void TitleBar(float border) {
        const float h = m_form.TitleBarHeight() - m_px;
        const float w = m_form.Width() - 2 * border;
        m_writer.Rectangle(
            border, border, w, h,
            m_form.IsActive() || !Forms::Active() ? SystemColor::kActiveTitleBar : SystemColor::kInactiveTitleBar);
        FontSpec font;
        font.bold = true;
        const float textHeight = LineHeight(font);
        m_writer.Text(border + 4 * m_px, border + (h - textHeight) / 2, m_form.Caption(), font,
                      SystemColor::kTitleBarText);
        if (m_form.ControlBox()) {
            // The close box: a small raised button with a cross.
            const float bw = 16 * m_px, bh = 14 * m_px;
            const float bx = border + w - bw - 2 * m_px, by = border + (h - bh) / 2;
            m_writer.Rectangle(bx, by, bw, bh, SystemColor::kButtonFace);
            Raised(bx, by, bw, bh);
            const float cx = bx + bw / 2, cy = by + bh / 2, r = 3.5F * m_px;
            m_writer.Line(cx - r, cy - r, cx + r, cy + r, 0, 2);
            m_writer.Line(cx - r, cy + r, cx + r, cy - r, 0, 2);
        }
    }

    float LineHeight(const FontSpec& font) const {
        return static_cast<float>(TextMeasure::Instance().Metrics(font, m_px).height) * m_px;
    }
    float TextWidth(std::string_view text, const FontSpec& font) const {
        return static_cast<float>(TextMeasure::Instance().LineWidthPixels(text, font, m_px)) * m_px;
    }
    Color TextColor(const Control& control, Color normal) const {
        return control.EffectivelyEnabled() ? normal : SystemColor::kGrayText;
    }

    // A caption centred in a box, its lines broken at the box's width and at line breaks.
    void CentredCaption(const Control& control, float x, float y, float w, float h, std::string_view caption,
                        Color color) {
        const std::string text = CaptionText(caption);
        const FontSpec& font = control.Font();
        const auto wrapped = TextMeasure::Instance().Wrap(text, font, static_cast<int>(w / m_px) - 6, m_px);
        const float lineHeight = LineHeight(font);
        float top = y + (h - lineHeight * static_cast<float>(wrapped.lines.size())) / 2;
        for (const auto& line : wrapped.lines) {
            m_writer.Text(x + w / 2, top, line, font, color, Align::Centre);
            top += lineHeight;
        }
    }

    void Children(const Control& container) {
        for (const Control* child : container.ContainedControls())
            if (child->Visible()) Draw(*child);
    }

    void Draw(const Control& c) {
        if (const auto* button = dynamic_cast<const CommandButton*>(&c)) return DrawButton(*button);
        if (const auto* label = dynamic_cast<const Label*>(&c)) return DrawLabel(*label);
        if (const auto* option = dynamic_cast<const OptionButton*>(&c)) return DrawOption(*option);
        if (const auto* check = dynamic_cast<const CheckBox*>(&c)) return DrawCheck(*check);
        if (const auto* text = dynamic_cast<const TextBox*>(&c)) return DrawTextBox(*text);
        if (const auto* combo = dynamic_cast<const ComboBox*>(&c)) return DrawCombo(*combo);
        if (const auto* frame = dynamic_cast<const Frame*>(&c)) return DrawFrame(*frame);
        if (const auto* picture = dynamic_cast<const PictureBox*>(&c)) return DrawPicture(*picture);
        if (const auto* slider = dynamic_cast<const Slider*>(&c)) return DrawSlider(*slider);
        if (const auto* bar = dynamic_cast<const VScrollBar*>(&c)) return DrawScrollBar(*bar);
        if (const auto* list = dynamic_cast<const ListView*>(&c)) return DrawListView(*list);
        if (const auto* toolbar = dynamic_cast<const Toolbar*>(&c)) return DrawToolbar(*toolbar);
        if (const auto* tabs = dynamic_cast<const TabStrip*>(&c)) return DrawTabStrip(*tabs);
        if (const auto* image = dynamic_cast<const Image*>(&c)) return DrawImage(*image);
        if (const auto* line = dynamic_cast<const Line*>(&c)) return DrawLine(*line);
        // Timers and image lists are not seen at run time.
    }

    void DrawButton(const CommandButton& b) {
        const float x = b.Left(), y = b.Top(), w = b.Width(), h = b.Height();
        m_writer.Rectangle(x, y, w, h, b.BackColor());
        // A focused button is the one Enter presses, so it takes the default look from the default button.
        const bool focusOnButton = dynamic_cast<const CommandButton*>(b.Parent().ActiveControl()) != nullptr &&
                                   b.Parent().ActiveControl()->HasFocus();
        const bool isDefault = b.HasFocus() || (b.Default() && !focusOnButton);
        if (isDefault) {
            m_writer.Rectangle(x, y, w, h, std::nullopt, SystemColor::k3DDKShadow);
            Raised(x + m_px, y + m_px, w - 2 * m_px, h - 2 * m_px);
        } else {
            Raised(x, y, w, h);
        }
        CentredCaption(b, x, y, w, h, b.Caption(), TextColor(b, SystemColor::kButtonText));
        if (b.HasFocus()) {
            const float inset = 4 * m_px;
            m_writer.Line(x + inset, y + inset, x + w - inset, y + inset, 0, 1, drawStyle::kDot);
            m_writer.Line(x + inset, y + h - inset, x + w - inset, y + h - inset, 0, 1, drawStyle::kDot);
            m_writer.Line(x + inset, y + inset, x + inset, y + h - inset, 0, 1, drawStyle::kDot);
            m_writer.Line(x + w - inset, y + inset, x + w - inset, y + h - inset, 0, 1, drawStyle::kDot);
        }
    }

    void DrawLabel(const Label& l) {
        const float x = l.Left(), y = l.Top(), w = l.Width(), h = l.Height();
        if (l.BackStyle() == 1) m_writer.Rectangle(x, y, w, h, l.BackColor());
        if (l.BorderStyle() == 1) m_writer.Rectangle(x, y, w, h, std::nullopt, 0);
        m_writer.BeginGroup(x, y, w, h);
        const Align align = l.Alignment() == 1 ? Align::Right : l.Alignment() == 2 ? Align::Centre : Align::Left;
        // A label breaks its caption at its width, whatever WordWrap says (that only sizes it).
        m_writer.TextWrapped(0, 0, w, CaptionText(l.Caption()), l.Font(), TextColor(l, l.ForeColor()), align);
        m_writer.EndGroup();
    }

    // The caption beside an option or check box's glyph.
    void GlyphCaption(const Control& c, std::string_view caption, bool leftAligned) {
        const float glyph = 13 * m_px;
        const float textX = leftAligned ? c.Left() : c.Left() + glyph + 4 * m_px;
        const float textW = c.Width() - glyph - 4 * m_px;
        m_writer.BeginGroup(textX, c.Top(), std::max(0.0F, textW), c.Height());
        const float lineHeight = LineHeight(c.Font());
        m_writer.Text(0, (c.Height() - lineHeight) / 2, CaptionText(caption), c.Font(), TextColor(c, c.ForeColor()));
        m_writer.EndGroup();
    }

    void DrawOption(const OptionButton& o) {
        const float glyph = 12 * m_px;
        // Relative to the option's own corner.
        const float gx = o.Alignment() == 1 ? o.Width() - glyph : 0;
        const float gy = (o.Height() - glyph) / 2;
        m_writer.Rectangle(o.Left(), o.Top(), o.Width(), o.Height(), o.BackColor());
        EllipseOp circle{gx + glyph / 2, gy + glyph / 2, glyph / 2, glyph / 2};
        circle.pen = Pen{ResolveColor(SystemColor::kButtonShadow), 1};
        circle.fill = Fill{fillStyle::kSolid, ResolveColor(o.EffectivelyEnabled() ? SystemColor::kWindowBackground
                                                                                  : SystemColor::kButtonFace)};
        DisplayList list;
        list.Add(circle);
        if (o.Value()) {
            EllipseOp dot{gx + glyph / 2, gy + glyph / 2, 2.5F * m_px, 2.5F * m_px};
            dot.pen = Pen{ResolveColor(TextColor(o, SystemColor::kWindowText)), 1};
            dot.fill = Fill{fillStyle::kSolid, ResolveColor(TextColor(o, SystemColor::kWindowText))};
            list.Add(dot);
        }
        m_writer.Drawing(list, o.Left(), o.Top(), o.Width(), o.Height());
        GlyphCaption(o, o.Caption(), o.Alignment() == 1);
    }

    void DrawCheck(const CheckBox& c) {
        const float glyph = 13 * m_px;
        const float gx = c.Alignment() == 1 ? c.Left() + c.Width() - glyph : c.Left();
        const float gy = c.Top() + (c.Height() - glyph) / 2;
        m_writer.Rectangle(c.Left(), c.Top(), c.Width(), c.Height(), c.BackColor());
        const Color face =
            c.Value() == 2 || !c.EffectivelyEnabled() ? SystemColor::kButtonFace : SystemColor::kWindowBackground;
        m_writer.Rectangle(gx, gy, glyph, glyph, face);
        Sunken(gx, gy, glyph, glyph);
        if (c.Value() != 0) {
            const Color tick = c.Value() == 2 ? SystemColor::kButtonShadow : TextColor(c, SystemColor::kWindowText);
            m_writer.Line(gx + 3 * m_px, gy + 6.5F * m_px, gx + 5.5F * m_px, gy + 9 * m_px, tick, 2);
            m_writer.Line(gx + 5.5F * m_px, gy + 9 * m_px, gx + 10 * m_px, gy + 4 * m_px, tick, 2);
        }
        GlyphCaption(c, c.Caption(), c.Alignment() == 1);
    }

    void DrawTextBox(const TextBox& t) {
        const float x = t.Left(), y = t.Top(), w = t.Width(), h = t.Height();
        m_writer.Rectangle(x, y, w, h, t.BackColor());
        const float inset = t.BorderStyle() == 1 ? 2 * m_px : 0;
        if (t.BorderStyle() == 1) Sunken(x, y, w, h);
        const float innerW = std::max(0.0F, w - 2 * inset), innerH = std::max(0.0F, h - 2 * inset);
        m_writer.BeginGroup(x + inset, y + inset, innerW, innerH);
        const std::string shown = t.DisplayText();
        const FontSpec& font = t.Font();
        const float pad = m_px;
        if (t.MultiLine()) {
            m_writer.TextWrapped(pad, pad, innerW - 2 * pad, shown, font, TextColor(t, t.ForeColor()));
        } else {
            float textX = pad;
            const float width = TextWidth(shown, font);
            if (t.Alignment() == 1) textX = innerW - pad - width;
            if (t.Alignment() == 2) textX = (innerW - width) / 2;
            const float textY = pad;
            if (t.HasFocus() && t.SelLength() > 0) {
                const float from = TextWidth(Utf8Text::Mid(shown, 0, static_cast<size_t>(t.SelStart())), font);
                const float to =
                    TextWidth(Utf8Text::Mid(shown, 0, static_cast<size_t>(t.SelStart() + t.SelLength())), font);
                m_writer.Rectangle(textX + from, textY, to - from, LineHeight(font), SystemColor::kHighlight);
            }
            m_writer.Text(textX, textY, shown, font, TextColor(t, t.ForeColor()));
        }
        m_writer.EndGroup();
    }

    void DropArrow(float x, float y, float w, float h, bool enabled, bool up = false) {
        const float cx = x + w / 2, cy = y + h / 2, s = 3 * m_px;
        const Color color = enabled ? SystemColor::kButtonText : SystemColor::kGrayText;
        const float dir = up ? -1.0F : 1.0F;
        for (int i = 0; i <= 3; ++i) {
            const float row = cy + dir * (static_cast<float>(i) * m_px - s / 2);
            const float half = (3 - static_cast<float>(i)) * m_px;
            m_writer.Rectangle(cx - half, row, 2 * half + m_px, m_px, color);
        }
    }

    void DrawCombo(const ComboBox& c) {
        const float x = c.Left(), y = c.Top(), w = c.Width(), h = c.Height();
        const float inset = 2 * m_px;
        const float buttonW = 17 * m_px;
        m_writer.Rectangle(x, y, w, h, c.EffectivelyEnabled() ? c.BackColor() : SystemColor::kButtonFace);
        Sunken(x, y, w, h);
        m_writer.BeginGroup(x + inset, y + inset, std::max(0.0F, w - 2 * inset - buttonW), h - 2 * inset);
        const bool highlighted = c.HasFocus() && c.Style() == ComboStyle::kDropDownList;
        const float lineHeight = LineHeight(c.Font());
        if (highlighted)
            m_writer.Rectangle(m_px, (h - 2 * inset - lineHeight) / 2, TextWidth(c.Text(), c.Font()) + 2 * m_px,
                               lineHeight, SystemColor::kHighlight);
        m_writer.Text(2 * m_px, (h - 2 * inset - lineHeight) / 2, c.Text(), c.Font(),
                      highlighted ? SystemColor::kHighlightText : TextColor(c, c.ForeColor()));
        m_writer.EndGroup();
        const float bx = x + w - inset - buttonW, by = y + inset, bh = h - 2 * inset;
        m_writer.Rectangle(bx, by, buttonW, bh, SystemColor::kButtonFace);
        Raised(bx, by, buttonW, bh);
        DropArrow(bx, by, buttonW, bh, c.EffectivelyEnabled());
    }

    void DrawFrame(const Frame& f) {
        const float x = f.Left(), y = f.Top(), w = f.Width(), h = f.Height();
        m_writer.Rectangle(x, y, w, h, f.BackColor());
        const std::string caption = CaptionText(f.Caption());
        const float lineHeight = LineHeight(f.Font());
        if (f.BorderStyle() == 1) {
            Etched(x, y + lineHeight / 2, w, h - lineHeight / 2);
            if (!caption.empty()) {
                const float textW = TextWidth(caption, f.Font());
                m_writer.Rectangle(x + 6 * m_px, y, textW + 4 * m_px, lineHeight, f.BackColor());
                m_writer.Text(x + 8 * m_px, y, caption, f.Font(), TextColor(f, f.ForeColor()));
            }
        }
        // A frame's controls are placed from its top-left corner.
        m_writer.BeginGroup(x, y, w, h);
        Children(f);
        m_writer.EndGroup();
    }

    void DrawPicture(const PictureBox& p) {
        const float x = p.Left(), y = p.Top(), w = p.Width(), h = p.Height();
        const float border = p.BorderWidth();
        m_writer.Rectangle(x, y, w, h, p.BackColor());
        if (border > 0) Sunken(x, y, w, h);
        const float cw = std::max(0.0F, w - 2 * border), ch = std::max(0.0F, h - 2 * border);
        m_writer.BeginGroup(x + border, y + border, cw, ch);
        if (!p.Picture().IsEmpty()) m_writer.Image(0, 0, p.Picture().width, p.Picture().height, p.Picture());
        m_writer.Drawing(p.Drawing().List(), 0, 0, cw, ch);
        Children(p);
        m_writer.EndGroup();
    }

    void DrawSlider(const Slider& s) {
        const float x = s.Left(), y = s.Top(), w = s.Width(), h = s.Height();
        m_writer.Rectangle(x, y, w, h, s.BackColor());
        const float margin = 13 * m_px;
        const float trackY = y + 10 * m_px;
        const float trackW = w - 2 * margin;
        m_writer.Rectangle(x + margin - 2 * m_px, trackY, trackW + 4 * m_px, 4 * m_px, SystemColor::kWindowBackground);
        Sunken(x + margin - 2 * m_px, trackY, trackW + 4 * m_px, 4 * m_px);
        const double span = std::max<double>(1, s.Highest() - s.Lowest());
        const auto at = [&](int32_t value) {
            return x + margin + static_cast<float>((value - s.Lowest()) / span) * trackW;
        };
        if (s.TickStyle() != 3)
            for (int64_t tick = s.Lowest(); tick <= s.Highest(); tick += s.TickFrequency()) {
                const float tx = at(static_cast<int32_t>(tick));
                m_writer.Line(tx, trackY + 14 * m_px, tx, trackY + 17 * m_px, SystemColor::kButtonText);
            }
        const float thumbW = 10 * m_px, thumbH = 20 * m_px;
        const float thumbX = at(s.Value()) - thumbW / 2;
        m_writer.Rectangle(thumbX, trackY - 8 * m_px, thumbW, thumbH, SystemColor::kButtonFace);
        Raised(thumbX, trackY - 8 * m_px, thumbW, thumbH);
    }

    void DrawScrollBar(const VScrollBar& b) {
        const float x = b.Left(), y = b.Top(), w = b.Width(), h = b.Height();
        m_writer.Rectangle(x, y, w, h, SystemColor::kScrollBars);
        const float arrow = std::min(w, h / 3);
        for (const bool up : {true, false}) {
            const float ay = up ? y : y + h - arrow;
            m_writer.Rectangle(x, ay, w, arrow, SystemColor::kButtonFace);
            Raised(x, ay, w, arrow);
            DropArrow(x, ay, w, arrow, b.EffectivelyEnabled(), up);
        }
        const double span = b.Highest() - b.Lowest();
        if (span > 0 && b.EffectivelyEnabled()) {
            const float trackH = h - 2 * arrow - arrow;
            const float thumbY = y + arrow + static_cast<float>((b.Value() - b.Lowest()) / span) * trackH;
            m_writer.Rectangle(x, thumbY, w, arrow, SystemColor::kButtonFace);
            Raised(x, thumbY, w, arrow);
        }
    }

    void DrawLine(const Line& l) {
        if (l.BorderStyle() == 0) return;
        // The toolkit's styles 1 to 5 are the pen's 0 to 4; inside solid draws solid.
        const int16_t style = l.BorderStyle() == 6 ? drawStyle::kSolid : static_cast<int16_t>(l.BorderStyle() - 1);
        m_writer.Line(l.X1(), l.Y1(), l.X2(), l.Y2(), l.BorderColor(), l.BorderWidth(), style);
    }

    const ImageList* ImagesNamed(const std::string& name) const {
        return name.empty() ? nullptr : dynamic_cast<const ImageList*>(m_form.Find(name));
    }

    void DrawListView(const ListView& l) {
        const float x = l.Left(), y = l.Top(), w = l.Width(), h = l.Height();
        const float inset = 2 * m_px;
        m_writer.Rectangle(x, y, w, h, l.BackColor());
        Sunken(x, y, w, h);
        const float innerW = w - 2 * inset, innerH = h - 2 * inset;
        m_writer.BeginGroup(x + inset, y + inset, innerW, innerH);
        const FontSpec& font = l.Font();
        const float headerH = l.HeaderHeight();
        const float rowH = l.RowHeight();
        const float lineHeight = LineHeight(font);
        std::vector<float> columnX{0};
        for (int32_t i = 1; i <= l.ColumnCount(); ++i) columnX.push_back(columnX.back() + l.Column(i).width);
        if (l.ColumnCount() == 0) columnX.push_back(innerW);
        if (headerH > 0) {
            for (int32_t i = 1; i <= l.ColumnCount(); ++i) {
                const float cx = columnX[static_cast<size_t>(i - 1)], cw = l.Column(i).width;
                m_writer.Rectangle(cx, 0, cw, headerH, SystemColor::kButtonFace);
                Raised(cx, 0, cw, headerH);
                m_writer.BeginGroup(cx, 0, std::max(0.0F, cw - 3 * m_px), headerH);
                m_writer.Text(5 * m_px, (headerH - lineHeight) / 2, l.Column(i).text, font, SystemColor::kButtonText);
                m_writer.EndGroup();
            }
            if (columnX.back() < innerW)
                m_writer.Rectangle(columnX.back(), 0, innerW - columnX.back(), headerH, SystemColor::kButtonFace);
        }
        const ImageList* smallIcons = ImagesNamed(l.SmallIcons());
        float rowY = headerH;
        for (int32_t index = l.TopIndex(); index <= l.ItemCount() && rowY < innerH; ++index, rowY += rowH) {
            const ListItem& item = l.Item(index);
            const bool selected = item.Selected() && (l.HasFocus() || !l.HideSelection());
            FontSpec itemFont = font;
            itemFont.bold = item.Bold();
            const Color textColor = item.Ghosted() ? SystemColor::kGrayText
                                    : selected     ? SystemColor::kHighlightText
                                                   : l.ForeColor();
            float textX = 2 * m_px;
            const float iconSize = 16 * m_px;
            if (smallIcons) {
                if (const ListImage* icon = smallIcons->Find(item.SmallIcon().empty() ? item.Icon() : item.SmallIcon()))
                    m_writer.Image(textX, rowY + (rowH - iconSize) / 2, iconSize, iconSize, icon->picture);
                textX += iconSize + 2 * m_px;
            }
            const float firstWidth = columnX.size() > 1 ? columnX[1] : innerW;
            const float highlightW =
                l.FullRowSelect() ? columnX.back() - textX : TextWidth(item.Text(), itemFont) + 4 * m_px;
            if (selected) m_writer.Rectangle(textX, rowY, highlightW, rowH, SystemColor::kHighlight);
            m_writer.BeginGroup(0, rowY, std::max(0.0F, firstWidth - 2 * m_px), rowH);
            m_writer.Text(textX + 2 * m_px, (rowH - lineHeight) / 2, item.Text(), itemFont, textColor);
            m_writer.EndGroup();
            for (int32_t column = 2; column <= l.ColumnCount(); ++column) {
                const float cx = columnX[static_cast<size_t>(column - 1)];
                m_writer.BeginGroup(cx, rowY, std::max(0.0F, l.Column(column).width - 2 * m_px), rowH);
                m_writer.Text(5 * m_px, (rowH - lineHeight) / 2, item.SubItem(column - 1), itemFont,
                              selected && l.FullRowSelect() ? SystemColor::kHighlightText : l.ForeColor());
                m_writer.EndGroup();
            }
            if (l.GridLines())
                m_writer.Line(0, rowY + rowH - m_px, columnX.back(), rowY + rowH - m_px, SystemColor::k3DLight);
        }
        m_writer.EndGroup();
    }

    void DrawToolbar(const Toolbar& t) {
        const float x = t.Left(), y = t.Top(), w = t.Width(), h = t.Height();
        m_writer.Rectangle(x, y, w, h, SystemColor::kButtonFace);
        const ImageList* images = ImagesNamed(t.ImageList());
        float bx = x + 2 * m_px;
        const float by = y + std::max(0.0F, (h - t.ButtonHeight()) / 2);
        for (int32_t i = 1; i <= t.ButtonCount(); ++i) {
            const ToolbarButton& button = t.Button(i);
            if (!button.visible) continue;
            if (button.style == ToolbarButtonStyle::kSeparator) {
                m_writer.Line(bx + 3 * m_px, by + 2 * m_px, bx + 3 * m_px, by + t.ButtonHeight() - 2 * m_px,
                              SystemColor::kButtonShadow);
                bx += 8 * m_px;
                continue;
            }
            const float bw = t.ButtonWidth(), bh = t.ButtonHeight();
            if (button.value != 0)
                Sunken(bx, by, bw, bh);
            else if (button.enabled)
                Raised(bx, by, bw, bh);
            const ListImage* image = images ? images->Find(button.image) : nullptr;
            if (image) {
                const float size = 16 * m_px;
                m_writer.Image(bx + (bw - size) / 2, by + (bh - size) / 2, size, size, image->picture);
                // A disabled button's image is veiled in the face colour, as the desktop greys it.
                if (!button.enabled) DisabledVeil(bx + (bw - size) / 2, by + (bh - size) / 2, size);
            } else {
                const std::string caption = button.caption.empty() ? button.key : button.caption;
                FontSpec font = t.Font();
                font.size = std::min(font.size, 7.0F);
                m_writer.Text(bx + bw / 2, by + (bh - LineHeight(font)) / 2, caption, font,
                              button.enabled ? SystemColor::kButtonText : SystemColor::kGrayText, Align::Centre);
            }
            bx += bw;
        }
    }

    // A checkerboard of the face colour over a disabled image.
    void DisabledVeil(float x, float y, float size) {
        for (float row = 0; row < size; row += m_px)
            for (float column = std::fmod(row / m_px, 2.0F) * m_px; column < size; column += 2 * m_px)
                m_writer.Rectangle(x + column, y + row, m_px, m_px, SystemColor::kButtonFace);
    }

    void DrawTabStrip(const TabStrip& t) {
        const float x = t.Left(), y = t.Top(), w = t.Width(), h = t.Height();
        const float rowH = t.TabRowHeight();
        m_writer.Rectangle(x, y + rowH, w, h - rowH, SystemColor::kButtonFace);
        Raised(x, y + rowH - 2 * m_px, w, h - rowH + 2 * m_px);
        float tx = x + 2 * m_px;
        const float lineHeight = LineHeight(t.Font());
        for (int32_t i = 1; i <= t.TabCount(); ++i) {
            const Tab& tab = t.TabAt(i);
            const std::string caption = CaptionText(tab.caption);
            const float tw = TextWidth(caption, t.Font()) + 12 * m_px;
            const bool chosen = i == t.SelectedIndex();
            const float lift = chosen ? 2 * m_px : 0;
            const float top = y + 2 * m_px - lift, height = rowH - 2 * m_px + lift + (chosen ? m_px : 0);
            m_writer.Rectangle(tx - lift, top, tw + 2 * lift, height, SystemColor::kButtonFace);
            m_writer.Line(tx - lift, top, tx + tw + lift, top, SystemColor::k3DHighlight);
            m_writer.Line(tx - lift, top, tx - lift, top + height, SystemColor::k3DHighlight);
            m_writer.Line(tx + tw + lift, top, tx + tw + lift, top + height, SystemColor::k3DDKShadow);
            m_writer.Text(tx + tw / 2, top + (height - lineHeight) / 2, caption, t.Font(),
                          TextColor(t, SystemColor::kButtonText), Align::Centre);
            tx += tw;
        }
    }

    void DrawImage(const Image& i) {
        if (!i.Picture().IsEmpty()) {
            const float w = i.Stretch() ? i.Width() : i.Picture().width;
            const float h = i.Stretch() ? i.Height() : i.Picture().height;
            m_writer.Image(i.Left(), i.Top(), w, h, i.Picture());
        }
        if (i.BorderStyle() == 1) m_writer.Rectangle(i.Left(), i.Top(), i.Width(), i.Height(), std::nullopt, 0);
    }

    const Form& m_form;
    float m_px;
    SvgWriter m_writer;
};

}  // namespace

std::string RenderFormSvg(const Form& form) { return Painter(form).Paint(); }

}  // namespace quillmet::ui
