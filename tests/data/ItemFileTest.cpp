#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Legacy.h"
#include "platform/ProgramError.h"
#include "data/ItemFile.h"
#include "support/TestEnvironment.h"

namespace {

int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProgramError& e) {
        return e.Number();
    }
    return 0;
}

TEST(ItemFile, RecordWithEveryItemKindRoundTripsByteExact) {
    ItemFileWriter w;
    w.Write("Page, one");           // comma inside a text
    w.Write("");                    // empty text
    w.Write(int16_t{-32768});
    w.Write(int32_t{100000});
    w.Write(1.5f);
    w.Write(1.234568E+08f);
    w.Write(true);
    w.Write(false);
    w.Write(Variant{});             // empty variant
    w.Write(Variant{std::string("0")});
    w.Write(Variant{int16_t{0}});
    w.Write(Variant{0.25f});
    w.EndRecord();
    w.Write("second");
    w.EndRecord();
    const std::string expected =
        "\"Page, one\",\"\",-32768,100000,1.5,1.234568E+08,#TRUE#,#FALSE#,,\"0\",0,0.25\r\n\"second\"\r\n";
    EXPECT_EQ(w.Buffer(), expected);

    const std::string path = TempDir() + "/items.txt";
    w.SaveTo(path);
    EXPECT_EQ(ReadFileBytes(path), expected);

    ItemFileReader r = ItemFileReader::FromFile(path, TextFileKind::VariableList);
    ItemFileWriter again;
    int items = 0;
    while (!r.AtEnd()) {
        const Variant first = r.ReadItem();
        again.Write(first);
        if (std::get<std::string>(first) == "second") {
            again.EndRecord();
            continue;
        }
        for (int i = 1; i < 12; ++i) again.Write(r.ReadItem()), ++items;
        again.EndRecord();
    }
    EXPECT_EQ(items, 11);
    EXPECT_EQ(again.Buffer(), expected);
}

// The writer takes room ahead in its buffer: the buffer asked for between items,
// after a Clear or a Reserve, or grown over many times, holds just what was written.
TEST(ItemFile, WriterBufferHoldsWhatWasWrittenWhateverItsRoom) {
    ItemFileWriter w;
    std::string expected;
    w.Reserve(3);
    for (int i = 0; i < 5000; ++i) {
        const int32_t whole = (i % 2 ? -1 : 1) * (i * 7919 % 2147483647);
        w.Write(static_cast<int16_t>(i - 2500));
        w.Write(whole);
        w.Write(std::string(static_cast<size_t>(i % 40), i % 3 ? 'x' : '"'));
        w.Write(i % 2 == 0);
        w.WriteEmpty();
        w.EndRecord();
        expected += std::to_string(i - 2500) + "," + std::to_string(whole) + ",\"" +
                    std::string(static_cast<size_t>(i % 40), i % 3 ? 'x' : '\'') + "\"," +
                    (i % 2 == 0 ? "#TRUE#" : "#FALSE#") + ",\r\n";
        if (i % 997 == 0) {
            ASSERT_EQ(w.Buffer(), expected);
        }
    }
    // Every count of digits, at both of its ends, either sign.
    for (int64_t tens = 1; tens <= 1000000000; tens *= 10) {
        for (const int64_t magnitude : {tens - 1, tens, tens * 10 - 1}) {
            for (const int64_t value : {magnitude, -magnitude}) {
                if (value > INT32_MAX || value < INT32_MIN) continue;
                w.Write(static_cast<int32_t>(value));
                w.EndRecord();
                expected += std::to_string(value) + "\r\n";
            }
        }
    }
    w.Write(int32_t{INT32_MAX});
    w.Write(int32_t{INT32_MIN});
    w.Write(int16_t{INT16_MIN});
    w.WriteLine("as it stands");
    expected += "2147483647,-2147483648,-32768\r\nas it stands\r\n";
    EXPECT_EQ(w.Buffer(), expected);
    w.Clear();
    EXPECT_EQ(w.Buffer(), "");
    w.Reserve(1 << 20);
    w.Write("a");
    w.Write(int16_t{0});
    EXPECT_EQ(w.Buffer(), "\"a\",0");
}

