/*
 * Checks how a message too tall for its box is shortened to a given number of rows. The helpers
 * compose messages with numbered names and read the result back: which names are still there, and
 * what number each "... and N more" gives. Most checks rest on one balance, that what is shown
 * plus what is counted equals what was composed. Row heights come from Rows40, which is handed to
 * the code under test, so no font or window is needed.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/MessageFit.h"

namespace {

// A box 40 characters wide.
int Rows40(const std::string& line) { return static_cast<int>((line.size() + 39) / 40); }

// The separator goes between lines only, so the text does not end in a line break that would read
// as one more empty line.
std::string Joined(const std::vector<std::string>& lines, const std::string& separator = "\r\n") {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? separator : "") + lines[i];
    return text;
}

std::vector<std::string> Numbered(const std::string& prefix, int count, const std::string& suffix = "") {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i) + suffix);
    return lines;
}

// The import question's shape: a header, one line per name, a blank line, the question.
std::string ImportQuestion(int names) {
    // At 40 characters a row, this header, each name line, the question and the closing line take
    // two rows each and the blank line one. A message of n names is thus 7 + 2n rows tall, which
    // tells the cases that fit from those that are cut.
    std::vector<std::string> lines = {"The variable list /tmp/plant.lst lacks these variables of the project:"};
    for (const std::string& l : Numbered("The Variable Var", names, " is used by page Main (1)")) lines.push_back(l);
    lines.push_back("");
    lines.push_back("Do you want to replace the definitions all the same ?");
    lines.push_back("The pages keep naming the missing variables.");
    return Joined(lines);
}

// The counts of the "... and N more" that the shown text holds.
std::vector<int> MoreCounts(const std::string& shown) {
    std::vector<int> counts;
    const std::regex more("\\.\\.\\. and ([0-9]+) more");
    // Group 1 of each match holds the digits alone. A text that was not cut gives an empty list,
    // so callers check the size before they read an element.
    for (auto it = std::sregex_iterator(shown.begin(), shown.end(), more); it != std::sregex_iterator(); ++it)
        counts.push_back(std::stoi((*it)[1]));
    return counts;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(MessageFit, LinesBreakAtEachKindOfLineEnd) {
    // Two different line end characters in a row make one break, in either order; a lone one is a
    // break as well.
    EXPECT_EQ(MessageLines("a\r\nb\n\rc\nd\re"), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(MessageLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(MessageLines("Save changes in project x.mvl\n\r ?"),
              (std::vector<std::string>{"Save changes in project x.mvl", " ?"}));
    // Rows40 gives 0 for an empty line, yet the blank line here must count as one row. The 100
    // characters take (100 + 39) / 40 = 3.
    EXPECT_EQ(MessageRows(std::string(100, 'x') + "\r\n\r\nshort", Rows40), 3 + 1 + 1);
}

TEST(MessageFit, AMessageThatFitsIsShownAsComposed) {
    // The second text holds "\n\r", which must come back unchanged: a message that fits does not
    // get its line ends rewritten.
    for (const std::string& text : {std::string("Save changes ?"), std::string("Do you want to save your changes in \n\rplant.mvl ?"),
                                    ImportQuestion(3)})
        EXPECT_EQ(FitMessageText(text, 20, Rows40), text);
}

// However many names, the cut message fits, keeps its first line and its
// question, shows the first names in order and counts the rest.
TEST(MessageFit, ALongListShowsItsFirstNamesAndCountsTheRest) {
    // Ten names need 27 rows, so they are cut for 12 and 20 rows but shown whole in 35 and 60.
    // Both branches below are reached this way.
    for (int names : {10, 17, 18, 50, 200, 1000}) {
        for (int rows : {12, 20, 35, 60}) {
            SCOPED_TRACE(std::to_string(names) + " names in " + std::to_string(rows) + " rows");
            const std::string text = ImportQuestion(names);
            const std::string shown = FitMessageText(text, rows, Rows40);
            EXPECT_LE(MessageRows(shown, Rows40), rows) << shown;
            const std::vector<std::string> lines = MessageLines(shown);
            EXPECT_EQ(lines.front(), MessageLines(text).front());
            // The index size() - 2 below would wrap around on a shorter result, so the test stops
            // here instead.
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[lines.size() - 2], "Do you want to replace the definitions all the same ?");
            EXPECT_EQ(lines.back(), "The pages keep naming the missing variables.");
            int listed = 0;
            while (static_cast<size_t>(listed + 1) < lines.size() &&
                   lines[static_cast<size_t>(listed + 1)] ==
                       "The Variable Var" + std::to_string(listed + 1) + " is used by page Main (1)")
                ++listed;
            EXPECT_GE(listed, 1);
            const std::vector<int> more = MoreCounts(shown);
            if (shown == text) {
                EXPECT_TRUE(more.empty());
                EXPECT_EQ(listed, names);
            } else {
                ASSERT_EQ(more.size(), 1u) << shown;
                EXPECT_EQ(listed + more[0], names) << shown;
                EXPECT_EQ(lines[static_cast<size_t>(listed + 1)], "... and " + std::to_string(more[0]) + " more");
                // As many as fit: one more name would not.
                if (more[0] > 1) {
                    // Rebuilds the message with one more name and a count lower by one, keeping
                    // the last three lines (blank line, question, closing line), and expects it to
                    // be too tall. With 10 names in 12 rows, two names give 7 + 4 + 1 = 12 rows,
                    // and a third would give 14. With just one name left over, the count line
                    // itself would go, so that case is not rebuilt.
                    std::vector<std::string> longer(lines.begin(), lines.begin() + listed + 1);
                    longer.push_back("The Variable Var" + std::to_string(listed + 1) + " is used by page Main (1)");
                    longer.push_back("... and " + std::to_string(more[0] - 1) + " more");
                    longer.insert(longer.end(), lines.end() - 3, lines.end());
                    EXPECT_GT(MessageRows(Joined(longer), Rows40), rows) << shown;
                }
            }
        }
    }
}

// The refusal of a deletion names the users on one line: it keeps its first
// users and says how many more there are.
TEST(MessageFit, ALongLineOfUsersKeepsItsFirstUsers) {
    // All 200 users stand on a single line, so there are no whole lines to drop and the cut has to
    // fall between the items of the list.
    const std::string users = Joined(Numbered("page P", 200, " (1)"), ", ");
    const std::string text = "The Variable Temp is used by " + users;
    const std::string shown = FitMessageText(text, 10, Rows40);
    EXPECT_LE(MessageRows(shown, Rows40), 10) << shown;
    // rfind with position 0 matches at the start only, so this asks whether the text begins with
    // these words.
    EXPECT_EQ(shown.rfind("The Variable Temp is used by page P1 (1), page P2 (1)", 0), 0u) << shown;
    const std::vector<int> more = MoreCounts(shown);
    ASSERT_EQ(more.size(), 1u) << shown;
    EXPECT_EQ(Occurrences(shown, "page P") + static_cast<size_t>(more[0]), 200u) << shown;
    // The count stands in the list as its last item, after the same ", " as the users.
    EXPECT_NE(shown.find(", ... and " + std::to_string(more[0]) + " more"), std::string::npos);
}

// Several blocks of names (a message naming several schedulers, each with its
// variables), and a list that ends the message: every name shown or counted,
// the message's last line shown.
TEST(MessageFit, EveryNameIsShownOrCountedAndTheLastLineStays) {
    std::vector<std::string> lines = {"The project cannot be built:"};
    for (int s = 1; s <= 6; ++s) {
        lines.push_back("");
        lines.push_back("Scheduler" + std::to_string(s) + ":");
        for (const std::string& l : Numbered("__Time" + std::to_string(s) + " element ", 13)) lines.push_back(l);
    }
    lines.push_back("");
    lines.push_back("Correct or create the variables on the Variables page.");
    // Here the last line is itself a name, Name120. It must stay, so the count has to stand before
    // it and leave it out.
    const std::vector<std::string> endingWithList = [] {
        std::vector<std::string> l = {"The page Main names these missing definitions:"};
        for (const std::string& n : Numbered("Name", 120)) l.push_back(n);
        return l;
    }();
    for (const std::vector<std::string>& message : {lines, endingWithList}) {
        size_t named = 0;
        // Headings and the closing line are counted along with the names; only blank lines are
        // not, as they may vanish without being reported.
        for (const std::string& l : message) named += l.empty() ? 0 : 1;
        for (int rows : {6, 15, 30, 60}) {
            SCOPED_TRACE(message.front() + " in " + std::to_string(rows) + " rows");
            const std::string shown = FitMessageText(Joined(message), rows, Rows40);
            EXPECT_LE(MessageRows(shown, Rows40), rows) << shown;
            EXPECT_EQ(MessageLines(shown).back(), message.back()) << shown;
            EXPECT_EQ(MessageLines(shown).front(), message.front()) << shown;
            size_t seen = 0;
            // A count line is no line of the message, so it adds nothing itself; the number it
            // holds is added below for the lines it replaces.
            for (const std::string& l : MessageLines(shown)) seen += l.empty() || l.rfind("... and ", 0) == 0 ? 0 : 1;
            for (int n : MoreCounts(shown)) seen += static_cast<size_t>(n);
            EXPECT_EQ(seen, named) << shown;
        }
    }
}

// Nothing to cut in one long word: it is shown as it is, taller than the room.
TEST(MessageFit, AnUncuttableLineIsLeftWhole) {
    // Without a blank or a comma there is no place to cut, so the 50 rows of this word stay
    // although only 5 are allowed.
    const std::string word(2000, 'x');
    EXPECT_EQ(FitMessageText(word, 5, Rows40), word);
    // The two lines are the first and the last, both of which are kept, so nothing between them
    // can go. The comparison is by lines and leaves open which line end separates them.
    const std::string twoWords = word + "\r\n" + word;
    EXPECT_EQ(MessageLines(FitMessageText(twoWords, 5, Rows40)), MessageLines(twoWords));
}
