/*
 * Builds table_nv, whose records say where a value comes from, how it is converted and where it
 * goes. WriteTableNV reserves one record per input element, appends those of the variables, sorts
 * them by source address, and then appends further destinations as chains linked through NextRec.
 * Records refer to each other by index, so sorting has to be finished before any linking. The
 * logic and compare tables must exist beforehand, since slots are read from them and their claim
 * flags are used up here.
 */
#include "generator/NVLinkTable.h"

#include <algorithm>

#include "generator/BindingTable.h"
#include "generator/ElementTable.h"
#include "generator/GenerationRun.h"
#include "generator/LogicTables.h"
#include "generator/ScaleConstants.h"
#include "data/Lookups.h"
#include "data/Tables.h"

namespace {

bool IsSystemName(const std::string& name) {
    static const std::string systemNames =
        "#Contrast#InternalTime#LedRed#LedYellow#LedGreen#ModemSelect#LedYellow2#LedGreen2#Backlight#Beep#";
    return systemNames.find("#" + name + "#") != std::string::npos;
}

// The two cycles at which a variable is recorded as a source; 18 is also the cycle
// GetEventlogVariable looks for.
bool SavesOnUpdate(const tVariable& v) { return v.SavingCycle == 0 || v.SavingCycle == 18; }

void SetSource(tNVTab& rec, int32_t address) {
    const tLocation loc = DeviceLocation(address);
    rec.SrcPage = loc.Page;
    rec.SrcAddr = loc.Offset;
}

void SetDestination(tNVTab& rec, int32_t address) {
    const tLocation loc = DeviceLocation(address);
    rec.DstPage = loc.Page;
    rec.DstAddr = loc.Offset;
}

void SetConversion(tNVTab& rec, int32_t c, int32_t o, int32_t f) {
    rec.ConvType = c;
    rec.OffsetIdx = o;
    rec.FactorIdx = f;
}

// A ConvType of 255 marks a value that is copied without conversion.
void PlainCopy(tNVTab& rec) { SetConversion(rec, 255, 0, 0); }

void SetPopup(tNVTab& rec, int d) {
    const tVariable& v = gVar[d];
    if (v.PopupRelation.empty()) {
        // 255 marks a record without a popup condition.
        rec.PopupRel = 255;
        rec.PopupIdx = 0;
    } else {
        rec.PopupRel = GetRelationCode(v.PopupRelation);
        rec.PopupIdx = FindConstIndex(ConstKind::Popup, d);
    }
}

// The conversion of a value of type srcType into variable d (its own offset and factor).
void ConvertInto(tNVTab& rec, int32_t srcType, int d) {
    const int32_t c = gVar[d].Typ;
    const int32_t o = FindConstIndex(ConstKind::Offset, d);
    const int32_t f = FindConstIndex(ConstKind::Factor, d);
    // Offset index 1 together with factor index 2 counts as no scaling. Only with equal types as
    // well can the value be copied unchanged.
    if (o == 1 && f == 2 && c == srcType)
        PlainCopy(rec);
    else
        SetConversion(rec, c, o, f);
}

// The conversion of variable i's value (its own offset and factor) into type c;
// a variable that takes its value from a network variable converts without them.
void ConvertFrom(tNVTab& rec, int i, int32_t c) {
    const tVariable& v = gVar[i];
    const int32_t typ = v.Typ;
    int32_t o = FindConstIndex(ConstKind::Offset, i);
    int32_t f = FindConstIndex(ConstKind::Factor, i);
    // If either type is not numeric the value is copied as it stands, whatever the variable's
    // offset and factor are.
    if ((c != typ || o != 1 || f != 2) && IsNumericType(typ) && IsNumericType(c)) {
        // Only the constants are made neutral here. With equal types and a scaling of its own, the
        // variable still gets a conversion record, with indexes 1 and 2.
        if (!v.SNVTVariable.empty()) {
            o = 1;
            f = 2;
        }
        SetConversion(rec, c, o, f);
    } else {
        PlainCopy(rec);
    }
}

// The element path of a Backup: its first "[k]" (not at the start) replaced by "[k]" with k the pass.
std::string BackupPath(const std::string& backup, int k) {
    // In pass 2, "nvTemp[k]" becomes "nvTemp[2]". A Backup without "[k]" gives the same path in
    // each pass.
    const auto p = backup.find("[k]");
    if (p == std::string::npos || p == 0) return backup;
    return backup.substr(0, p) + "[" + std::to_string(k) + "]" + backup.substr(p + 3);
}

// Appends an empty record and returns its index. The limit is tested before the table grows, and
// the error leaves the whole generation to the caller. Callers fill a local record and store it
// under this index when it is complete.
int NewRecord() {
    if (static_cast<int>(gRun.NVTab.size()) >= MaxNVTabRecords)
        throw TableLimitError("The network-variable link table needs more than " + std::to_string(MaxNVTabRecords) +
                              " records. The run-time tables cannot be written.");
    gRun.NVTab.emplace_back();
    return static_cast<int>(gRun.NVTab.size()) - 1;
}

}  // namespace

