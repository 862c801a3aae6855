// ReportDialogFixture: a manual circle in the bore BORE1 measured on the simulated host, and the
// real inspection report dialog answered as a person would, with the report defaults of a circle
// planted in the registry and a part program information file of the test's own.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/UiDriver.h"
#include "report/FormInspectionRpt.h"
#include "tests/report/CompletionFixture.h"
#include "tests/testing/Joined.h"

namespace quillmet::testing {

inline constexpr const char* kReportBase = "Kelvory\\Users\\Demo\\InspectionDefaults";
inline constexpr ui::Color kRed = ui::Rgb(255, 0, 0);

// A cell of the grid by its visible row and title place (rows X, Y, DI, PS then FM and columns A,
// N, P, M, D, O in the circle's default layout).
inline std::string Cell(int row, int column) {
    return "FormInspectionRpt.txtData(" + std::to_string(row * 6 + column) + ")";
}

class ReportDialogFixture : public CompletionFixture {
protected:
    using Action = std::function<void(ui::UiDriver&, FormInspectionRpt&)>;

    void SetUp() override {
        CompletionFixture::SetUp();
        InstallReportDialog();
        informationFile = (Folder() / "part.ini").string();
        const std::string base = kReportBase;
        Plant(base + "\\Headings", "FeatureName", "true");
        Plant(base + "\\Headings", "FeatureType", "true");
        Plant(base + "\\Headings", "SeqNum", "false");
        Plant(base + "\\Headings", "IDData", "false");
        Plant(base + "\\Headings", "DisplayValues", "true");
        Plant(base + "\\Headings", "ColumnTitles", "true");
        Plant(base + "\\Headings", "FeatureGraph", "false");
        Plant(base + "\\Columns", "Bilateral", "A,N,P,M,D,O");
        Plant(base + "\\Columns", "Limit", "A,P,M,D,O,B");
        Plant(base + "\\Circle", "Rows", "1,2,DI,PS,FM");
    }

    // Measures the circle and answers the report with the action; the dialog's answer as the
    // action left it, -2 when the dialog was still open after it (it is then cancelled).
    int16_t Report(const Action& action, const std::string& command = "CIRCLE") {
        int16_t answer = -1;
        m_driver.WhenShown("FormInspectionRpt", [&](ui::UiDriver& driver, ui::Form& form) {
            auto& dialog = static_cast<FormInspectionRpt&>(form);
            // The dialog takes any error inside it for a Cancel; an action that could not be done
            // is the test's own failure, not the operator's answer.
            try {
                action(driver, dialog);
            } catch (const std::exception& error) {
                ADD_FAILURE() << "the operator's action could not be done: " << error.what();
            }
            // Whatever the action left open ends with Cancel, so that the run ends.
            if (dialog.Loaded() && dialog.Visible()) {
                answer = -2;
                driver.Click("FormInspectionRpt.cmdCancel");
            }
        });
        for (double angle : {0.0, 120.0, 240.0}) Touch("BORE1", angle);
        Run(command, {1, 2, 3});
        EXPECT_EQ(m_driver.PendingAnswers(), 0u) << "the report was not shown";
        return answer;
    }
    // Answers the next message box with its button (1 the first).
    void AnswerMessage(ui::UiDriver& driver, int button, std::string* text = nullptr) {
        driver.WhenShown("frmMessageBox", [button, text](ui::UiDriver& d, ui::Form& form) {
            if (text) *text = static_cast<const ui::Label*>(form.Find("lblMsg"))->Caption();
            d.Click("frmMessageBox.cmdButton(" + std::to_string(button) + ")");
        });
    }
    // The report lines of the recorded feature block: from the first DV or SF line on.
    std::vector<std::string> ReportLines() const {
        std::vector<std::string> lines;
        const auto blocks = Blocks();
        if (blocks.empty()) return lines;
        for (const std::string& line : blocks.back())
            if (line.starts_with("DV ") || line.starts_with("SF ") || line.starts_with("ID ") ||
                line.starts_with("RP "))
                lines.push_back(line);
        return lines;
    }

    ui::UiDriver m_driver;
};

}  // namespace quillmet::testing
