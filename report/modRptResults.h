// modRptResults: how features are named by their host feature code: the section name that keys the
// part program's sequence numbers, the default-name suffix, the report defaults' registry key, and
// the next default name with its running sequence number.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillmet::modRptResults {

// "MeasureCircle" for codes 4 to 6 and so on; empty for a code without one.
std::string SectionName(int32_t code);
// "_CIRC" for codes 4 to 6 and so on; empty for a code without one.
std::string DefaultNameSuffix(int32_t code);
// "Circle" for codes 4 to 6 and so on: the sub-key of the report defaults; empty when the code uses
// the base key itself.
std::string DefaultsKeyName(int32_t code);
// The suffix followed by the sequence number as a plain integer (_CIRC12; the number alone for a
// code without suffix).
std::string DefaultName(int32_t code, int32_t sequence);

// Shows a message (text, style, title) and returns the answer.
using ShowMessageFunction = std::function<int16_t(const std::string&, int16_t, const std::string&)>;

// The default name with the next sequence number: one more than the number stored for the code's
// section under "LastSeqUsed" in the information file (1 without a file or a stored number). With
// commit set the number is stored when there is a file and the code has a section; a failed write
// is shown as text 121061 (with showMessage, else the program's message box) and the name is still
// returned.
std::string NextFeatureName(const std::string& informationFile, int32_t code, bool commit,
                            const ShowMessageFunction& showMessage = {});

}  // namespace quillmet::modRptResults
