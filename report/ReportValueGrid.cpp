// ReportValueGrid: loading, refresh, cell editing, scrolling, the title lists and the page layouts.
#include "report/ReportValueGrid.h"

#include <algorithm>
#include <sstream>

#include "agent/HostFeatureCode.h"
#include "agent/Measure.h"
#include "platform/AutoReset.h"
#include "platform/automation/AgentError.h"
#include "platform/locale/NumberFormat.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/KeyCodes.h"
#include "report/modRptResults.h"
#include "support/RegEntry.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"

namespace quillmet {
namespace {

constexpr int32_t kUnusedText = 121012;
constexpr const char* kSource = "FormInspectionRpt.LoadReport";
constexpr ui::Color kBlack = ui::Rgb(0, 0, 0);
constexpr ui::Color kRed = ui::Rgb(255, 0, 0);
constexpr ui::Color kWhite = ui::Rgb(255, 255, 255);
// The order a row gets when the operator empties its place in RowChosen: the last of the model's
// kRowCount orders, behind every selected row.
constexpr int16_t kLastOrder = RptResults::kRowCount - 1;
// Rows moved by Page Up or Page Down in CellKeyUp, clamped to the scroll bar's range.
constexpr int16_t kPageStep = 4;
// Characters whose codes are those of Page Up, Page Down, Up and Down: they never reach a cell.
constexpr int16_t kDroppedCharacters[] = {33, 34, 38, 40};

// The text for an empty column place, an empty row place and the last entry of each title list;
// ColumnChosen recognises that entry by comparing with this text.
std::string Unused() { return modStringRes::GetText(kUnusedText); }

// Splits a comma-separated list and trims spaces, and only spaces, from both ends of each part. An
// empty text gives no parts, and a part of only spaces becomes empty. std::getline yields no part
// after a trailing comma, so the last step adds it: "PS, DI," gives "PS", "DI" and "".
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) {
        const auto first = part.find_first_not_of(' ');
        const auto last = part.find_last_not_of(' ');
        parts.push_back(first == std::string::npos ? std::string() : part.substr(first, last - first + 1));
    }
    if (text.back() == ',') parts.emplace_back();
    return parts;
}

// Rows without a nominal: they report a form or relation value against a tolerance zone.
bool ZoneRow(const std::string& mnemonic) {
    // In RefreshGrid these rows show no actual, nominal or minus value, and only their plus cell
    // can be edited; ReportFormatText sends PS as TP.
    return mnemonic == "PS" || mnemonic == "FM" || mnemonic == "PA" || mnemonic == "PE" || mnemonic == "RO";
}

// The working plane's axes for the entries "1", "2" and "3" (s1: 2 XY, 3 YZ, 4 ZX).
std::string PlaneAxis(int32_t plane, const std::string& entry) {
    // Row p holds the axes in plane p's order: plane 3 gives Y, Z, X, plane 4 gives Z, X, Y, and
    // any other plane, 2 included, gives X, Y, Z. So with plane 4 the entry "1" names row Z and
    // "3" names row Y; any other entry comes back unchanged as a row mnemonic.
    static const char* const kAxes[3][3] = {{"X", "Y", "Z"}, {"Y", "Z", "X"}, {"Z", "X", "Y"}};
    const int p = plane == 3 ? 1 : plane == 4 ? 2 : 0;
    if (entry == "1") return kAxes[p][0];
    if (entry == "2") return kAxes[p][1];
    if (entry == "3") return kAxes[p][2];
    return entry;
}

// Every layout fault in the settings or kept lists ends the load with an AgentError carrying
// kSource and the text; nothing after the call runs.
[[noreturn]] void LayoutError(const std::string& what) {
    throw AgentError(vbError::kInvalidProcedureCall, kSource, what);
}

}  // namespace

