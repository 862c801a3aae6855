// CommandRecordList: the calculation object's command records: flags, text, a key that stays with
// its record while others are inserted, deleted and undeleted, an optional target position, and
// the cursor the agent walks the list with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agent/FeatureCalculation.h"

namespace quillmet {

class CommandRecordList {
public:
    void Clear();
    int32_t Count() const { return static_cast<int32_t>(m_records.size()); }

    // The new record's key; 0 when the text is empty or holds a line break, or the flags have
    // bits no record kind uses.
    int32_t Append(int32_t flags, const std::string& text);
    // Inserts before the record with the key; key 0 appends. 0 when the key is unknown.
    int32_t InsertBefore(int32_t key, int32_t flags, const std::string& text);
    bool SetDeleted(int32_t key, bool deleted);
    bool SetTarget(int32_t key, const FeatureVector& target);
    std::optional<FeatureVector> Target(int32_t key) const;
    // Drops the deleted records for good; the cursor keeps its record, or moves past the end.
    void PurgeDeleted();

    // The cursor (see FeatureCalculation).
    void Rewind();
    bool Next(CommandRecord& record);
    bool Previous(CommandRecord& record);
    bool Current(CommandRecord& record) const;

    // Record by position, for the generator's tests and the plots.
    const CommandRecord& At(int32_t index) const { return m_records[static_cast<size_t>(index)].record; }

private:
    struct Entry {
        CommandRecord record;
        std::optional<FeatureVector> target;
    };
    // The cursor is on a record, or in the gap before the record at m_index (m_index = Count()
    // after the last record), so that records appended after the end come next.
    enum class Where { Gap, OnRecord };

    static bool Acceptable(int32_t flags, const std::string& text);
    int32_t IndexOf(int32_t key) const;
    int32_t Insert(size_t index, int32_t flags, const std::string& text);

    std::vector<Entry> m_records;
    int32_t m_nextKey = 1;
    Where m_where = Where::Gap;
    int32_t m_index = 0;
};

}  // namespace quillmet
