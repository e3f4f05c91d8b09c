/*
 * Checks the link tree of text fields, first by feeding AddLinkTreeEntries directly, then by
 * letting Update_picTemp rebuild the tree, the counters and the picture from the editor's global
 * state.
 */
#include <gtest/gtest.h>

#include "editor/EditorState.h"
#include "editor/Repaint.h"
#include "support/TestEnvironment.h"

TEST(LinkTree, EntriesOfTextFieldsWithLinksAndVariables) {
    struct Field {
        int16_t index;
        std::string text, variable, adresse;
    };
    // Two linked fields, one with only a variable, one with neither, one more link.
    const Field fields[] = {
        {3, "Menu", "Temp1", "Setup"},
        {1, "Back", "", "Main"},
        {0, "Value", "Temp2", ""},
        {7, "Plain", "", ""},
        {12, "", "", "Alarm"},
    };
    std::vector<LinkTreeEntry> tree;
    int n = 0;
    for (const Field& f : fields) AddLinkTreeEntries(tree, n, f.index, f.text, f.variable, f.adresse);
    // A listed field uses two numbers even without a link: field 0 takes #4 and leaves #5 unused,
    // so field 12 gets #6 and #7. Field 7, with neither variable nor link, uses none, which makes
    // the final count 8.
    const std::vector<LinkTreeEntry> expected = {
        {"#0", "", "3-Menu(Temp1)"}, {"+#1", "#0", "Setup"}, {"#2", "", "1-Back"}, {"+#3", "#2", "Main"},
        {"#4", "", "0-Value(Temp2)"}, {"#6", "", "12-"}, {"+#7", "#6", "Alarm"},
    };
    EXPECT_EQ(tree, expected);
    EXPECT_EQ(n, 8);
}

TEST(Repaint, EmptyPageGivesAnEmptyTreeAndAnEnlargedPicture) {
    gPageColor = 0x00FF00;
    // Leftovers are planted so that the empty and zero checks prove a reset, not untouched
    // defaults.
    gLinkTree = {{"#0", "", "stale"}};
    gClockCount = 3;
    gNextTextIndex = 5;
    Update_picTemp();
    EXPECT_TRUE(gLinkTree.empty());
    EXPECT_EQ(gClockCount, 0);
    EXPECT_EQ(gNextTextIndex, 0);
    EXPECT_EQ(picEdit.Width(), 480);
    EXPECT_EQ(picEdit.Height(), 256);
    // The last pixel of the 480 by 256 picture shows that the page colour fills it to the far
    // corner.
    EXPECT_EQ(picEdit.GetPixel(479, 255), 0x00FF00);
}