// Builds the three picture boxes as containers, then the title and cell control arrays inside
// them, and wires their events; values stay empty until Load.
ReportValueGrid::ReportValueGrid(ui::Form& form, ui::Control& page, Hooks hooks)
    : picCols(form.Add<ui::PictureBox>("picCols", -1, &page)),
      picRows(form.Add<ui::PictureBox>("picRows", -1, &page)),
      picData(form.Add<ui::PictureBox>("picData", -1, &page)),
      txtColTitle(form, "txtColTitle"),
      txtRowTitle(form, "txtRowTitle"),
      txtData(form, "txtData"),
      vsResults(form.Add<ui::VScrollBar>("vsResults", -1, &picData)),
      cboRowTitle(form.Add<ui::ComboBox>("cboRowTitle", -1, &picRows)),
      cboColTitle(form.Add<ui::ComboBox>("cboColTitle", -1, &picCols)),
      m_form(form),
      m_hooks(std::move(hooks)) {
    // The pictures are borderless and out of the tab order, so Tab moves only between the boxes
    // they hold.
    for (ui::PictureBox* picture : {&picCols, &picRows, &picData}) {
        picture->SetBorderStyle(0);
        picture->SetTabStop(false);
    }
    // The column strip spans the row-title width plus every place, so the column titles, offset by
    // kRowTitleWidth, line up above the cells; the row strip and data area start one row height
    // lower.
    picCols.Move(0, 0, kRowTitleWidth + kPlaces * kCellWidth, kRowHeight);
    picRows.Move(0, kRowHeight, kRowTitleWidth, kVisibleRows * kRowHeight);
    picData.Move(kRowTitleWidth, kRowHeight, kPlaces * kCellWidth + kScrollWidth, kVisibleRows * kRowHeight);
    for (int16_t j = 0; j < kPlaces; ++j) {
        // Each column title starts with tag "-1", the empty place; SetPlace later keeps the column
        // index in the tag and the name in the text.
        auto& title = form.Add<ui::TextBox>("txtColTitle", j, &picCols);
        title.Move(kRowTitleWidth + j * kCellWidth, 0, kCellWidth, kRowHeight);
        title.SetLocked(true);
        title.SetAlignment(2);
        title.SetTag("-1");
    }
    for (int16_t r = 0; r < kVisibleRows; ++r) {
        // Row titles also start at "-1"; RefreshGrid writes the shown row's model index into the
        // tag.
        auto& title = form.Add<ui::TextBox>("txtRowTitle", r, &picRows);
        title.Move(0, r * kRowHeight, kRowTitleWidth, kRowHeight);
        title.SetLocked(true);
        title.SetTag("-1");
    }
    for (int16_t k = 0; k < kCells; ++k) {
        // Cell k sits in visible row k / kPlaces at place k % kPlaces, so with six places cell 8
        // is row 1, place 2. Every cell starts locked and grey, and RefreshGrid unlocks the
        // editable ones.
        auto& cell = form.Add<ui::TextBox>("txtData", k, &picData);
        cell.Move((k % kPlaces) * kCellWidth, (k / kPlaces) * kRowHeight, kCellWidth, kRowHeight);
        cell.SetAlignment(1);
        cell.SetLocked(true);
        cell.SetBackColor(ui::SystemColor::k3DLight);
    }
    // The scroll bar sits right of the last place and covers no rows until UpdateScrollMax runs in
    // Load.
    vsResults.Move(kPlaces * kCellWidth, 0, kScrollWidth, kVisibleRows * kRowHeight);
    vsResults.SetMin(0);
    vsResults.SetMax(0);
    // The lists stay hidden until OpenRowList or OpenColumnList moves one over a title and shows
    // it.
    for (ui::ComboBox* list : {&cboRowTitle, &cboColTitle}) {
        list->SetStyle(ui::ComboStyle::kDropDownList);
        list->SetVisible(false);
        list->SetTabStop(false);
    }
    cboRowTitle.SetWidth(kRowTitleWidth + 30);
    cboColTitle.SetWidth(kCellWidth);
    ConnectCells();
    ConnectTitles();
}

// ---------------------------------------------------------------- loading

void ReportValueGrid::Load(Measure& agent, int32_t code, const std::string& baseKey,
                           const std::vector<std::string>& keptRows, const std::vector<std::string>& keptColumns) {
    // The agent and its two tables are kept for every later edit; the decimals read here decide
    // how FormatValue writes every value.
    m_agent = &agent;
    m_mlb = &agent.MlbOrRaise();
    m_fmc = &agent.FmcOrRaise();
    m_lengthDecimals = static_cast<int16_t>(m_mlb->S6A(CoreData::kLengthDecimals));
    m_angleDecimals = static_cast<int16_t>(m_mlb->S6A(CoreData::kAngleDecimals));
    // Columns come first: LoadColumns sets the model's tolerance mode, limit or bilateral, from
    // the host before the rows are placed.
    LoadColumns(baseKey, keptColumns);
    LoadRows(code, baseKey, keptRows);
    // m_values is what the grid shows, while m_loaded keeps the host's table as it came, for
    // RestoreHostValues to write back.
    for (int16_t d = 0; d < reportData::kCount; ++d)
        for (int16_t c = 0; c < reportColumn::kValueCount; ++c) m_values[c][d] = m_loaded[c][d] = m_mlb->s(d, c);
    // Automatic nominals from the calculated feature replace the loaded ones only in auto mode
    // outside teach mode.
    if (m_fmc->AutoMode() && !m_fmc->TeachMode()) LoadAutomaticNominals(code);
    // Each data item's deviation is asked of the host after the nominals are set; when the agent
    // ends, the load stops here and the grid is not refreshed.
    for (int16_t d = 0; d < reportData::kCount; ++d) {
        Deviation(d);
        if (m_agent->Terminated()) return;
    }
    // The view goes back to the top row on every load.
    UpdateScrollMax();
    m_scroll = 0;
    vsResults.SetValue(0);
    RefreshGrid();
}

void ReportValueGrid::LoadColumns(const std::string& baseKey, const std::vector<std::string>& keptColumns) {
    // Limit tolerancing picks tolerance mode 1 and the "Limit" column list; otherwise it picks
    // mode 0 and "Bilateral".
    const bool limit = m_mlb->LimitTolerancing();
    m_model.SetTolMode(limit ? 1 : 0);
    // Every place is emptied first, so places beyond the listed columns show the unused text.
    for (int16_t j = 0; j < kPlaces; ++j) SetPlace(j, -1);
    std::vector<int16_t> columns;
    // With no kept columns, the list comes from the settings key. Kept columns, from KeepLayout,
    // are column indices as text and take the settings' place.
    if (keptColumns.empty()) {
        RegEntry entry;
        entry.OpenKey(baseKey + "\\Columns");
        const char* value = limit ? "Limit" : "Bilateral";
        const auto mnemonics = SplitList(entry.GetString(value));
        // More names than places, or a name the model does not know, stops the load through
        // LayoutError.
        if (mnemonics.size() > static_cast<size_t>(kPlaces))
            LayoutError("the report columns \"" + std::string(value) + "\" name more than six columns");
        for (const std::string& mnemonic : mnemonics) {
            const int16_t index = m_model.ColMnemonicToIndex(mnemonic);
            if (index < 0)
                LayoutError("the report columns \"" + std::string(value) + "\" name no column '" + mnemonic + "'");
            columns.push_back(index);
        }
    } else {
        // A kept "-1" leaves its place empty; kept columns beyond kPlaces are ignored.
        for (const std::string& kept : keptColumns) columns.push_back(static_cast<int16_t>(Variant(kept).ToInteger()));
    }
    for (size_t j = 0; j < columns.size() && j < static_cast<size_t>(kPlaces); ++j) {
        const int16_t column = columns[j];
        // Only indices at or above kColCount are refused here; a negative one empties the place
        // and selects no column.
        if (column >= RptResults::kColCount)
            LayoutError("the kept report columns name no column " + std::to_string(column));
        SetPlace(static_cast<int16_t>(j), column);
        if (column >= 0) m_model.SetColSelected(column, true);
    }
}

