// OperatorFlags: what the operator asks of a run under way (cancel, back, advance, the advanced
// settings, drive, skip to the report, a qualify change, the motion list's pending edit). The
// windows and the host raise them; the posting link's and the engine's waits read them, through the
// named tests below, so that each test is written once.
#pragma once

#include <cstdint>

namespace quillmet {

class OperatorFlags {
public:
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool value) { m_cancel = value; }
    bool Back() const { return m_back; }
    void SetBack(bool value) { m_back = value; }
    bool Advance() const { return m_advance; }
    void SetAdvance(bool value) { m_advance = value; }
    bool Advanced() const { return m_advanced; }
    void SetAdvanced(bool value) { m_advanced = value; }
    bool Drive() const { return m_drive; }
    void SetDrive(bool value) { m_drive = value; }
    bool SkipToReport() const { return m_skipToReport; }
    // Skipping to the report moves the run on, as Next would.
    void SetSkipToReport(bool value);
    // The operator's qualify choice; setting it, even to the same value, marks it changed.
    bool QualifyPoint() const { return m_qualifyPoint; }
    void SetQualifyPoint(bool value);
    bool QualifyChanged() const { return m_qualifyChanged; }
    void SetQualifyChanged(bool value) { m_qualifyChanged = value; }
    bool QualifyActive() const { return m_qualifyActive; }
    void SetQualifyActive(bool value) { m_qualifyActive = value; }
    int32_t PendingEdit() const { return m_pendingEdit; }
    void SetPendingEdit(int32_t value) { m_pendingEdit = value; }

    // A new post starts with no answer from the operator.
    void ClearForPost();
    // A page waiting for the operator starts with no button pressed and no edit pending.
    void ClearForPage();
    // The operator has answered a post without waiting for the host: the command may still be
    // outstanding, and the caller aborts it or posts a priority stop.
    bool InterruptsPost() const;
    // The operator has moved off the page by a button: cancel, back, next, advanced or drive.
    bool MovedOn() const { return m_cancel || m_back || m_advance || m_advanced || m_drive; }
    // A page's wait for the operator is over: a button, skip to the report or a motion-list edit.
    bool AnsweredPage() const;

private:
    bool m_cancel = false;
    bool m_back = false;
    bool m_advance = false;
    bool m_advanced = false;
    bool m_drive = false;
    bool m_skipToReport = false;
    bool m_qualifyPoint = false;
    bool m_qualifyChanged = false;
    bool m_qualifyActive = false;
    int32_t m_pendingEdit = 0;
};

}  // namespace quillmet