int16_t GetDestVar(const std::string& name) {
    if (name.empty()) return -1;
    for (int i = 0; i < MaxVars; ++i)
        if (gVar[i].Name == name) return static_cast<int16_t>(i);
    return -1;
}

int16_t GetEventlogVariable(const std::string& name) {
    if (name.empty()) return -1;
    if (const BindingTable* table = TheBindingTable()) {
        for (const int i : table->Exactly(name))
            if (gVar[i].SavingCycle == 18) return static_cast<int16_t>(i);
        return -1;
    }
    for (int i = 0; i < MaxVars; ++i)
        if (gVar[i].SNVTVariable == name && gVar[i].SavingCycle == 18) return static_cast<int16_t>(i);
    return -1;
}

// Unknown or empty text gives 2, the same code as "=".
int16_t GetRelationCode(const std::string& text) {
    if (text == "<") return 0;
    if (text == ">") return 1;
    if (text == "=") return 2;
    if (text == "<>") return 3;
    return 2;
}

// Sorts the records first to last, both included, by full source address: page 1 with offset 0x234
// counts as 0x1234. The sort is stable, so records of one address keep the order in which the
// variables were added. A range that is out of bounds or shorter than two records is left alone.
void SortNVTab(int first, int last) {
    if (first < 0 || last >= static_cast<int>(gRun.NVTab.size()) || first >= last) return;
    std::stable_sort(gRun.NVTab.begin() + first, gRun.NVTab.begin() + last + 1, [](const tNVTab& a, const tNVTab& b) {
        return a.SrcPage * 4096 + a.SrcAddr < b.SrcPage * 4096 + b.SrcAddr;
    });
}

int GetFreeNVTabIndex() { return NewRecord(); }

int FindNVTabAdr(int32_t page, int32_t address, int start) {
    // Only variable records carry a source address.
    const int end = std::min<int>(gRun.NVTabVarEnd, static_cast<int>(gRun.NVTab.size()));
    // 0 means "not found" and is also the NextRec value that ends a chain, so the result can be
    // stored as a link directly.
    for (int i = std::max(start, 0); i < end; ++i)
        if (gRun.NVTab[i].SrcPage == page && gRun.NVTab[i].SrcAddr == address) return i;
    return 0;
}

