#include "store/ProjectFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/BitmapLookup.h"
#include "model/Document.h"
#include "model/PageObjectFactory.h"
#include "model/cBitmap.h"
#include "model/cPages.h"
#include "model/cText.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "store/Backup.h"
#include "data/DisplaySettings.h"
#include "data/ErrorLog.h"
#include "data/ItemFile.h"
#include "data/InputFile.h"
#include "data/Lookups.h"
#include "store/IdInUse.h"
#include "store/InternalVariables.h"
#include "store/ProjectHooks.h"
#include "store/ProjectState.h"
#include "store/ReaderMessages.h"
#include "store/VariableList.h"
#include "data/SchedulerNames.h"
#include "data/Tables.h"

namespace fs = std::filesystem;

namespace {

constexpr int MaxShownMessages = 20;      // one reading shows at most this many
constexpr int16_t MaxArrayBufferLimit = 50;

std::shared_ptr<cText> AsText(const PageObjectPtr& o) {
    if (!o || o->Tag() != ObjectKind::Text) return nullptr;
    return std::dynamic_pointer_cast<cText>(o);
}

// ------------------------------------------------------------------ writing

void WritePage(ItemFileWriter& w, cLines& page) {
    page.Save(w);
    // The page holds its objects while they are written.
    std::vector<cText*> indexed, plain;
    for (const auto& o : page) {
        cText* const t = o && o->Tag() == ObjectKind::Text ? dynamic_cast<cText*>(o.get()) : nullptr;
        if (!t) continue;
        t->Saved(false);
        (t->Index() > 0 ? indexed : plain).push_back(t);
    }
    // Fields with a selection index first, by ascending index (equal ones in page
    // order), then the diagrams, the fields without an index, and the rest.
    std::stable_sort(indexed.begin(), indexed.end(),
                     [](const auto& a, const auto& b) { return a->Index() < b->Index(); });
    for (const auto& t : indexed) {
        t->Save(w);
        t->Saved(true);
    }
    for (const auto& o : page)
        if (o->Tag() == ObjectKind::Diagram) o->Save(w);
    for (const auto& t : plain) {
        t->Save(w);
        t->Saved(true);
    }
    for (const auto& o : page)
        if (o->Tag() != ObjectKind::Text && o->Tag() != ObjectKind::Diagram) o->Save(w);
}

void WriteProjectRecord(ItemFileWriter& w) {
    w.Write(std::string("Project2"));
    w.Write(gProject.ProgramID);
    w.Write(gProject.Invert0);
    w.Write(gProject.Jump0);
    w.Write(gProject.FileXfer);
    w.Write(gProject.Turn);
    w.Write(gProject.MaxArrayBuffers);
    w.Write(gProject.InitNV);
    w.Write(gProject.PollNV);
    w.Write(gProject.DecChar);
    w.Write(gProject.Comment);
    w.EndRecord();
}

// ------------------------------------------------------------------ reading

struct StagedPage {
    int16_t num = 0;
    std::string name;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, aktZeit = 0;
    std::vector<PageObjectPtr> objects;
    bool leftOut = false;   // merge: a page of a scheduler the project keeps its own of
};

// The project settings a project record carries.
struct StagedSettings {
    tProject values;
    int16_t maxArrayBuffers = 10;
    bool recordRead = false;
    bool phoneRead = false;
    std::string phone;
};

size_t gPieceSize = 64 * 1024;

// The bytes of a file in pieces of about gPieceSize, each ending after a line end
// (the last one at the end of the file), so that no line is cut in two: the
// reader holds one piece at a time instead of the whole file. Bytes given back to
// Next go in front of the next piece (a record the piece ended in the middle of).
class FilePieces {
public:
    // The whole of `bytes` as one piece.
    explicit FilePieces(std::string bytes) : tail_(std::move(bytes)), ended_(true) {}
    // The bytes of the file, read block by block (each checked as it is read).
    explicit FilePieces(InputFile& in) : in_(&in) {}

