#include <gtest/gtest.h>

#include "PagesTestSupport.h"
#include "editor/DisplayVersion.h"
#include "editor/EditorState.h"
#include "model/cREM.h"
#include "support/TestEnvironment.h"

TEST(DisplayVersion, SetsTheGeometryAndPictureSizesOfEachVersion) {
    struct Case {
        int16_t version;
        int16_t maxX, maxY, charW, editW, editH;
    };
    // Any version other than 1 is the large display.
    const Case cases[] = {{1, 127, 63, 6, 256, 128}, {0, 239, 127, 8, 480, 256}, {7, 239, 127, 8, 480, 256}};
    for (const Case& c : cases) {
        gVersion = c.version;
        gZoom = 0;
        SetDisplayVersion();
        EXPECT_EQ(gMaxX, c.maxX) << c.version;
        EXPECT_EQ(gMaxY, c.maxY);
        EXPECT_EQ(gCharW, c.charW);
        EXPECT_EQ(gZoom, 2);
        EXPECT_EQ(gEditW, c.editW);
        EXPECT_EQ(gEditH, c.editH);
        EXPECT_EQ(picTemp.Width(), c.maxX + 1);
        EXPECT_EQ(picTemp.Height(), c.maxY + 1);
        EXPECT_EQ(picEdit.Width(), c.editW);
        EXPECT_EQ(picEdit.Height(), c.editH);
        EXPECT_EQ(gVersion, c.version);
    }
}

// The text fields and remarks of every page, shown or not, take the new
// display's character cell at their next change; until then their boxes stay.
TEST(DisplayVersion, TextsOfEveryPageLayOutOnTheNewCellFromTheirNextChange) {
    StartWithPages({"A", "B"});
    const auto a = AddField(gPages->Item(1L), 16, 8, "ab", 0, "");
    const auto b = AddField(gPages->Item(2L), 16, 8, "ab", 0, "");
    auto note = std::make_shared<cREM>();
    note->Tag(ObjectKind::Remark);
    note->Text("ab");
    gPages->Item(2L)->Add(note);
    struct Case {
        int16_t version, charW;
    };
    for (const Case& c : {Case{1, 6}, Case{0, 8}}) {
        SCOPED_TRACE(c.version);
        gVersion = c.version;
        SetDisplayVersion();
        for (const auto& t : {a, b}) {
            const int16_t right = t->X2();
            EXPECT_EQ(t->X1() + 2 * (c.charW == 6 ? 8 : 6), right);   // laid out on the old cell
            t->Text("abc");
            EXPECT_EQ(t->X2(), t->X1() + 3 * c.charW);
            t->X1(13);
            EXPECT_EQ(t->X1(), 13 - 13 % c.charW);
            t->Text("ab");
        }
        note->Text("abcd");
        EXPECT_EQ(note->X2(), note->X1() + 4 * c.charW);
    }
}

TEST(DisplayVersion, ScaleCoordinatesDividesTheRubberBandByTheZoom) {
    rbX1 = 7; rbY1 = 41; rbX2 = 3; rbY2 = 20;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ScaleCoordinates(true, x1, y1, x2, y2, false);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(y1, 20);
    EXPECT_EQ(x2, 1);   // without normalising the corners keep their order
    EXPECT_EQ(y2, 10);
    ScaleCoordinates(true, x1, y1, x2, y2, true);
    EXPECT_EQ(x1, 1);
    EXPECT_EQ(x2, 3);
    EXPECT_EQ(y1, 10);
    EXPECT_EQ(y2, 20);
    // The other direction stores the values times the zoom.
    x1 = 5; y1 = 6; x2 = 7; y2 = 8;
    ScaleCoordinates(false, x1, y1, x2, y2, false);
    EXPECT_EQ(rbX1, 10);
    EXPECT_EQ(rbY1, 12);
    EXPECT_EQ(rbX2, 14);
    EXPECT_EQ(rbY2, 16);
}

TEST(DisplayVersion, ClampToDisplayClampsTheSecondCornerAndOrdersBoxes) {
    struct Case {
        int16_t version, kind, x1, y1, x2, y2;
        int16_t ex1, ey1, ex2, ey2;
    };
    const Case cases[] = {
        {0, 3, 5, 5, 300, -4, 5, 5, 239, 0},      // clamped to the large display
        {1, 3, 5, 5, 300, 100, 5, 5, 127, 63},    // and to the small one
        {0, 3, 50, 9, 10, 2, 50, 9, 10, 2},       // a line keeps its direction
        {0, 10, 50, 9, 10, 2, 50, 9, 10, 2},      // so does a text field
        {0, 4, 50, 9, 10, 2, 10, 2, 50, 9},       // a rectangle is ordered
        {0, 9, 50, 2, 10, 9, 10, 2, 50, 9},       // x only
        {0, 6, 2, 50, 9, 10, 2, 10, 9, 50},       // y only
        {0, 4, -3, 5, 10, 7, -3, 5, 10, 7},       // the first corner is left alone
    };
    for (const Case& c : cases) {
        gVersion = c.version;
        SetDisplayVersion();
        int16_t x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ClampToDisplay(x1, y1, x2, y2, c.kind);
        EXPECT_EQ((std::array<int16_t, 4>{x1, y1, x2, y2}), (std::array<int16_t, 4>{c.ex1, c.ey1, c.ex2, c.ey2}))
            << "kind " << c.kind << " from " << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    }
}
