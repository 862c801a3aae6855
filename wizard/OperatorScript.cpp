// OperatorScript: reading the operator's script.
#include "wizard/OperatorScript.h"

#include <optional>

#include "platform/AsciiCase.h"
#include "platform/WholeFile.h"
#include "platform/locale/NumberFormat.h"

namespace quillmet {
namespace {

using Verb = ScriptLine::Verb;

using AsciiCase::Lower;

// The words of a line: blanks separate them, commas too (and are kept as words of their own so
// that lists of numbers read naturally), a double-quoted text is one word.
struct Word {
    // The word's text with its quotes and escapes removed.
    std::string text;
    // Set for text that came in quotes. A quoted "," is then no separator, a quoted word is not
    // parsed as a number, and it is not accepted as a path.
    bool quoted = false;
};

class LineReader {
public:
    // The line is split on construction, so an unclosed quote raises ScriptError from the
    // constructor.
    LineReader(std::string_view line, std::string where) : m_where(std::move(where)) { Split(line); }

    const std::vector<Word>& Words() const { return m_words; }
    // Every message is prefixed with the place, for example "circle.qop:12: a quoted text is not
    // closed".
    [[noreturn]] void Fail(const std::string& message) const { throw ScriptError(m_where + ": " + message); }

private:
    void Split(std::string_view line) {
        size_t i = 0;
        while (i < line.size()) {
            const char c = line[i];
            // '\r' counts as a blank, so files with CRLF line ends read like LF ones.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == ',') {
                m_words.push_back({",", false});
                ++i;
            } else if (c == '"') {
                std::string text;
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                        text += line[i + 1];
                        i += 2;
                    } else if (line[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        text += line[i++];
                    }
                }
                if (!closed) Fail("a quoted text is not closed");
                m_words.push_back({std::move(text), true});
            } else {
                const size_t start = i;
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != '\r') ++i;
                m_words.push_back({std::string(line.substr(start, i - start)), false});
            }
        }
    }

    std::string m_where;
    std::vector<Word> m_words;
};

