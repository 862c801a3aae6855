// The formatted report's text form and its address table.
#include <gtest/gtest.h>

#include "agent/host/FormattedReport.h"

namespace quillmet {
namespace {

// Text right-aligns each column to its widest entry with two spaces between columns, pads the row
// labels to the longest label ("X" gets three spaces, "DI" two), and appends "  *" to a row
// flagged out of tolerance.
TEST(FormattedReportTest, TextAlignsColumnsAndMarksOutOfTolerance) {
    FormattedReport report;
    report.headings = {"Name: CIR1"};
    report.columns = {"Actual", "Nominal"};
    report.rows.push_back({"X", {"10.0000", "10.0000"}, false});
    report.rows.push_back({"DI", {"25.4100", "25.4000"}, true});
    EXPECT_EQ(report.Text(),
              "Name: CIR1\n"
              "     Actual  Nominal\n"
              "X   10.0000  10.0000\n"
              "DI  25.4100  25.4000  *\n");
}

// The store is one shared instance, so the test releases every address it publishes. After
// Release, both Find and Replace fail for that address.
TEST(FormattedReportTest, StoreKeepsReportsByAddressUntilReleased) {
    auto& store = FormattedReportStore::Instance();
    FormattedReport first;
    first.headings = {"first"};
    int32_t a = store.Publish(first);
    int32_t b = store.Publish(FormattedReport{});
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    ASSERT_TRUE(store.Find(a));
    EXPECT_EQ(store.Find(a)->headings, std::vector<std::string>{"first"});

    FormattedReport second;
    second.headings = {"second"};
    EXPECT_TRUE(store.Replace(a, second));
    EXPECT_EQ(store.Find(a)->headings, std::vector<std::string>{"second"});

    store.Release(a);
    EXPECT_FALSE(store.Find(a));
    EXPECT_FALSE(store.Replace(a, first));
    int32_t c = store.Publish(first);
    EXPECT_NE(c, a);  // an address released is never handed out again
    store.Release(b);
    store.Release(c);
}

}  // namespace
}  // namespace quillmet
