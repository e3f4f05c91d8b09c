#include "platform/MessageFit.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <optional>

namespace {

const std::string kItemSeparator = ", ";

struct Line {
    std::string text;
    int rows = 1;
    // A line standing for lines left out: how many non-blank lines it stands for.
    size_t standsFor = 0;
    // A list line's items as composed, and how many of them it shows.
    std::vector<std::string> items;
    size_t shown = 0;
};

int RowsOf(const RowsOfLine& rowsOf, const std::string& text) { return std::max(1, rowsOf(text)); }

int Total(const std::vector<Line>& lines) {
    return std::accumulate(lines.begin(), lines.end(), 0, [](int sum, const Line& l) { return sum + l.rows; });
}

std::vector<std::string> Items(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t at = text.find(kItemSeparator); at != std::string::npos; at = text.find(kItemSeparator, start)) {
        items.push_back(text.substr(start, at - start));
        start = at + kItemSeparator.size();
    }
    items.push_back(text.substr(start));
    return items;
}

std::string MoreText(size_t count) { return "... and " + std::to_string(count) + " more"; }

std::string ListText(const std::vector<std::string>& items, size_t shown) {
    std::string text;
    for (size_t i = 0; i < shown; ++i) text += (i ? kItemSeparator : "") + items[i];
    if (shown < items.size()) text += kItemSeparator + MoreText(items.size() - shown);
    return text;
}

// Shows as many of a list line's items as fit in `rows` rows (at least one item).
void CutItems(Line& line, int rows, const RowsOfLine& rowsOf) {
    if (line.items.size() < 2) return;
    size_t shown = 1;
    while (shown + 1 < line.shown && RowsOf(rowsOf, ListText(line.items, shown + 1)) <= rows) ++shown;
    if (shown >= line.shown) return;
    line.shown = shown;
    line.text = ListText(line.items, shown);
    line.rows = RowsOf(rowsOf, line.text);
}

// How many lines a line stands for among those left out.
size_t Counted(const Line& line) {
    if (line.standsFor > 0) return line.standsFor;
    return line.text.empty() ? 0 : 1;
}

// Leaves out one more line of the lines [begin, end): the last one shown
// before the line that says how many more there are (that line is made where
// there is none yet), which stands before the span's last line where keepLast.
// The span's first line always stays. Gives the rows saved, or nothing when no
// line can be left out.
std::optional<int> LeaveOutOne(std::vector<Line>& lines, size_t begin, size_t end, bool keepLast, const RowsOfLine& rowsOf) {
    const size_t tail = keepLast ? 1 : 0;
    if (end < begin + 2 + tail) return std::nullopt;
    const size_t at = end - tail - 1;   // where the line that counts the others stands
    auto setMore = [&](Line& more, size_t count) {
        more = Line{};
        more.standsFor = count;
        more.text = MoreText(count);
        more.rows = RowsOf(rowsOf, more.text);
    };
    if (lines[at].standsFor > 0) {
        if (at - 1 <= begin) return std::nullopt;
        const int before = lines[at - 1].rows + lines[at].rows;
        setMore(lines[at], lines[at].standsFor + Counted(lines[at - 1]));
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at - 1));
        return before - lines[at - 1].rows;
    }
    const int before = lines[at].rows;
    if (Counted(lines[at]) == 0) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));   // a blank line
        return before;
    }
    setMore(lines[at], Counted(lines[at]));
    return before - lines[at].rows;
}

struct Block {
    size_t begin;
    size_t end;
    int rows;
    bool cut;   // it has a line saying how many more there are
};

// The blocks of non-blank lines, the tallest first (of equal ones, one already
// cut, else the earlier).
std::vector<Block> Blocks(const std::vector<Line>& lines) {
    std::vector<Block> blocks;
    for (size_t i = 0; i < lines.size();) {
        if (lines[i].text.empty()) {
            ++i;
            continue;
        }
        Block b{i, i, 0, false};
        for (; b.end < lines.size() && !lines[b.end].text.empty(); ++b.end) {
            b.rows += lines[b.end].rows;
            b.cut = b.cut || lines[b.end].standsFor > 0;
        }
        blocks.push_back(b);
        i = b.end;
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        return a.rows != b.rows ? a.rows > b.rows : a.cut > b.cut;
    });
    return blocks;
}

std::string Joined(const std::vector<Line>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i].text;
    return text;
}

}  // namespace

std::vector<std::string> MessageLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            lines.back() += c;
            continue;
        }
        const char pair = c == '\r' ? '\n' : '\r';
        if (i + 1 < text.size() && text[i + 1] == pair) ++i;
        lines.emplace_back();
    }
    return lines;
}

int MessageRows(const std::string& text, const RowsOfLine& rowsOf) {
    int rows = 0;
    for (const std::string& line : MessageLines(text)) rows += RowsOf(rowsOf, line);
    return rows;
}

std::string FitMessageText(const std::string& text, int maxRows, const RowsOfLine& rowsOf) {
    std::vector<Line> lines;
    for (std::string& t : MessageLines(text)) {
        Line l;
        l.rows = RowsOf(rowsOf, t);
        l.items = Items(t);
        if (l.items.size() < 2) l.items.clear();
        l.shown = l.items.size();
        l.text = std::move(t);
        lines.push_back(std::move(l));
    }
    if (Total(lines) <= maxRows) return text;

    // List lines taller than a quarter of the room first.
    const int quarter = std::max(1, maxRows / 4);
    for (Line& l : lines)
        if (l.rows > quarter) CutItems(l, quarter, rowsOf);
    // Then the blocks of lines, from the tallest block until another is
    // taller, so that every block keeps about as many as the others.
    int total = Total(lines);
    while (total > maxRows) {
        const std::vector<Block> blocks = Blocks(lines);
        bool cut = false;
        for (size_t k = 0; k < blocks.size() && !cut; ++k) {
            Block b = blocks[k];
            const int next = k + 1 < blocks.size() ? blocks[k + 1].rows : 0;
            const bool last = b.end == lines.size();
            while (total > maxRows) {
                const size_t count = lines.size();
                const std::optional<int> saved = LeaveOutOne(lines, b.begin, b.end, last, rowsOf);
                if (!saved) break;
                cut = true;
                b.end -= count - lines.size();
                b.rows -= *saved;
                total -= *saved;
                if (b.rows < next) break;
            }
        }
        if (!cut) break;
    }
    // Then every list line down to one row, the tallest first.
    while (Total(lines) > maxRows) {
        auto tallest = std::max_element(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
            return (a.items.size() > 1 && a.shown > 1 ? a.rows : 0) < (b.items.size() > 1 && b.shown > 1 ? b.rows : 0);
        });
        if (tallest == lines.end() || tallest->items.size() < 2 || tallest->shown < 2 || tallest->rows < 2) break;
        const int before = tallest->rows;
        CutItems(*tallest, std::max(1, before - (Total(lines) - maxRows)), rowsOf);
        if (tallest->rows >= before) {
            CutItems(*tallest, 1, rowsOf);
            if (tallest->rows >= before) break;
        }
    }
    // Last, the message as a whole.
    for (total = Total(lines); total > maxRows;) {
        const std::optional<int> saved = LeaveOutOne(lines, 0, lines.size(), true, rowsOf);
        if (!saved) break;
        total -= *saved;
    }
    return Joined(lines);
}