// Cuts the comment: a '#' outside a quoted text.
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Inside a quote, a backslash skips the next character, so \" does not end the quote.
        // Example: set x "a#b" # note is cut only at the second '#'.
        if (line[i] == '\\' && quoted) {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

double Number(const LineReader& reader, const Word& word, const char* what) {
    // A quoted word is not parsed; it gets a default ParsedNumber instead.
    const ParsedNumber number = word.quoted ? ParsedNumber{} : ParseInvariantNumber(word.text);
    if (!number.Ok()) reader.Fail(std::string(what) + " is not a number: '" + word.text + "'");
    return number.value;
}

// Numbers separated by commas from words[from] on; between min and max of them.
std::vector<double> NumberList(const LineReader& reader, size_t from, size_t min, size_t max, const char* what) {
    const auto& words = reader.Words();
    std::vector<double> numbers;
    // The words must alternate between number and comma. Example: "1 , 2 , 3" gives [1, 2, 3]; "1
    // 2" fails at the 2 for a missing comma; "1 ," fails for ending with a comma.
    bool expectNumber = true;
    for (size_t i = from; i < words.size(); ++i) {
        if (expectNumber) {
            if (words[i].text == "," && !words[i].quoted)
                reader.Fail(std::string("a number is missing in the ") + what);
            numbers.push_back(Number(reader, words[i], what));
        } else if (words[i].text != "," || words[i].quoted) {
            reader.Fail(std::string("the ") + what + " needs commas between its numbers");
        }
        expectNumber = !expectNumber;
    }
    // With no numbers the trailing-comma check does not apply, and the count check reports "not 0"
    // instead.
    if (expectNumber && !numbers.empty()) reader.Fail(std::string("the ") + what + " ends with a comma");
    if (numbers.size() < min || numbers.size() > max) {
        // Example: "touch F at" with nothing after it gives "the touch parameters takes 1 to 3
        // numbers, not 0".
        const std::string count = min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
        reader.Fail(std::string("the ") + what + " takes " + count + " numbers, not " + std::to_string(numbers.size()));
    }
    return numbers;
}

void RequireWords(const LineReader& reader, size_t count, const std::string& usage) {
    if (reader.Words().size() != count) reader.Fail("expected: " + usage);
}

ScriptLine ReadLine(const LineReader& reader) {
    const auto& words = reader.Words();
    ScriptLine line;
    // Verbs match without regard to case. words[0] exists because Parse skips lines that have no
    // words.
    const std::string verb = Lower(words[0].text);
    // A path must be a bare word, so a quoted name or a lone comma is refused.
    const auto plainPath = [&](size_t i) {
        if (words[i].quoted) reader.Fail("\"" + words[i].text + "\" is a text, not a control's path");
        if (words[i].text == ",") reader.Fail("a comma is not a control's path");
        return words[i].text;
    };
    if (verb == "click" || verb == "select") {
        if (words.size() != 2 && words.size() != 3) reader.Fail("expected: " + verb + " PATH [KEY]");
        line.verb = Verb::Click;
        line.path = plainPath(1);
        if (words.size() == 3) line.value = words[2].text;
    } else if (verb == "type" || verb == "set") {
        RequireWords(reader, 3, verb + " PATH TEXT");
        line.verb = verb == "type" ? Verb::Type : Verb::Set;
        line.path = plainPath(1);
        line.value = words[2].text;
    } else if (verb == "choose") {
        RequireWords(reader, 3, "choose PATH INDEX or choose PATH \"TEXT\"");
        line.verb = Verb::Choose;
        line.path = plainPath(1);
        line.value = words[2].text;
        // "choose cbo 2" reads index 2, while "choose cbo "2"" chooses the item whose text is 2.
        line.valueIsNumber = !words[2].quoted;
        if (line.valueIsNumber) line.numbers.push_back(Number(reader, words[2], "the item's index"));
    } else if (verb == "drag") {
        RequireWords(reader, 3, "drag PATH VALUE");
        line.verb = Verb::Drag;
        line.path = plainPath(1);
        line.numbers.push_back(Number(reader, words[2], "the slider's value"));
    } else if (verb == "close") {
        if (words.size() > 2) reader.Fail("expected: close [FORM]");
        line.verb = Verb::Close;
        if (words.size() == 2) line.path = plainPath(1);
    } else if (verb == "touch") {
        if (words.size() < 2) reader.Fail("expected: touch FEATURE [at U[, V[, W]]]");
        line.verb = Verb::Touch;
        line.path = plainPath(1);
        if (words.size() > 2) {
            // "at" matches without regard to case but must not be quoted.
            if (Lower(words[2].text) != "at" || words[2].quoted) reader.Fail("expected 'at' after the feature");
            line.numbers = NumberList(reader, 3, 1, 3, "touch parameters");
        }
    } else if (verb == "finish" || verb == "delete" || verb == "record") {
        RequireWords(reader, 1, verb);
        line.verb = verb == "finish" ? Verb::Finish : verb == "delete" ? Verb::Delete : Verb::Record;
    } else if (verb == "answer") {
        RequireWords(reader, 2, "answer D, P or R");
        line.verb = Verb::Answer;
        // The answer is upper-cased before the check, so "answer d" is stored as "D".
        line.value = AsciiCase::Upper(words[1].text);
        if (line.value != "D" && line.value != "P" && line.value != "R")
            reader.Fail("the machine's prompt takes D, P or R");
    } else if (verb == "cancel") {
        RequireWords(reader, 1, "cancel");
        line.verb = Verb::HostCancel;
    } else if (verb == "move") {
        line.verb = Verb::Move;
        // The position takes exactly three numbers, so "move 1, 2, 3" is five words.
        line.numbers = NumberList(reader, 1, 3, 3, "position");
    } else if (verb == "expect") {
        if (words.size() < 2)
            reader.Fail("expected: expect page|caption|text|enabled|disabled|visible|hidden|posted …");
        const std::string what = Lower(words[1].text);
        if (what == "page") {
            RequireWords(reader, 3, "expect page N");
            line.verb = Verb::ExpectPage;
            line.numbers.push_back(Number(reader, words[2], "the page"));
        } else if (what == "caption") {
            if (words.size() != 3 && words.size() != 4) reader.Fail("expected: expect caption [PATH] TEXT");
            line.verb = Verb::ExpectCaption;
            if (words.size() == 4) line.path = plainPath(2);
            // With three words there is no path and the text is the wizard's title. In both forms
            // the text is the last word.
            line.value = words.back().text;
        } else if (what == "text") {
            RequireWords(reader, 4, "expect text PATH TEXT");
            line.verb = Verb::ExpectText;
            line.path = plainPath(2);
            line.value = words[3].text;
        } else if (what == "enabled" || what == "disabled" || what == "visible" || what == "hidden") {
            const bool button = what == "enabled" || what == "disabled";
            // Only enabled and disabled accept a button key as a fourth word; visible and hidden
            // take just the path.
            if (words.size() != 3 && !(button && words.size() == 4))
                reader.Fail("expected: expect " + what + (button ? " PATH [KEY]" : " PATH"));
            if (words.size() == 4) line.value = words[3].text;
            line.verb = what == "enabled"    ? Verb::ExpectEnabled
                        : what == "disabled" ? Verb::ExpectDisabled
                        : what == "visible"  ? Verb::ExpectVisible
                                             : Verb::ExpectHidden;
            line.path = plainPath(2);
        } else if (what == "posted") {
            RequireWords(reader, 3, "expect posted \"LINE\"");
            line.verb = Verb::ExpectPosted;
            line.value = words[2].text;
        } else {
            reader.Fail("unknown check '" + words[1].text + "'");
        }
    } else {
        reader.Fail("unknown action '" + words[0].text + "'");
    }
    return line;
}

}  // namespace

