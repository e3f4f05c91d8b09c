/*
 * Builds the initial-data image in memory as one byte string and can write it to disk. Build runs
 * the sections in a fixed order, each appending to the same string, so the length reached so far
 * serves as the offset of the next section and is also stored in gProject as a location pair. A
 * first pass over the variables fixes saving cycles and text offsets, because the records written
 * before the texts already contain those offsets. The counts, offsets and indexes left in the
 * global tables describe the image built last. A failing section is reported and the following
 * ones still run.
 */
#include "generator/InitImage.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "generator/CharGenerator.h"
#include "data/DeviceAddress.h"
#include "data/DisplayCharset.h"
#include "generator/GeneratedFile.h"
#include "data/ValueEncoders.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/ErrorLog.h"
#include "data/Lookups.h"
#include "data/SchedulerNames.h"
#include "data/Tables.h"

int16_t gVarInitCount = 0;
int16_t gCharCount = 0;
int32_t gVarInitOffset = 0;
int32_t gBufInitOffset = 0;
int32_t gTextInitOffset = 0;
int32_t gCharInitOffset = 0;
int32_t gSchedulerInitOffset = 0;
int32_t gBootInitOffset = 0;

// Clears only the counts and offsets of this unit. The location pairs in gProject and the text
// offsets and event indexes in the variable and enumeration tables keep their values until the
// next build sets them.
void ResetInitImageState() {
    gVarInitCount = 0;
    gCharCount = 0;
    gVarInitOffset = gBufInitOffset = gTextInitOffset = 0;
    gCharInitOffset = gSchedulerInitOffset = gBootInitOffset = 0;
}

namespace {
constexpr const char* kErrorTitle = "Error in Export-Init";
// Length of one array-buffer descriptor, used for the blank ones. The fixed fields in
// WriteBufferDescriptors add up to 22 bytes, which leaves 5 for GetCycleBytes; a changed field
// width has to be carried over to this number.
constexpr size_t kDescriptorSize = 27;
constexpr int kSchedulerBlocks = 10;

bool Named(const tVariable& v) { return !v.Name.empty(); }

// Every variable except the arrays that keep a history gets an init record.
bool HasInitRecord(const tVariable& v) { return v.SavingCycle == 0 || v.Array <= 1 || v.SavingCycle == 18; }

// PrepareVariables and WriteTexts both select by this test. They have to agree, or the offsets
// given out in the first would no longer match the texts placed by the second.
bool IsTextVariable(const tVariable& v) { return (v.Typ == 16 || v.Typ == 17) && v.Adresse >= 4095; }

// Splits an offset into a count of 4096-byte units and the rest: offset 10000 becomes {2, 1808}.
tLocation Location(int32_t offset) { return tLocation{offset / 4096, offset % 4096}; }

std::string ByteOf(double value) {
    // The range test is negated so that a NaN, which fails both comparisons, raises the error as
    // well. A fraction is cut off: 254.9 becomes 254.
    if (!(value >= 0.0 && value <= 255.0)) RaiseError(err::Overflow);
    return std::string(1, static_cast<char>(static_cast<uint8_t>(value)));
}

std::string WordOf(double value) {
    if (!(value >= 0.0 && value <= 65535.0)) RaiseError(err::Overflow);
    const auto v = static_cast<uint32_t>(value);
    // High byte first: 1000 gives the bytes 3 and 232.
    return std::string{static_cast<char>(v / 256), static_cast<char>(v % 256)};
}

// One fixed-width field of a record: a value that cannot be encoded is written as
// zeros and logged with the owner's name and the field, so no later byte shifts.
// PutField puts the field's bytes at `at`, for a record put together in place.
template <class Make>
void PutField(char* at, const std::string& owner, std::string_view field, size_t width, Make&& make) {
    // Only a ProgramError, or a result of the wrong width, is turned into zeros here. Other
    // exceptions pass through to Run and end the whole section.
    try {
        const std::string bytes = make();
        if (bytes.size() == width) {
            std::memcpy(at, bytes.data(), width);
            return;
        }
    } catch (const ProgramError&) {
    }
    WriteErrorLog("Invalid " + std::string(field) + " in init.bin for Variable: " + owner);
    std::memset(at, 0, width);
}

template <class Make>
std::string Field(const std::string& owner, std::string_view field, size_t width, Make&& make) {
    std::string bytes(width, '\0');
    PutField(bytes.data(), owner, field, width, make);
    return bytes;
}

// Text cut to, or padded with blanks to, exactly n characters.
std::string Fit(const std::string& text, int n) {
    if (n <= 0) return "";
    std::string s = text.substr(0, static_cast<size_t>(n));
    s.resize(static_cast<size_t>(n), ' ');
    return s;
}

// The slots of the variables that get an array-buffer descriptor, in slot order.
std::vector<int> BufferSlots() {
    // An array gets a descriptor when it has a saving cycle other than 0 and 18, or when another
    // array backs up into it. The position in this list is the index that descriptors use to name
    // their backup, so the order must stay that of the slots.
    const std::unordered_set<std::string> backupTargets = ArrayBackupTargets();
    std::vector<int> slots;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[i];
        if (!Named(v) || v.Array <= 1) continue;
        if ((v.SavingCycle != 0 && v.SavingCycle != 18) || backupTargets.count(v.Name)) slots.push_back(i);
    }
    return slots;
}