void ReportValueGrid::LoadRows(int32_t code, const std::string& baseKey, const std::vector<std::string>& keptRows) {
    for (int16_t r = 0; r < kVisibleRows; ++r) txtRowTitle(r).SetTag("-1");
    std::vector<int16_t> rows;
    if (keptRows.empty()) {
        // The row list is read from the feature code's own subkey, or from the base key when the
        // code has no subkey name.
        const std::string key = modRptResults::DefaultsKeyName(code);
        RegEntry entry;
        entry.OpenKey(key.empty() ? baseKey : baseKey + "\\" + key);
        for (const std::string& raw : SplitList(entry.GetString("Rows"))) {
            // An entry "1", "2" or "3" becomes an axis row of the working plane before it is
            // looked up.
            const std::string mnemonic = PlaneAxis(m_mlb->s1(), raw);
            const int16_t index = m_model.RowMnemonicToIndex(mnemonic);
            if (index < 0) LayoutError("the report rows name no row '" + raw + "'");
            rows.push_back(index);
        }
    } else {
        for (const std::string& kept : keptRows) {
            const auto index = static_cast<int16_t>(Variant(kept).ToInteger());
            // Kept rows are model indices as text and must lie in 0 to kRowCount - 1.
            if (index < 0 || index >= RptResults::kRowCount) LayoutError("the kept report rows name no row " + kept);
            rows.push_back(index);
        }
    }
    // Rows are selected in list order, each taking its list position as its order; the first
    // kVisibleRows also tag the row titles before the first refresh.
    for (size_t j = 0; j < rows.size() && j < static_cast<size_t>(RptResults::kRowCount); ++j) {
        m_model.SetRowSelected(rows[j], true);
        m_model.SetRowOrder(rows[j], static_cast<int16_t>(j));
        if (j < static_cast<size_t>(kVisibleRows)) txtRowTitle(static_cast<int16_t>(j)).SetTag(std::to_string(rows[j]));
    }
}

// A nominal goes to the grid and to the host's table together, so the deviation asked next uses
// it.
void ReportValueGrid::SetNominal(int16_t data, double value) {
    m_values[reportColumn::kNominal][data] = value;
    m_mlb->SetS(data, reportColumn::kNominal, value);
}

// Nominals come from the calculated feature, chosen by feature code range: position, direction,
// diameter and radius, and the ellipse and cone values.
void ReportValueGrid::LoadAutomaticNominals(int32_t code) {
    FeatureCalculation& fmc = *m_fmc;
    const bool step = fmc.TypeIsStepCylinder();
    const auto in = [code](int32_t first, int32_t last) { return code >= first && code <= last; };
    double x = 0, y = 0, z = 0;
    bool position = false;
    // A step cylinder takes its first position for the internal code and its third position for
    // any other code.
    if (step) {
        if (code == hostCode::kCylinderInternal)
            fmc.GetFirstPosition(x, y, z);
        else
            fmc.GetThirdPosition(x, y, z);
        position = true;
    } else if (code == hostCode::kPoint || in(hostCode::kLine, hostCode::kSphereLast) ||
               in(hostCode::kEllipseFirst, hostCode::kEllipseLast)) {
        fmc.GetFirstPosition(x, y, z);
        position = true;
    }
    if (position) {
        SetNominal(reportData::kX, x);
        SetNominal(reportData::kY, y);
        SetNominal(reportData::kZ, z);
    }
    if (code == hostCode::kPlane || code == hostCode::kLine || in(hostCode::kCylinderFirst, hostCode::kConeLast)) {
        double i = 0, j = 0, k = 0;
        fmc.GetDirectionVector(i, j, k);
        // For the internal part of a step cylinder the direction is reversed, so (0, 0, 1) is
        // written as (0, 0, -1).
        const double sign = step && code == hostCode::kCylinderInternal ? -1 : 1;
        SetNominal(reportData::kI, sign * i);
        SetNominal(reportData::kJ, sign * j);
        SetNominal(reportData::kK, sign * k);
    }
    if (in(hostCode::kCircleFirst, hostCode::kCylinderLast) ||
        in(hostCode::kWidthFirst, hostCode::kParallelLinesLast)) {
        // The external part of a step cylinder takes the second diameter, and every other code in
        // these ranges takes the first; the radius is always half the diameter written.
        const double diameter = step && code == hostCode::kCylinderExternal ? fmc.Diameter2() : fmc.Diameter();
        SetNominal(reportData::kDiameter, diameter);
        SetNominal(reportData::kRadius, diameter / 2);
    }
    // This runs after the diameter block, so an ellipse code also in those ranges ends with these
    // values: for a Diameter2 of 5 the diameter is 10 and the radius 5, while the major diameter
    // is the first diameter.
    if (in(hostCode::kEllipseFirst, hostCode::kEllipseLast)) {
        SetNominal(reportData::kDiameter, 2 * fmc.Diameter2());
        SetNominal(reportData::kRadius, fmc.Diameter2());
        SetNominal(reportData::kAngle, fmc.Offset());
        SetNominal(reportData::kMajorDiameter, fmc.Diameter());
    }
    if (in(hostCode::kConeFirst, hostCode::kConeLast)) SetNominal(reportData::kAngle, fmc.Offset());
}