    // `kept` followed by the next bytes up to the last line end among them. With
    // `toQuote` the piece runs on at least to the first double quote after `kept`
    // (the closing quote of a text that runs on over line ends), or to the end of
    // the file when there is none.
    std::string Next(std::string_view kept, bool toQuote = false) {
        std::string piece(kept);
        piece += tail_;
        tail_.clear();
        const size_t from = piece.size();
        if (toQuote && piece.find('"', kept.size()) != std::string::npos) toQuote = false;
        size_t quoteFrom = piece.size();   // the quote is looked for from here on
        // The piece is cut behind the quote waited for, never in front of it.
        size_t lower = from;
        while (!ended_) {
            size_t got = 0;
            try {
                got = in_->ReadBlock(piece, gPieceSize);
            } catch (const ProgramError& e) {
                failure_ = e.Description();
                throw;
            }
            if (got < gPieceSize) ended_ = true;
            if (toQuote) {
                const size_t quote = piece.find('"', quoteFrom);
                if (quote == std::string::npos) {
                    quoteFrom = piece.size();
                    if (ended_) break;
                    continue;
                }
                toQuote = false;
                lower = std::max(from, quote);
            }
            // A CR at the very end may be the first half of a CR LF: it waits.
            size_t cut = piece.size();
            while (cut > lower && piece[cut - 1] != '\n' && (piece[cut - 1] != '\r' || cut == piece.size())) --cut;
            if (ended_) break;
            if (cut > lower) {
                tail_.assign(piece, cut, std::string::npos);
                piece.resize(cut);
                break;
            }
        }
        return piece;
    }
    // Whether the piece Next gave last ends at the end of the file.
    bool AtEnd() const { return ended_ && tail_.empty(); }
    // Why the reading of the file stopped ("" while it goes on).
    const std::string& Failure() const { return failure_; }

private:
    InputFile* in_ = nullptr;
    std::string failure_;
    std::string tail_;
    bool ended_ = false;
};

bool SameNoCase(const std::string& a, const std::string& b) { return LowerText(a) == LowerText(b); }

// The first line of what stands from a position on: where it ends (its first
// line end, or the end of the data) and whether it holds an odd number of double
// quotes.
struct LineLook {
    size_t end = 0;
    bool unclosedQuote = false;
};

LineLook LookAtLine(std::string_view data, size_t pos) {
    const char* const begin = data.data();
    const char* p = begin + pos;
    const char* const end = begin + data.size();
    unsigned odd = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the quotes up to the first line end, by their
    // parity. The masks of the quotes are folded into one, whose parity is theirs.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    unsigned quotes = 0;
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned here = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
        const unsigned ends = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        if (ends != 0) {
            quotes ^= here & ((ends & (0u - ends)) - 1);   // those before the line end
            return {static_cast<size_t>(p - begin) + static_cast<size_t>(__builtin_ctz(ends)),
                    __builtin_parity(quotes) != 0};
        }
        quotes ^= here;
    }
    odd = static_cast<unsigned>(__builtin_parity(quotes));
#endif
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '\r' || c == '\n') break;
        if (c == '"') odd ^= 1u;
    }
    return {static_cast<size_t>(p - begin), odd != 0};
}

// The line ends of a piece up to a position, carried on record by record: a
// record that ends right after the line end its first line ends with (nearly
// every one) adds that one, told by the look every record's first line gets
// anyway; only the bytes of other records are counted.
class PieceLines {
public:
    // The piece of `r` from `pos` on; the line ends in front of it are counted.
    PieceLines(const ItemFileReader& r, size_t pos) : reader_(r), pos_(pos), ends_(r.LineEnds(0, pos)) {}
    // Passes on (or back) to `pos`.
    void MoveTo(size_t pos) {
        if (pos == after_)
            ++ends_;
        else if (pos >= pos_)
            ends_ += reader_.LineEnds(pos_, pos);
        else
            ends_ = reader_.LineEnds(0, pos);
        pos_ = pos;
        after_ = std::string_view::npos;
    }
    // At a record's start, whose first line ends at `lineEnd` (the end of the
    // data when it has no line end).
    void AtRecord(size_t start, size_t lineEnd) {
        MoveTo(start);
        // Behind the data's last byte stands a NUL: no line end.
        const char* const end = reader_.Data().data() + lineEnd;
        after_ = lineEnd + (end[0] == '\r' && end[1] == '\n' ? 2 : 1);
    }
    // The line ends passed, and the line (from 1) of the position passed to last.
    int LineEnds() const { return ends_; }
    int Line() const { return ends_ + 1; }

private:
    const ItemFileReader& reader_;
    size_t pos_;
    int ends_;
    size_t after_ = std::string_view::npos;   // the position after the first line end from pos_ on
};

}  // namespace

