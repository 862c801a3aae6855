// ScriptedMessages: the operator's answers to the message boxes an engine shows, given in order by
// the test, and a record of every message shown.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quillmet::testing {

struct ShownMessage {
    std::string text;
    int16_t style;
    std::string title;
};

// The operator's answers to message boxes, in order; OK (or Yes) when none is scripted.
class ScriptedMessages {
public:
    void Answer(int16_t answer) { m_answers.push_back(answer); }
    int16_t Show(const std::string& text, int16_t style, const std::string& title);
    std::vector<ShownMessage> shown;
    // Runs when a message shows, before it is answered.
    std::function<void()> onShow;

private:
    std::deque<int16_t> m_answers;
};

}  // namespace quillmet::testing