// Sends DT with the data index so the host computes that item's deviation. It returns false when
// the agent ended or S0() is not zero; m_values then keeps its old deviation and out-of-tolerance
// values.
bool ReportValueGrid::Deviation(int16_t data) {
    m_agent->InternalSendCommand(Variant("DT " + std::to_string(data)), true);
    if (m_agent->Terminated() || m_mlb->S0() != 0) return false;
    m_values[reportColumn::kDeviation][data] = m_mlb->s(data, reportColumn::kDeviation);
    m_values[reportColumn::kOutOfTolerance][data] = m_mlb->s(data, reportColumn::kOutOfTolerance);
    return true;
}

// ---------------------------------------------------------------- display

void ReportValueGrid::SetPlace(int16_t place, int16_t column) {
    // The tag is the only record of the place's column: PlaceColumn and KeepLayout read it back,
    // and -1 shows the unused text.
    ui::TextBox& title = txtColTitle(place);
    title.SetTag(std::to_string(column));
    title.SetText(column >= 0 ? m_model.GetColName(column) : Unused());
}

int16_t ReportValueGrid::PlaceColumn(int16_t place) const {
    // The tag text is converted back to a number, so "3" gives 3 and "-1" gives -1.
    return static_cast<int16_t>(Variant(txtColTitle(place).Tag()).ToInteger());
}

int16_t ReportValueGrid::RowAtPlace(int16_t place) const {
    return static_cast<int16_t>(Variant(txtRowTitle(place).Tag()).ToInteger());
}

void ReportValueGrid::UpdateScrollMax() {
    const int16_t selected = m_model.RowsSelected();
    // The maximum is the selected row count less three, never below zero: ten selected rows allow
    // scroll values 0 to 7, and three or fewer allow none.
    vsResults.SetMax(selected > 2 ? selected - 3 : 0);
}

std::string ReportValueGrid::FormatValue(int16_t data, double value) const {
    // Polar angles and angles use the angle decimals, and other items the length decimals; with
    // three length decimals the pattern is "##0.000".
    const bool angle = data == reportData::kPolarAngle || data == reportData::kAngle;
    return FormatNumber(value,
                        "##0." + std::string(static_cast<size_t>(angle ? m_angleDecimals : m_lengthDecimals), '0'));
}

void ReportValueGrid::RefreshGrid(bool scrollOnly) {
    // A full refresh first sends the host the FM command with the current layout. A scroll-only
    // refresh repaints from m_values without asking the host.
    if (!scrollOnly && m_agent) {
        m_agent->InternalSendCommand(Variant("FM 0," + ReportFormatText()), true);
        if (m_agent->Terminated()) return;
    }
    for (int16_t r = 0; r < kVisibleRows; ++r) {
        ui::TextBox& title = txtRowTitle(r);
        // Visible row r shows the row of order r + m_scroll; an order with no selected row shows
        // the unused title and empty locked cells.
        const int16_t index = m_model.RowOrderToIndex(static_cast<int16_t>(r + m_scroll));
        const bool shown = index >= 0 && m_model.GetRowSelected(index);
        const std::string mnemonic = shown ? m_model.GetRowMnemonic(index) : std::string();
        const int16_t data = shown ? m_model.GetDAIndex(index) : int16_t{0};
        // A row whose out-of-tolerance value is non-zero is drawn red in its title and every cell.
        const ui::Color color = shown && m_values[reportColumn::kOutOfTolerance][data] != 0 ? kRed : kBlack;
        title.SetText((shown ? mnemonic : Unused()) + ":");
        title.SetTag(std::to_string(shown ? index : -1));
        title.SetForeColor(color);
        for (int16_t j = 0; j < kPlaces; ++j) {
            ui::TextBox& cell = txtData(static_cast<int16_t>(r * kPlaces + j));
            const int16_t column = shown ? PlaceColumn(j) : int16_t{-1};
            bool editable = false;
            bool value = false;
            // Actual is shown only outside zone rows, and nominal and minus are shown and editable
            // only outside them. Plus is always shown and editable, while deviation and
            // out-of-tolerance are shown only. An empty place (-1) shows nothing.
            switch (column) {
                case reportColumn::kActual: value = !ZoneRow(mnemonic); break;
                case reportColumn::kNominal:
                case reportColumn::kMinus: editable = value = !ZoneRow(mnemonic); break;
                case reportColumn::kPlus: editable = value = true; break;
                case reportColumn::kDeviation:
                case reportColumn::kOutOfTolerance: value = true; break;
                default: break;
            }
            cell.SetForeColor(color);
            // A refresh after a cell was left can come while the operator types into the next one.
            const int16_t k = static_cast<int16_t>(r * kPlaces + j);
            // A cell the operator is typing in keeps its text; every other cell is rewritten, and
            // its text is recorded in m_shown for BeingTyped and StoreCell.
            if (!editable || !BeingTyped(k, data, column)) {
                ShownCell& shown = m_shown[static_cast<size_t>(k)];
                shown = {data, column, value ? FormatValue(data, m_values[column][data]) : std::string()};
                cell.SetText(shown.text);
            }
            cell.SetLocked(!editable);
            cell.SetBackColor(editable ? kWhite : ui::SystemColor::k3DLight);
        }
    }
    // The preview is drawn only on a full refresh.
    if (!scrollOnly && m_hooks.drawPreview) m_hooks.drawPreview();
}