// Makes up to one record per element, plus one for the plain name of an array. Each pass settles
// the source, then the destination by the first case that fits (output element, named variable,
// dependent variable, none), and last the flags and the operation or event slot. Passes in which
// keep stays false leave no record.
void AddVarToNVTab(int i) {
    const BindingTable bindings;   // the generation's, when one is in charge
    const tVariable& v = gVar[i];
    if (v.Name.empty()) return;
    const std::string& name = v.Name;
    const int32_t typ = v.Typ;
    const int n = v.Array;
    // An Array of 3 gives four passes: k = 0, 1 and 2 for the elements, and k = 3 for the plain
    // name. An Array of 0 gives a single pass with the plain name.
    const int passes = n == 1 ? 1 : n + 1;   // the elements, then the plain name
    for (int k = 0; k < passes; ++k) {
        const bool plain = n == 1 || k == n;
        tNVTab rec;
        rec.ElemIndex = -1;
        rec.ArrayCount = -1;
        rec.RecFlags = 0;
        bool keep = false;
        const std::string elementName = name + "[" + std::to_string(k) + "]";
        // An event log variable fed by the plain name takes precedence; otherwise ev is the first
        // variable fed by this name or element.
        int ev = GetEventlogVariable(name);
        if (ev == -1) ev = GetDestVarBySNVT(plain ? name : elementName);
        // Nothing links to or from this variable, so it needs no record. Operations count only
        // while a use is unclaimed, because testOnly is false.
        if (v.Backup.empty() && !IsSystemName(name) && TestLogCmpName(name, false) <= 0 && ev < 0 &&
            v.SNVTVariable.empty())
            continue;

        rec.LinkSlot = 255;
        rec.SrcType = typ;
        SetSource(rec, v.Adresse + k * GetTypeSize(v.Typ, v.Laenge));
        rec.RecComment = plain ? name : elementName;

        const std::string path = v.Backup.empty() ? std::string() : BackupPath(v.Backup, k);
        const int16_t e = FindElementIndex(path);
        int dest = -1;   // destination variable of a named or dependant destination
        if (e >= 0) {
            // A variable bound to an output network-variable element.
            const tNVElement& el = gRun.NVElements[e];
            ConvertFrom(rec, i, el.ElemType);
            // Both indexes have to fit into one byte each, as they share the 16-bit DstAddr below.
            if (el.PropIndex < 0 || el.PropIndex > 255 || el.PtrIndex < 0 || el.PtrIndex > 255)
                throw TableLimitError("The output network variables have too many elements for the link table ("
                                      "element " + el.Path + "). The run-time tables cannot be written.");
            // Page 255 marks a network variable as the destination. DstAddr then holds two indexes
            // instead of an offset: 3 and 7 give 0x0307.
            rec.DstPage = 255;
            rec.DstAddr = el.PropIndex * 256 + el.PtrIndex;
            // Here LinkSlot carries the bit offset, with 0 when there is none. The flag and slot
            // steps further down are skipped for page 255, so it is not overwritten.
            rec.LinkSlot = el.BitOffset == -1 ? 0 : el.BitOffset;
            if (v.NoPropagate) rec.RecFlags = nvflag::NoPropagate;
            keep = true;
        } else if ((dest = GetDestVar(v.Backup)) >= 0) {
            // A named destination variable.
            ConvertFrom(rec, i, gVar[dest].Typ);
            SetDestination(rec, gVar[dest].Adresse);
            keep = SavesOnUpdate(v);
        } else {
            dest = GetDestVarBySNVT(name);
            // An event log array is not written as a normal destination; it is reached through ev
            // and its EventBufIndex further down.
            if (dest >= 0 && gVar[dest].Array > 1 && gVar[dest].SavingCycle == 18) dest = -1;
            const bool sourceSet = rec.SrcPage * 4096 + rec.SrcAddr != 0;
            if (dest >= 0 && (gVar[dest].Array <= 1 || gVar[dest].SavingCycle == 0)) {
                // A variable that takes its value from this one.
                const tVariable& d = gVar[dest];
                const int32_t c = d.Typ;
                const int32_t o = FindConstIndex(ConstKind::Offset, dest);
                const int32_t f = FindConstIndex(ConstKind::Factor, dest);
                if ((c != typ || o != 1 || f != 2) && IsNumericType(typ) && IsNumericType(c))
                    SetConversion(rec, c, o, f);
                else if ((typ == 34 && c <= 6) || (typ <= 6 && c == 34))
                    SetConversion(rec, c, o, f);
                else
                    PlainCopy(rec);
                SetDestination(rec, d.Adresse);
                if (SavesOnUpdate(v)) {
                    keep = true;
                    if (d.SavingCycle == 0 && d.Array > 1) {
                        // The record itself feeds element 0. ArrayCount tells ChainNext to add
                        // records for the elements, counting down from here.
                        rec.ArrayCount = d.Array;
                        rec.RecFlags = nvflag::HasLinks;
                    }
                }
            } else if (dest >= 0) {
                // A history buffer.
                if (sourceSet && SavesOnUpdate(v)) {
                    PlainCopy(rec);
                    // No destination is set here; the element number is kept for ChainNext, which
                    // shifts its destinations by it.
                    rec.ElemIndex = k;
                    keep = true;
                }
            } else if (sourceSet && SavesOnUpdate(v)) {
                // No destination variable, but the record is still needed as the start of a chain
                // and to carry an operation or event slot.
                PlainCopy(rec);
                keep = true;
            }
        }
        if (!keep) continue;

        SetPopup(rec, i);
        if (rec.DstPage < 255) {
            // Bit 0 says that the destination has links of its own. An empty name answers 0.
            rec.RecFlags |= IsNVTabCandidate(dest >= 0 ? gVar[dest].Name : std::string(), true);
            if (rec.LinkSlot == 255) {
                if (ev >= 0 && gVar[ev].Array > 1 && gVar[ev].SavingCycle == 18) {
                    rec.RecFlags += 8;
                } else {
                    const int16_t t = TestLogCmpName(rec.RecComment, false);
                    // A free logic operand adds 2 and a compared variable 4, while the event
                    // buffer above adds 8. Results (3 and 4) add nothing, as they are not fed from
                    // here.
                    if (t < 3) rec.RecFlags += 2 * t;
                }
            }
            const int32_t m = rec.RecFlags & 127;
            // The marks 2, 4 and 8 choose which slot is stored. The subtractions then turn them
            // into the final flags: 8 becomes 4, 4 becomes 2 and 2 becomes 0, with bit 0 left as
            // it is.
            if (m > 7) {
                rec.LinkSlot = gVar[ev].EventBufIndex;
                rec.RecFlags -= 4;
            } else if (m >= 2) {
                // The use is claimed here, so that ChainNext does not later add a second record
                // for the same operand.
                rec.LinkSlot = m > 3 ? GetCmpTabIndex(rec.RecComment) : GetLogTabIndex(rec.RecComment);
                // LinkSlot is written as one byte. Slot 256 is stored as 0 with the Slot256 flag,
                // and 255 stays free as "none".
                if (rec.LinkSlot > 255) {
                    rec.LinkSlot -= 256;
                    rec.RecFlags += nvflag::Slot256;
                }
                rec.RecFlags -= 2;
            }
            if (rec.DstPage == 0 && rec.DstAddr == 0 && dest >= 0 && gVar[dest].UserEditPropagate)
                rec.RecFlags &= 254;
        }
        rec.NextRec = 0;
        const int x = NewRecord();
        gRun.NVTab[x] = rec;
    }
}

