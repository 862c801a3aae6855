// OperatorFlags: the operator's requests and the named tests the waits make of them.
#include "agent/OperatorFlags.h"

#include "agent/MotionEditCode.h"

namespace quillmet {

void OperatorFlags::SetSkipToReport(bool value) {
    m_skipToReport = value;
    // Clearing skip-to-report leaves m_advance as it was.
    if (value) m_advance = true;
}

void OperatorFlags::SetQualifyPoint(bool value) {
    m_qualifyPoint = value;
    m_qualifyChanged = true;
}

// m_drive, m_skipToReport and the pending edit survive a new post.
void OperatorFlags::ClearForPost() { m_advance = m_back = m_cancel = m_advanced = m_qualifyChanged = false; }

// Unlike ClearForPost, this keeps m_qualifyChanged and clears the pending edit.
void OperatorFlags::ClearForPage() {
    m_advance = m_back = m_cancel = m_advanced = false;
    m_pendingEdit = 0;
}

// Of the edit codes, only kStop (512) ends a post's wait; any nonzero edit ends a page's wait.
bool OperatorFlags::InterruptsPost() const { return MovedOn() || m_qualifyChanged || m_pendingEdit == editCode::kStop; }

bool OperatorFlags::AnsweredPage() const {
    return m_pendingEdit != 0 || m_advance || m_back || m_cancel || m_advanced || m_skipToReport;
}

}  // namespace quillmet