std::string ReportValueGrid::ReportFormatText() const {
    // The FM text is the flags from the hook, the placed columns' mnemonics joined without
    // separators, a colon, then the selected rows' mnemonics in order, comma separated. With rows
    // PS and DI the text ends ":TP,DI".
    std::string text = m_hooks.formatFlags ? m_hooks.formatFlags() : std::string();
    for (int16_t j = 0; j < kPlaces; ++j) {
        const int16_t column = PlaceColumn(j);
        if (column >= 0) text += m_model.GetColMnemonic(column);
    }
    text += ":";
    bool first = true;
    for (int16_t order = 0; order < RptResults::kRowCount; ++order) {
        const int16_t index = m_model.RowOrderToIndex(order);
        if (index < 0 || !m_model.GetRowSelected(index)) continue;
        const std::string mnemonic = m_model.GetRowMnemonic(index);
        text += (first ? "" : ",") + (mnemonic == "PS" ? std::string("TP") : mnemonic);
        first = false;
    }
    return text;
}

// ---------------------------------------------------------------- layouts

void ReportValueGrid::KeepLayout(std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns) const {
    // Both lists are refilled as text: each place's column tag, "-1" for an empty place, and the
    // model index of each selected row in order. Load takes them back as keptRows and keptColumns.
    keptRows.clear();
    keptColumns.clear();
    for (int16_t j = 0; j < kPlaces; ++j) keptColumns.push_back(txtColTitle(j).Tag());
    const int16_t selected = m_model.RowsSelected();
    for (int16_t order = 0; order < selected; ++order)
        keptRows.push_back(std::to_string(m_model.RowOrderToIndex(order)));
}

// Kept in memory for RestoreFormatLayout, which does nothing until this has run once.
void ReportValueGrid::KeepFormatLayout() {
    for (int16_t j = 0; j < kPlaces; ++j) m_keptColumns[j] = PlaceColumn(j);
    m_keptRows.clear();
    const int16_t selected = m_model.RowsSelected();
    for (int16_t order = 0; order < selected; ++order) m_keptRows.push_back(m_model.RowOrderToIndex(order));
    m_formatLayoutKept = true;
}

// Switches the places to nominal, plus and minus followed by blanks. When the PS row is selected,
// any plane axis or DI row not yet shown is selected and given order 0.
void ReportValueGrid::SetNominalLayout(bool fromFormatPage) {
    if (fromFormatPage) KeepFormatLayout();
    constexpr int16_t kNominalPlaces[kPlaces] = {reportColumn::kNominal, reportColumn::kPlus,  reportColumn::kMinus,
                                                 reportColumn::kBlank,   reportColumn::kBlank, reportColumn::kBlank};
    for (int16_t j = 0; j < kPlaces; ++j) SetPlace(j, kNominalPlaces[j]);
    const auto bringToTop = [this](const std::string& mnemonic) {
        const int16_t index = m_model.RowMnemonicToIndex(mnemonic);
        if (index < 0 || m_model.GetRowSelected(index)) return;
        m_model.SetRowSelected(index, true);
        m_model.SetRowOrder(index, 0);
    };
    if (m_model.GetRowSelected(m_model.RowMnemonicToIndex("PS"))) {
        // The last and first characters of the active plane name are used as row mnemonics; an
        // empty name adds none.
        const std::string plane = m_fmc ? m_fmc->ActivePlane() : std::string();
        if (!plane.empty()) {
            bringToTop(plane.substr(plane.size() - 1));
            bringToTop(plane.substr(0, 1));
        }
        // Under MMC tolerancing the DI row is brought in as well.
        if (m_mlb && m_mlb->MMCTolerancing()) bringToTop("DI");
    }
    UpdateScrollMax();
    RefreshGrid();
    // Set only here and cleared by RestoreFormatLayout.
    m_nominalLayout = true;
}

void ReportValueGrid::RestoreFormatLayout() {
    // With nothing kept, the nominal layout stays.
    if (!m_formatLayoutKept) return;
    for (int16_t j = 0; j < kPlaces; ++j) SetPlace(j, m_keptColumns[j]);
    const int16_t selected = m_model.RowsSelected();
    std::vector<int16_t> shown;
    // Orders 0 through the selected count are unselected, one order past the count included,
    // within kRowCount.
    for (int16_t order = 0; order <= selected && order < RptResults::kRowCount; ++order)
        shown.push_back(m_model.RowOrderToIndex(order));
    for (int16_t index : shown) m_model.SetRowSelected(index, false);
    // The kept rows are reselected from last to first, each given order 0, so the first kept row
    // is the last one placed at order 0.
    for (auto it = m_keptRows.rbegin(); it != m_keptRows.rend(); ++it) {
        m_model.SetRowSelected(*it, true);
        m_model.SetRowOrder(*it, 0);
    }
    UpdateScrollMax();
    RefreshGrid();
    m_nominalLayout = false;
}

void ReportValueGrid::RestoreHostValues() {
    // Writes the host's table back as Load read it, replacing every nominal and tolerance stored
    // since; nothing happens before the first Load.
    if (!m_mlb) return;
    for (int16_t d = 0; d < reportData::kCount; ++d)
        for (int16_t c = 0; c < reportColumn::kValueCount; ++c) m_mlb->SetS(d, c, m_loaded[c][d]);
}

void ReportValueGrid::MoveTo(ui::Control& page) {
    // Moving the three containers carries every title, cell, list and the scroll bar inside them
    // onto the other page.
    for (ui::PictureBox* picture : {&picCols, &picRows, &picData}) picture->SetContainer(page);
}