TEST(ItemFile, TypedReadsOfEachKind) {
    ItemFileReader r("\"Page, one\",\"\",-32768,100000,1.5,#TRUE#,#FALSE#,,\"0\",0\r\n");
    EXPECT_EQ(r.ReadText(), "Page, one");
    EXPECT_EQ(r.ReadText(), "");
    EXPECT_EQ(r.ReadInt(), -32768);
    EXPECT_EQ(r.ReadLong(), 100000);
    EXPECT_FLOAT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(IsEmpty(r.ReadItem()));
    EXPECT_EQ(r.ReadItem(), Variant{std::string("0")});   // quoted stays a text
    EXPECT_EQ(r.ReadItem(), Variant{int16_t{0}});         // bare is a number
    EXPECT_TRUE(r.AtEnd());
}

TEST(ItemFile, ReaderSkippingQuotingAndTrimming) {
    // Leading blanks and tabs skipped, trailing blanks of bare items dropped,
    // text after a closing quote dropped, records running over lines, LF and CR ends.
    ItemFileReader r("  \t\"a b\" ,  12  ,abc def  \n  7,\"x\"junk,\r\"multi\nline\",9\r\n,\r\n");
    EXPECT_EQ(r.ReadText(), "a b");
    EXPECT_EQ(r.ReadInt(), 12);
    EXPECT_EQ(r.ReadItem(), Variant{std::string("abc def")});
    EXPECT_EQ(r.ReadInt(), 7);
    EXPECT_EQ(r.ReadText(), "x");
    EXPECT_TRUE(IsEmpty(r.ReadItem()));   // empty item ended by the lone CR
    EXPECT_EQ(r.ReadText(), "multi\nline");
    EXPECT_EQ(r.ReadInt(), 9);
    EXPECT_TRUE(IsEmpty(r.ReadItem()));
    EXPECT_TRUE(IsEmpty(r.ReadItem()));
    EXPECT_TRUE(r.AtEnd());
}

TEST(ItemFile, NumberFieldsOfOddItems) {
    ItemFileReader r("abc,\"12\",2.5,3.5,#TRUE#,1E+40,&HFF\r\n");
    EXPECT_EQ(r.ReadInt(), 0);       // not a number
    EXPECT_EQ(r.ReadInt(), 12);      // quoted number text
    EXPECT_EQ(r.ReadInt(), 2);       // halves to even
    EXPECT_EQ(r.ReadInt(), 4);
    EXPECT_EQ(r.ReadInt(), -1);
    EXPECT_EQ(ErrorOf([&] { r.ReadInt(); }), err::Overflow);
    EXPECT_EQ(r.ReadText(), "&HFF");
}

TEST(ItemFile, VariantNumberKinds) {
    ItemFileReader r("32767,32768,-2147483648,3000000000,0.1,-1E-05,0.123456789\r\n");
    EXPECT_EQ(r.ReadItem(), Variant{int16_t{32767}});
    EXPECT_EQ(r.ReadItem(), Variant{int32_t{32768}});
    EXPECT_EQ(r.ReadItem(), Variant{int32_t{INT32_MIN}});
    EXPECT_EQ(r.ReadItem(), Variant{3000000000.0});
    EXPECT_EQ(r.ReadItem(), Variant{0.1f});
    EXPECT_EQ(r.ReadItem(), Variant{-1E-05f});
    EXPECT_EQ(r.ReadItem(), Variant{0.123456789});
    ItemFileReader whole("-0,007,-32769,999999999,-1000000000,+5\r\n");
    for (const Variant& v : {Variant{int16_t{0}}, Variant{int16_t{7}}, Variant{int32_t{-32769}},
                             Variant{int32_t{999999999}}, Variant{int32_t{-1000000000}}, Variant{int16_t{5}}})
        EXPECT_EQ(whole.ReadItem(), v);
    EXPECT_TRUE(whole.AtEnd());
}

TEST(ItemFile, RecordThatEndsEarlyAndUnclosedQuoteFail) {
    ItemFileReader r("\"a\",1\r\n");
    EXPECT_FALSE(r.AtEnd());
    r.ReadText();
    r.ReadInt();
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(ErrorOf([&] { r.ReadText(); }), err::InputPastEndOfFile);

    ItemFileReader open("\"never closed,1\r\n");
    EXPECT_EQ(ErrorOf([&] { open.ReadText(); }), err::InputPastEndOfFile);
    EXPECT_TRUE(open.AtEnd());

    ItemFileReader empty("");
    EXPECT_TRUE(empty.AtEnd());
    EXPECT_EQ(ErrorOf([&] { empty.ReadItem(); }), err::InputPastEndOfFile);
    EXPECT_EQ(ErrorOf([&] { empty.ReadLine(); }), err::InputPastEndOfFile);
}