// Reads a project file once: the file is loaded and (in place of the project)
// parsed by Check, silently; Run then takes in what Check staged, showing the
// messages of the parse as the reading would have shown them.
class ProjectReader {
public:
    ProjectReader(std::string path, bool merge) : path_(std::move(path)), merge_(merge) {}
    bool Run();
    // The message Run would end with before changing anything ("" when none);
    // nothing is shown.
    std::string Check();

private:
    void Report(const std::string& text);
    // A message about the record on line `line` of the piece, naming the file and the line.
    void ReportRecord(int line, const std::string& text) {
        Report(path_ + ", line " + std::to_string(linesBefore_ + line) + ": " + text);
    }
    // Opens the file (a merge reads its bytes as well); false (with the message in
    // `problem`) when it cannot be opened.
    bool Load(std::string& problem);
    // The message for a file that cannot be read, `look` saying why (what it is,
    // what its bytes look like, or the system's cause).
    std::string CannotReadProblem(const std::string& look) const;
    void Prepare();
    // Reads the records into the staging fields; gFileVersion is the file's layout.
    // The reader reads each piece's bytes where they are.
    void Parse(FilePieces& pieces);
    // Whether the record being read ran to the end of a piece that is not the
    // file's last: the next piece may hold the rest of it, so it is read again
    // from its start with that piece.
    bool RanOut(const ItemFileReader& r) const { return !lastPiece_ && r.Position() >= r.Data().size(); }
    // How a record whose first line leaves a quote open was read.
    enum class OpenQuote { Read, RanOut, Refused };
    // Reads the record at the reader's position, whose first line ends at
    // `lineEnd` with a quote left open: only a project record whose comment (its
    // last item) begins on that line and runs on over line ends to its closing
    // quote, behind which its line leaves no quote open, is read (the reader then
    // stands behind the comment, as after a comment of one line); any other is
    // refused, the reader's position left anywhere.
    OpenQuote ReadOverLineEnds(ItemFileReader& r, size_t lineEnd);
    std::string NoPageProblem() const { return "The file " + path_ + " holds no page; the project was not changed."; }
    // What the pages and objects read would overflow when taken over ("" when nothing):
    // the counters that number pages and objects stop at 32767.
    std::string LimitProblem() const {
        const size_t existing = merge_ && gPages ? static_cast<size_t>(gPages->Count()) : 0;
        if (existing + pages_.size() > static_cast<size_t>(INT16_MAX))
            return "The file " + path_ + " holds more pages than a project can (32767); the project was not changed.";
        for (const StagedPage& p : pages_)
            if (p.objects.size() > static_cast<size_t>(INT16_MAX))
                return "The page \"" + p.name + "\" of " + path_ + " holds " + std::to_string(p.objects.size()) +
                       " objects, more than a page can (32767); the project was not changed.";
        return "";
    }
    // Reads the records of a piece; the position of a record to read again with
    // the next piece, or npos when the piece was read to its end. `lineEnds` is
    // then the number of line ends in front of that position (or the whole piece's).
    size_t ReadRecords(ItemFileReader& r, int& lineEnds);
    // False, nothing taken, when the record ran out of its piece.
    bool ReadPageLine(ItemFileReader& r);
    // With `lineEnd` (where the record's first line ends, when it leaves a quote
    // open) the record is refused unless that quote opens its comment: nothing is
    // taken, and false is returned with `refused` set.
    bool ReadProjectRecord(ItemFileReader& r, bool withPoll, size_t lineEnd = std::string_view::npos,
                           bool* refused = nullptr);
    void AddObject(std::string_view word, PageObjectPtr o);
    void Commit();

    std::string path_;
    bool merge_;
    bool dry_ = false;   // checking only: messages wait in pending_
    bool checked_ = false;
    bool loaded_ = false;
    std::string data_, loadProblem_;       // a merge's bytes, read when checked
    std::optional<InputFile> in_;          // the file, read piece by piece
    int linesBefore_ = 0;                  // the lines of the pieces read before
    bool lastPiece_ = true;
    bool quoteRunsOn_ = false;             // the record read again waits for a closing quote
    std::string parsedVersion_;            // the layout the file was parsed with
    std::vector<std::string> pending_;     // the parse's messages, not yet shown
    bool failed_ = false;
    int shown_ = 0;
    int suppressed_ = 0;

    std::vector<StagedPage> pages_;
    std::vector<PageObjectPtr> loose_;     // merge: objects before the first page line
    bool pageOpen_ = false;                // objects go to pages_.back()
    StagedSettings settings_;
    int16_t pageCount_ = 1;
    int16_t running_ = 1;                  // merge: the next page number
    std::vector<std::string> oldNames_;    // merge: names of the pages before
    std::vector<std::pair<std::string, std::string>> renamed_;
    std::vector<DroppedScheduler> dropped_;   // merge: the schedulers the list's merge left out
    std::vector<std::string> leftOut_;        // merge: the pages of those left out, as read
    // Whether a page read in a merge is one of a scheduler left out: its own page,
    // and the holidays page where the project has one.
    bool LeftOut(const std::string& name) const;
    // The message naming the schedulers left out, their targets and the pages left out.
    std::string DroppedSchedulersNotice() const;
};

bool ProjectReader::LeftOut(const std::string& name) const {
    if (dropped_.empty()) return false;
    for (const DroppedScheduler& d : dropped_)
        if (SameNoCase(name, "__Scheduler" + std::to_string(d.number))) return true;
    return SameNoCase(name, kSchedulerHolidays) &&
           std::any_of(oldNames_.begin(), oldNames_.end(), [&](const auto& n) { return SameNoCase(n, name); });
}