void ReportValueGrid::SetTitlesActive(bool active) {
    // While the titles are active, focusing a title opens its row or column list, and the up-arrow
    // pointer marks them.
    m_titlesActive = active;
    const int16_t pointer = active ? ui::MousePointer::kUpArrow : ui::MousePointer::kDefault;
    for (ui::TextBox* title : txtColTitle.Elements()) title->SetMousePointer(pointer);
    for (ui::TextBox* title : txtRowTitle.Elements()) title->SetMousePointer(pointer);
}

// ---------------------------------------------------------------- cells

bool ReportValueGrid::CellTarget(int16_t cell, int16_t& data, int16_t& column) const {
    // The model row is found by order, the visible row plus m_scroll, so the result moves with the
    // scroll; the column is found by the title's text, not its tag. False for an unselected row or
    // a title name the model does not know.
    const int16_t index = m_model.RowOrderToIndex(static_cast<int16_t>(cell / kPlaces + m_scroll));
    if (index < 0 || !m_model.GetRowSelected(index)) return false;
    data = m_model.GetDAIndex(index);
    column = m_model.ColNameToIndex(txtColTitle(static_cast<int16_t>(cell % kPlaces)).Text());
    return column >= 0;
}

void ReportValueGrid::ConnectCells() {
    txtData.ForEach([this](ui::TextBox& cell) {
        const int16_t k = cell.Index();
        // Focus selects the cell's text, so typing replaces the value.
        cell.GotFocus.Connect([&cell] { modUtilities::SelectText(cell, true); });
        // Leaving a cell stores its text; SetScroll and ScrollBarMoved rely on this by moving
        // focus to the scroll bar before the view scrolls.
        cell.LostFocus.Connect([this, k] { StoreCell(k); });
        cell.KeyPress.Connect([&cell](int16_t& key) {
            // These characters are zeroed; every other key goes through the numeric filter.
            if (std::find(std::begin(kDroppedCharacters), std::end(kDroppedCharacters), key) !=
                std::end(kDroppedCharacters)) {
                key = 0;
                return;
            }
            modUtilities::NumericKeyFilter(key, cell, true, true);
        });
        // Zeroing these key codes keeps the box from acting on them, and KeyUp does the moving
        // instead.
        cell.KeyDown.Connect([](int16_t& code, int16_t) {
            if (code == ui::KeyCodes::kPageUp || code == ui::KeyCodes::kPageDown || code == ui::KeyCodes::kUp ||
                code == ui::KeyCodes::kDown)
                code = 0;
        });
        cell.KeyUp.Connect([this, k](int16_t& code, int16_t) { CellKeyUp(k, code); });
        cell.MouseDown.Connect([this, k, &cell](int16_t, int16_t, float, float) {
            // The touch keypad opens only for an unlocked cell with a target, and only when the
            // touch hook returns true. Its prompt is the row title without its trailing colon, a
            // dash, then the column title.
            if (!m_agent || cell.Locked() || !m_hooks.touch || !m_hooks.touch()) return;
            int16_t data = 0, column = 0;
            if (!CellTarget(k, data, column)) return;
            const std::string prompt = txtRowTitle(static_cast<int16_t>(k / kPlaces)).Text();
            m_agent->TouchKeyPad(
                prompt.substr(0, prompt.size() - 1) + " - " + txtColTitle(static_cast<int16_t>(k % kPlaces)).Text(),
                cell);
            // The keypad's value is stored at once rather than when the cell loses focus.
            StoreCell(k);
        });
    });
    // Both events lead to ScrollBarMoved, which ignores a value it already shows.
    vsResults.Change.Connect([this] { ScrollBarMoved(); });
    vsResults.Scroll.Connect([this] { ScrollBarMoved(); });
}

bool ReportValueGrid::BeingTyped(int16_t cell, int16_t data, int16_t column) const {
    // A cell is being typed when it has focus, still shows the data item and column of its last
    // write, and its text differs from what was written.
    const ShownCell& shown = m_shown[static_cast<size_t>(cell)];
    return m_form.ActiveControl() == &txtData(cell) && shown.data == data && shown.column == column &&
           txtData(cell).Text() != shown.text;
}

void ReportValueGrid::StoreCell(int16_t cell) {
    // A cancel press skips the store, so nothing typed is sent to the host.
    if (!m_agent || (m_hooks.cancelPressed && m_hooks.cancelPressed())) return;
    ui::TextBox& box = txtData(cell);
    int16_t d = 0, c = 0;
    // A locked cell holds no value to store (a zone row's empty nominal is not a nominal of 0).
    if (box.Locked() || !CellTarget(cell, d, c)) return;
    // Only nominal, plus and minus are stored; text equal to the formatted current value counts as
    // unchanged.
    if (c != reportColumn::kNominal && c != reportColumn::kPlus && c != reportColumn::kMinus) return;
    if (box.Text() == FormatValue(d, m_values[c][d])) return;
    // The text is taken: the next refresh shows the value stored, or the old one when it is refused.
    m_shown[static_cast<size_t>(cell)] = ShownCell{};
    // Text that does not parse is stored as 0.
    const ParsedNumber parsed = ParseNumber(box.Text());
    const double v = parsed.Ok() ? parsed.value : 0;
    // In bilateral mode a plus value is also the minus value, so typing 0.05 in plus stores 0.05
    // for both. Only cells other than plus are rewritten in the grid format at once.
    const bool both = c == reportColumn::kPlus && !m_mlb->LimitTolerancing();
    if (c != reportColumn::kPlus) box.SetText(FormatValue(d, v));
    m_mlb->SetS(d, c, v);
    if (both) m_mlb->SetS(d, reportColumn::kMinus, v);
    // The host's deviation decides: if it is accepted, the grid takes the new value; if refused,
    // the old values go back into the host table.
    if (Deviation(d)) {
        m_values[c][d] = v;
        if (both) m_values[reportColumn::kMinus][d] = v;
    } else {
        // The host refused the value: its table and the grid go back to the value it had.
        if (m_agent->Terminated()) return;
        m_mlb->SetS(d, c, m_values[c][d]);
        if (both) m_mlb->SetS(d, reportColumn::kMinus, m_values[reportColumn::kMinus][d]);
        RefreshGrid(true);
        return;
    }
    // For data items from kX to kDiameter the position item is asked again by DT, and its plus,
    // deviation and out-of-tolerance values are read when S0() is zero.
    if (d >= reportData::kX && d <= reportData::kDiameter) {
        m_agent->InternalSendCommand(Variant("DT " + std::to_string(reportData::kPosition)), true);
        if (m_agent->Terminated()) return;
        if (m_mlb->S0() == 0)
            for (int16_t column : {reportColumn::kPlus, reportColumn::kDeviation, reportColumn::kOutOfTolerance})
                m_values[column][reportData::kPosition] = m_mlb->s(reportData::kPosition, column);
    }
    RefreshGrid();
}

