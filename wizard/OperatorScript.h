// OperatorScript: what a person does during a headless run, one action per line: at the windows
// (click a control, type into a field, replace its text, choose a list item, drag a slider, close
// a window), at the machine (touch a feature, finish, delete a point, record a move, answer the
// machine's prompt, drive the probe), and checks of what the person sees (the page, a caption or
// text, an enabled or visible state, a command line the agent posted).
//
// The language, line by line ('#' starts a comment, blank lines are skipped; a text with blanks is
// written in double quotes, with \" and \\ inside):
//   click PATH [KEY]              press a button, select an option, tick a check box; with a key,
//                                 press that button of a toolbar or click that item of a list
//   type PATH TEXT                type key by key (the field's key filter applies)
//   set PATH TEXT                 replace the whole text, as a paste does
//   choose PATH INDEX|"TEXT"      choose a list item (a combo box drops down first)
//   drag PATH VALUE               drag a slider's thumb to a value
//   close [FORM]                  the close box of a window (the wizard when left out)
//   touch FEATURE [at U[, V[, W]]]  touch a feature of the part at its touch parameters
//   finish | delete | record      end the probing, delete the last point, record a move
//   answer D|P|R                  answer the machine's prompt
//   move X, Y, Z                  drive the probe to a position (machine millimetres)
//   cancel                        the host cancels the measurement (its cancel event)
//   expect page N                 the wizard shows page N (0 to 7)
//   expect caption [PATH] TEXT    a control's caption, or the wizard's title
//   expect text PATH TEXT         a text box's or combo box's text
//   expect enabled|disabled|visible|hidden PATH
//   expect enabled|disabled PATH KEY   a toolbar's button
//   expect posted "LINE"          the agent has posted this command line
// A PATH is a control as the toolkit names it, "FormMeasure.optMode(1)"; without a window name it
// is a control of the wizard window in use (FormMeasure or FormAFRGetPoints).
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillmet {

// A script that cannot be read: the message names the file and the line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptLine {
    enum class Verb {
        Click,
        Type,
        Set,
        Choose,
        Drag,
        Close,
        Touch,
        Finish,
        Delete,
        Record,
        Answer,
        Move,
        HostCancel,
        ExpectPage,
        ExpectCaption,
        ExpectText,
        ExpectEnabled,
        ExpectDisabled,
        ExpectVisible,
        ExpectHidden,
        ExpectPosted,
    };
    Verb verb = Verb::Click;
    int32_t line = 0;             // 1-based line of the file
    std::string text;             // the line as written, without its comment
    std::string path;             // the control, window or feature
    std::string value;            // the text, item, answer, or the key of a toolbar button or list item
    bool valueIsNumber = false;   // choose: an index rather than an item's text
    std::vector<double> numbers;  // touch parameters, a position, a page, a slider value

    // At the windows, at the machine, or a check.
    bool AtWindow() const;
    bool AtMachine() const;
    bool IsCheck() const;
};

class OperatorScript {
public:
    // Raises ScriptError "SOURCE:LINE: what is wrong" for the first line that cannot be read.
    static OperatorScript Parse(std::string_view text, std::string source = "script");
    // Reads the file; raises ScriptError when it cannot be read.
    static OperatorScript Load(const std::filesystem::path& file);
    // The file's text, for a caller that passes it on as it stands; raises as Load does.
    static std::string ReadText(const std::filesystem::path& file);

    const std::string& Source() const { return m_source; }
    const std::vector<ScriptLine>& Lines() const { return m_lines; }
    // "circle.qop:12" for a line of the script.
    std::string Where(const ScriptLine& line) const;

private:
    std::string m_source;
    std::vector<ScriptLine> m_lines;
};

}  // namespace quillmet