class InitImageBuilder {
public:
    std::string Build() {
        image_.clear();
        walkSlot_ = 0;
        // Has to come first: the variable records and the buffer descriptors both encode
        // TextOffset, long before the texts themselves are appended.
        Run([&] { PrepareVariables(); });
        gVarInitOffset = 0;
        // WriteVariableRecords only counts upwards, so a second build would add to the first one's
        // count without this.
        gVarInitCount = 0;
        gProject.VarInit = Location(0);
        Run([&] { WriteVariableRecords(); });
        gBufInitOffset = Length();
        gProject.BufInit = Location(gBufInitOffset);
        Run([&] { WriteBufferDescriptors(); });
        gTextInitOffset = Length();
        gProject.TextInit = Location(gTextInitOffset);
        Run([&] { WriteTexts(); });
        gProject.EventBuf = Location(Length());
        Run([&] { WriteEventBuffers(); });
        gCharInitOffset = Length();
        gProject.CharInit = Location(gCharInitOffset);
        Run([&] { WriteGlyphs(); });
        // Calculated from the glyph count, not taken from Length(), so it holds only while each
        // glyph in the character data takes 9 bytes. With 100 glyphs the schedulers start 900
        // bytes after the glyphs.
        gSchedulerInitOffset = gCharInitOffset + 9 * gCharCount;
        gProject.SchedulerInit = Location(gSchedulerInitOffset);
        gBootInitOffset = gSchedulerInitOffset;
        if (gSchedulerCount >= 1) {
            Run([&] { WriteSchedulers(); });
            // One scheduler block is 49 bytes: 25 for three clock addresses, four target sizes and
            // four target addresses, and 24 for the eight addresses of the value and activate
            // variables. Without schedulers no block is written and the stamp follows the glyphs
            // directly.
            gBootInitOffset = gSchedulerInitOffset + kSchedulerBlocks * 49;
        }
        gProject.BootInit = Location(gBootInitOffset);
        Run([&] { WriteStamp(); });
        Run([&] { SetHolidays(); });
        return image_;
    }

private:
    int32_t Length() const { return static_cast<int32_t>(image_.size()); }

    // A section that fails is reported with the variable its walk reached; the
    // export goes on with the next section.
    template <class Section>
    void Run(Section&& section) {
        // Whatever the section had appended before it failed stays in the image, and offsets taken
        // from Length() afterwards count those bytes too.
        try {
            section();
        } catch (const ProgramError& e) {
            Report(e.Description());
        } catch (const std::exception& e) {
            Report(e.what());
        }
    }

    void Report(const std::string& description) {
        MsgBox(description + "\r\n" + gVar[walkSlot_].Name, MsgButtons::OK, MsgIcon::None, kErrorTitle);
    }