std::string ProjectReader::DroppedSchedulersNotice() const {
    if (dropped_.empty()) return "";
    std::string text = "The project holds schedulers of these numbers already; it keeps its own, and those of " +
                       path_ + " were left out:";
    for (const DroppedScheduler& d : dropped_) {
        std::string targets;
        for (const std::string& t : d.targets)
            if (!t.empty()) targets += (targets.empty() ? "" : ", ") + t;
        text += "\r\nScheduler" + std::to_string(d.number) + ", switching " + (targets.empty() ? "nothing" : targets);
    }
    if (!leftOut_.empty()) {
        text += "\r\nTheir pages were left out: ";
        for (size_t i = 0; i < leftOut_.size(); ++i) text += (i > 0 ? ", " : "") + leftOut_[i];
    }
    return text;
}

void ProjectReader::Report(const std::string& text) {
    failed_ = true;
    if (dry_) {
        pending_.push_back(text);
        return;
    }
    if (shown_ >= MaxShownMessages) {
        ++suppressed_;
        return;
    }
    ++shown_;
    MsgBox(text);
}

namespace {
// What a record is, told by its first item.
enum class RecordWord : uint8_t { Page, ProjectWithPoll, Project, Object, Unknown };

struct WordMeaning {
    RecordWord word = RecordWord::Unknown;
    int16_t kind = 0;   // an object's kind
};

WordMeaning MeaningOf(const std::string& word) {
    if (word == "#Page" || word == "#Seite") return {RecordWord::Page, 0};
    if (word == "Project2" || word == "Projekt2") return {RecordWord::ProjectWithPoll, 0};
    if (word == "Project" || word == "Projekt") return {RecordWord::Project, 0};
    if (const int16_t kind = KindOfTypeWord(word)) return {RecordWord::Object, kind};
    return {};
}

// The meanings of the short words met so far: a file names few kinds of records,
// and each record's word is then told by one comparison of its bytes as a number.
class RecordWords {
public:
    // `readable` is how many bytes from the word's start may be read (the data's
    // rest and the NUL behind it).
    WordMeaning Of(std::string_view word, size_t readable) {
        if (word.size() > sizeof(uint64_t)) return MeaningOf(std::string(word));
        uint64_t key = 0;
        if (readable >= sizeof key) {
            std::memcpy(&key, word.data(), sizeof key);   // one load; the bytes past the word are masked off
            if (word.size() < sizeof key) key &= (uint64_t{1} << (8 * word.size())) - 1;
        } else {
            std::memcpy(&key, word.data(), word.size());
        }
        // Records of a kind tend to stand together: the word met last is tried first.
        if (known_[last_].key == key && known_[last_].size == word.size()) return known_[last_].meaning;
        for (size_t i = 0; i < count_; ++i)
            if (known_[i].key == key && known_[i].size == word.size()) {
                last_ = i;
                return known_[i].meaning;
            }
        const WordMeaning meaning = MeaningOf(std::string(word));
        if (count_ < known_.size()) {
            last_ = count_;
            known_[count_++] = {key, word.size(), meaning};
        }
        return meaning;
    }

private:
    struct Known {
        uint64_t key = 0;
        size_t size = 0;
        WordMeaning meaning;
    };
    std::array<Known, 16> known_{};
    size_t count_ = 0;
    size_t last_ = 0;   // the entry found last
};

// After a failed record, the reading goes on at the start of the next line.
void SkipRestOfLine(ItemFileReader& r, std::string_view data) {
    const size_t pos = r.Position();
    if (pos == 0 || pos >= data.size()) return;
    if (data[pos - 1] == '\r' || data[pos - 1] == '\n') return;
    try {
        r.ReadLine();
    } catch (const std::exception&) {
    }
}
}  // namespace

bool ProjectReader::ReadPageLine(ItemFileReader& r) {
    StagedPage p;
    p.num = r.ReadInt();
    p.name = r.ReadText();
    if (gFileVersion == "ALT") {
        p.x2 = gMaxX;
        p.y2 = gMaxY;
    } else {
        p.x1 = r.ReadInt();
        p.y1 = r.ReadInt();
        p.x2 = r.ReadInt();
        p.y2 = r.ReadInt();
        if (gFileVersion != "1.1") p.aktZeit = r.ReadInt();
    }
    if (RanOut(r)) return false;
    if (merge_ && LeftOut(p.name)) {
        // Its objects are read with it and dropped; links to it keep the name,
        // which leads to the project's own page of that name.
        p.leftOut = true;
        leftOut_.push_back(p.name);
        pages_.push_back(std::move(p));
        pageOpen_ = true;
        return true;
    }
    if (merge_) {
        if (p.num < running_) p.num = running_;
        running_ = static_cast<int16_t>(std::min<int>(running_ + 1, INT16_MAX));
        const std::string read = p.name;
        auto taken = [&](const std::string& name) {
            return std::any_of(oldNames_.begin(), oldNames_.end(), [&](const auto& n) { return SameNoCase(n, name); });
        };
        while (taken(p.name)) p.name += "_I";
        if (p.name != read) renamed_.emplace_back(read, p.name);
    }
    if (p.num > pageCount_) pageCount_ = p.num;
    // Pages tend to hold about as many objects as the one before.
    if (!pages_.empty()) p.objects.reserve(pages_.back().objects.size());
    pages_.push_back(std::move(p));
    pageOpen_ = true;
    return true;
}

