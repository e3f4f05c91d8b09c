#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/ShortText.h"

namespace {
// Texts on both sides of the 15 characters kept in place, with bytes that end
// or mark nothing here.
std::vector<std::string> Samples() {
    std::vector<std::string> samples = {"",
                                        "a",
                                        "Var7",
                                        std::string(14, 'x'),
                                        std::string(15, 'y'),
                                        std::string(16, 'z'),
                                        std::string("nul\0inside", 10),
                                        std::string("\xFF\xFE\x00\x01", 4),
                                        std::string(15, '\xFF'),
                                        std::string(300, 'q')};
    // Every length around the place kept in the object, each byte different, so
    // that a byte copied to or from a wrong place shows.
    const std::string distinct = "0123456789abcdefgh";
    for (size_t n = 1; n <= distinct.size(); ++n) samples.push_back(distinct.substr(0, n));
    return samples;
}
}  // namespace

// Every way a text gets in or moves on keeps its bytes, whichever form holder
// and source had before.
TEST(ShortText, KeepsEveryTextThroughCopiesMovesAndAssignments) {
    for (const std::string& a : Samples())
        for (const std::string& b : Samples()) {
            SCOPED_TRACE(::testing::Message() << a.size() << " <- " << b.size());
            ShortText t(a);
            EXPECT_EQ(t.str(), a);
            EXPECT_EQ(t.size(), a.size());
            EXPECT_EQ(t.empty(), a.empty());

            ShortText copy(t);
            t = b;   // assignment from a text
            EXPECT_EQ(t.str(), b);
            EXPECT_EQ(copy.str(), a);

            ShortText other(b);
            copy = other;   // copy assignment
            EXPECT_EQ(copy.str(), b);
            EXPECT_EQ(other.str(), b);

            ShortText moved(std::move(other));
            EXPECT_EQ(moved.str(), b);
            EXPECT_TRUE(other.empty());   // NOLINT: a moved-from text is empty
            other = a;                    // and usable again
            EXPECT_EQ(other.str(), a);

            moved = std::move(other);
            EXPECT_EQ(moved.str(), a);
            EXPECT_TRUE(other.empty());   // NOLINT
            EXPECT_TRUE(moved == std::string_view(a));
        }
}

// A text assigned from itself, or from a part of itself, stays whole.
TEST(ShortText, AssignmentFromItselfOrAPartOfIt) {
    for (const std::string& a : Samples()) {
        SCOPED_TRACE(a.size());
        ShortText t(a);
        const ShortText& same = t;
        t = same;
        EXPECT_EQ(t.str(), a);
        t = std::move(t);   // NOLINT: self-move leaves the text as it was
        EXPECT_EQ(t.str(), a);
        t = t.view().substr(a.size() / 2);
        EXPECT_EQ(t.str(), a.substr(a.size() / 2));
        t = std::string_view();   // no characters, and no place they are in
        EXPECT_TRUE(t.empty());
    }
}