void ReportValueGrid::CellKeyUp(int16_t cell, int16_t keyCode) {
    // row is the visible row, not the model order; lowest and highest are the scroll bar's range.
    const int16_t row = cell / kPlaces;
    const int16_t lowest = static_cast<int16_t>(vsResults.Lowest());
    const int16_t highest = static_cast<int16_t>(vsResults.Highest());
    switch (keyCode) {
        case ui::KeyCodes::kUp:
            // Up and Down move focus inside the visible rows and scroll one row only at the top or
            // bottom edge, keeping the same cell on screen.
            if (row > 0) {
                txtData(static_cast<int16_t>(cell - kPlaces)).SetFocus();
            } else if (m_scroll > lowest) {
                SetScroll(static_cast<int16_t>(m_scroll - 1), cell);
            }
            break;
        case ui::KeyCodes::kDown:
            if (row < kVisibleRows - 1) {
                txtData(static_cast<int16_t>(cell + kPlaces)).SetFocus();
            } else if (m_scroll < highest) {
                SetScroll(static_cast<int16_t>(m_scroll + 1), cell);
            }
            break;
        case ui::KeyCodes::kPageUp:
            // Page keys move kPageStep rows, clamped: from scroll 2 with lowest 0, Page Up goes to
            // max(0, 2 - 4) = 0.
            SetScroll(static_cast<int16_t>(std::max<int>(lowest, m_scroll - kPageStep)), cell);
            break;
        case ui::KeyCodes::kPageDown:
            SetScroll(static_cast<int16_t>(std::min<int>(highest, m_scroll + kPageStep)), cell);
            break;
        default: break;
    }
}

void ReportValueGrid::SetScroll(int16_t value, int16_t refocusCell) {
    // Leaving the cell first stores what was typed in it.
    if (vsResults.CanTakeFocusNow()) vsResults.SetFocus();
    // DoEvents lets that LostFocus store run before the scroll; if the agent ends meanwhile, the
    // scroll is dropped.
    MessageLoop::Current().DoEvents();
    if (m_agent && m_agent->Terminated()) return;
    // Setting the value leads to ScrollBarMoved, which repaints; focus then returns to the same
    // cell index, now showing another row.
    vsResults.SetValue(value);
    ui::TextBox& cell = txtData(refocusCell);
    if (cell.CanTakeFocusNow()) cell.SetFocus();
}

void ReportValueGrid::ScrollBarMoved() {
    // Nothing moves while cancel is pressed, and a value already shown is ignored.
    if (m_hooks.cancelPressed && m_hooks.cancelPressed()) return;
    if (vsResults.Value() == m_scroll) return;
    // Focus goes to the scroll bar and events run before m_scroll changes, because StoreCell finds
    // a cell's row through m_scroll and must store the typed text under the old one.
    if (vsResults.CanTakeFocusNow() && !vsResults.HasFocus()) {
        vsResults.SetFocus();
        MessageLoop::Current().DoEvents();
    }
    // The new scroll needs only a repaint from m_values, with no FM command.
    m_scroll = static_cast<int16_t>(vsResults.Value());
    RefreshGrid(true);
}

// ---------------------------------------------------------------- title lists

void ReportValueGrid::ConnectTitles() {
    // A title's focus opens its list only while titles are active and cancel is not pressed.
    txtRowTitle.ForEach([this](ui::TextBox& title) {
        const int16_t place = title.Index();
        title.GotFocus.Connect([this, place] {
            if (m_titlesActive && !(m_hooks.cancelPressed && m_hooks.cancelPressed())) OpenRowList(place);
        });
    });
    txtColTitle.ForEach([this](ui::TextBox& title) {
        const int16_t place = title.Index();
        title.GotFocus.Connect([this, place] {
            if (m_titlesActive && !(m_hooks.cancelPressed && m_hooks.cancelPressed())) OpenColumnList(place);
        });
    });
    // Clicks raised while a list is being filled are ignored through m_fillingList.
    cboRowTitle.Click.Connect([this] {
        if (!m_fillingList && !(m_hooks.cancelPressed && m_hooks.cancelPressed())) RowChosen();
    });
    cboColTitle.Click.Connect([this] {
        if (!m_fillingList && !(m_hooks.cancelPressed && m_hooks.cancelPressed())) ColumnChosen();
    });
    // A list hides when it loses focus, without a choice taken.
    cboRowTitle.LostFocus.Connect([this] { cboRowTitle.SetVisible(false); });
    cboColTitle.LostFocus.Connect([this] { cboColTitle.SetVisible(false); });
}

