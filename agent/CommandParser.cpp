// CommandParser: a six-state scanner over the command string, one character at a time.
#include "agent/CommandParser.h"

#include "platform/AsciiCase.h"

#include <algorithm>

namespace quillmet {
namespace {

// Between skips spaces; Bare collects an unquoted argument; SwitchName collects after '/';
// ExpectValue follows '='; Value collects an unquoted switch value; Quoted collects up to the
// closing quote.
enum class State { Between, Bare, SwitchName, ExpectValue, Value, Quoted };

}  // namespace

// Names are stored upper-cased, so "/a" followed by "/A" is a repeat: false here, and Parse then
// fails.
bool CommandParser::AddParameter(const std::string& name, std::string value) {
    std::string key = AsciiCase::Upper(name);
    if (Find(key)) return false;
    m_parameters.emplace_back(std::move(key), std::move(value));
    return true;
}

// Linear search; the returned pointer points into m_parameters and stays valid only until the next
// Parse.
const std::string* CommandParser::Find(std::string_view name) const {
    std::string key = AsciiCase::Upper(name);
    auto found =
        std::find_if(m_parameters.begin(), m_parameters.end(), [&](const auto& entry) { return entry.first == key; });
    return found == m_parameters.end() ? nullptr : &found->second;
}

// Example: `run /x=5 "a b" /Flag` gives arguments "run" and "a b", and parameters X = "5" and FLAG
// = "" (the last one added at end of input).
bool CommandParser::Parse(std::string_view sCmd) {
    m_arguments.clear();
    m_parameters.clear();

    State state = State::Between;
    std::string buffer;
    std::string pendingKey;
    // Tells a quoted switch value (reached from ExpectValue) from a quoted argument; Between
    // clears it so an earlier switch cannot claim a later quoted argument.
    bool keyPending = false;

    for (size_t i = 0; i < sCmd.size(); ++i) {
        const char c = sCmd[i];
        switch (state) {
            case State::Between:
                if (c == '/') {
                    buffer.clear();
                    state = State::SwitchName;
                } else if (c == '"') {
                    buffer.clear();
                    keyPending = false;
                    state = State::Quoted;
                } else if (c == '=') {
                    // An '=' can only follow a switch name; at the start of a token it is a syntax
                    // error.
                    return false;
                } else if (c != ' ') {
                    buffer.assign(1, c);
                    state = State::Bare;
                }
                break;
            case State::Bare:
                // A '/' ends the argument and starts a switch directly, so "abc/x" gives argument
                // "abc" and switch X.
                if (c == ' ' || c == '/') {
                    m_arguments.push_back(buffer);
                    buffer.clear();
                    state = c == '/' ? State::SwitchName : State::Between;
                } else if (c == '=' || c == '"') {
                    return false;
                } else {
                    buffer += c;
                }
                break;
            case State::SwitchName:
                // Everything else lands in the final branch: an empty name before '=' or ' ' (as
                // in "/ " or "//"), and any '/' or '"' inside a name.
                if (c != '=' && c != '/' && c != '"' && c != ' ') {
                    buffer += c;
                } else if (c == '=' && !buffer.empty()) {
                    pendingKey = buffer;
                    keyPending = true;
                    buffer.clear();
                    state = State::ExpectValue;
                } else if (c == ' ' && !buffer.empty()) {
                    if (!AddParameter(buffer, {})) return false;
                    buffer.clear();
                    state = State::Between;
                } else {
                    return false;
                }
                break;
            case State::ExpectValue:
                // "/x==" fails, while "/x " and "/x=/y" give X with an empty value.
                if (c == '=') {
                    return false;
                } else if (c == '"') {
                    buffer.clear();
                    state = State::Quoted;
                } else if (c == '/' || c == ' ') {
                    keyPending = false;
                    if (!AddParameter(pendingKey, {})) return false;
                    buffer.clear();
                    state = c == '/' ? State::SwitchName : State::Between;
                } else {
                    buffer.assign(1, c);
                    state = State::Value;
                }
                break;
            case State::Value:
                // An unquoted value cannot hold a quote or '='; such values must be quoted.
                if (c == '"' || c == '=') {
                    return false;
                } else if (c == '/' || c == ' ') {
                    keyPending = false;
                    if (!AddParameter(pendingKey, buffer)) return false;
                    buffer.clear();
                    state = c == '/' ? State::SwitchName : State::Between;
                } else {
                    buffer += c;
                }
                break;
            case State::Quoted:
                if (c == '"') {
                    if (keyPending) {
                        keyPending = false;
                        if (!AddParameter(pendingKey, buffer)) return false;
                    } else {
                        m_arguments.push_back(buffer);
                    }
                    buffer.clear();
                    state = State::Between;
                } else if (c == '/') {
                    // The slash escapes the next character, whatever it is; a slash at the very
                    // end leaves the quote unterminated.
                    if (++i == sCmd.size()) return false;
                    buffer += sCmd[i];
                } else {
                    buffer += c;
                }
                break;
        }
    }

    // End of input: a pending argument or value is stored, "/x=" gives X empty, a lone trailing
    // "/" fails, and an open quote fails.
    switch (state) {
        case State::Bare: m_arguments.push_back(buffer); return true;
        case State::SwitchName: return !buffer.empty() && AddParameter(buffer, {});
        case State::ExpectValue:
        case State::Value: return AddParameter(pendingKey, buffer);
        case State::Quoted: return false;
        case State::Between: return true;
    }
    return true;
}

std::string CommandParser::Argument(int32_t index) const {
    // Index 0, negatives and anything past the count all give an empty string rather than
    // throwing.
    if (index < 1 || index > ArgumentCount()) return {};
    return m_arguments[static_cast<size_t>(index - 1)];
}

std::string CommandParser::Parameter(std::string_view name) const {
    const std::string* value = Find(name);
    return value ? *value : std::string();
}

bool CommandParser::ParameterTest(std::string_view name) const {
    // An absent switch or one given without a value yields an empty string here, so the test is
    // false.
    std::string value = AsciiCase::Upper(Parameter(name));
    return value == "1" || value == "T" || value == "TRUE" || value == "Y" || value == "YES";
}

bool CommandParser::ParameterExists(std::string_view name) const { return Find(name) != nullptr; }

}  // namespace quillmet