namespace {

// Creates the record of the next further destination of record r, searching the
// variables from startVar on and then the free operands; -1 when there is none.
// startVar is moved on to where the search for the following one begins.
int ChainNext(int r, int& startVar) {
    const std::string comment = gRun.NVTab[r].RecComment;
    const int32_t srcType = gRun.NVTab[r].SrcType;

    const std::vector<int16_t>& fed = TheBindingTable()->Exactly(comment);
    // The binary search needs the slots in ascending order; it starts at the first fed variable
    // not yet handled.
    for (auto at = std::lower_bound(fed.begin(), fed.end(), std::max(startVar, 0)); at != fed.end(); ++at) {
        const int d = *at;
        const tVariable& v = gVar[d];
        if (v.SavingCycle != 0) continue;
        const tLocation loc = DeviceLocation(v.Adresse);
        const bool same = loc.Page == gRun.NVTab[r].DstPage && loc.Offset == gRun.NVTab[r].DstAddr;
        // Record r already writes to this variable. While an array is being counted down the
        // variable must be visited again for its elements, so it is not passed over.
        if (same && gRun.NVTab[r].ArrayCount < 0) continue;

        const int x = NewRecord();
        tNVTab rec;
        rec.SrcType = srcType;
        ConvertInto(rec, srcType, d);
        int32_t b = 0;
        if (gRun.NVTab[r].ElemIndex >= 0) b = gRun.NVTab[r].ElemIndex * GetTypeSize(ToInteger(srcType), 15);
        // With an ArrayCount of 3 and a source type of 2 bytes, three calls give the offsets 4, 2
        // and 0. The count is kept in record r, so it carries over from call to call.
        if (b == 0 && gRun.NVTab[r].ArrayCount >= 1) {
            gRun.NVTab[r].ArrayCount -= 1;
            b = gRun.NVTab[r].ArrayCount * GetTypeSize(ToInteger(srcType), 15);
            rec.RecFlags = nvflag::HasLinks;
        }
        SetDestination(rec, v.Adresse + b);
        SetPopup(rec, d);
        rec.RecFlags |= IsNVTabCandidate(v.Name, true);
        rec.LinkSlot = 255;
        if (v.UserEditPropagate) rec.RecFlags &= 254;
        rec.ElemIndex = -1;
        rec.ArrayCount = -1;
        gRun.NVTab[x] = rec;
        // The next element of the same array, else the next variable.
        startVar = gRun.NVTab[r].ArrayCount >= 1 ? d : d + 1;
        return x;
    }

    // No further variable: the next free operand of an operation.
    const int j = ClaimFirstOperand(comment);
    if (j < 0) return -1;
    const int x = NewRecord();
    tNVTab rec;
    rec.SrcType = srcType;
    PlainCopy(rec);
    rec.PopupRel = 255;
    rec.PopupIdx = 0;
    // An operand record has no destination variable; the flag tells a compare slot from a logic
    // slot.
    rec.RecFlags = (gRun.NVTab[r].ArrayCount >= 1 ? nvflag::HasLinks : 0) + (gLogic[j].Logic ? 0 : nvflag::CmpSlot);
    rec.LinkSlot = gLogic[j].TabSlot;
    if (rec.LinkSlot > 255) {
        rec.LinkSlot -= 256;
        rec.RecFlags += nvflag::Slot256;
    }
    rec.ElemIndex = -1;
    rec.ArrayCount = -1;
    gRun.NVTab[x] = rec;
    startVar = MaxVars - 1;   // only the last variable is looked at again
    return x;
}

}  // namespace