    // Saving cycles are corrected to 0..18 first, so that every section sees the
    // same code; the text offsets are set as the text section will place them.
    void PrepareVariables() {
        // Sum of the text lengths so far, counted from the start of the text section. Lengths of
        // 10, -1 and 5 give the offsets 0, 10 and 10.
        int32_t running = 0;
        for (walkSlot_ = 0; walkSlot_ < MaxVars; ++walkSlot_) {
            tVariable& v = gVar[walkSlot_];
            if (!Named(v)) continue;
            // Called for its correction of the code; the minutes it returns are not needed here.
            GetSavingCycleMinutes(v.SavingCycle);
            if (!IsTextVariable(v)) continue;
            // TextOffset has 16 bits with a sign. A text starting beyond 32767 gets offset 0 and a
            // log entry, but its length is still added below so that the sum keeps describing the
            // real layout.
            if (running > 32767) {
                WriteErrorLog("Invalid TextOffset in init.bin for Variable: " + v.Name);
                v.TextOffset = 0;
            } else {
                v.TextOffset = static_cast<int16_t>(running);
            }
            // A negative length counts as 0, just as Fit yields no characters for it.
            running += std::max<int32_t>(v.Laenge, 0);
        }
    }

    void WriteVariableRecords() {
        for (walkSlot_ = 0; walkSlot_ < MaxVars; ++walkSlot_) {
            const tVariable& v = gVar[walkSlot_];
            if (!Named(v) || !HasInitRecord(v)) continue;
            // A record has 9 bytes: address 3, initial value 4, type 1, array size 1. PutField
            // fills every part even on failure, so the section is exactly nine times gVarInitCount
            // long.
            char r[9];
            PutField(r, v.Name, "Adresse", 3, [&] { return DeviceAddressBytes(v.Adresse); });
            PutField(r + 3, v.Name, "Init", 4, [&] { return GetInitValueBytes(v.Init, v.Typ, v.TextOffset, v.Laenge); });
            PutField(r + 7, v.Name, "Typ", 1, [&] { return ByteOf(v.Typ); });
            // The size has a single byte, so 255 is written as it is and 256 or more as 0. This is
            // deliberate and not logged, unlike a negative size, which raises the overflow error
            // inside the field.
            PutField(r + 8, v.Name, "Array", 1, [&] { return ByteOf(v.Array >= 256 ? 0 : v.Array); });
            image_.append(r, sizeof r);
            ++gVarInitCount;
        }
    }

    void WriteBufferDescriptors() {
        const std::vector<int> slots = BufferSlots();
        std::unordered_map<std::string, int> bufferIndex;
        // Maps a name to its descriptor's position so that a backup can be written as an index.
        // With duplicate names emplace keeps the first.
        for (size_t k = 0; k < slots.size(); ++k) bufferIndex.emplace(gVar[slots[k]].Name, static_cast<int>(k));
        for (int slot : slots) {
            walkSlot_ = slot;
            tVariable& v = gVar[slot];
            // BufferSlots lets through only arrays above 1, so the division is always defined. 40
            // bytes in 20 elements give 2, and a BlockLen of 10 is then written as 20 bytes.
            const double elementSize = static_cast<double>(v.Bytes) / v.Array;
            std::string r;
            r += Field(v.Name, "Adresse", 3, [&] { return DeviceAddressBytes(v.Adresse); });
            r += Field(v.Name, "Bytes", 2, [&] { return WordOf(v.Bytes); });
            r += Field(v.Name, "SavingCycle", 2, [&] { return WordOf(GetSavingCycleMinutes(v.SavingCycle)); });
            r += Field(v.Name, "Backup", 1, [&] {
                const auto it = v.Backup.empty() ? bufferIndex.end() : bufferIndex.find(v.Backup);
                // No backup, or a target without a descriptor, is written as 0. An index above 255
                // does not fit and is logged by Field.
                return ByteOf(it == bufferIndex.end() ? 0 : it->second);
            });
            r += Field(v.Name, "Typ", 1, [&] { return ByteOf(v.Typ); });
            r += Field(v.Name, "BlockLen", 2, [&] { return WordOf(RoundHalfEven(v.BlockLen * elementSize)); });
            r += GetCycleBytes(v.SavingCycle, v.Array, v.Name);
            r += Field(v.Name, "Faktor", 2, [&] {
                const double f = NumberOf(v.Faktor);
                if (f < 0) RaiseError(err::Overflow);
                return ByteOf(std::trunc(f / 256)) + ByteOf(std::fmod(RoundHalfEven(f), 256.0));
            });
            r += Field(v.Name, "Differential", 1, [&] { return ByteOf(v.Differential); });
            r += Field(v.Name, "element size", 1, [&] { return ByteOf(RoundHalfEven(elementSize)); });
            r += Field(v.Name, "Init", 4, [&] { return GetInitValueBytes(v.Init, v.Typ, v.TextOffset, v.Laenge); });
            r += Field(v.Name, "SNVTVariable", 3, [&] { return FirstRangeAddressBytes(GetVarAddress(v.SNVTVariable)); });
            image_ += r;
        }
        const auto written = static_cast<int16_t>(slots.size());
        // The limit is only ever raised. Blank descriptors then fill the section up to it: with a
        // limit of 10 and 7 written, 3 times 27 zero bytes follow, so the section's length depends
        // on the limit alone.
        if (written > gProject.MaxArrayBuffers) gProject.MaxArrayBuffers = written;
        for (int k = written; k < gProject.MaxArrayBuffers; ++k) image_ += std::string(kDescriptorSize, '\0');
    }