void ReportValueGrid::OpenRowList(int16_t place) {
    // Lists each row that is not selected, plus the place's current row, then the unused entry;
    // item data holds each row's model index, or -1 for unused.
    const int16_t current = RowAtPlace(place);
    {
        // AutoReset sets m_fillingList for this block and restores it at its end, so a Click
        // raised while filling is not taken as a choice.
        AutoReset<bool> filling(m_fillingList, true);
        cboRowTitle.Clear();
        int16_t chosen = -1;
        for (int16_t i = 0; i < RptResults::kRowCount; ++i) {
            if (m_model.GetRowSelected(i) && i != current) continue;
            cboRowTitle.AddItem(m_model.GetRowMnemonic(i));
            cboRowTitle.SetItemData(cboRowTitle.NewIndex(), i);
            if (i == current) chosen = cboRowTitle.NewIndex();
        }
        cboRowTitle.AddItem(Unused());
        cboRowTitle.SetItemData(cboRowTitle.NewIndex(), -1);
        // An empty place preselects the unused entry.
        if (chosen < 0) chosen = cboRowTitle.NewIndex();
        cboRowTitle.SetListIndex(chosen);
    }
    const ui::TextBox& title = txtRowTitle(place);
    cboRowTitle.Move(title.Left() - 15, title.Top() - 30);
    m_listPlace = place;
    cboRowTitle.SetVisible(true);
    cboRowTitle.ZOrder(0);
    if (cboRowTitle.CanTakeFocusNow()) cboRowTitle.SetFocus();
}

void ReportValueGrid::OpenColumnList(int16_t place) {
    const int16_t current = PlaceColumn(place);
    // Under limit tolerancing the nominal and deviation columns are left out. Items carry no data,
    // so ColumnChosen finds the column by its name.
    const bool limit = m_mlb && m_mlb->LimitTolerancing();
    {
        AutoReset<bool> filling(m_fillingList, true);
        cboColTitle.Clear();
        int16_t chosen = -1;
        for (int16_t i = 0; i < RptResults::kColCount; ++i) {
            if (m_model.GetColSelected(i) && i != current) continue;
            if (limit && (i == reportColumn::kNominal || i == reportColumn::kDeviation)) continue;
            cboColTitle.AddItem(m_model.GetColName(i));
            if (i == current) chosen = cboColTitle.NewIndex();
        }
        cboColTitle.AddItem(Unused());
        // The unused entry is preselected only for an empty place; a current column not in the
        // list, such as nominal under limit tolerancing, leaves no entry selected.
        if (chosen < 0 && current < 0) chosen = cboColTitle.NewIndex();
        cboColTitle.SetListIndex(chosen);
    }
    const ui::TextBox& title = txtColTitle(place);
    cboColTitle.Move(title.Left(), title.Top());
    m_listPlace = place;
    cboColTitle.SetVisible(true);
    cboColTitle.ZOrder(0);
    if (cboColTitle.CanTakeFocusNow()) cboColTitle.SetFocus();
}

void ReportValueGrid::RowChosen() {
    const int16_t place = m_listPlace;
    // Nothing happens before a list has been opened, or with no entry selected.
    if (place < 0 || cboRowTitle.ListIndex() < 0) return;
    const int16_t old = RowAtPlace(place);
    const auto chosen = static_cast<int16_t>(cboRowTitle.ItemData(cboRowTitle.ListIndex()));
    // The old row is unselected and given the order just after the remaining selected rows.
    if (old >= 0) {
        m_model.SetRowSelected(old, false);
        m_model.SetRowOrder(old, m_model.RowsSelected());
    }
    // The chosen row takes the order of the place it was chosen at, the visible row plus m_scroll;
    // choosing unused sends the old row to the last order instead.
    if (chosen >= 0) {
        m_model.SetRowSelected(chosen, true);
        m_model.SetRowOrder(chosen, static_cast<int16_t>(m_scroll + place));
    } else if (old >= 0) {
        m_model.SetRowOrder(old, kLastOrder);
    }
    // The tag gets the chosen index, or -1 for unused.
    txtRowTitle(place).SetTag(std::to_string(chosen));
    UpdateScrollMax();
    RefreshGrid();
    cboRowTitle.SetVisible(false);
    // Focus moves to the first cell of that row.
    ui::TextBox& cell = txtData(static_cast<int16_t>(place * kPlaces));
    if (cell.CanTakeFocusNow()) cell.SetFocus();
}

void ReportValueGrid::ColumnChosen() {
    const int16_t place = m_listPlace;
    if (place < 0) return;
    const std::string name = cboColTitle.Text();
    const int16_t old = PlaceColumn(place);
    // The column is found by its list text; the unused text gives -1 and empties the place.
    const int16_t chosen = name == Unused() ? int16_t{-1} : m_model.ColNameToIndex(name);
    // Selection flags move from the old column to the new one, so a column is never offered for a
    // second place.
    if (old >= 0) m_model.SetColSelected(old, false);
    if (chosen >= 0) m_model.SetColSelected(chosen, true);
    SetPlace(place, chosen);
    RefreshGrid();
    cboColTitle.SetVisible(false);
    // The operator goes on to the next place, as through the whole row of titles.
    ui::TextBox& next = place + 1 < kPlaces ? txtColTitle(static_cast<int16_t>(place + 1)) : txtRowTitle(0);
    // Focusing the next title raises its GotFocus, which opens that place's list while titles are
    // active.
    if (next.CanTakeFocusNow()) next.SetFocus();
}

}  // namespace quillmet
