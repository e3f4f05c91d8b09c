/*
 * Fills the type tables once for each value of the language flag and samples names, codes and
 * lengths, which share one row index.
 */
#include <gtest/gtest.h>

#include "data/Tables.h"
#include "store/TypeTables.h"

namespace {

TEST(TypeTables, FilledByLanguage) {
    FillTypeTables(false);
    EXPECT_EQ(gTypeName[0], "Float");
    EXPECT_EQ(gTypeCode[0], 8);
    EXPECT_EQ(gTypeName[20], "Password");
    EXPECT_EQ(gTypeCode[20], 17);
    EXPECT_EQ(gTypeName[14], "Day/Month");
    EXPECT_EQ(gTypeCode[14], 37);
    EXPECT_EQ(gTypeLen[9], 16);
    EXPECT_EQ(gTypeLen[11], 6);
    EXPECT_EQ(gTypeLen[14], 5);
    EXPECT_EQ(gCycleMin[6], 10);
    EXPECT_EQ(gCycleMin[16], 1440);
    EXPECT_EQ(gCycleMin[18], 10080);
    EXPECT_EQ(gCycleMin[19], 0);
    // The second call overwrites the first: row 14 goes from 5 to 6, row 11 from 6 to 5.
    FillTypeTables(true);
    EXPECT_EQ(gTypeLen[9], 15);
    EXPECT_EQ(gTypeLen[11], 5);
    EXPECT_EQ(gTypeLen[14], 6);
    EXPECT_EQ(gTypeLen[0], 6);
}

}  // namespace