bool ProjectReader::ReadProjectRecord(ItemFileReader& r, bool withPoll, size_t lineEnd, bool* refused) {
    StagedSettings s = settings_;
    tProject& v = s.values;
    v.ProgramID = r.ReadText();
    v.Invert0 = r.ReadBool();
    v.Jump0 = r.ReadBool();
    v.FileXfer = r.ReadBool();
    v.Turn = r.ReadBool();
    s.maxArrayBuffers = r.ReadInt();
    v.InitNV = r.ReadBool();
    if (withPoll) v.PollNV = r.ReadBool();
    v.DecChar = r.ReadInt();
    const std::string_view data = r.Data();
    size_t comment = r.Position();
    while (comment < data.size() && (data[comment] == ' ' || data[comment] == '\t')) ++comment;
    v.Comment = r.ReadText();
    if (RanOut(r)) return false;
    if (lineEnd != std::string_view::npos) {
        // The quote the first line leaves open is the comment's: the comment opens
        // on that line and closes on a later one. What follows the closing quote on
        // its line is read as it is behind a comment of one line (a further item is
        // reported as a record of no known kind), so long as it leaves no quote
        // open: a quote left open there means the comment was never closed and took
        // the next record's opening quote for its closing one.
        const size_t close = comment < data.size() ? data.find('"', comment + 1) : std::string_view::npos;
        if (comment >= lineEnd || data[comment] != '"' || close == std::string_view::npos || close < lineEnd ||
            LookAtLine(data, close + 1).unclosedQuote) {
            if (refused) *refused = true;
            return false;
        }
    }
    if (withPoll) {
        const size_t at = v.Comment.find("@#");
        s.phone = at == std::string::npos ? std::string() : v.Comment.substr(at + 2);
        s.phoneRead = true;
    }
    s.recordRead = true;
    settings_ = std::move(s);
    return true;
}

void ProjectReader::AddObject(std::string_view word, PageObjectPtr o) {
    if (pageOpen_) {
        pages_.back().objects.push_back(std::move(o));
    } else if (merge_) {
        loose_.push_back(std::move(o));
    } else {
        Report("Error: " + std::string(word) + " stands before the first page and was dropped.");
    }
}

ProjectReader::OpenQuote ProjectReader::ReadOverLineEnds(ItemFileReader& r, size_t lineEnd) {
    // The record's word stands whole on its first line.
    const std::string_view data = r.Data();
    size_t at = r.Position();
    while (at < lineEnd && (data[at] == ' ' || data[at] == '\t')) ++at;
    if (at < lineEnd && data[at] == '"' && data.find('"', at + 1) >= lineEnd) return OpenQuote::Refused;
    try {
        const RecordWord word = MeaningOf(r.ReadText()).word;
        if (word != RecordWord::ProjectWithPoll && word != RecordWord::Project) return OpenQuote::Refused;
        bool refused = false;
        if (ReadProjectRecord(r, word == RecordWord::ProjectWithPoll, lineEnd, &refused)) return OpenQuote::Read;
        return refused ? OpenQuote::Refused : OpenQuote::RanOut;
    } catch (const std::exception&) {
        // A comment whose closing quote lies past this piece is read again with
        // the next piece, which runs on to that quote; one that the file does not
        // close is refused.
        if (!RanOut(r)) return OpenQuote::Refused;
        quoteRunsOn_ = true;
        return OpenQuote::RanOut;
    }
}