// Links the further destinations of record r into one chain and returns its first index for the
// caller to store in r. New records are appended behind r, so 0 can stand for "no chain".
int ResolveNVTabLinks(int r, int startVar) {
    const BindingTable bindings;   // the generation's, when one is in charge
    if (r < 0 || r >= static_cast<int>(gRun.NVTab.size()) || gRun.NVTab[r].RecComment.empty()) return 0;
    int first = 0;
    int previous = -1;
    for (int x = ChainNext(r, startVar); x >= 0; x = ChainNext(r, startVar)) {
        if (previous >= 0)
            gRun.NVTab[previous].NextRec = x;
        else
            first = x;
        previous = x;
    }
    // The chain goes on with the next record of the same source address.
    if (previous >= 0)
        gRun.NVTab[previous].NextRec = FindNVTabAdr(gRun.NVTab[r].SrcPage, gRun.NVTab[r].SrcAddr, r + 1);
    return first;
}

int AddElementToNVTab(int16_t elemType, const std::string& path, int recIndex, int startVar) {
    const BindingTable bindings;   // the generation's, when one is in charge
    std::string key = path;
    // For type 16 the last subscript is cut off, so "nvText[3]" is looked up as "nvText" and
    // variables are matched to the whole array.
    if (elemType == 16 && key.find('[') != std::string::npos) key = key.substr(0, key.rfind('['));
    int first = 0;
    int previous = -1;
    for (const Feed& feed : TheBindingTable()->ElementFeeds(key, startVar)) {
        const int d = feed.slot;
        const tVariable& v = gVar[d];
        // The first variable fed takes the record reserved for the element; the following ones are
        // appended and linked behind it.
        const int index = recIndex >= 0 ? recIndex : NewRecord();
        recIndex = -1;
        tNVTab rec;
        rec.SrcType = elemType;
        if (feed.asItStands)
            PlainCopy(rec);   // a field of a time value: copied as it stands
        else
            ConvertInto(rec, elemType, d);
        // The feed's offset moves the destination within the variable.
        SetDestination(rec, v.Adresse + feed.offset);
        SetPopup(rec, d);
        rec.RecFlags = IsNVTabCandidate(v.Name, true);
        rec.LinkSlot = 255;
        if (v.UserEditPropagate) rec.RecFlags &= 254;
        rec.ElemIndex = -1;
        rec.ArrayCount = -1;
        rec.NextRec = 0;
        gRun.NVTab[index] = rec;
        if (previous >= 0)
            gRun.NVTab[previous].NextRec = index;
        else
            first = index;
        previous = index;
    }
    return first;
}

