// CommandRecordList: keyed command records with a cursor that survives inserts and appends.
#include "components/calc/CommandRecordList.h"

namespace quillmet {

// Keys restart at 1, so keys handed out before a Clear can come back for new records after it; 0
// is never a key, which lets callers treat 0 as "rejected" or "append".
void CommandRecordList::Clear() {
    m_records.clear();
    m_nextKey = 1;
    Rewind();
}

// Flags must be positive and use only bits inside recordFlag::kAll, so flags 0 is refused; text
// must be non-empty and hold no CR or LF.
bool CommandRecordList::Acceptable(int32_t flags, const std::string& text) {
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos) return false;
    return flags > 0 && (flags & ~recordFlag::kAll) == 0;
}

// Linear search; keys are unique because each accepted insert takes a fresh key, so the first
// match is the only one.
int32_t CommandRecordList::IndexOf(int32_t key) const {
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].record.key == key) return static_cast<int32_t>(i);
    }
    return -1;
}

// The index must be at most Count(); Append passes Count() and InsertBefore passes an IndexOf
// result. A refused record consumes no key.
int32_t CommandRecordList::Insert(size_t index, int32_t flags, const std::string& text) {
    if (!Acceptable(flags, text)) return 0;
    int32_t key = m_nextKey++;
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(index), Entry{{flags, text, key}, std::nullopt});
    // Example: cursor on record 2, insert at 2: the cursor moves to 3 and stays on its record.
    // Cursor in the gap before 2, insert at 2: the index stays, so the next call to Next returns
    // the new record.
    int32_t at = static_cast<int32_t>(index);
    // The cursor stays with its record; a record inserted into the cursor's gap comes after it.
    if (m_where == Where::OnRecord ? at <= m_index : at < m_index) ++m_index;
    return key;
}

// With the cursor parked in the gap at Count(), an append lands at that same index, so the cursor
// does not move and Next returns the new record.
int32_t CommandRecordList::Append(int32_t flags, const std::string& text) {
    return Insert(m_records.size(), flags, text);
}

int32_t CommandRecordList::InsertBefore(int32_t key, int32_t flags, const std::string& text) {
    if (key == 0) return Append(flags, text);
    int32_t index = IndexOf(key);
    if (index < 0) return 0;
    return Insert(static_cast<size_t>(index), flags, text);
}

// Only the kDeleted bit changes; the record stays in place, and Next and Previous still reach it
// until PurgeDeleted.
bool CommandRecordList::SetDeleted(int32_t key, bool deleted) {
    int32_t index = IndexOf(key);
    if (index < 0) return false;
    int32_t& flags = m_records[static_cast<size_t>(index)].record.flags;
    flags = deleted ? (flags | recordFlag::kDeleted) : (flags & ~recordFlag::kDeleted);
    return true;
}

// Replaces any earlier target for the record.
bool CommandRecordList::SetTarget(int32_t key, const FeatureVector& target) {
    int32_t index = IndexOf(key);
    if (index < 0) return false;
    m_records[static_cast<size_t>(index)].target = target;
    return true;
}

// Gives nullopt both for an unknown key and for a known record that has no target.
std::optional<FeatureVector> CommandRecordList::Target(int32_t key) const {
    int32_t index = IndexOf(key);
    if (index < 0) return std::nullopt;
    return m_records[static_cast<size_t>(index)].target;
}

// Rebuilds the list without the deleted records. The cursor's new index is the number of kept
// records before it. Example: A, B (deleted), C with the cursor on B: newIndex = 1, B goes and the
// cursor becomes the gap before C, so Next returns C.
void CommandRecordList::PurgeDeleted() {
    std::vector<Entry> kept;
    kept.reserve(m_records.size());
    int32_t newIndex = -1;
    for (size_t i = 0; i < m_records.size(); ++i) {
        // This is checked before the push, so newIndex counts only the records before i.
        if (static_cast<int32_t>(i) == m_index) newIndex = static_cast<int32_t>(kept.size());
        if ((m_records[i].record.flags & recordFlag::kDeleted) == 0) {
            kept.push_back(std::move(m_records[i]));
        } else if (static_cast<int32_t>(i) == m_index) {
            m_where = Where::Gap;  // its record is gone: the cursor stands where it was
        }
    }
    // A cursor parked at Count() never matches any i; it is moved to the new end.
    if (newIndex < 0) newIndex = static_cast<int32_t>(kept.size());
    m_records = std::move(kept);
    m_index = newIndex;
}

void CommandRecordList::Rewind() {
    m_where = Where::Gap;
    m_index = 0;
}

// On a record, Next moves past it; in a gap, Next returns the record the gap stands before. Past
// the end, it parks at Count() so that later appends come next.
bool CommandRecordList::Next(CommandRecord& record) {
    int32_t next = m_where == Where::OnRecord ? m_index + 1 : m_index;
    if (next >= Count()) {
        m_where = Where::Gap;
        m_index = Count();
        return false;
    }
    m_where = Where::OnRecord;
    m_index = next;
    record = m_records[static_cast<size_t>(next)].record;
    return true;
}

// Both states step to m_index - 1, because the gap before record i and record i itself have the
// same predecessor. Before the first record, the cursor parks in the gap at 0.
bool CommandRecordList::Previous(CommandRecord& record) {
    int32_t previous = m_index - 1;
    if (previous < 0) {
        m_where = Where::Gap;
        m_index = 0;
        return false;
    }
    m_where = Where::OnRecord;
    m_index = previous;
    record = m_records[static_cast<size_t>(previous)].record;
    return true;
}

// Gives false in a gap, including right after Rewind or a purge that removed the cursor's record.
bool CommandRecordList::Current(CommandRecord& record) const {
    if (m_where != Where::OnRecord) return false;
    record = m_records[static_cast<size_t>(m_index)].record;
    return true;
}

}  // namespace quillmet