size_t ProjectReader::ReadRecords(ItemFileReader& r, int& lineEnds) {
    const std::string_view data = r.Data();
    RecordWords words;
    PieceLines lines(r, r.Position());
    // The record at `start` is read again with the next piece.
    const auto readAgain = [&](size_t start) {
        lineEnds = lines.LineEnds();
        return start;
    };
    while (!r.AtEnd()) {
        const size_t start = r.Position();
        // A quote not closed on its line ends there: that record is refused, and the
        // next line is read as the next record, so one damage gives one message.
        const LineLook look = LookAtLine(data, start);
        lines.AtRecord(start, look.end);
        if (look.unclosedQuote) {
            // A project's comment may hold line ends: it runs on to its closing quote.
            const OpenQuote read = ReadOverLineEnds(r, look.end);
            if (read == OpenQuote::Read) continue;
            if (read == OpenQuote::RanOut) return readAgain(start);
            ReportRecord(lines.Line(), "A quote is not closed on this line; the record was not read.");
            r.Seek(start);
            r.ReadLine();
            continue;
        }
        std::string_view word;
        try {
            word = r.ReadTextView();
        } catch (const std::exception& e) {
            if (RanOut(r)) return readAgain(start);
            ReportRecord(lines.Line(), FailureDescription(e));
            break;
        }
        if (word.empty()) continue;
        try {
            const WordMeaning meaning = words.Of(word, static_cast<size_t>(data.data() + data.size() + 1 - word.data()));
            switch (meaning.word) {
            case RecordWord::Page:
                if (!ReadPageLine(r)) return readAgain(start);
                break;
            case RecordWord::ProjectWithPoll:
                if (!ReadProjectRecord(r, true)) return readAgain(start);
                break;
            case RecordWord::Project:
                if (!ReadProjectRecord(r, false)) return readAgain(start);
                break;
            case RecordWord::Object: {
                PageObjectPtr o = NewPageObject(meaning.kind);
                SetCellWidth(*o, gCharW);
                o->Read(r, gFileVersion);
                if (RanOut(r)) return readAgain(start);
                if (meaning.kind == ObjectKind::Bitmap) {
                    // A placed bitmap takes its size from the library's entry of its name.
                    auto& bitmap = static_cast<cBitmap&>(*o);
                    bitmap.FollowLibrary(LibraryEntryNamed(bitmap.Name()).get());
                }
                AddObject(word, std::move(o));
                break;
            }
            case RecordWord::Unknown:
                if (RanOut(r)) return readAgain(start);
                // A record of no known kind is dropped whole, its items unread.
                ReportRecord(lines.Line(), "Error: " + std::string(word));
                SkipRestOfLine(r, data);
                break;
            }
        } catch (const std::exception& e) {
            if (RanOut(r)) return readAgain(start);
            // The record is dropped whole; the next line starts the next one.
            ReportRecord(lines.Line(), FailureDescription(e));
            SkipRestOfLine(r, data);
        }
    }
    lines.MoveTo(data.size());
    lineEnds = lines.LineEnds();
    return std::string_view::npos;
}

void ProjectReader::Commit() {
    std::string firstNewKey;
    if (!merge_) {
        gPage.reset();
        gAktObj.reset();
        CallHook(TheProjectHooks().dropSelection);
        gPages = std::make_shared<cPages>();
    } else if (!gPages) {
        gPages = std::make_shared<cPages>();
    }
    if (!loose_.empty()) {
        if (gPage) {
            gPage->Reserve(static_cast<size_t>(gPage->Count()) + loose_.size());
            for (const auto& o : loose_) AddShowingIdInUse(*gPage, o);
        } else
            Report("Error: the objects in front of the first page have no page to go to and were dropped.");
    }
    for (auto& p : pages_) {
        if (p.leftOut) continue;
        if (merge_)
            for (const auto& o : p.objects)
                if (auto t = AsText(o); t && !t->Adresse().empty())
                    for (const auto& [from, to] : renamed_)
                        if (SameNoCase(t->Adresse(), from)) {
                            t->Adresse(to);
                            break;
                        }
        PagePtr page = gPages->Add(p.num, p.name, p.x1, p.y1, p.x2, p.y2, p.aktZeit);
        if (firstNewKey.empty()) firstNewKey = page->ID();
        page->Reserve(p.objects.size());
        for (auto& o : p.objects) AddShowingIdInUse(*page, std::move(o));
    }
    gPageCount = pageCount_;

    if (settings_.recordRead || !merge_) {
        const tProject& v = settings_.values;
        gProject.ProgramID = v.ProgramID;
        gProject.Comment = v.Comment;
        gProject.Invert0 = v.Invert0;
        gProject.Jump0 = v.Jump0;
        gProject.FileXfer = v.FileXfer;
        gProject.Turn = v.Turn;
        gProject.InitNV = v.InitNV;
        gProject.PollNV = v.PollNV;
        gProject.DecChar = v.DecChar;
    }
    if (settings_.phoneRead) gPhone = settings_.phone;
    if (!merge_) {
        ApplyProjectSettings(settings_.maxArrayBuffers);
    } else {
        gProject.MaxArrayBuffers =
            std::clamp<int16_t>(std::max<int16_t>(gProject.MaxArrayBuffers, GetArrayCnt()), 1, MaxArrayBufferLimit);
    }

    // The first page is shown; after a merge that may have lost "Page00001".
    gPage.reset();
    for (const auto& p : *gPages)
        if (p->ID() == "Page00001") gPage = p;
    if (!gPage && gPages->Count() > 0) gPage = gPages->Item(1L);
    ProjectHooks& hooks = TheProjectHooks();
    if (!gReloading) CallHook(hooks.clearUndo);
    if (gPage) {
        gPageNr = gPage->PageNum();
        CallHook(hooks.showStatus, 1, PageStatusText(gPageNr));
        CallHook(hooks.showPageName, gPage->Name());
        CallHook(hooks.showStatus, 4, "Refreshing time [sec]: " + std::to_string(gPage->AktZeit()));
        CallHook(hooks.repaint);
        CallHook(hooks.saveUndo);
    }
    CallHook(hooks.setCaption, "Morvelan - " + gProjectFile);
    gWorkDir = GetPath(path_);
    gSaved = true;
}