    void WriteTexts() {
        for (walkSlot_ = 0; walkSlot_ < MaxVars; ++walkSlot_) {
            const tVariable& v = gVar[walkSlot_];
            if (!Named(v) || !IsTextVariable(v)) continue;
            if (v.Laenge < 0) WriteErrorLog("Invalid Laenge in init.bin for Variable: " + v.Name);
            // Cut or padded to exactly Laenge characters before the character set is converted,
            // because the next text's offset was reckoned from that length.
            image_ += ToDisplayCharset(Fit(VariantToText(v.Init), v.Laenge));
        }
        for (int e = 0; e < MaxEnums; ++e) {
            tEnum& en = gEnum[e];
            if (en.Name.empty()) continue;
            // Unlike the variables' offsets, those of the enumerations count from the start of the
            // whole image. Above 32767 the offset is set to 0 and logged, while the entries are
            // still written.
            if (Length() > 32767) {
                WriteErrorLog("Invalid TextOffset in init.bin for Enumeration: " + en.Name);
                en.TextOffset = 0;
            } else {
                en.TextOffset = static_cast<int16_t>(Length());
            }
            if (en.MaxEntries < 0 || en.MaxLen < 0)
                WriteErrorLog("Invalid MaxEntries or MaxLen in init.bin for Enumeration: " + en.Name);
            // Every enumeration takes MaxEntries entries of MaxLen characters. With 4 and 8 it
            // fills 32 characters even if only two entries exist; the others are blank.
            for (int k = 0; k < en.MaxEntries; ++k) {
                const std::string entry = k < static_cast<int>(en.Entry.size()) ? en.Entry[k] : "";
                image_ += ToDisplayCharset(Fit(entry, en.MaxLen));
            }
        }
    }

    void WriteEventBuffers() {
        // Clears the indexes of an earlier build first, so that a variable which no longer has an
        // event buffer does not keep its old one.
        for (auto& v : gVar)
            if (Named(v)) v.EventBufIndex = -1;
        int16_t ordinal = 0;
        for (walkSlot_ = 0; walkSlot_ < MaxVars; ++walkSlot_) {
            tVariable& v = gVar[walkSlot_];
            // Event buffers belong to arrays with saving cycle 18, which BufferSlots passes over
            // unless they are a backup target. A record has 10 bytes: the array's address, those
            // of its two companions, and the size.
            if (!Named(v) || v.Array <= 1 || v.SavingCycle != 18) continue;
            std::string r;
            r += Field(v.Name, "Adresse", 3, [&] { return DeviceAddressBytes(v.Adresse); });
            r += CompanionAddress(v, "__" + v.Name + "_Time");
            r += CompanionAddress(v, "__" + v.Name + "_In");
            r += Field(v.Name, "Array", 1, [&] { return ByteOf(v.Array >= 256 ? 0 : v.Array); });
            image_ += r;
            v.EventBufIndex = ordinal++;
        }
    }

    static std::string CompanionAddress(const tVariable& v, const std::string& companion) {
        const int16_t i = FindVarIndex(companion);
        // Three zero bytes stand in for the address, so the record keeps its 10 bytes and later
        // records do not shift.
        if (i < 0) {
            WriteErrorLog("Missing companion variable " + companion + " of Variable: " + v.Name);
            return std::string(3, '\0');
        }
        return Field(v.Name, companion + " address", 3, [&] { return DeviceAddressBytes(gVar[i].Adresse); });
    }

