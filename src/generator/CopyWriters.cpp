/*
 * Generates the Neuron C lines that pass a value on to the variables bound to its source, and from
 * those to the variables bound to them in turn. The public writers put the source slot on a chain
 * and start a recursive walker for numbers, texts or times; Time Short copies lead from the time
 * walker to the number walker and back. Each step brings the value into a buffer, converts it
 * where needed, writes it to external memory, adds the follow-up calls and then descends.
 * Throughout, a flag tells whether rbuffer still holds the source's value or its memory must be
 * read back.
 */
#include "generator/CopyWriters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "generator/BindingTable.h"
#include "generator/GeneratedText.h"
#include "generator/GenerationRun.h"
#include "generator/ScaleConstants.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/Lookups.h"
#include "data/Tables.h"

namespace {

// One past the last slot, so a search that finds nothing also ends a loop over the slots.
constexpr int NoSlot = MaxVars;   // "none" of the binding rule

// The chain holds the slots from the first source down to the current one. Checking it keeps
// bindings that form a ring from recursing without end: with A bound to B and B to A, the copies
// of A write B and stop there. Slots leave the chain on the way back, so a variable reached along
// two branches is copied on both.
bool OnChain(const std::vector<int>& chain, int slot) {
    return std::find(chain.begin(), chain.end(), slot) != chain.end();
}

const std::string& NameOf(int slot) { return gVar[static_cast<size_t>(slot)].Name; }

// The address defines of the variable in slot, which a copy writes because its
// source is the variable copied from, as the write and read calls name them.
std::string PgAdr(int slot) {
    const std::string& name = UsedName(slot, NameUse::Source);
    return name + "_pg, " + name + "_adr, ";
}

// Runs copy(j) for each variable j from start on that is bound to the source
// variable and not already on the chain of copies that led here; a failure of
// one is shown and the search goes on after it.
template <class Copy>
void EachBoundVar(int source, int start, const std::vector<int>& chain, Copy&& copy) {
    const std::string& ref = NameOf(source);
    for (int j = start; j < NoSlot; ++j) {
        try {
            // The loop variable itself moves to the slot found, so after a failed copy the search
            // resumes just behind that slot and does not meet it again.
            j = FindNextBoundVar(j, ref);
            if (j >= NoSlot) break;
            if (OnChain(chain, j)) continue;
            copy(j);
        } catch (const std::exception& e) {
            ShowWriterFailure(e);
        }
    }
}

// The buffer member a variable of the type is held in: a date or time value in
// the 7-byte time member.
std::string HeldIn(int32_t typ) { return IsTimeVariableType(typ) ? "buf_time" : VarBufferMember(typ); }
// The type a conversion names: the constant of a number type, the code of Time Short.
std::string ConversionType(int32_t typ) { return typ == TimeShort ? std::to_string(TimeShort) : VarTypeConstant(typ); }

// Declared ahead because TimeShortCopy calls both walkers and both of them call it.
void BoundCopies(std::string& out, int source, bool inReceiveBuffer, std::vector<int>& chain);
void TimeCopies(std::string& out, int source, int start, bool inReceiveBuffer, std::vector<int>& chain);

// A copy between a Time Short variable and a number variable: the value converts
// between the time of day and the number, as the link table's record converts it,
// and the receiver gets its own size and its own offset and factor. The source's
// value is in rbuffer under its member (inReceiveBuffer) or read back from its memory.
void TimeShortCopy(std::string& out, int source, int j, bool inReceiveBuffer, std::vector<int>& chain) {
    const tVariable& s = gVar[static_cast<size_t>(source)];
    const tVariable& x = gVar[static_cast<size_t>(j)];
    const std::string sm = HeldIn(s.Typ), xm = HeldIn(x.Typ);
    const std::string from = ConversionType(s.Typ), to = ConversionType(x.Typ);
    if (inReceiveBuffer) {
        // The conversion works in place in sbuffer, so rbuffer keeps the received value for the
        // source's next copy.
        Line(out, "   sbuffer." + sm + " = rbuffer." + sm + ";");
    } else {
        const std::string& n = UsedName(source, NameUse::Source);
        Line(out, "   read_ext_mem( " + n + "_pg, " + n + "_adr, &sbuffer, (UNS08) sizeof(sbuffer." + sm + "));");
    }
    if (UsesIntegerOffset(j))
        Line(out, "   OffsetIntVars(&sbuffer, " + from + ", " + to + ", " + ConstRef(true, x.Offset) + ");");
    else
        Line(out, "   ScaleFloatVars(&sbuffer, " + from + ", " + to + ", " + ConstRef(false, x.Offset) + ", " +
                      ConstRef(false, x.Faktor) + ");");
    Line(out, "   write_ext_mem( " + PgAdr(j) + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
    // A Time Short receiver gets no popup check: its value is in buf_time, which PopupTypeConstant
    // does not know and would name as cUNS08.
    if (x.Typ != TimeShort && !x.PopupRelation.empty())
        WriteCheckPopup(out, "&sbuffer", xm, x.PopupRelation, x.PopupValue);
    WriteSaveUpdateEvent(j, "&sbuffer", xm, out);
    if (!x.Backup.empty())
        WriteOutputPointerCall(out, j, "&sbuffer");
    chain.push_back(j);
    // sbuffer now holds the converted value and rbuffer at most the source's, so the receiver's
    // own copies are told to read its memory back. Its type decides which walker goes on.
    if (x.Typ == TimeShort)
        TimeCopies(out, j, 0, false, chain);
    else
        BoundCopies(out, j, false, chain);
    chain.pop_back();
}

// The copies of the variable in slot source, whose value the lines before left
// in rbuffer under its own buffer member (inReceiveBuffer) or only in its device
// memory; each copy takes that value in the source's own type and converts it
// into its own.
void BoundCopies(std::string& out, int source, bool inReceiveBuffer, std::vector<int>& chain) {
    // Member and constant both come from the source's type: the value is loaded and read under
    // that type, and only the conversion call brings in the receiver's.
    const int32_t sourceTyp = gVar[static_cast<size_t>(source)].Typ;
    const std::string sm = VarBufferMember(sourceTyp);
    const std::string sc = VarTypeConstant(sourceTyp);
    EachBoundVar(source, 0, chain, [&](int j) {
        const tVariable& x = gVar[static_cast<size_t>(j)];
        // An array with a saving cycle gets no plain copy. WriteSaveUpdateEvent, called below for
        // each variable just written, covers the ones with cycle 18 that are bound exactly to it.
        if (x.Array > 1 && x.SavingCycle != 0) return;
        if (x.Typ == TimeShort && TakesNumbers(sourceTyp)) {
            TimeShortCopy(out, source, j, inReceiveBuffer, chain);
            return;
        }
        if (!TakesNumbers(x.Typ)) return;
        const std::string xm = VarBufferMember(x.Typ);
        const std::string xc = VarTypeConstant(x.Typ);
        // Names the buffer that holds the source's value unconverted. The read-back is written
        // again for every copy, because the copy before may have converted sbuffer in place.
        std::string from = "rbuffer";
        if (!inReceiveBuffer) {
            const std::string& s = UsedName(source, NameUse::Source);
            Line(out, "   read_ext_mem( " + s + "_pg, " + s + "_adr, &sbuffer, (UNS08) sizeof(sbuffer." + sm + "));");
            from = "sbuffer";
        }
        // Brings the received value into sbuffer ahead of a conversion; after a read-back it is
        // already there.
        const auto load = [&] {
            if (from == "rbuffer") Line(out, "   sbuffer." + sm + " = rbuffer." + sm + ";");
        };
        std::string buffer = "sbuffer";
        // The order of the cases matters. A whole offset other than 0 goes through OffsetIntVars,
        // which also changes the type; without an offset, equal types need no conversion and
        // different ones a plain type conversion; a float receiver, a factor other than 1 or a
        // fractional offset is scaled. So a type 1 source reaches a type 1 copy with factor 1 and
        // offset 0 untouched, while a type 5 copy is converted from cUNS16 to cSGN16.
        if (UsesIntegerOffset(j) && HasOffset(j)) {
            load();
            Line(out, "   OffsetIntVars(&sbuffer, " + sc + ", " + xc + ", " + ConstRef(true, x.Offset) + ");");
            Line(out, "   write_ext_mem( " + PgAdr(j) + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
        } else if (UsesIntegerOffset(j) && TypesAgree(sm, sc, x.Typ)) {
            // Nothing is converted, so the calls below and the nested copies can go on using the
            // buffer the value came in.
            buffer = from;
            Line(out, "   write_ext_mem( " + PgAdr(j) + "&" + from + ", (UNS08) sizeof(" + from + "." + sm + "));");
        } else if (UsesIntegerOffset(j)) {
            load();
            WriteTypeConversion(out, "   ", "&sbuffer", sm, sc, xc);
            Line(out, "   write_ext_mem( " + PgAdr(j) + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
        } else {
            load();
            Line(out, "   ScaleFloatVars(&sbuffer, " + sc + ", " + xc + ", " + ConstRef(false, x.Offset) + ", " +
                          ConstRef(false, x.Faktor) + ");");
            Line(out, "   write_ext_mem( " + PgAdr(j) + "&sbuffer, (UNS08) sizeof(sbuffer." + xm + "));");
        }
        if (!x.PopupRelation.empty()) WriteCheckPopup(out, "&" + buffer, xm, x.PopupRelation, x.PopupValue);
        WriteSaveUpdateEvent(j, "&" + buffer, xm, out);
        // This goes by the exact variable name; a variable renamed from "Contrast" loses the call.
        if (x.Name == "Contrast") Line(out, "   kontrast_stellen(" + buffer + ".buf_uns08);");
        if (!x.Backup.empty())
            WriteOutputPointerCall(out, j, "&" + buffer);
        chain.push_back(j);
        // Only an unconverted copy still finds its own value in rbuffer. After any conversion the
        // nested copies must read the receiver's memory back.
        BoundCopies(out, j, buffer == "rbuffer", chain);
        chain.pop_back();
    });
}

// Types 16 to 31 are texts, 32 to 37 dates and times, and the others numbers. TakesNumbers and
// IsTimeVariableType rest on the same bounds, so the three have to change together.
bool IsTextVariable(const tVariable& x) { return x.Typ >= 16 && x.Typ <= 31; }

// The text copies of the text variable in slot source, whose value is in rbuffer
// (inReceiveBuffer: its characters, then blanks or more characters) or only in
// its memory. Each copy receives its own length: the source's characters, then
// blanks.
void ExtMemCopies(std::string& out, const std::string& indent, int source, bool inReceiveBuffer,
                  std::vector<int>& chain) {
    const int sourceLength = gVar[static_cast<size_t>(source)].Laenge;
    EachBoundVar(source, 0, chain, [&](int j) {
        const tVariable& y = gVar[static_cast<size_t>(j)];
        if (!IsTextVariable(y)) return;
        const int length = y.Laenge;
        std::string buffer = "rbuffer";
        // rbuffer serves only a copy that is no longer than its source. With a source of 10
        // characters, a copy of 8 is written straight from rbuffer, while a copy of 12 reads 10
        // characters into sbuffer and fills places 10 and 11 with blanks.
        if (!inReceiveBuffer || length > sourceLength) {
            buffer = "sbuffer";
            const std::string& s = UsedName(source, NameUse::Source);
            Line(out, indent + "read_ext_mem( " + s + "_pg, " + s + "_adr, &sbuffer, " + std::to_string(sourceLength) + ");");
            if (length > sourceLength)
                Line(out, indent + "for (l = " + std::to_string(sourceLength) + "; l < " + std::to_string(length) +
                              "; l++) sbuffer.name[l] = ' ';");
        }
        Line(out, indent + "write_ext_mem( " + PgAdr(j) + "&" + buffer + ", (UNS08) " + std::to_string(length) + ");");
        WriteSaveUpdateEventText(j, "&" + buffer, length, out);
        if (!y.Backup.empty())
            WriteOutputPointerCall(out, j, "&" + buffer);
        chain.push_back(j);
        // The next level measures against this copy's length, not the first source's, so
        // characters cut off here do not come back further down.
        ExtMemCopies(out, indent, j, buffer == "rbuffer", chain);
        chain.pop_back();
    });
}

// The copies of the date or time variable in slot source, whose value is in
// rbuffer's time member (inReceiveBuffer) or only in its memory: whole into the
// time variables bound to it, and converted into the numbers bound to a Time Short.
void TimeCopies(std::string& out, int source, int start, bool inReceiveBuffer, std::vector<int>& chain) {
    const bool timeShort = gVar[static_cast<size_t>(source)].Typ == TimeShort;
    EachBoundVar(source, start, chain, [&](int j) {
        const tVariable& y = gVar[static_cast<size_t>(j)];
        if (timeShort && TakesNumbers(y.Typ) && (y.Array == 1 || y.SavingCycle == 0)) {
            // The value is read back even when rbuffer holds it, so the source's memory must have
            // been written before its copies.
            TimeShortCopy(out, source, j, false, chain);
            return;
        }
        if (!IsTimeVariableType(y.Typ)) return;   // a time value goes into time variables only
        std::string buffer = "rbuffer";
        if (!inReceiveBuffer) {
            buffer = "sbuffer";
            const std::string& n = UsedName(source, NameUse::Source);
            Line(out, "   read_ext_mem( " + n + "_pg, " + n + "_adr, &sbuffer, (UNS08) sizeof(sbuffer.buf_time));");
        }
        Line(out, "   write_ext_mem( " + PgAdr(j) + "&" + buffer + ", (UNS08) sizeof(" + buffer + ".buf_time));");
        if (y.Name == "InternalTime") Line(out, "   RTC_schreiben();");
        if (!y.Backup.empty())
            WriteOutputPointerCall(out, j, "&" + buffer);
        chain.push_back(j);
        // Time variables exchange the value unconverted, so rbuffer stays good for the whole chain
        // below. A value in sbuffer does not count as held, since a Time Short copy may convert it
        // there.
        TimeCopies(out, j, 0, buffer == "rbuffer", chain);
        chain.pop_back();
    });
}

}  // namespace

// A type without a case of its own counts as an unsigned byte, texts and times included, so
// callers sort those out first. VarTypeConstant must list the same cases, because member and
// constant are used as a pair for one value.
std::string VarBufferMember(int32_t typ) {
    switch (typ) {
    case 1: case 10: return "buf_uns16";
    case 2: case 6: return "buf_sgn32";
    case 4: return "buf_sgn08";
    case 5: return "buf_sgn16";
    case 8: return "buf_float";
    default: return "buf_uns08";
    }
}

std::string VarTypeConstant(int32_t typ) {
    switch (typ) {
    case 1: case 10: return "cUNS16";
    case 2: case 6: return "cSGN32";
    case 4: return "cSGN08";
    case 5: return "cSGN16";
    case 8: return "cFloat";
    default: return "cUNS08";
    }
}

// In Neuron C a short has 8 bits and a long 16, so "signed long" belongs to the 16-bit member. The
// number is the variable type that VarBufferMember and VarTypeConstant turn back into the same
// pair; an unlisted type name is taken as an unsigned byte.
SNVTMemberType SNVTMemberTypeOf(const std::string& type) {
    if (type == "float") return {"buf_float", "cFloat", 8};
    if (type == "s32_type") return {"buf_sgn32", "cSGN32", 6};
    if (type == "signed long") return {"buf_sgn16", "cSGN16", 5};
    if (type == "signed short") return {"buf_sgn08", "cSGN08", 4};
    if (type == "unsigned long") return {"buf_uns16", "cUNS16", 1};
    return {"buf_uns08", "cUNS08", 0};
}

std::string PopupTypeConstant(const std::string& member) {
    if (member == "buf_float") return "cFloat";
    if (member == "buf_sgn32") return "cSGN32";
    if (member == "buf_sgn16") return "cSGN16";
    if (member == "buf_uns16") return "cUNS16";
    if (member == "buf_sgn08") return "cSGN08";
    return "cUNS08";
}

// The size in bytes that SaveUpdateEvent is given for a value in this member; a name not listed
// counts as one byte.
int EventLogSize(const std::string& member) {
    if (member == "buf_time") return 7;
    if (member == "buf_float" || member == "buf_sgn32") return 4;
    if (member == "buf_sgn16" || member == "buf_uns16") return 2;
    return 1;
}

// An unknown or empty relation gives an empty text, on which WriteCheckPopup writes nothing.
std::string RelationConstant(const std::string& relation) {
    if (relation == "<") return "cShorter";
    if (relation == ">") return "cLarger";
    if (relation == "=") return "cEqual";
    if (relation == "<>") return "cNonEqual";
    return "";
}

std::string ConstRef(bool isInt, const Variant& value) {
    // The declared constant of the same typed value, so that a reference always
    // names what the declarations hold.
    try {
        const double d = VariantToDouble(value);
        if (isInt) {
            const int32_t l = ToLong(d);
            for (const tConst& c : gRun.ConstTab)
                if (c.IsInt != 0 && std::get<int32_t>(c.ConstValue) == l) return "&" + c.ConstName;
        } else {
            // Compared in single precision, as the table holds it: the double 0.1 finds the
            // constant 0.1f, which a comparison of doubles would miss.
            const float f = ToSingle(d);
            for (const tConst& c : gRun.ConstTab)
                if (c.IsInt == 0 && std::get<float>(c.ConstValue) == f) return "&" + c.ConstName;
        }
    } catch (const ProgramError&) {
    }
    // Reached when no entry matches or the conversion raises a ProgramError; the name is then
    // formed from the value alone.
    return "&" + ConstName(isInt, value);
}

bool UsesIntegerOffset(int slot) {
    const tVariable& v = gVar[static_cast<size_t>(slot)];
    // A factor such as 10 or a float receiver needs ScaleFloatVars, whatever the offset is.
    if (VariantToDouble(v.Faktor) != 1 || v.Typ == 8) return false;
    // As the constant declarations decide: an offset beyond 32 bits is a float constant.
    const double d = VariantToDouble(v.Offset);
    const float offset = ToSingle(d);
    // An offset of 0.5 fails the first test, 2147483648 the second. The size is tested on the
    // double because single precision rounds 2147483647 up to 2147483648. The bound is the same on
    // both sides, so -2147483648 is a float constant too.
    return std::trunc(offset) == offset && std::fabs(d) <= 2147483647.0;
}

bool HasOffset(int slot) { return VariantToDouble(gVar[static_cast<size_t>(slot)].Offset) != 0; }

int FindNextBoundVar(int start, const std::string& ref) {
    if (ref.empty() || start >= NoSlot) return NoSlot;
    // A reference with a member part must match in full. One without also finds its elements and
    // members: "nviA" finds "nviA[2]" and "nviA.hour", but not "nviAB".
    const bool member = ref.find('.') != std::string::npos;
    const int from = std::max(start, 0);
    if (const BindingTable* table = TheBindingTable())
        return member ? table->NextExactly(from, ref) : table->NextContinuing(from, ref);
    // With no table in charge the slots are scanned by the same rule; a change to the rule has to
    // be made in both places, or the output would depend on whether a table exists.
    for (int j = from; j < NoSlot; ++j) {
        const std::string& s = gVar[static_cast<size_t>(j)].SNVTVariable;
        if (member ? s == ref : ContinuesReference(s, ref)) return j;
    }
    return NoSlot;
}

// Unlike FindNextBoundVar, this does not go on to elements or members: "Temp" does not find a
// variable bound to "Temp[1]".
int FindNextBoundVarExactly(int start, const std::string& source) {
    if (source.empty() || start >= NoSlot) return NoSlot;
    const int from = std::max(start, 0);
    if (const BindingTable* table = TheBindingTable()) return table->NextExactly(from, source);
    for (int j = from; j < NoSlot; ++j)
        if (gVar[static_cast<size_t>(j)].SNVTVariable == source) return j;
    return NoSlot;
}

void WriteCheckPopup(std::string& out, const std::string& bufferText, const std::string& member,
                     const std::string& relation, float value) {
    const std::string rel = RelationConstant(relation);
    if (rel.empty()) return;
    // The limit must be a constant of the kind the value is compared as, a float one for buf_float
    // and an integer one for every other member.
    const bool isFloat = member == "buf_float";
    Line(out, "   CheckPopup( " + bufferText + ", " + PopupTypeConstant(member) + ", " + rel + ", " +
                  ConstRef(!isFloat, value) + ");");
}

void WriteOutputPointerCall(std::string& out, int slot, const std::string& bufferText) {
    const std::string& name = UsedName(slot, NameUse::Destination);
    Line(out, "   NVoutVarZeiger( add2_addr( " + name + "_pg, " + name + "_adr, 0), " + bufferText + ");");
}

// Writes one call for each variable with saving cycle 18 that is bound to exactly the source's
// name. For a used name "Log" the call names Log_pg, __Log_Time_pg and __Log_In_pg with their _adr
// partners, then the buffer, the size of one value and the array length. A source without a name
// gets no lines.
void WriteSaveUpdateEventText(int source, const std::string& bufferText, int size, std::string& out) {
    const std::string& name = NameOf(source);
    if (name.empty()) return;
    for (int i = FindNextBoundVarExactly(0, name); i < MaxVars; i = FindNextBoundVarExactly(i + 1, name)) {
        const tVariable& e = gVar[static_cast<size_t>(i)];
        if (e.SavingCycle != 18) continue;
        const std::string& n = UsedName(i, NameUse::Source);
        Line(out, "   SaveUpdateEvent( " + n + "_pg, " + n + "_adr, __" + n + "_Time_pg, __" + n + "_Time_adr, __" + n +
                      "_In_pg, __" + n + "_In_adr, " + bufferText + ", " + std::to_string(size) + ", " +
                      std::to_string(e.Array) + ");");
    }
}

void WriteSaveUpdateEvent(int source, const std::string& bufferText, const std::string& member, std::string& out) {
    WriteSaveUpdateEventText(source, bufferText, EventLogSize(member), out);
}

// The source itself opens the chain, so a binding that leads back to it is not followed. With
// inReceiveBuffer the lines before must have left the value in rbuffer under the source's own
// member.
void WriteBoundVarCopies(std::string& out, int source, bool inReceiveBuffer) {
    std::vector<int> chain{source};
    BoundCopies(out, source, inReceiveBuffer, chain);
}

bool TakesNumbers(int32_t typ) { return typ < 16 || typ > 37; }

bool IsTimeVariableType(int32_t typ) { return typ >= 32 && typ <= 37; }

bool TypesAgree(const std::string& member, const std::string& constant, int32_t typ) {
    return VarBufferMember(typ) == member && VarTypeConstant(typ) == constant;
}

// The offset 0 and factor 1 leave the value as it is; the call is written for its change of type
// alone. A float source has to go through ScaleFloatVars, while the integer types manage with
// OffsetIntVars.
void WriteTypeConversion(std::string& out, const std::string& indent, const std::string& bufferText,
                         const std::string& fromMember, const std::string& fromConstant, const std::string& toConstant) {
    if (fromMember == "buf_float")
        Line(out, indent + "ScaleFloatVars(" + bufferText + ", " + fromConstant + ", " + toConstant + ", " +
                      ConstRef(false, 0.0f) + ", " + ConstRef(false, 1.0f) + ");");
    else
        Line(out, indent + "OffsetIntVars(" + bufferText + ", " + fromConstant + ", " + toConstant + ", " +
                      ConstRef(true, int32_t{0}) + ");");
}

void WriteTextCopies(std::string& out, const std::string& indent, int source, bool inReceiveBuffer) {
    std::vector<int> chain{source};
    ExtMemCopies(out, indent, source, inReceiveBuffer, chain);
}

// Expects the value in rbuffer's time member. The start slot limits only the variables bound
// directly to the source; deeper levels search from slot 0.
void WriteTimeCopies(std::string& out, int source, int start) {
    std::vector<int> chain{source};
    TimeCopies(out, source, start, true, chain);
}

// "nviA[k].value" with element 2 becomes "nviA[2].value"; a reference without "[k]" comes back
// unchanged.
std::string ElementRef(const std::string& ref, int e) {
    const size_t p = ref.find("[k]");
    if (p == std::string::npos) return ref;
    return ref.substr(0, p) + "[" + std::to_string(e) + "]" + ref.substr(p + 3);
}

int SNVTCharCount(const tSNVT& r) {
    if (r.Chars > 0) return r.Chars;
    // A row written by hand with its whole type text.
    const size_t p = r.Type.find("array [");
    // The 7 skips "array [", so "array [14]" gives 14; a count below 1 is raised to 1.
    if (p != std::string::npos) return std::max(1, static_cast<int>(LeadingNumber(r.Type.substr(p + 7))));
    return 1;
}

// Fills rbuffer once with the member's characters, pads it for the longest text variable that
// takes them, and then writes it to each of these variables. Variables bound to the "[k]"
// reference come first, those bound to one fixed element after them. In the generated lines k is
// the index of the array element and l runs over the characters.
void WriteCharArrayUpdate(std::string& out, int nvArray, const std::string& nvName, int row) {
    try {
        const tSNVT& r = gSNVT[static_cast<size_t>(row)];
        // At most 12 characters are taken, so a member of 31 is read as its first 12 and the
        // places after them are blanks.
        const int n = std::min(SNVTCharCount(r), 12);
        std::string ref = nvName;
        if (nvArray > 1) ref += "[k]";
        const size_t dot = r.Name.find('.');
        // The member part is taken from the row's name: a row "T.chars" on an array variable nviA
        // makes the reference "nviA[k].chars".
        if (dot != std::string::npos) ref += r.Name.substr(dot);

        // The text variables the member feeds: those bound to ref, then those of each element.
        const auto textVariables = [](const std::string& reference) {
            std::vector<int> found;
            for (int j = FindNextBoundVar(0, reference); j < NoSlot; j = FindNextBoundVar(j + 1, reference))
                if (IsTextVariable(gVar[static_cast<size_t>(j)])) found.push_back(j);
            return found;
        };
        const std::vector<int> whole = textVariables(ref);
        std::vector<std::vector<int>> elements;
        int longest = 0;
        bool any = !whole.empty();
        // The longest receiver sets how far the blanks must reach, since each variable is written
        // in its full length from the same buffer.
        for (const int j : whole) longest = std::max(longest, static_cast<int>(gVar[static_cast<size_t>(j)].Laenge));
        if (nvArray > 1) {
            for (int e = 0; e < nvArray; ++e) {
                elements.push_back(textVariables(ElementRef(ref, e)));
                for (const int j : elements.back()) {
                    longest = std::max(longest, static_cast<int>(gVar[static_cast<size_t>(j)].Laenge));
                    any = true;
                }
            }
        }
        if (!any) return;   // a member no variable takes gets no lines

        if (n > 1) {
            Line(out, "   for (l = 0; l < " + std::to_string(n) + "; l++) ");
            Line(out, "   { rbuffer.name[l] = " + ref + "[l]; }");
        } else {
            Line(out, "   rbuffer.name[0] = " + ref + ";");
        }
        // The bytes past the characters received are blanks, as the initial data fills a text.
        if (longest > n)
            Line(out, "   for (l = " + std::to_string(n) + "; l < " + std::to_string(longest) +
                          "; l++) rbuffer.name[l] = ' ';");
        for (const int j : whole) {
            const tVariable& x = gVar[static_cast<size_t>(j)];
            const std::string len = std::to_string(x.Laenge);
            if (x.Array > 1) {
                const std::string& n = UsedName(j, NameUse::Source);
                // Element k begins k times the text length past the variable's address; with
                // length 10, element 3 starts at byte 30.
                Line(out, "   Schreibe_Ext_RAM( add2_addr( " + n + "_pg, " + n + "_adr, (k * " + len +
                              ")) , &rbuffer, " + len + ");");
                WriteSaveUpdateEventText(j, "&rbuffer", x.Laenge, out);
            } else {
                Line(out, "   write_ext_mem( " + PgAdr(j) + "&rbuffer, " + len + ");");
                WriteSaveUpdateEventText(j, "&rbuffer", x.Laenge, out);
                if (!x.Backup.empty())
                    WriteOutputPointerCall(out, j, "&rbuffer");
                // These copies pad in sbuffer and leave rbuffer as it is, so the next variable in
                // the loop can still be written from it.
                WriteTextCopies(out, "   ", j, true);
            }
        }
        for (int e = 0; e < static_cast<int>(elements.size()); ++e) {
            if (elements[static_cast<size_t>(e)].empty()) continue;
            // A variable bound to one fixed element may change only when that element is being
            // handled, hence the test on k around its lines.
            Line(out, "   if (k == " + std::to_string(e) + ")");
            Line(out, "   {");
            for (const int j : elements[static_cast<size_t>(e)]) {
                const tVariable& x = gVar[static_cast<size_t>(j)];
                Line(out, "     write_ext_mem( " + PgAdr(j) + "&rbuffer, " + std::to_string(x.Laenge) + ");");
                WriteSaveUpdateEventText(j, "&rbuffer", x.Laenge, out);
                WriteTextCopies(out, "   ", j, true);
            }
            Line(out, "   }");
        }
    } catch (const std::exception& e) {
        // A failure ends only this member's lines; what was appended to out before it stays there.
        ShowWriterFailure(e);
    }
}

void ShowWriterFailure(const std::exception& e) {
    MsgBox(FailureDescription(e));
}