bool ProjectReader::Load(std::string& problem) {
    try {
        const std::string file = FindFileNoCase(path_);
        if (file.empty()) RaiseError(err::FileNotFound);
        if (merge_) {
            // A merge depends on the pages in memory when it is taken in, so it is
            // parsed then: its bytes are read now, whatever the file holds by then.
            data_ = ReadTextFile(file, TextFileKind::ProjectFile);
        } else {
            in_.emplace(file, TextFileKind::ProjectFile);
        }
        return true;
    } catch (const ProgramError& e) {
        problem = e.Number() == err::FileNotFound ? e.Description() + ": " + path_ : CannotReadProblem(e.Description());
        return false;
    } catch (const std::exception& e) {
        problem = FailureDescription(e) + ": " + path_;
        return false;
    }
}

void ProjectReader::Prepare() {
    if (merge_) {
        // The list's merge that came before names the schedulers it left out.
        dropped_ = std::move(gDroppedSchedulers);
        gDroppedSchedulers.clear();
        if (gPages)
            for (const auto& p : *gPages) oldNames_.push_back(p->Name());
        pageCount_ = gPageCount;
        running_ = static_cast<int16_t>(std::min<int>(gPageCount + 1, INT16_MAX));
        settings_.values = gProject;
    } else {
        tProject& v = settings_.values;
        v.ProgramID = "Kelvaris";
        v.Invert0 = v.Jump0 = v.FileXfer = v.InitNV = v.PollNV = false;
        v.Turn = true;
        v.DecChar = 0;
        v.Comment.clear();
        pageCount_ = 1;
    }
}

void ProjectReader::Parse(FilePieces& pieces) {
    linesBefore_ = 0;
    quoteRunsOn_ = false;
    std::string piece = pieces.Next({});
    bool versionRead = false;
    for (;;) {
        lastPiece_ = pieces.AtEnd();
        ItemFileReader r(std::move(piece));
        if (!versionRead) {
            std::string first;
            try {
                if (!r.AtEnd()) first = r.ReadText();
            } catch (const std::exception&) {
            }
            if (RanOut(r)) {
                // The first item runs on past this piece: the next one is added to it.
                piece = pieces.Next(r.Data());
                continue;
            }
            versionRead = true;
            if (LowerText(first).find("version") != std::string::npos) {
                gFileVersion = first.size() >= 3 ? first.substr(first.size() - 3) : first;
            } else {
                gFileVersion = "ALT";
                r.Seek(0);   // the first item is a record of its own
            }
        }
        int lineEnds = 0;
        const size_t again = ReadRecords(r, lineEnds);
        if (lastPiece_) break;
        const size_t next = again == std::string_view::npos ? r.Data().size() : again;
        linesBefore_ += lineEnds;
        piece = pieces.Next(r.Data().substr(next), std::exchange(quoteRunsOn_, false));
    }
    linesBefore_ = 0;
}

std::string ProjectReader::CannotReadProblem(const std::string& look) const {
    return "The project file " + path_ + " cannot be read: " + look;
}

std::string ProjectReader::Check() {
    checked_ = true;
    loaded_ = Load(loadProblem_);
    if (!loaded_) return loadProblem_;
    // A merge depends on the pages in memory when it is taken in: it is parsed then.
    if (merge_) return "";
    dry_ = true;
    const std::string previousVersion = gFileVersion;
    Prepare();
    // The file is read piece by piece as it is parsed: no more of its bytes are
    // held at a time than a piece (and a record that runs on past one).
    std::string unread;
    FilePieces pieces(*in_);
    try {
        Parse(pieces);
    } catch (const ProgramError&) {
        // The reading stopped at the block that is not text, or could not go on.
        if (pieces.Failure().empty()) throw;
        unread = pieces.Failure();
    }
    in_.reset();
    if (!unread.empty()) {
        // Nothing of what was parsed is taken, and the parse's messages are not
        // shown.
        loaded_ = false;
        loadProblem_ = CannotReadProblem(unread);
        pending_.clear();
        pages_.clear();
        loose_.clear();
        gFileVersion = previousVersion;
        dry_ = false;
        return loadProblem_;
    }
    parsedVersion_ = gFileVersion;
    gFileVersion = previousVersion;
    dry_ = false;
    return pages_.empty() ? NoPageProblem() : LimitProblem();
}

