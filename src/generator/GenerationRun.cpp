/*
 * Holds the one set of working tables that the generators share during a run, and turns numbers
 * and constants into the bytes and texts the table writers append. Names on their way into
 * generated text pass through one recorder, which notes element aliases in gRun.AliasUses and
 * returns the text unchanged, so a run can collect them all. Records of an earlier run stay until
 * ResetGenerationRun empties them.
 */
#include "generator/GenerationRun.h"

#include <algorithm>

#include "data/DeviceAddress.h"
#include "data/Lookups.h"
#include "data/ValueEncoders.h"

tGenerationRun gRun;

void ResetGenerationRun() {
    gRun.NVElements.clear();
    gRun.NVInputElementCount = 0;
    gRun.ConstTab.clear();
    gRun.NVTab.clear();
    gRun.NVTabVarEnd = 0;
    gRun.logTab.fill(tLogTab{});
    gRun.cmpTab.fill(tCmpTab{});
    gRun.LogTabSlots = 0;
    gRun.CmpTabSlots = 0;
    gRun.VarTypeTab.clear();
    gRun.AliasUses.clear();
}

namespace {
void NoteUnfitUse(const tNameUse& why) {
    const auto same = [&](const tNameUse& u) { return u.Slot == why.Slot && u.Use == why.Use && u.Other == why.Other; };
    if (std::none_of(gRun.AliasUses.begin(), gRun.AliasUses.end(), same)) gRun.AliasUses.push_back(why);
}
}  // namespace

// Returns a reference to its argument, so the caller's string must outlive the result.
const std::string& WrittenName(const std::string& text, const tNameUse& why) {
    if (IsElementAlias(text)) NoteUnfitUse(why);
    return text;
}

// Other is kept for SourceOf alone; elsewhere it becomes -1, so NoteUnfitUse sees repeats as
// equal.
const std::string& UsedName(int slot, NameUse use, int other) {
    return WrittenName(gVar[static_cast<size_t>(slot)].Name,
                       {static_cast<int16_t>(slot), use, static_cast<int16_t>(use == NameUse::SourceOf ? other : -1)});
}

const std::string& DestinationName(int slot) {
    const std::string& text = gVar[static_cast<size_t>(slot)].Backup;
    return WrittenName(text, {static_cast<int16_t>(slot), NameUse::DestinationText, -1});
}

tLocation DeviceLocation(int32_t a) {
    if (a < 0) RaiseError(err::InvalidProcedureCall);
    const DeviceAddress d = SplitDeviceAddress(a);
    return tLocation{d.Page, d.Offset};
}

void PutByte(std::string& out, int32_t value) {
    if (value < 0 || value > 255) RaiseError(err::Overflow);
    out += static_cast<char>(value);
}

// The range admits signed and unsigned words alike: -2 and 65534 both give FF FE.
void PutWord(std::string& out, int32_t value) {
    if (value < -32768 || value > 65535) RaiseError(err::Overflow);
    const auto v = static_cast<uint16_t>(value);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
}

std::string Hex16(int32_t value) { return HexText16(static_cast<int16_t>(static_cast<uint16_t>(value))); }

std::string ConstBytes(const Variant& value) { return VariantToBEString(value); }

std::string ConstInitText(const Variant& value) {
    return GetFloatInitString(value, std::holds_alternative<float>(value) ? 8 : 6);
}