TEST(ItemFile, QuoteInsideATextIsWrittenAsApostrophe) {
    ItemFileWriter w;
    w.Write("say \"hi\"");
    w.Write(1);
    w.EndRecord();
    EXPECT_EQ(w.Buffer(), "\"say 'hi'\",1\r\n");
    ItemFileReader r(w.Buffer());
    EXPECT_EQ(r.ReadText(), "say 'hi'");
    EXPECT_EQ(r.ReadInt(), 1);
    // Quotes at either end, side by side, alone, and far into a long text.
    for (const std::string& text : std::vector<std::string>{"", "\"", "\"\"", "\"a", "a\"", "\"a\"\"b\"", std::string(70, 'x') + "\"" + std::string(5, 'y')}) {
        SCOPED_TRACE(text);
        ItemFileWriter one;
        one.Write(text);
        std::string expected = text;
        for (char& c : expected)
            if (c == '"') c = '\'';
        EXPECT_EQ(one.Buffer(), "\"" + expected + "\"");
    }
}

TEST(ItemFile, LineReading) {
    ItemFileReader r("first, \"line\"\r\nsecond\rthird\n\nlast");
    EXPECT_EQ(r.ReadLine(), "first, \"line\"");
    EXPECT_EQ(r.ReadLine(), "second");
    EXPECT_EQ(r.ReadLine(), "third");
    EXPECT_EQ(r.ReadLine(), "");
    EXPECT_EQ(r.ReadLine(), "last");
    EXPECT_TRUE(r.AtEnd());
}

TEST(ItemFile, RecordsAreToldApartByTheLineEndsOutsideQuotes) {
    // A quoted text may hold commas and line ends; blank lines are no records; an
    // item after a last comma is empty; a quote left open fails.
    ItemFileReader r("\"a, b\",1,\"two\r\nlines\",x\r\n\r\n  \r\n\"@End\"\n5,\r6,7,");
    struct Expected {
        std::string first;
        int items, line;
    };
    for (const Expected& e : {Expected{"a, b", 4, 1}, Expected{"@End", 1, 5}, Expected{"5", 2, 6},
                              Expected{"6", 3, 7}}) {
        SCOPED_TRACE(e.first);
        ASSERT_FALSE(r.AtEnd());
        const ItemFileReader::Record record = r.ReadRecord();
        EXPECT_EQ(record.first, e.first);
        EXPECT_EQ(record.items, e.items);
        EXPECT_EQ(record.line, e.line);
        // Going back to its start reads its items.
        const size_t after = r.Position();
        r.Seek(record.start);
        EXPECT_EQ(r.ReadText(), e.first);
        r.Seek(after);
    }
    EXPECT_TRUE(r.AtEnd());
    // Items of every shape count alike: blanks, flags, junk after a quote, signs.
    ItemFileReader mixed("7, \"x\" ,#TRUE#,a b,\"q\"junk,+5,\"\",,-1.5,\"y,\r\nz\"\r\n8\n");
    EXPECT_EQ(mixed.ReadRecord().items, 10);
    EXPECT_EQ(mixed.ReadRecord().first, "8");
    EXPECT_TRUE(mixed.AtEnd());
    ItemFileReader open("1,\"never closed\r\n2,3\r\n");
    EXPECT_EQ(ErrorOf([&] { open.ReadRecord(); }), err::InputPastEndOfFile);
}

// The closing quote is found wherever it stands: within the first sixteen bytes
// of the text or after them, with the data ending right behind it or a little
// later, or not at all.
TEST(ItemFile, QuotedTextsOfEveryLengthAroundTheirFirstSixteenBytes) {
    for (size_t length = 0; length <= 40; ++length)
        for (const std::string after : {"", ",", "\r\n", ",1234567890123456789"}) {
            const std::string text(length, 't');
            SCOPED_TRACE(std::to_string(length) + " then " + std::to_string(after.size()));
            const std::string bytes = "\"" + text + "\"" + after;
            ItemFileReader r(bytes);
            EXPECT_EQ(r.ReadText(), text);
            ItemFileReader view(bytes);
            EXPECT_EQ(view.ReadTextView(), text);
            ItemFileReader record(bytes + "\r\n");
            EXPECT_EQ(record.ReadRecord().items, after.empty() || after == "\r\n" ? 1 : 2);
            // Without its closing quote the text runs to the end: no item.
            ItemFileReader open("\"" + text + after);
            EXPECT_EQ(ErrorOf([&] { open.ReadText(); }), err::InputPastEndOfFile);
            ItemFileReader openRecord("1,\"" + text + after);
            EXPECT_EQ(ErrorOf([&] { openRecord.ReadRecord(); }), err::InputPastEndOfFile);
        }
}

