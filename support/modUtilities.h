// modUtilities: the agent's shared routines, one section per concern: numbers in command lines, text,
// ini files, help, files and folders, values and languages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/Variant.h"

namespace quillmet::ui {
class Control;
class Form;
class TextBox;
}  // namespace quillmet::ui

namespace quillmet::modUtilities {

// --- Numbers in command lines -----------------------------------------------------------------

// The number as machine commands and ini files carry it: formatted with the number format (which
// holds a decimal point, as "0.0000"), "." as separator, trailing zeros and a trailing point removed
// (10, -2.5, 0, 0.125). A value that is not numeric is taken as its text.
std::string CommandNumber(const Variant& value, std::string_view format);

// The first decimal separator of the user's locale becomes ".".
std::string NormaliseDecimal(std::string_view text);

// --- Text ---------------------------------------------------------------------------------------

// Every occurrence from the left, case-sensitive, never scanning a replacement again.
std::string ReplaceText(std::string_view text, std::string_view search, std::string_view replacement);

// --- Ini files ----------------------------------------------------------------------------------

// The value, or the empty text when the file, section or key is missing (at most 4095 characters).
std::string ReadIni(const std::string& file, std::string_view section, std::string_view key);
// 1 when written, 0 when not (the old file then stays whole).
int16_t WriteIni(const std::string& file, std::string_view section, std::string_view key, std::string_view value);

// --- Help ---------------------------------------------------------------------------------------

// The name of the agent's help pages, after the language code ("ENUTessel.html").
inline constexpr const char* kHelpBaseName = "Tessel";

// Looks for the help pages of the language (then English) as ".html" and then ".htm", in the
// program's folder and then in the host's install "Bin" folder; the first found becomes the help
// file. False (help file unchanged) when none exists.
bool FindHelpFile(int32_t languageId, std::string_view baseName);
// Hands the help file and the topic to the help viewer; 0 when no help file is set.
int32_t ShowHelp(int64_t window, int32_t contextNumber);
// The application's help file (empty until one is found).
const std::string& HelpFile();
void SetHelpFile(std::string file);

// --- Files and folders --------------------------------------------------------------------------

// False for an empty path; true when a search for the path (it may hold * and ? in its last part)
// finds an entry.
bool FileExists(const std::string& path);
// Folder and name trimmed; an absolute name (or one with a drive letter) alone; otherwise the folder,
// a "/" when it does not end in one, and the name.
std::string BuildPath(std::string_view folder, std::string_view name);
// "InstallDirectory" of the registry key "Kelvory\Settings", trimmed (empty when missing).
std::string InstallDirectory();
// InstallDirectory + "/Bin".
std::string InstallBinDirectory();
// "TempDirectory" of "Kelvory\Settings", trimmed: where the report keeps its temporary picture.
std::string TempDirectory();

// --- Values and languages -----------------------------------------------------------------------

// False for Null and for values without a Boolean form; otherwise the value's Boolean.
bool VariantToBoolean(const Variant& value);
// True exactly for 1041.
bool IsJapanese(int32_t languageId);
// The three-letter language code (modStringRes).
std::string LanguageCode(int32_t languageId);

// --- Windows ------------------------------------------------------------------------------------
// The routines every window uses on itself and its controls.

// The common window preparation, run by every window as it loads: the window takes the desktop's
// GUI font; every control gets a fresh font of that face with its own bold, italic and size (a
// control without a font is skipped); then sizes are raised to the locale's smallest readable
// size: 9 points for Chinese, Japanese and Korean (1028, 1041, 1042, 2052), 8 for the others.
void ApplySystemFont(ui::Form& window);
// Moves the window to the middle of the screen.
void CentreForm(ui::Form& window);
// Enabled, with the window background colour when enabled and the button face when not; nothing
// for a missing control.
void EnableControl(ui::Control* control, bool enabled);
// True selects the whole text; false puts the caret at the start with nothing selected.
void SelectText(ui::TextBox& box, bool select);
// Lets through digits, Backspace, a "-" at the start (when negatives are allowed and the text holds
// none outside the selection) and one decimal separator of the locale (when decimals are allowed);
// any other key beeps and is set to 0, so the box ignores it.
void NumericKeyFilter(int16_t& keyAscii, const ui::TextBox& box, bool negativeAllowed, bool decimalAllowed);
// The locale's decimal separator as the key filters see it: the third character of the text of -1.1.
char32_t DecimalSeparatorKey();

}  // namespace quillmet::modUtilities