bool ProjectReader::Run() {
    WaitCursor wait;
    const bool checkedBefore = checked_;
    if (!checked_) Check();
    if (!loaded_) {
        MsgBox(loadProblem_);
        return false;
    }
    const std::string previousVersion = gFileVersion;
    if (merge_) {
        Prepare();
        FilePieces pieces(std::move(data_));
        Parse(pieces);
    } else {
        gFileVersion = parsedVersion_;
        // The library may have changed since an earlier check: placed bitmaps take
        // their size from the one in memory now.
        if (checkedBefore)
            for (const auto& p : pages_)
                for (const auto& o : p.objects)
                    if (o->Tag() == ObjectKind::Bitmap)
                        if (auto bitmap = std::dynamic_pointer_cast<cBitmap>(o)) bitmap->FollowLibrary(LibraryEntryNamed(bitmap->Name()).get());
        const std::vector<std::string> messages = std::move(pending_);
        for (const auto& text : messages) Report(text);
    }
    auto reportSuppressed = [&] {
        if (suppressed_ > 0)
            MsgBox(std::to_string(suppressed_) + " further messages about " + path_ + " were not shown.");
    };
    if (!merge_ && pages_.empty()) {
        gFileVersion = previousVersion;
        Report(NoPageProblem());
        reportSuppressed();
        return false;
    }
    // Nothing is taken over that the project's counters could not number.
    if (const std::string limit = LimitProblem(); !limit.empty()) {
        gFileVersion = previousVersion;
        Report(limit);
        reportSuppressed();
        return false;
    }
    Commit();
    if (const std::string notice = DroppedSchedulersNotice(); !notice.empty())
        ReaderMessage(notice, MsgIcon::Exclamation, "Project import");
    // The pages belong to the project now: the reader holds none of them (nor
    // their memory) for as long as it lives.
    std::vector<StagedPage>().swap(pages_);
    std::vector<PageObjectPtr>().swap(loose_);
    reportSuppressed();
    return !failed_;
}

void SetProjectReadPieceSize(size_t bytes) { gPieceSize = bytes > 0 ? bytes : 64 * 1024; }

std::string ProjectVersionItem() {
    const ProgramInfo& p = TheProgram();
    return "Version " + std::to_string(p.major) + "." + std::to_string(p.minor) + "." + std::to_string(p.revision) +
           " 1.4";
}

bool SaveProjectFile(const std::string& fileName) {
    WaitCursor wait;
    try {
        // The file is written as it is made, a few pages at a time: no more of it
        // is held than a piece.
        constexpr size_t PieceBytes = 64 * 1024;
        ItemFileWriter w;
        w.Reserve(PieceBytes + PieceBytes / 2);
        bool started = false, ended = false;
        auto page = gPages ? gPages->begin() : decltype(gPages->begin()){};
        const BytePieces pieces = [&]() -> std::string_view {
            w.Clear();
            if (!started) {
                w.Write(ProjectVersionItem());
                w.EndRecord();
                started = true;
            }
            while (!ended && w.View().size() < PieceBytes) {
                if (gPages && page != gPages->end()) {
                    WritePage(w, **page);
                    ++page;
                } else {
                    WriteProjectRecord(w);
                    ended = true;
                }
            }
            return w.View();
        };
        WriteProjectFile(fileName, gProjectFile, pieces);
    } catch (const std::exception& e) {
        MsgBox(FailureDescription(e));
        return false;
    }
    if (!gTempSave) gSaved = true;
    return true;
}

void ApplyProjectSettings(int16_t maxArrayBuffers) {
    gProject.MaxArrayBuffers =
        std::clamp<int16_t>(std::max<int16_t>(maxArrayBuffers, GetArrayCnt()), 1, MaxArrayBufferLimit);
    ApplySettingsToInternalVariables();
    if (gProject.ProgramID.size() < 8)
        gProject.ProgramID = std::string(8 - gProject.ProgramID.size(), ' ') + gProject.ProgramID;
    ProjectHooks& hooks = TheProjectHooks();
    CallHook(hooks.showStatus, 5, gProject.Jump0 ? "Jump to Page 0" : " ");
    CallHook(hooks.showStatus, 6, gProject.Invert0 ? "Row 0 invers" : " ");
    CallHook(hooks.showStatus, 7, "Program-ID: " + gProject.ProgramID);
}

bool ReadProjectFile(const std::string& fileName, bool merge) { return ProjectReader(fileName, merge).Run(); }

std::string ProjectFileProblem(const std::string& fileName, bool merge) {
    return ProjectReader(fileName, merge).Check();
}

ProjectFileReading::ProjectFileReading(const std::string& fileName, bool merge)
    : reader_(std::make_unique<ProjectReader>(fileName, merge)) {
    problem_ = reader_->Check();
}

ProjectFileReading::~ProjectFileReading() = default;

bool ProjectFileReading::TakeIn() { return reader_->Run(); }