TEST(ItemFile, FilesMissingOrInAnotherCase) {
    const std::string dir = TempDir();
    EXPECT_EQ(ErrorOf([&] { ItemFileReader::FromFile(dir + "/none.txt", TextFileKind::VariableList); }), err::FileNotFound);
    WriteFileBytes(dir + "/SNVT.LST", "x\r\n");
    EXPECT_EQ(FindFileNoCase(dir + "/snvt.lst"), dir + "/SNVT.LST");
    EXPECT_EQ(ItemFileReader::FromFile(dir + "/Snvt.Lst", TextFileKind::SNVTList).ReadLine(), "x");

    ItemFileWriter w;
    w.Write(1);
    EXPECT_EQ(ErrorOf([&] { w.SaveTo(dir + "/missing/x.txt"); }), err::PathNotFound);
    w.EndRecord();
    w.AppendTo(dir + "/a.txt");
    w.AppendTo(dir + "/a.txt");
    EXPECT_EQ(ReadFileBytes(dir + "/a.txt"), "1\r\n1\r\n");
}

}  // namespace

// Number fields are converted straight from the file's bytes; every text reads
// to the value the legacy rules give (sign of zero included), plain or not.
TEST(ItemFile, NumberFieldsFollowTheLegacyRulesWhateverTheirShape) {
    const std::vector<std::string> texts = {
        "0", "-0", "007", "-12", "32767", "-32768", "123456789012345", "1.5", "-0.1", "2.5", "-3.5",
        "0.30000000000000004", "0.1000000000000000055511151231257827", "1.", "-.5", ".25", "+7", "1e3",
        "1E-05", "-1.5D2", "&H10", "&HFFFF", "12abc", "--1", "-", ".", "1.2.3", "1 000",
        std::string(45, '9'), std::string(20, '1') + ".5", "999999999", "-999999999", "1000000000",
        "0000000001", "32768", "-32769", "2147483647", "-2147483648", "2147483648", " 5", "5 ", "5x", "-5-",
    };
    for (const auto& t : texts)
        for (const bool quoted : {false, true})
            for (const std::string lineEnd : {"\r\n", "\n", "\r", ""}) {
                SCOPED_TRACE(t + (quoted ? " quoted" : "") + " ending " + std::to_string(lineEnd.size()));
                const std::string item = quoted ? "\"" + t + "\"" : t;
                const double legacy = IsNumberText(t) ? LeadingNumber(t) : 0.0;
                ItemFileReader r(item + "," + item + "," + item + "," + item + lineEnd);
                const double d = r.ReadDouble();
                EXPECT_EQ(d, legacy);
                EXPECT_EQ(std::signbit(d), std::signbit(legacy));
                int16_t expectedInt = 0;
                const int intError = ErrorOf([&] { expectedInt = ToInteger(legacy); });
                int16_t readInt = 0;
                EXPECT_EQ(ErrorOf([&] { readInt = r.ReadInt(); }), intError);
                EXPECT_EQ(readInt, expectedInt);
                int32_t expectedLong = 0;
                const int longError = ErrorOf([&] { expectedLong = ToLong(legacy); });
                int32_t readLong = 0;
                EXPECT_EQ(ErrorOf([&] { readLong = r.ReadLong(); }), longError);
                EXPECT_EQ(readLong, expectedLong);
                float expectedSingle = 0;
                const int singleError = ErrorOf([&] { expectedSingle = ToSingle(legacy); });
                float readSingle = 0;
                EXPECT_EQ(ErrorOf([&] { readSingle = r.ReadSingle(); }), singleError);
                EXPECT_EQ(readSingle, expectedSingle);
                EXPECT_EQ(std::signbit(readSingle), std::signbit(expectedSingle));
                EXPECT_TRUE(r.AtEnd());
            }
}

