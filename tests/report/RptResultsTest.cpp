// The report model: its fixed catalogue, selections, the row order moves that keep a permutation,
// the naming of features by host code, the feature type names and the running sequence number.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/automation/AgentError.h"
#include "report/RptResults.h"
#include "report/modFeatureTypes.h"
#include "report/modRptResults.h"
#include "support/modStringRes.h"
#include "support/modUtilities.h"
#include "tests/support/RegistryFixture.h"

namespace quillmet {
namespace {

using testing::RegistryFixture;

// Registry-backed fixture with nothing of its own; Folder(), which the naming tests use for their
// information files, comes from the base.
class RptResultsTest : public RegistryFixture {};

// The orders of all rows, by index.
std::vector<int16_t> Orders(const RptResults& model) {
    std::vector<int16_t> orders;
    for (int16_t i = 0; i < model.RowCount(); ++i) orders.push_back(model.GetRowOrder(i));
    return orders;
}

// A fresh model starts in catalogue order: RowOrderToIndex(k) returns k for every k from 0 to 19,
// and no row or column is selected.
TEST_F(RptResultsTest, ANewModelHasNothingSelectedAndEveryRowAtItsIndex) {
    RptResults model;
    EXPECT_EQ(model.RowCount(), 20);
    EXPECT_EQ(model.ColCount(), 7);
    EXPECT_EQ(model.RowsSelected(), 0);
    for (int16_t k = 0; k < 20; ++k) {
        EXPECT_EQ(model.RowOrderToIndex(k), k);
        EXPECT_FALSE(model.GetRowSelected(k));
    }
    for (int16_t c = 0; c < 7; ++c) EXPECT_FALSE(model.GetColSelected(c));
    // Order 20 is one past the last row; this lookup answers -1 instead of throwing.
    EXPECT_EQ(model.RowOrderToIndex(20), -1);
}

TEST_F(RptResultsTest, TheCatalogueNamesItsRowsAndColumns) {
    RptResults model;
    const char* rows[] = {"R",  "A",  "A'", "X",  "Y",  "Z",  "DI", "RD", "AN", "AN'",
                          "DS", "PS", "PE", "PA", "RO", "FM", "I",  "J",  "K",  "MR"};
    // Rows "A" and "A'" share data index 1 and "AN" and "AN'" share 7, so the 20 rows map onto the
    // 18 data indexes 0 to 17.
    const int16_t data[] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    for (int16_t i = 0; i < 20; ++i) {
        EXPECT_EQ(model.GetRowMnemonic(i), rows[i]) << "row " << i;
        EXPECT_EQ(model.GetDAIndex(i), data[i]) << "row " << i;
        // Mnemonic-to-index must invert GetRowMnemonic for every row, which also proves no two
        // rows share a mnemonic.
        EXPECT_EQ(model.RowMnemonicToIndex(rows[i]), i) << rows[i];
    }
    // Two pairs of rows show the same values.
    EXPECT_EQ(model.RowMnemonicToIndex("AN'"), 9);
    EXPECT_EQ(model.GetDAIndex(9), model.GetDAIndex(model.RowMnemonicToIndex("AN")));
    EXPECT_EQ(model.RowMnemonicToIndex("an"), -1) << "mnemonics compare with case";
    // GetDAIndex answers -1 on both sides of the range rather than throwing, unlike GetRowOrder
    // and GetColName below.
    EXPECT_EQ(model.GetDAIndex(-1), -1);
    EXPECT_EQ(model.GetDAIndex(20), -1);

    const char* columns[] = {"A", "N", "P", "M", "D", "O", "B"};
    for (int16_t c = 0; c < 7; ++c) {
        EXPECT_EQ(model.GetColMnemonic(c), columns[c]);
        EXPECT_EQ(model.ColMnemonicToIndex(columns[c]), c);
        // Column names come from consecutive string resources in catalogue order: column c reads
        // text 121050 + c.
        EXPECT_EQ(model.GetColName(c), modStringRes::GetText(121050 + c));
    }
    EXPECT_EQ(model.ColMnemonicToIndex("X"), -1);
}

TEST_F(RptResultsTest, LimitTolerancingRenamesTheToleranceColumns) {
    RptResults model;
    const std::string limit = modStringRes::GetText(121063);
    EXPECT_EQ(model.GetColName(2), modStringRes::GetText(121052));
    EXPECT_EQ(model.ColNameToIndex(limit), -1);
    EXPECT_EQ(model.ColNameToIndex(modStringRes::GetText(121052)), 2);
    // Tolerance mode 1 replaces the names of columns 2 and 3 only; ColNameToIndex looks up the
    // current names, so after the switch column 2's plain name no longer resolves.
    model.SetTolMode(1);
    EXPECT_EQ(model.GetColName(2), limit);
    EXPECT_EQ(model.GetColName(3), modStringRes::GetText(121064));
    EXPECT_EQ(model.GetColName(4), modStringRes::GetText(121054)) << "the other columns keep their names";
    EXPECT_EQ(model.ColNameToIndex(limit), 2);
    EXPECT_EQ(model.ColNameToIndex(modStringRes::GetText(121052)), -1);
}

TEST_F(RptResultsTest, SelectionsIgnoreWhatTheyMust) {
    RptResults model;
    model.SetColSelected(6, true);
    // Column 6, "B", refuses selection, so GetColSelected stays false.
    EXPECT_FALSE(model.GetColSelected(6)) << "the blank column is never selected";
    model.SetColSelected(0, true);
    EXPECT_TRUE(model.GetColSelected(0));
    // Out-of-range row indexes are ignored silently, leaving the count at 0.
    model.SetRowSelected(-1, true);
    model.SetRowSelected(20, true);
    EXPECT_EQ(model.RowsSelected(), 0);
    EXPECT_FALSE(model.GetRowSelected(20));
    model.SetRowSelected(3, true);
    // Selecting row 3 twice counts once: after rows 3, 3 and 6 the count is 2, not 3.
    model.SetRowSelected(3, true);
    model.SetRowSelected(6, true);
    EXPECT_EQ(model.RowsSelected(), 2);
    model.SetRowSelected(3, false);
    EXPECT_EQ(model.RowsSelected(), 1);
    // Members without a guard refuse an index outside the tables rather than read past them.
    EXPECT_THROW(model.GetRowOrder(20), AgentError);
    EXPECT_THROW(model.SetRowOrder(0, 20), AgentError);
    EXPECT_THROW(model.GetColName(7), AgentError);
    // The refused SetRowOrder(0, 20) must leave row 0 at order 0.
    EXPECT_EQ(Orders(model)[0], 0) << "a refused move changes nothing";
}

// Each move inserts the row at its target order and shifts the rows in between back by one. X (3)
// to 0 pushes R, A, A' to 1..3; Y (4) to 1 pushes them to 2..4; DI (6) to 2 pushes R, A, A', Z to
// 3..6, so orders 0..7 read 3, 4, 6, 0, 1, 2, 5, 7.
TEST_F(RptResultsTest, SelectedRowsMoveToTheFrontAndTheOthersShiftBehind) {
    RptResults model;
    for (const char* mnemonic : {"X", "Y", "DI"}) model.SetRowSelected(model.RowMnemonicToIndex(mnemonic), true);
    model.SetRowOrder(model.RowMnemonicToIndex("X"), 0);
    model.SetRowOrder(model.RowMnemonicToIndex("Y"), 1);
    model.SetRowOrder(model.RowMnemonicToIndex("DI"), 2);
    EXPECT_EQ(model.RowOrderToIndex(0), 3);
    EXPECT_EQ(model.RowOrderToIndex(1), 4);
    EXPECT_EQ(model.RowOrderToIndex(2), 6);
    // "R", "A" and "A'" formerly at orders 0 to 2 follow in their old order.
    EXPECT_EQ(model.RowOrderToIndex(3), 0);
    EXPECT_EQ(model.RowOrderToIndex(4), 1);
    EXPECT_EQ(model.RowOrderToIndex(5), 2);
    EXPECT_EQ(model.RowOrderToIndex(6), 5);
    EXPECT_EQ(model.RowOrderToIndex(7), 7);
}

TEST_F(RptResultsTest, TheOrdersStayAPermutationThroughAnySequenceOfMoves) {
    struct Move {
        const char* description;
        int16_t index;
        int16_t order;
        // Only the first seven orders are checked; the permutation check covers the rest.
        std::vector<int16_t> orderToIndexAfter;  // the first orders after the move
    };
    // clang-format off
    const Move moves[] = {
        {"the row at order 5 to order 1", 5, 1, {0, 5, 1, 2, 3, 4, 6}},
        {"the first row to the end", 0, 19, {5, 1, 2, 3, 4, 6, 7}},
        {"a row to its own place", 6, 5, {5, 1, 2, 3, 4, 6, 7}},
        {"the last row to the front", 0, 0, {0, 5, 1, 2, 3, 4, 6}},
        {"a row one place down", 5, 2, {0, 1, 5, 2, 3, 4, 6}},
        {"a row one place up", 5, 1, {0, 5, 1, 2, 3, 4, 6}},
        {"the row at the end to the middle", 19, 10, {0, 5, 1, 2, 3, 4, 6}},
        {"a middle row to the end", 12, 19, {0, 5, 1, 2, 3, 4, 6}},
    };
    // clang-format on
    RptResults model;
    // Moves apply in sequence to one model, so each expected table depends on the moves before it.
    // The first moves Z (order 5) to 1, shifting orders 1 to 4 back and giving 0, 5, 1, 2, 3, 4,
    // 6; the second sends R from 0 to 19, pulling every later row forward one.
    for (const Move& move : moves) {
        model.SetRowOrder(move.index, move.order);
        // The moved row must land exactly on the order asked for, whichever direction it travels.
        EXPECT_EQ(model.GetRowOrder(move.index), move.order) << move.description;
        std::vector<int16_t> orders = Orders(model);
        std::sort(orders.begin(), orders.end());
        for (int16_t k = 0; k < 20; ++k)
            ASSERT_EQ(orders[static_cast<size_t>(k)], k) << move.description << ": not a permutation";
        for (size_t k = 0; k < move.orderToIndexAfter.size(); ++k)
            EXPECT_EQ(model.RowOrderToIndex(static_cast<int16_t>(k)), move.orderToIndexAfter[k])
                << move.description << ", order " << k;
    }
    // And a long run of moves from a fixed sequence never breaks it either.
    uint32_t state = 12345;
    // Five hundred moves from a fixed seed, so any failure repeats run after run; the index and
    // the order come from different bits of the state.
    for (int i = 0; i < 500; ++i) {
        state = state * 1103515245u + 12345u;
        // Taking both values modulo 20 keeps every move inside the tables, so none of these moves
        // is refused.
        const auto index = static_cast<int16_t>((state >> 8) % 20);
        const auto order = static_cast<int16_t>((state >> 16) % 20);
        model.SetRowOrder(index, order);
        // Twenty distinct orders with smallest 0 and largest 19 can only be 0 to 19, which is the
        // permutation.
        std::set<int16_t> orders;
        for (int16_t k = 0; k < 20; ++k) orders.insert(model.GetRowOrder(k));
        ASSERT_EQ(orders.size(), 20u) << "after move " << i << " of row " << index << " to " << order;
        ASSERT_EQ(*orders.begin(), 0);
        ASSERT_EQ(*orders.rbegin(), 19);
    }
}

// ---------------------------------------------------------------- naming

TEST_F(RptResultsTest, EveryCodeOfTheTableHasItsNames) {
    // Codes sharing a kind share all three names, such as 4 to 6 for circles. Codes 23 to 28 have
    // a suffix and key but no section, while 31 and the out-of-range codes give empty strings
    // everywhere.
    struct Row {
        int32_t code;
        const char* section;
        const char* suffix;
        const char* defaultsKey;
    };
    // clang-format off
    const Row rows[] = {
        {1, "MeasurePoint", "_PNT", "Point"},
        {2, "MeasurePlane", "_PLAN", "Plane"},
        {3, "MeasureLine", "_LINE", "Line"},
        {4, "MeasureCircle", "_CIRC", "Circle"},
        {5, "MeasureCircle", "_CIRC", "Circle"},
        {6, "MeasureCircle", "_CIRC", "Circle"},
        {7, "MeasureSphere", "_SPHR", "Sphere"},
        {9, "MeasureSphere", "_SPHR", "Sphere"},
        {10, "MeasureCylinder", "_CYL", "Cylinder"},
        {12, "MeasureCylinder", "_CYL", "Cylinder"},
        {13, "MeasureCone", "_CONE", "Cone"},
        {15, "MeasureCone", "_CONE", "Cone"},
        {16, "MeasureEllipse", "_ELIP", "Ellipse"},
        {18, "MeasureEllipse", "_ELIP", "Ellipse"},
        {19, "MeasureDistance", "_DIST", "Distance"},
        {20, "MeasureWidth", "_WDTH", "Width"},
        {22, "MeasureWidth", "_WDTH", "Width"},
        {23, "", "_CPLF", "Cparlnf"},
        {25, "", "_CPLF", "Cparlnf"},
        {26, "", "_CPLR", "Cparlnr"},
        {28, "", "_CPLR", "Cparlnr"},
        {29, "MeasureRectangle", "", ""},
        {30, "UnknownScan", "_UNK", ""},
        {31, "", "", ""},
        {32, "TargetScan", "_TRGT", ""},
        {5001, "RelationAngle", "_ANGL", "Angle"},
        {5002, "RelationParallelism", "_PARL", "Parallelism"},
        {5003, "RelationPerpendicularity", "_PERP", "Perpendicularity"},
        {5004, "RelationAngularity", "_ANGR", ""},
        {5005, "RelationTotalRunout", "_TRUN", ""},
        {5006, "RelationCircularRunout", "_CRUN", ""},
        {5007, "RelationPosition", "_POSN", ""},
        {5008, "RelationConcentricityCoaxiality", "_CONC", ""},
        {0, "", "", ""},
        {-1, "", "", ""},
        {33, "", "", ""},
        {5009, "", "", ""},
    };
    // clang-format on
    for (const Row& row : rows) {
        EXPECT_EQ(modRptResults::SectionName(row.code), row.section) << "code " << row.code;
        EXPECT_EQ(modRptResults::DefaultNameSuffix(row.code), row.suffix) << "code " << row.code;
        EXPECT_EQ(modRptResults::DefaultsKeyName(row.code), row.defaultsKey) << "code " << row.code;
        // DefaultName appends the number to the suffix, so a code without a suffix, such as 29,
        // gives the bare number "12".
        EXPECT_EQ(modRptResults::DefaultName(row.code, 12), std::string(row.suffix) + "12") << "code " << row.code;
    }
}

TEST_F(RptResultsTest, FeatureTypeNamesFollowTheHostCodes) {
    std::vector<std::string> names;
    // The list holds 33 entries while the call returns 32, and the names of codes 1 to 30 start at
    // entry 3.
    EXPECT_EQ(modFeatureTypes::FeatureTypeNames(names), 32);
    ASSERT_EQ(names.size(), 33u);
    EXPECT_EQ(names[1], modStringRes::GetText(110042));
    EXPECT_EQ(names[32], modStringRes::GetText(110096));
    struct Row {
        int32_t code;
        int32_t text;
    };
    // The threefold codes list external, otherwise and internal, whose texts are not in that order.
    const Row rows[] = {{1, 110044},    {2, 110045},    {3, 110046},   {4, 110048},  {5, 110047},  {6, 110049},
                        {7, 110051},    {8, 110050},    {9, 110052},   {12, 110055}, {15, 110058}, {16, 110060},
                        {17, 110059},   {20, 110063},   {21, 110065},  {22, 110064}, {29, 110088}, {30, 110096},
                        {5001, 110066}, {5002, 110067}, {5003, 110068}};
    for (const Row& row : rows) {
        EXPECT_EQ(modFeatureTypes::FeatureTypeName(row.code), modStringRes::GetText(row.text)) << "code " << row.code;
        // Relation codes from 5001 on have names but no place in the list, so only codes up to 30
        // are checked against it.
        if (row.code <= 30) {
            EXPECT_EQ(names[static_cast<size_t>(row.code + 2)], modStringRes::GetText(row.text));
        }
    }
    // Unknown codes give an empty name rather than an error.
    EXPECT_EQ(modFeatureTypes::FeatureTypeName(31), "");
    EXPECT_EQ(modFeatureTypes::FeatureTypeName(-2), "");
    EXPECT_EQ(modFeatureTypes::FeatureTypeName(5004), "");
    // Entry 0 is left out of the non-empty check; every other entry must carry a name.
    for (size_t i = 1; i < names.size(); ++i) EXPECT_FALSE(names[i].empty()) << i;
}

TEST_F(RptResultsTest, NextFeatureNameCountsOnFromTheInformationFile) {
    std::vector<std::string> shown;
    const auto show = [&shown](const std::string& text, int16_t, const std::string&) {
        shown.push_back(text);
        return int16_t{1};
    };
    // No information file: the first of its kind, nothing stored and nothing to complain about.
    EXPECT_EQ(modRptResults::NextFeatureName("", 1, true, show), "_PNT1");
    EXPECT_EQ(modRptResults::NextFeatureName("  ", 4, false, show), "_CIRC1");

    const std::string file = (Folder() / "part.ini").string();
    testing::WriteFile(file, "[LastSeqUsed]\nMeasureCircle=11\n");
    // Codes 4, 5 and 6 share the MeasureCircle counter, so each reads 11 + 1 = 12.
    for (int32_t code : {4, 5, 6}) EXPECT_EQ(modRptResults::NextFeatureName(file, code, false, show), "_CIRC12");
    EXPECT_EQ(modUtilities::ReadIni(file, "LastSeqUsed", "MeasureCircle"), "11") << "without commit nothing is stored";
    // With commit true, the number handed out is written back, so the next committed circle gets
    // 13.
    EXPECT_EQ(modRptResults::NextFeatureName(file, 5, true, show), "_CIRC12");
    EXPECT_EQ(modUtilities::ReadIni(file, "LastSeqUsed", "MeasureCircle"), "12");
    EXPECT_EQ(modRptResults::NextFeatureName(file, 4, true, show), "_CIRC13");
    // Another kind counts on its own.
    EXPECT_EQ(modRptResults::NextFeatureName(file, 2, true, show), "_PLAN1");
    EXPECT_EQ(modUtilities::ReadIni(file, "LastSeqUsed", "MeasurePlane"), "1");
    // A code without suffix is named by its number alone.
    EXPECT_EQ(modRptResults::NextFeatureName(file, 29, true, show), "1");
    EXPECT_EQ(modRptResults::NextFeatureName(file, 29, false, show), "2");
    // A stored value that is no number starts again at 1.
    testing::WriteFile(file, "[LastSeqUsed]\nMeasureLine=x7\n");
    EXPECT_EQ(modRptResults::NextFeatureName(file, 3, false, show), "_LINE1");
    // Every path so far was silent: the message callback is only for a write that fails.
    EXPECT_TRUE(shown.empty());
}

// The file lies in a missing folder, so the committing call cannot store its number. It reports
// this once through the callback with style 0 and still returns the name.
TEST_F(RptResultsTest, ANumberThatCannotBeStoredIsReportedAndTheNameStillGiven) {
    std::vector<std::pair<std::string, std::string>> shown;
    const auto show = [&shown](const std::string& text, int16_t style, const std::string& title) {
        EXPECT_EQ(style, 0);
        shown.emplace_back(text, title);
        return int16_t{1};
    };
    const std::string file = (Folder() / "no-such-folder" / "part.ini").string();
    EXPECT_EQ(modRptResults::NextFeatureName(file, 7, true, show), "_SPHR1");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, modStringRes::GetText(121061));
    EXPECT_EQ(shown[0].second, modStringRes::GetText(121049));
    // A non-committing call only reads, so the missing folder brings no second message.
    EXPECT_EQ(modRptResults::NextFeatureName(file, 7, false, show), "_SPHR1");
    EXPECT_EQ(shown.size(), 1u) << "reading alone writes nothing";
}

}  // namespace
}  // namespace quillmet
