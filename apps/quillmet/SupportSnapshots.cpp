// quillmet snapshot msgbox | keypad | keyboard: the support windows as SVG, each shown as the
// program shows it (modally) and drawn once it is up.
#include <memory>
#include <optional>

#include "apps/quillmet/LanguageOption.h"
#include "apps/quillmet/Snapshot.h"
#include "components/context_server/MeasuringContextServer.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/locale/Locale.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormSvg.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "support/FormKeyboard.h"
#include "support/FormKeypad.h"
#include "support/frmMessageBox.h"
#include "support/modStringRes.h"

namespace quillmet::app {
namespace {

// language stays empty unless --language is given, and SnapshotWindow then uses the current
// locale's; an empty screen keeps the screen setting.
struct WindowOptions {
    std::string output;
    std::optional<int32_t> language;
    std::string screen;
};

void AddWindowOptions(CLI::App& kind, WindowOptions& options) {
    AddOutputOption(kind, options.output);
    AddLanguageOption(kind, options.language);
    kind.add_option("--screen", options.screen, "Screen size in pixels, WIDTHxHEIGHT[@TWIPS] (default the setting)");
}

// Runs the window's opening with the texts, the screen and a loop in place, and writes the SVG of
// the window as soon as it is shown; then closes it.
template <typename Open>
void SnapshotWindow(const WindowOptions& options, const std::string& windowName, Open open,
                    std::function<void(ui::UiDriver&)> prepare = {}) {
    // The loop lives for the whole call, so the window that open() shows runs on it until the form
    // is unloaded.
    MessageLoop loop;
    modStringRes::InitTexts();
    int32_t language = options.language.value_or(Locale::Current().languageId);
    modStringRes::SelectLanguage(language);
    // Engaged only when --screen was given; the ScopedScreen then stays alive until the function
    // returns, covering both the show and the drawing.
    std::optional<ui::ScopedScreen> screen;
    if (!options.screen.empty()) {
        const ui::ScreenMetrics metrics = ui::Screen::ParseMetrics(options.screen);
        screen.emplace(metrics.widthPixels, metrics.heightPixels, metrics.twipsPerPixel);
    }
    // Large screens ask the host's measuring-context server for its edition (QUILLMET_EDITION).
    if (!ClassRegistry::Instance().IsRegistered(MeasuringContextServer::kClassId)) RegisterMeasuringContextServer();

    ui::UiDriver driver;
    std::string document;
    // Runs once the window named windowName is shown: prepare acts first, the flush then lets its
    // changes be drawn, the SVG is taken, and unloading the form lets the modal opening in open()
    // return.
    driver.WhenShown(windowName, [&](ui::UiDriver& d, ui::Form& form) {
        if (prepare) prepare(d);
        ui::DirtyTracker::Instance().Flush();
        document = ui::RenderFormSvg(form);
        form.Unload();
    });
    // Returns once the window is unloaded; document is filled by the WhenShown handler, and stays
    // empty if the window was never shown, in which case an empty document is written.
    open();
    WriteSnapshot(document, options.output);
}

SnapshotRegistration messageBox{[](CLI::App& snapshot) {
    struct Options : WindowOptions {
        std::string text = "The feature could not be measured.";
        int16_t style = 0;
        std::string title = "Measure Feature Wizard";
        bool touch = false;
    };
    auto options = std::make_shared<Options>();
    auto* kind = snapshot.add_subcommand("msgbox", "The message box for a text and a style");
    kind->add_option("--text", options->text, "The message");
    // The range 0 to 0x3FF (1023) admits every combination the help names: buttons 1, icon 48 and
    // default 256 give --style 305.
    kind->add_option("--style", options->style, "Style bits: buttons 0-5 + icon 16/32/48/64 + default 256/512")
        ->check(CLI::Range(0, 0x3FF));
    kind->add_option("--title", options->title, "The window's title");
    kind->add_flag("--touch", options->touch, "Large buttons of a touch screen");
    AddWindowOptions(*kind, *options);
    kind->callback([options] {
        SnapshotWindow(*options, "frmMessageBox", [&] {
            // Created inside open, so Initialize runs while the loop, the texts and the screen are
            // in place.
            auto box = std::make_shared<frmMessageBox>();
            box->Initialize(options->text, options->style, options->title, options->touch);
        });
    });
}};

SnapshotRegistration keypad{[](CLI::App& snapshot) {
    struct Options : WindowOptions {
        std::string prompt = "Diameter";
        std::string value;
        std::string keys;
        bool integer = false;
        bool noSign = false;
        bool secure = false;
    };
    auto options = std::make_shared<Options>();
    auto* kind = snapshot.add_subcommand("keypad", "The touch keypad");
    kind->add_option("--prompt", options->prompt, "The prompt");
    kind->add_option("--default", options->value, "The value it opens with");
    kind->add_option("--keys", options->keys, "Keys to press before the picture is taken (digits, '.', '-' for +/-)");
    kind->add_flag("--integer", options->integer, "Whole numbers only (the decimal key disabled)");
    kind->add_flag("--unsigned", options->noSign, "No sign (the +/- key disabled)");
    kind->add_flag("--secure", options->secure, "Show * for each character");
    AddWindowOptions(*kind, *options);
    kind->callback([options] {
        // Created before SnapshotWindow, so it outlives the open lambda, which captures it only by
        // reference.
        auto pad = std::make_shared<FormKeypad>();
        SnapshotWindow(
            *options, "FormKeypad",
            [&] {
                pad->SetSecure(options->secure);
                // An empty --default passes Variant::Missing() rather than an empty string.
                const Variant value = options->value.empty() ? Variant::Missing() : Variant(options->value);
                // The two flags pick one of four entry points: --integer with --unsigned gives
                // GetUnsignedLong, --integer alone GetLong, --unsigned alone GetUnsignedDouble,
                // and neither GetDouble.
                if (options->integer)
                    options->noSign ? pad->GetUnsignedLong(options->prompt, value)
                                    : pad->GetLong(options->prompt, value);
                else
                    options->noSign ? pad->GetUnsignedDouble(options->prompt, value)
                                    : pad->GetDouble(options->prompt, value);
            },
            [options](ui::UiDriver& driver) {
                // Clicks are made in order once the keypad is shown and before the picture is
                // taken; "-12.5" clicks cmdSign, cmdDigit(1), cmdDigit(2), cmdPeriod and
                // cmdDigit(5). Any other character is skipped.
                for (char key : options->keys) {
                    if (key >= '0' && key <= '9')
                        driver.Click("FormKeypad.cmdDigit(" + std::string(1, key) + ")");
                    else if (key == '.' || key == ',')
                        driver.Click("FormKeypad.cmdPeriod");
                    else if (key == '-')
                        driver.Click("FormKeypad.cmdSign");
                }
            });
    });
}};

SnapshotRegistration keyboard{[](CLI::App& snapshot) {
    struct Options : WindowOptions {
        std::string prompt = "Identification";
        std::string value = "PART 7";
        bool shift = false;
    };
    auto options = std::make_shared<Options>();
    auto* kind = snapshot.add_subcommand("keyboard", "The touch keyboard");
    kind->add_option("--prompt", options->prompt, "The prompt");
    kind->add_option("--value", options->value, "The text it opens with");
    kind->add_flag("--shift", options->shift, "Shift pressed");
    AddWindowOptions(*kind, *options);
    kind->callback([options] {
        SnapshotWindow(
            *options, "FormKeyboard",
            [&] { std::make_shared<FormKeyboard>()->InputString(options->prompt, options->value); },
            [options](ui::UiDriver& driver) {
                // Without --shift, the keyboard is drawn as it opens.
                if (!options->shift) return;
                // ResolveForm gives a Form; the cast reaches Key, which yields the SHIFT key whose
                // path the driver clicks.
                auto& form = static_cast<FormKeyboard&>(driver.ResolveForm("FormKeyboard"));
                driver.Click(form.Key("SHIFT").Path());
            });
    });
}};

}  // namespace
}  // namespace quillmet::app
