// Command records: keys that stay with their records, the cursor the agent walks, and the flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/calc/Calvex.h"

namespace quillmet {
namespace {

// The texts of the records from the start, "-" marking deleted ones.
std::vector<std::string> Walk(FeatureCalculation& calc) {
    // Walks from the start with the cursor, so it leaves the cursor past the end; deleted records
    // are still visited and only marked.
    std::vector<std::string> texts;
    calc.ResetCommandList();
    CommandRecord record;
    while (calc.GetNextRecord(record)) {
        texts.push_back((record.flags & recordFlag::kDeleted ? "-" : "") + record.text);
    }
    return texts;
}

// Keys are never 0 for a stored record, so 0 means no record has this text; the first record with
// the text wins, and the cursor is moved as a side effect.
int32_t KeyOf(FeatureCalculation& calc, const std::string& text) {
    calc.ResetCommandList();
    CommandRecord record;
    while (calc.GetNextRecord(record)) {
        if (record.text == text) return record.key;
    }
    return 0;
}

// InsertRecordByKey puts the new record just before the one with the given key, and key 0 appends:
// X lands before B, Y before A and Z at the end.
TEST(CommandRecords, KeysStayWithTheirRecordsThroughInsertsDeletesAndUndeletes) {
    Calvex calc;
    int32_t a = calc.AppendRecord(1, "A");
    int32_t b = calc.AppendRecord(3, "B");
    int32_t c = calc.AppendRecord(67, "C");
    ASSERT_TRUE(a && b && c);
    int32_t x = calc.InsertRecordByKey(11, "X", b);
    int32_t y = calc.InsertRecordByKey(75, "Y", a);
    int32_t z = calc.InsertRecordByKey(11, "Z", 0);
    EXPECT_EQ(Walk(calc), (std::vector<std::string>{"Y", "A", "X", "B", "C", "Z"}));
    // Deleting only marks a record; it stays in place and Walk still shows it with a leading "-".
    EXPECT_TRUE(calc.DeleteRecordByKey(b));
    EXPECT_TRUE(calc.DeleteRecordByKey(y));
    int32_t w = calc.InsertRecordByKey(11, "W", b);  // inserting at a deleted record still works
    EXPECT_EQ(Walk(calc), (std::vector<std::string>{"-Y", "A", "X", "W", "-B", "C", "Z"}));
    // Undeleting clears the mark in place, so B is back between W and C.
    EXPECT_TRUE(calc.UndeleteRecordByKey(b));
    EXPECT_EQ(Walk(calc), (std::vector<std::string>{"-Y", "A", "X", "W", "B", "C", "Z"}));
    // Each key handed out is found again on its own text after all the inserts and deletes, and no
    // two are equal.
    std::vector<int32_t> keys{a, b, c, x, y, z, w};
    std::vector<std::string> texts{"A", "B", "C", "X", "Y", "Z", "W"};
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(KeyOf(calc, texts[i]), keys[i]) << "record " << texts[i] << " kept its key";
        for (size_t j = 0; j < i; ++j) EXPECT_NE(keys[i], keys[j]) << "keys are never shared";
    }
}

// Each bad record must be refused by both AppendRecord and InsertRecordByKey with a key of 0.
TEST(CommandRecords, RefusesWhatIsNotOneRecordAndLeavesTheListAlone) {
    struct Case {
        const char* description;
        int32_t type;
        std::string text;
    };
    // clang-format off
    const Case cases[] = {
        {"empty text", 1, ""},
        {"two lines", 1, "AM X1\nAM X2"},
        {"a carriage return", 1, "AM X1\r"},
        {"no flags", 0, "AM X1"},
        {"an unknown flag", 1 | 16, "AM X1"},
        {"a negative type", -1, "AM X1"},
    };
    // clang-format on
    Calvex calc;
    // The one valid record, whose key serves as the insertion point for every refused insert.
    int32_t key = calc.AppendRecord(1, "CB INTERNAL");
    for (const Case& c : cases) {
        EXPECT_EQ(calc.AppendRecord(c.type, c.text), 0) << c.description;
        EXPECT_EQ(calc.InsertRecordByKey(c.type, c.text, key), 0) << c.description;
    }
    // An unknown key is refused by insert, delete and target alike; 100 past the only key handed
    // out cannot name a record.
    EXPECT_EQ(calc.InsertRecordByKey(11, "AM X1", key + 100), 0) << "an unknown key";
    EXPECT_FALSE(calc.DeleteRecordByKey(key + 100));
    EXPECT_FALSE(calc.SetRecordTarget(key + 100, 1, 2, 3));
    // None of the refused calls left anything behind: only the first record remains.
    EXPECT_EQ(Walk(calc), std::vector<std::string>{"CB INTERNAL"});
}

TEST(CommandRecords, TheCursorWalksBothWaysAndPicksUpAppendedRecords) {
    Calvex calc;
    calc.AppendRecord(1, "A");
    calc.AppendRecord(1, "B");
    CommandRecord record;
    calc.ResetCommandList();
    // After a reset the cursor sits before the first record, so there is neither a current nor a
    // previous record.
    EXPECT_FALSE(calc.GetCurrentRecord(record)) << "no current record after a reset";
    EXPECT_FALSE(calc.GetPreviousRecord(record));
    ASSERT_TRUE(calc.GetNextRecord(record));
    EXPECT_EQ(record.text, "A");
    ASSERT_TRUE(calc.GetNextRecord(record));
    EXPECT_EQ(record.text, "B");
    ASSERT_TRUE(calc.GetCurrentRecord(record));
    EXPECT_EQ(record.text, "B");
    EXPECT_FALSE(calc.GetNextRecord(record));
    EXPECT_FALSE(calc.GetCurrentRecord(record)) << "past the end there is no current record";
    EXPECT_FALSE(calc.GetNextRecord(record)) << "running off the end twice stays at the end";

    // The completion step reads to the end, appends, then posts what follows the cursor.
    calc.AppendRecord(1, "SF CIR1,2");
    calc.AppendRecord(1, "AG Scorvel.PlotCircle 0, FullArc, INTERNAL");
    ASSERT_TRUE(calc.GetNextRecord(record));
    EXPECT_EQ(record.text, "SF CIR1,2");
    ASSERT_TRUE(calc.GetNextRecord(record));
    EXPECT_EQ(record.text, "AG Scorvel.PlotCircle 0, FullArc, INTERNAL");

    ASSERT_TRUE(calc.GetPreviousRecord(record));
    EXPECT_EQ(record.text, "SF CIR1,2");
    ASSERT_TRUE(calc.GetPreviousRecord(record));
    // Two steps back from SF CIR1,2 pass B and reach A.
    ASSERT_TRUE(calc.GetPreviousRecord(record));
    EXPECT_EQ(record.text, "A");
    // Stepping back from the first record leaves the cursor before the start, with no current
    // record.
    EXPECT_FALSE(calc.GetPreviousRecord(record));
    EXPECT_FALSE(calc.GetCurrentRecord(record));
    ASSERT_TRUE(calc.GetNextRecord(record)) << "from before the start, the first record comes next";
    EXPECT_EQ(record.text, "A");
}

TEST(CommandRecords, TheCursorStaysOnItsRecordWhenOthersAreInsertedBeforeIt) {
    Calvex calc;
    int32_t a = calc.AppendRecord(1, "A");
    int32_t b = calc.AppendRecord(3, "B");
    calc.ResetCommandList();
    CommandRecord record;
    calc.GetNextRecord(record);
    calc.GetNextRecord(record);  // on B
    // R1 goes in before the current record B and R0 before A; neither moves the cursor off B.
    calc.InsertRecordByKey(11, "R1", b);
    calc.InsertRecordByKey(11, "R0", a);
    ASSERT_TRUE(calc.GetCurrentRecord(record));
    EXPECT_EQ(record.text, "B");
    ASSERT_TRUE(calc.GetPreviousRecord(record));
    EXPECT_EQ(record.text, "R1") << "the record inserted at the current key comes just before it";
}

TEST(CommandRecords, FlagsSayWhatIsSentAndTargetsBelongToTheirKeys) {
    struct Case {
        int32_t flags;
        bool sent;
    };
    // 5 and 6 are not sent although 1 and 2 are, and 257 is sent although 256 alone is not.
    const Case cases[] = {{1, true},  {2, true},  {3, true},    {67, true},  {11, true}, {75, true},
                          {5, false}, {6, false}, {256, false}, {257, true}, {64, false}};
    for (const Case& c : cases) {
        EXPECT_EQ((CommandRecord{c.flags, "X", 1}.IsSent()), c.sent) << "flags " << c.flags;
    }
    Calvex calc;
    int32_t a = calc.AppendRecord(3, "AM X1,Y2,Z3");
    int32_t b = calc.AppendRecord(3, "AM X4,Y5,Z6");
    double x = 0, y = 0, z = 0;
    // A record has no target until SetRecordTarget gives it one.
    EXPECT_FALSE(calc.GetRecordTarget(a, x, y, z)) << "no target until one is set";
    EXPECT_TRUE(calc.SetRecordTarget(a, 1, 2, 3));
    EXPECT_TRUE(calc.SetRecordTarget(b, 4, 5, 6));
    // An insert before a shifts the records' positions, but targets stay with their keys.
    calc.InsertRecordByKey(11, "AM X0", a);
    ASSERT_TRUE(calc.GetRecordTarget(a, x, y, z));
    EXPECT_EQ(FeatureVector(x, y, z), (FeatureVector{1, 2, 3}));
    ASSERT_TRUE(calc.GetRecordTarget(b, x, y, z));
    EXPECT_EQ(FeatureVector(x, y, z), (FeatureVector{4, 5, 6}));
}

TEST(CommandRecords, FinishingDropsDeletedRecordsAndKeepsTheCursor) {
    Calvex calc;
    calc.AppendRecord(1, "A");
    int32_t b = calc.AppendRecord(1, "B");
    calc.AppendRecord(1, "C");
    calc.DeleteRecordByKey(b);
    CommandRecord record;
    calc.ResetCommandList();
    while (calc.GetNextRecord(record)) {
    }
    // Finishing removes the deleted B; the walk before it leaves the cursor past the end.
    calc.FinishCommandList();
    EXPECT_EQ(Walk(calc), (std::vector<std::string>{"A", "C"}));
    // Walk has left the cursor past the end, so this loop returns at once; finishing there keeps
    // the cursor at the end, so the next appended record is the next one read.
    while (calc.GetNextRecord(record)) {
    }
    calc.FinishCommandList();
    calc.AppendRecord(1, "D");
    ASSERT_TRUE(calc.GetNextRecord(record)) << "after finishing at the end, appended records come next";
    EXPECT_EQ(record.text, "D");
}

}  // namespace
}  // namespace quillmet