// Runs the steps in a fixed order: reserve the input records, add the variables, sort, chain them,
// fill the input records, and write everything out. bin and txt receive the table at the end, in
// one piece.
void WriteTableNV(std::string& bin, std::string& txt, int32_t& size) {
    size = 0;
    const BindingTable bindings;   // the generation's, when one is in charge
    PrepareNVElements();
    const int inputs = gRun.NVInputElementCount;
    // The first records belong to the input elements, record i to element i. Sorting must leave
    // them in place, which is why it starts at inputs.
    gRun.NVTab.assign(inputs, tNVTab{});
    gRun.NVTabVarEnd = inputs;

    for (int i = 0; i < MaxVars; ++i) AddVarToNVTab(i);
    const int cnt = static_cast<int>(gRun.NVTab.size());
    // Fixed before chaining, so that FindNVTabAdr searches the sorted variable records and not the
    // ones appended to them.
    gRun.NVTabVarEnd = cnt;
    SortNVTab(inputs, cnt - 1);
    // Runs to cnt rather than to the current size, because ResolveNVTabLinks appends records that
    // are already linked.
    for (int r = inputs; r < cnt; ++r) {
        // The result is held first, since the call can make NVTab grow; record r is addressed
        // again afterwards.
        const int next = ResolveNVTabLinks(r, 0);
        gRun.NVTab[r].NextRec = next;
    }

    for (int i = 0; i < inputs; ++i) {
        const tNVElement& el = gRun.NVElements[i];
        if (el.IsInput == 0) continue;
        AddElementToNVTab(el.ElemType, el.Path, i, 0);
        tNVTab& rec = gRun.NVTab[i];
        // No variable takes a value from this element. Its record stays in the table so that the
        // positions match, marked with 255 as having no slot, conversion or popup.
        if (rec.DstPage == 0 && rec.DstAddr == 0 && rec.SrcPage == 0 && rec.SrcAddr == 0) {
            rec.LinkSlot = 255;
            rec.ConvType = 255;
            rec.PopupRel = 255;
        }
    }
    gProject.NVTabInCount = static_cast<int16_t>(inputs);
    // Chain records are not counted here, although the table size below includes them.
    gProject.NVTabVarCount = static_cast<int16_t>(cnt - inputs);

    std::string records;
    std::string lines;
    const int total = static_cast<int>(gRun.NVTab.size());
    for (int idx = 0; idx < total; ++idx) {
        const tNVTab& r = gRun.NVTab[idx];
        // Each record takes 16 bytes: ten one-byte fields and the three words SrcAddr, DstAddr and
        // NextRec. The text line lists the same fields in the same order, so the two have to be
        // changed together.
        PutByte(records, r.SrcType);
        PutByte(records, r.SrcPage);
        PutWord(records, r.SrcAddr);
        PutByte(records, r.ConvType);
        PutByte(records, r.OffsetIdx);
        PutByte(records, r.FactorIdx);
        PutByte(records, r.DstPage);
        PutWord(records, r.DstAddr);
        PutByte(records, r.PopupRel);
        PutByte(records, r.PopupIdx);
        PutWord(records, r.NextRec);
        PutByte(records, r.RecFlags);
        PutByte(records, r.LinkSlot);
        lines += " { 0x" + Hex16(r.SrcType) + ", " + " { 0x" + Hex16(r.SrcPage) + ", 0x" + Hex16(r.SrcAddr) + " }, " +
                 " { 0x" + Hex16(r.ConvType) + ", 0x" + Hex16(r.OffsetIdx) + ", 0x" + Hex16(r.FactorIdx) + " }, " +
                 " { 0x" + Hex16(r.DstPage) + ", 0x" + Hex16(r.DstAddr) + " }, " + " { 0x" + Hex16(r.PopupRel) +
                 ", 0x" + Hex16(r.PopupIdx) + " }, " + " 0x" + Hex16(r.NextRec) + ", 0x" + Hex16(r.RecFlags) +
                 ", 0x" + Hex16(r.LinkSlot) + (idx + 1 < total ? " }," : " }") + "  // " + r.RecComment + "\r\n";
    }
    bin += records;
    txt += "far tTab table_nv[] = {\r\n" + lines + "};\r\n";
    // Counts this table's bytes alone, even when bin already held other data.
    size = static_cast<int32_t>(records.size());
    gProject.TableNVLoc = SizeLocation(size);
}