// AtWindow and AtMachine cover disjoint verbs. Every Expect verb is in neither list, so IsCheck is
// true for exactly those.
bool ScriptLine::AtWindow() const {
    switch (verb) {
        case Verb::Click:
        case Verb::Type:
        case Verb::Set:
        case Verb::Choose:
        case Verb::Drag:
        case Verb::Close: return true;
        default: return false;
    }
}

bool ScriptLine::AtMachine() const {
    switch (verb) {
        case Verb::Touch:
        case Verb::Finish:
        case Verb::Delete:
        case Verb::Record:
        case Verb::Answer:
        case Verb::Move:
        case Verb::HostCancel: return true;
        default: return false;
    }
}

bool ScriptLine::IsCheck() const { return !AtWindow() && !AtMachine(); }

OperatorScript OperatorScript::Parse(std::string_view text, std::string source) {
    OperatorScript script;
    script.m_source = std::move(source);
    int32_t number = 0;
    size_t start = 0;
    // The <= test reads a last line that has no newline. Text ending in '\n' yields one more empty
    // line, which is counted and skipped. Empty text gives no lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Blank and comment-only lines are counted too, so the numbers match the file.
        ++number;
        const std::string_view raw = WithoutComment(text.substr(start, end - start));
        start = end + 1;
        const std::string where = script.m_source + ":" + std::to_string(number);
        LineReader reader(raw, where);
        // A line with no words, after its comment is cut, adds nothing to the script.
        if (reader.Words().empty()) continue;
        ScriptLine line = ReadLine(reader);
        line.line = number;
        // The stored text drops leading blanks and trailing blanks or a trailing '\r'.
        const size_t first = raw.find_first_not_of(" \t");
        const size_t last = raw.find_last_not_of(" \t\r");
        line.text = std::string(raw.substr(first, last - first + 1));
        script.m_lines.push_back(std::move(line));
    }
    return script;
}

std::string OperatorScript::ReadText(const std::filesystem::path& file) {
    int error = 0;
    std::optional<std::string> text = ReadWholeFile(file, error);
    if (!text) throw ScriptError(file.string() + ": cannot read the operator script");
    return std::move(*text);
}

OperatorScript OperatorScript::Load(const std::filesystem::path& file) {
    // Messages name only the file's name, not its full path, for example "circle.qop:12".
    return Parse(ReadText(file), file.filename().string());
}

std::string OperatorScript::Where(const ScriptLine& line) const { return m_source + ":" + std::to_string(line.line); }

}  // namespace quillmet