    void WriteGlyphs() {
        // Zeroed before reading, so that when the glyphs cannot be read the scheduler offset falls
        // together with the glyph offset, matching the empty section.
        gCharCount = 0;
        const std::string path = CharGeneratorPath();
        const CharGeneratorData data = ReadCharGenerator(path);
        if (!data.found) {
            MsgBox(data.problem.empty() ? ErrorDescription(err::FileNotFound) + "\r\n" + path
                                        : "The character generator " + path + " cannot be read: " + data.problem,
                   MsgButtons::OK, MsgIcon::None, kErrorTitle);
            return;
        }
        image_ += data.bytes;
        gCharCount = data.count;
    }

    void WriteSchedulers() {
        // All ten blocks are written as soon as there is one scheduler. Names are numbered from 1,
        // while gScheduler and the lookups count from 0, hence s - 1.
        for (int s = 1; s <= kSchedulerBlocks; ++s) {
            const std::string n = std::to_string(s);
            auto address = [&](const std::string& name) {
                return Field(name, "scheduler " + n + " address", 3, [&] { return GetVarAddressBytes(name, s - 1); });
            };
            const SchedulerVariableNames own = SchedulerVariablesOf(static_cast<int16_t>(s));
            std::string block;
            block += address(own.time);
            block += address(own.date);
            block += address(own.weekday);
            for (const std::string& name : own.value) block += address(name);
            for (const std::string& name : own.activate) block += address(name);
            const tScheduler& sch = gScheduler[s - 1];
            for (int k = 0; k < 4; ++k)
                block += Field(sch.Variable[k], "scheduler " + n + " target size", 1,
                               [&] { return ByteOf(GetSchedulerVarSize(s - 1, k)); });
            for (int k = 0; k < 4; ++k) block += address(sch.Variable[k]);
            image_ += block;
        }
    }

    void WriteStamp() {
        const std::time_t t = std::chrono::system_clock::to_time_t(TheClock().Now());
        std::tm tm{};
        localtime_r(&t, &tm);
        char when[48];
        // Eight digits of local time: day, month, year and hour. Day 5 of month 3 at 14 hours
        // gives "0503", the two year digits, then "14".
        std::snprintf(when, sizeof when, "%02d%02d%02d%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100, tm.tm_hour);
        std::string stamp = when;
        std::string id = gProject.ProgramID.substr(0, 8);
        // A shorter program ID is filled with zero bytes, so that the stamp section always has 16
        // bytes.
        id.resize(8, '\0');
        image_ += stamp + id;
    }

    void SetHolidays() {
        const int16_t n = FindVarIndex("__SchedulerHolidays");
        gProject.Holidays = Location(n < 0 ? 0 : n);
    }

    std::string image_;
    // Slot the current section is working on; Report names this variable. Walks over the variables
    // therefore use it as their loop counter or set it in each round.
    int walkSlot_ = 0;
};
}  // namespace

std::string BuildInitImage() { return InitImageBuilder().Build(); }

void ExportInit(const std::string& fileName) {
    TheUi().SetWaitCursor(true);
    // Failures of the sections and a ProgramError from writing are reported inside these calls and
    // not passed on, so the wait cursor is switched off again afterwards.
    WriteInitImage(fileName, BuildInitImage());
    TheUi().SetWaitCursor(false);
}

void WriteInitImage(const std::string& fileName, const std::string& image) {
    const std::string path = ReplaceExtension(fileName, ".bin");
    try {
        WriteGeneratedFile(path, image);
    } catch (const ProgramError& e) {
        MsgBox(e.Description() + "\r\n" + path, MsgButtons::OK, MsgIcon::None, kErrorTitle);
    }
}

std::unordered_set<std::string> ArrayBackupTargets() {
    std::unordered_set<std::string> targets;
    // The target is taken by name only; whether it exists and is itself an array is decided in
    // BufferSlots, which goes through the real variables.
    for (int i = 0; i < MaxVars; ++i)
        if (Named(gVar[i]) && gVar[i].Array > 1 && !gVar[i].Backup.empty()) targets.insert(gVar[i].Backup);
    return targets;
}

int16_t GetArrayBufferIndex(const std::string& name) {
    if (name.empty()) return 0;
    // The slots are gathered anew at each call, so the result follows the variable table as it
    // stands, including saving cycles that a build has corrected meanwhile.
    const std::vector<int> slots = BufferSlots();
    for (size_t k = 0; k < slots.size(); ++k)
        if (gVar[slots[k]].Name == name) return static_cast<int16_t>(k);
    return 0;
}