// Flags read as the legacy rules give them, in any case, quoted or not.
TEST(ItemFile, FlagFieldsOfEveryShape) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"#TRUE#", true},     {"#FALSE#", false}, {"#true#", true},   {"\"#TRUE#\"", true}, {"\"#FALSE#\"", false},
        {"True", true},       {"false", false},   {"-1", true},       {"0", false},         {"0.5", true},
        {"", false},          {"#TRUE# ", true},  {"#TRUE#x", false}, {"abc", false},
    };
    for (const auto& [text, expected] : cases)
        for (const std::string lineEnd : {"\r\n", "\n", "\r", ""}) {
            if (text.empty() && lineEnd.empty()) continue;   // nothing after the comma: no item there
            SCOPED_TRACE(text + " ending " + std::to_string(lineEnd.size()));
            ItemFileReader r(text + "," + text + lineEnd + (lineEnd.empty() ? "" : "7"));
            EXPECT_EQ(r.ReadBool(), expected);
            EXPECT_EQ(r.ReadBool(), expected);
            if (!lineEnd.empty()) {
                EXPECT_EQ(r.ReadInt(), 7);   // the line end was passed, and only it
            }
            EXPECT_TRUE(r.AtEnd());
        }
}

// Texts of every shape read alike as a copy and as a view, and pass their line end.
TEST(ItemFile, TextFieldsOfEveryShape) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"a b\"", "a b"}, {"\"\"", ""},   {"\"x\"junk", "x"}, {"  \"y\"", "y"},
        {"plain  ", "plain"}, {"\"q,r\"", "q,r"}, {"", ""},       {"\"two\r\nlines\"", "two\r\nlines"},
    };
    for (const auto& [item, expected] : cases)
        for (const std::string lineEnd : {"\r\n", "\n", "\r", ""}) {
            if (item.empty() && lineEnd.empty()) continue;   // nothing after the comma: no item there
            SCOPED_TRACE(item + " ending " + std::to_string(lineEnd.size()));
            const std::string tail = lineEnd.empty() ? "" : lineEnd + "7";
            ItemFileReader r(item + "," + item + tail);
            EXPECT_EQ(r.ReadText(), expected);
            EXPECT_EQ(r.ReadTextView(), expected);
            if (!lineEnd.empty()) {
                EXPECT_EQ(r.ReadInt(), 7);
            }
            EXPECT_TRUE(r.AtEnd());
        }
}

// Lines are told right at every position, asked in any order, whatever the mix of
// line ends (a CR LF split over where a count stopped included) and line lengths.
TEST(ItemFile, LineOfEveryPositionAskedInAnyOrder) {
    std::string data;
    const char* const ends[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
    for (size_t line = 0; line < 60; ++line) data += std::string(line * 7 % 41, 'x') + ends[line % 5];
    data += "last";
    std::vector<int> expected(data.size() + 1, 1);
    for (size_t i = 1; i <= data.size(); ++i) {
        const char c = data[i - 1];
        const bool ends = c == '\n' || (c == '\r' && (i == data.size() || data[i] != '\n'));
        expected[i] = expected[i - 1] + (ends ? 1 : 0);
    }
    ItemFileReader r(data);
    std::vector<size_t> order;
    for (size_t i = 0; i <= data.size(); ++i) order.push_back(i);             // forward
    for (size_t i = data.size() + 1; i-- > 0;) order.push_back(i);            // back
    for (size_t i = 0; i <= data.size(); ++i) order.push_back(i * 7919 % (data.size() + 1));   // leaps
    for (const size_t pos : order) ASSERT_EQ(r.LineAt(pos), expected[pos]) << pos;
    EXPECT_EQ(r.LineAt(data.size() + 5), expected[data.size()]);
    EXPECT_EQ(r.LastLine(), expected[data.size() - 1]);
    // The line ends between two positions, in any span; none in a span turned round.
    for (size_t from = 0; from <= data.size(); from += 3)
        for (size_t to = from; to <= data.size(); to += 5)
            ASSERT_EQ(r.LineEnds(from, to), expected[to] - expected[from]) << from << " " << to;
    EXPECT_EQ(r.LineEnds(40, 10), 0);
    EXPECT_EQ(r.LineEnds(0, data.size() + 5), expected[data.size()] - 1);
}
