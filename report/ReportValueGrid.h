// ReportValueGrid: the inspection report's value grid: four rows and six columns of the report's
// catalogue at a time over the host's report value table. On the Format page its titles choose the
// report's layout; on the Nominals/Tolerances page it shows the nominal and tolerance columns. A
// changed nominal or tolerance goes into the host's table at once, and the host recomputes the
// deviation ("DT"); every full refresh has the host format the report ("FM 0,…") for the preview.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "agent/ReportNames.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/VScrollBar.h"
#include "report/RptResults.h"

namespace quillmet {

class CoreData;
class FeatureCalculation;
class Measure;

class ReportValueGrid {
public:
    static constexpr int16_t kVisibleRows = 4;
    static constexpr int16_t kPlaces = 6;
    static constexpr int16_t kCells = kVisibleRows * kPlaces;
    // The grid's geometry in twips: a title place's width, a row's height, the row titles' width.
    static constexpr float kCellWidth = 1140;
    static constexpr float kRowHeight = 315;
    static constexpr float kRowTitleWidth = 900;
    static constexpr float kScrollWidth = 255;

    // What the grid asks of its dialog.
    struct Hooks {
        std::function<std::string()> formatFlags;  // "%?#&!^" as the Format page's boxes say
        std::function<void()> drawPreview;         // after a full refresh
        std::function<bool()> cancelPressed;       // the mouse went down on Cancel
        std::function<bool()> touch;               // a touch screen: cells open the keypad
    };

    // Creates the grid's controls on the window, on the page given.
    ReportValueGrid(ui::Form& form, ui::Control& page, Hooks hooks);

    ui::PictureBox& picCols;
    ui::PictureBox& picRows;
    ui::PictureBox& picData;
    ui::ControlArray<ui::TextBox> txtColTitle;
    ui::ControlArray<ui::TextBox> txtRowTitle;
    ui::ControlArray<ui::TextBox> txtData;
    ui::VScrollBar& vsResults;
    ui::ComboBox& cboRowTitle;
    ui::ComboBox& cboColTitle;

    // Loads the layout (the kept rows and columns, or the registry defaults below baseKey for the
    // host feature code), the host's values, the automatic nominals and the deviations, then shows
    // the grid. A registry layout that names an unknown row or column raises AgentError.
    void Load(Measure& agent, int32_t code, const std::string& baseKey, const std::vector<std::string>& keptRows,
              const std::vector<std::string>& keptColumns);
    void RefreshGrid(bool scrollOnly = false);
    // The layout in the host's notation: flags, column letters, ":", row mnemonics ("PS" as TP).
    std::string ReportFormatText() const;

    // Clears both collections and fills them with the places' columns and the selected rows.
    void KeepLayout(std::vector<std::string>& keptRows, std::vector<std::string>& keptColumns) const;
    // The Nominals/Tolerances page: nominal, plus and minus columns; with "PS" selected the plane's
    // axes (and the diameter with MMC tolerancing) come first. Keeps the Format layout first when
    // coming from the Format page.
    void SetNominalLayout(bool fromFormatPage);
    void KeepFormatLayout();
    // Puts the kept Format layout back (nothing when none was kept).
    void RestoreFormatLayout();
    bool NominalLayoutShowing() const { return m_nominalLayout; }
    // Writes the values as loaded back into the host's table (Cancel, another type).
    void RestoreHostValues();
    // The grid's pictures go to another page.
    void MoveTo(ui::Control& page);
    // On the Format page the titles open their lists; elsewhere they do nothing.
    void SetTitlesActive(bool active);

    // The report value table (column, data index): now and as loaded.
    double Value(int16_t column, int16_t data) const { return m_values[column][data]; }
    double LoadedValue(int16_t column, int16_t data) const { return m_loaded[column][data]; }
    const RptResults& Model() const { return m_model; }
    int16_t ScrollValue() const { return m_scroll; }

private:
    using Table = std::array<std::array<double, reportData::kCount>, reportColumn::kValueCount>;

    void LoadColumns(const std::string& baseKey, const std::vector<std::string>& keptColumns);
    void LoadRows(int32_t code, const std::string& baseKey, const std::vector<std::string>& keptRows);
    void LoadAutomaticNominals(int32_t code);
    void SetNominal(int16_t data, double value);
    void SetPlace(int16_t place, int16_t column);
    int16_t PlaceColumn(int16_t place) const;
    int16_t RowAtPlace(int16_t place) const;
    void UpdateScrollMax();
    // Whether the operator is typing into the cell: it has the focus (or is getting it) and its text
    // is no longer what the grid showed in it for the same value.
    bool BeingTyped(int16_t cell, int16_t data, int16_t column) const;
    std::string FormatValue(int16_t data, double value) const;
    // The cell's data index and column, or false when the cell shows no row or column.
    bool CellTarget(int16_t cell, int16_t& data, int16_t& column) const;
    // Sends "DT d"; true when the host took it, the deviation and out-of-tolerance then read back.
    bool Deviation(int16_t data);

    void ConnectCells();
    void ConnectTitles();
    void StoreCell(int16_t cell);
    void CellKeyUp(int16_t cell, int16_t keyCode);
    void SetScroll(int16_t value, int16_t refocusCell);
    void ScrollBarMoved();
    void OpenRowList(int16_t place);
    void OpenColumnList(int16_t place);
    void RowChosen();
    void ColumnChosen();

    ui::Form& m_form;
    Hooks m_hooks;
    Measure* m_agent = nullptr;
    CoreData* m_mlb = nullptr;
    FeatureCalculation* m_fmc = nullptr;
    RptResults m_model;
    Table m_values{};
    Table m_loaded{};
    int16_t m_lengthDecimals = 4;
    int16_t m_angleDecimals = 4;
    int16_t m_scroll = 0;
    bool m_titlesActive = true;
    bool m_fillingList = false;
    int16_t m_listPlace = -1;
    std::array<int16_t, kPlaces> m_keptColumns{};
    std::vector<int16_t> m_keptRows;
    bool m_formatLayoutKept = false;
    bool m_nominalLayout = false;
    // What each cell last showed, and for which value; a refresh leaves a cell being typed into.
    struct ShownCell {
        int16_t data = -1;
        int16_t column = -1;
        std::string text;
    };
    std::array<ShownCell, kCells> m_shown{};
};

}  // namespace quillmet
