/*
 * Builds the records of the logic and compare operations from gLogic and answers how a variable
 * takes part in them. CreateCmpTab and CreateLogTab give the operations their slots, report
 * variables that do not exist and fill gRun.cmpTab and gRun.logTab, which the two writers put out
 * as bytes and as C text. The claim flags in these records are shared state: TestLogCmpName reads
 * them and the claiming functions set them, so that one use is handed out once. The tables have to
 * be built before anything is claimed, because building them clears the flags.
 */
#include "generator/LogicTables.h"

#include "generator/BindingTable.h"
#include "generator/GenerationRun.h"
#include "platform/Platform.h"
#include "data/Lookups.h"
#include "data/Tables.h"

// Zero stands for an unknown name as well as for a variable at address 0, so the callers here
// treat a variable at address 0 as not existing. With duplicate names the lowest slot wins.
int32_t GetOperandAddress(const std::string& name) {
    if (name.empty()) return 0;
    for (int i = 0; i < MaxVars; ++i)
        if (gVar[i].Name == name) return gVar[i].Adresse;
    return 0;
}

namespace {

bool IsOperation(int j) { return !gLogic[j].Name.empty(); }
bool IsComparison(int j) { return IsOperation(j) && !gLogic[j].Logic; }
bool IsLogicOperation(int j) { return IsOperation(j) && gLogic[j].Logic; }

// An operation goes into its table when every named variable exists (address not
// 0) and it has a first operand; a logic operation also needs a result.
bool IsEntered(int j) {
    const tLogic& op = gLogic[j];
    if (op.Logic) {
        // Operands 1 to 7 may stay empty. The first may not, because an empty name has address 0
        // and fails the test below.
        for (int k = 0; k < 8; ++k)
            if (!op.InVars[k].empty() && GetOperandAddress(op.InVars[k]) == 0) return false;
        return GetOperandAddress(op.InVars[0]) != 0 && GetOperandAddress(op.Result) != 0;
    }
    return GetOperandAddress(op.InVars[0]) != 0 && GetOperandAddress(op.InVars[1]) != 0 &&
           GetOperandAddress(op.Result) != 0;
}

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Information, "Warnung"); }

// Maps the relation number to the code stored in the logic record, in three runs: 0 to 2 give 10
// to 12, 3 to 5 give 20 to 22, and from 6 on the codes continue at 13.
int32_t OpCodeOf(int16_t relation) {
    if (relation < 3) return relation + 10;
    if (relation <= 5) return relation + 17;
    return relation + 7;
}

// The claim flag of operand k of operation j, or nullptr when the operand cannot be claimed.
int16_t* OperandFlag(int j, int k) {
    const int16_t slot = gLogic[j].TabSlot;
    // Keeps NoTabSlot (-1) and slots beyond the table from being used as an index; callers must
    // test for nullptr.
    if (slot < 0 || slot >= MaxOperationSlots) return nullptr;
    if (IsLogicOperation(j)) return &gRun.logTab[slot].OperandUsed[k];
    if (IsComparison(j) && k < 2) return &gRun.cmpTab[slot].OperandUsed[k];
    return nullptr;
}

int16_t* ResultFlag(int j) {
    const int16_t slot = gLogic[j].TabSlot;
    if (slot < 0 || slot >= MaxOperationSlots) return nullptr;
    if (IsLogicOperation(j)) return &gRun.logTab[slot].ResultUsed;
    if (IsComparison(j)) return &gRun.cmpTab[slot].ResultUsed;
    return nullptr;
}

bool HasSlot(int j) { return IsOperation(j) && gLogic[j].TabSlot != NoTabSlot; }

std::string Pair(int32_t page, int32_t addr) { return " { 0x" + Hex16(page) + ", 0x" + Hex16(addr) + " }, "; }

// Three bytes: one for the page, two for the offset. The record sizes counted in WriteLogTab and
// WriteCmpTab rely on this.
void PutLocation(std::string& bin, int32_t page, int32_t addr) {
    PutByte(bin, page);
    PutWord(bin, addr);
}

}  // namespace

void AssignOperationSlots() {
    int16_t cmpSlot = 0;
    int16_t logSlot = 0;
    for (int j = 0; j < MaxLogics; ++j) {
        tLogic& op = gLogic[j];
        op.TabSlot = NoTabSlot;
        if (op.Name.empty() || !IsEntered(j)) continue;
        int16_t& slot = op.Logic ? logSlot : cmpSlot;
        op.TabSlot = slot++;
        // 255 is the answer "none" of GetLogTabIndex and GetCmpTabIndex, so no operation may own
        // it. The 255th operation of a kind gets slot 254 and the next one 256.
        if (slot == 255) slot = 256;
    }
}

void CreateCmpTab() {
    gRun.cmpTab.fill(tCmpTab{});
    gRun.CmpTabSlots = 0;
    // The claim flags of both tables start free.
    for (tLogTab& rec : gRun.logTab) {
        rec.OperandUsed.fill(0);
        rec.ResultUsed = 0;
    }
    // Both kinds need their slots before the loop: IsNVTabCandidate below asks TestLogCmpName,
    // which passes over operations without a slot.
    AssignOperationSlots();
    for (int j = 0; j < MaxLogics; ++j) {
        if (!IsComparison(j)) continue;
        const tLogic& op = gLogic[j];
        // Each of the three names is tested by itself, so one comparison can raise several boxes.
        // It is left out through its NoTabSlot, not through this loop.
        for (const std::string* v : {&op.InVars[0], &op.InVars[1], &op.Result})
            if (GetOperandAddress(*v) == 0)
                Warn("Die Variable " + *v + " im Vergleich " + op.Name + " existiert nicht. Der Vergleich wird ignoriert !");
        if (op.TabSlot == NoTabSlot) continue;
        tCmpTab& rec = gRun.cmpTab[op.TabSlot];
        const tLocation a1 = DeviceLocation(GetOperandAddress(op.InVars[0]));
        const tLocation a2 = DeviceLocation(GetOperandAddress(op.InVars[1]));
        const tLocation r = DeviceLocation(GetOperandAddress(op.Result));
        rec.Operand1Page = a1.Page;
        rec.Operand1Addr = a1.Offset;
        rec.Operand2Page = a2.Page;
        rec.Operand2Addr = a2.Offset;
        rec.ResultPage = r.Page;
        rec.ResultAddr = r.Offset;
        rec.Relation = op.CompareRelation;
        rec.ResultForward = IsNVTabCandidate(op.Result, false);
        // Slots rise with j, so the last one entered gives the length. With 256 comparisons the
        // last slot is 256 and the length 257, the skipped record 255 included.
        gRun.CmpTabSlots = static_cast<int16_t>(op.TabSlot + 1);
    }
}

void CreateLogTab() {
    gRun.logTab.fill(tLogTab{});
    gRun.LogTabSlots = 0;
    AssignOperationSlots();
    for (int j = 0; j < MaxLogics; ++j) {
        if (!IsLogicOperation(j)) continue;
        const tLogic& op = gLogic[j];
        bool anyOperand = false;
        bool missing = false;
        for (int k = 0; k < 8; ++k) {
            if (op.InVars[k].empty()) continue;
            anyOperand = true;
            if (GetOperandAddress(op.InVars[k]) == 0) {
                missing = true;
                Warn("Die Variable " + op.InVars[k] + " im Vergleich " + op.Name +
                     " existiert nicht. Der Logikvergleich wird ignoriert !");
            }
        }
        if (GetOperandAddress(op.Result) == 0) {
            missing = true;
            if (!op.Result.empty())
                Warn("Die Variable " + op.Result + " im Vergleich " + op.Name +
                     " existiert nicht. Der Logikvergleich wird ignoriert !");
            else
                Warn("Die Ergebnis-Variable im Logik-Vergleich " + op.Name +
                     " existiert nicht. Der Logikvergleich wird ignoriert !");
        }
        // Reported only when nothing else was wrong. An operation with a valid result but no
        // operands at all is left out without a message.
        if (!missing && anyOperand && op.InVars[0].empty())
            Warn("Die erste Variable im Logik-Vergleich " + op.Name + " fehlt. Der Logikvergleich wird ignoriert !");
        if (op.TabSlot == NoTabSlot) continue;
        tLogTab& rec = gRun.logTab[op.TabSlot];
        for (int k = 0; k < 8; ++k) {
            // An empty operand has address 0, so its place is filled with the location of address
            // 0 and the record keeps its eight operands.
            const tLocation a = DeviceLocation(GetOperandAddress(op.InVars[k]));
            rec.OperandPage[k] = a.Page;
            rec.OperandAddr[k] = a.Offset;
        }
        const tLocation r = DeviceLocation(GetOperandAddress(op.Result));
        rec.ResultPage = r.Page;
        rec.ResultAddr = r.Offset;
        rec.OpCode = OpCodeOf(op.CompareRelation);
        rec.ResultForward = IsNVTabCandidate(op.Result, false);
        gRun.LogTabSlots = static_cast<int16_t>(op.TabSlot + 1);
    }
}

void WriteLogTab(std::string& bin, std::string& txt, int32_t& size) {
    size = 0;
    txt += "far tTab logTab[] = {\r\n";
    // The record of the skipped slot 255 is written as well, so that a record's position in the
    // table stays equal to its slot.
    for (int s = 0; s < gRun.LogTabSlots; ++s) {
        const tLogTab& rec = gRun.logTab[s];
        std::string line = "{ ";
        for (int k = 0; k < 8; ++k) {
            line += Pair(rec.OperandPage[k], rec.OperandAddr[k]);
            PutLocation(bin, rec.OperandPage[k], rec.OperandAddr[k]);
        }
        line += Pair(rec.ResultPage, rec.ResultAddr);
        line += " 0x" + Hex16(rec.OpCode) + ", 0x" + Hex16(rec.ResultForward);
        line += s + 1 < gRun.LogTabSlots ? " }," : " }";
        PutLocation(bin, rec.ResultPage, rec.ResultAddr);
        PutByte(bin, rec.OpCode);
        PutByte(bin, rec.ResultForward);
        txt += line + "\r\n";
        // Eight operands and the result at 3 bytes each make 27; the operation code and the
        // forward flag add one byte each.
        size += 29;
    }
    txt += "};\r\n";
    gProject.LogTabLoc = SizeLocation(size);
}

void WriteCmpTab(std::string& bin, std::string& txt, int32_t& size) {
    size = 0;
    txt += "far tTab cmpTab[] = {\r\n";
    for (int s = 0; s < gRun.CmpTabSlots; ++s) {
        const tCmpTab& rec = gRun.cmpTab[s];
        std::string line = "{ ";
        // Operand 2 comes before operand 1, in the text and in the bytes below. Both outputs have
        // to keep the same field order.
        line += Pair(rec.Operand2Page, rec.Operand2Addr);
        line += Pair(rec.Operand1Page, rec.Operand1Addr);
        line += " 0x" + Hex16(rec.Relation) + ", ";
        line += Pair(rec.ResultPage, rec.ResultAddr);
        line += " 0x" + Hex16(rec.ResultForward);
        line += s + 1 < gRun.CmpTabSlots ? " }," : " }";
        PutLocation(bin, rec.Operand2Page, rec.Operand2Addr);
        PutLocation(bin, rec.Operand1Page, rec.Operand1Addr);
        PutByte(bin, rec.Relation);
        PutLocation(bin, rec.ResultPage, rec.ResultAddr);
        PutByte(bin, rec.ResultForward);
        txt += line + "\r\n";
        // Three locations of 3 bytes, plus the relation and the forward flag.
        size += 11;
    }
    txt += "};\r\n";
    gProject.CmpTabLoc = SizeLocation(size);
}

int16_t TestLogCmpName(const std::string& name, bool testOnly) {
    if (name.empty()) return 0;
    // What operation j answers for the name; 0 when it does not answer.
    const auto answer = [&](int j) -> int16_t {
        if (!HasSlot(j)) return 0;
        const tLogic& op = gLogic[j];
        // The result is tested before the operands. A name that is both result and operand of one
        // operation answers only as its result; the operand loop passes over it.
        if (op.Result == name) {
            const int16_t* flag = ResultFlag(j);
            if (testOnly || (flag && *flag == 0)) return op.Logic ? 3 : 4;
        }
        for (int k = 0; k < 8; ++k) {
            if (op.InVars[k] != name || op.InVars[k] == op.Result) continue;
            // A comparison uses InVars 0 and 1 only; names further up do not count.
            if (!op.Logic && k > 1) continue;
            const int16_t* flag = OperandFlag(j, k);
            if (testOnly || (flag && *flag == 0)) return op.Logic ? 1 : 2;
        }
        return 0;
    };
    // Only the operations that name it can answer: with an index those alone are
    // asked, in the same order.
    if (const DefinitionIndex* index = TheDefinitionIndex()) {
        for (const int j : IndexedSlots(index->operands, name))
            if (const int16_t a = answer(j)) return a;
        return 0;
    }
    for (int j = 0; j < MaxLogics; ++j)
        if (const int16_t a = answer(j)) return a;
    return 0;
}

namespace {

// Walks the operations of one kind in gLogic order, tries the result before the operands, and
// marks the first free use with -1. The next call for the same name therefore moves on to the
// following use, until 255 reports that none is left.
int16_t ClaimSlot(const std::string& name, bool logic) {
    if (name.empty()) return 255;
    for (int j = 0; j < MaxLogics; ++j) {
        if (!HasSlot(j) || gLogic[j].Logic != logic) continue;
        const tLogic& op = gLogic[j];
        if (op.Result == name) {
            int16_t* flag = ResultFlag(j);
            if (flag && *flag == 0) {
                *flag = -1;
                return op.TabSlot;
            }
        }
        for (int k = 0; k < (logic ? 8 : 2); ++k) {
            if (op.InVars[k] != name) continue;
            int16_t* flag = OperandFlag(j, k);
            if (flag && *flag == 0) {
                *flag = -1;
                return op.TabSlot;
            }
        }
    }
    return 255;
}

}  // namespace

int16_t GetLogTabIndex(const std::string& name) { return ClaimSlot(name, true); }
int16_t GetCmpTabIndex(const std::string& name) { return ClaimSlot(name, false); }

// Takes operands of both kinds but no results. It returns the gLogic index rather than the slot,
// because ChainNext needs the operation's kind as well as its TabSlot.
int ClaimFirstOperand(const std::string& name) {
    if (name.empty()) return -1;
    for (int j = 0; j < MaxLogics; ++j) {
        if (!HasSlot(j)) continue;
        for (int k = 0; k < 8; ++k) {
            if (gLogic[j].InVars[k] != name) continue;
            int16_t* flag = OperandFlag(j, k);
            if (flag && *flag == 0) {
                *flag = -1;
                return j;
            }
        }
    }
    return -1;
}

// The lowest slot is returned on both paths: the front of the binding table's list, or the first
// hit of the search.
int16_t GetDestVarBySNVT(const std::string& name) {
    if (name.empty()) return -1;
    if (const BindingTable* table = TheBindingTable()) {
        const auto& slots = table->Exactly(name);
        return slots.empty() ? int16_t{-1} : slots.front();
    }
    for (int i = 0; i < MaxVars; ++i)
        if (gVar[i].SNVTVariable == name) return static_cast<int16_t>(i);
    return -1;
}

// Decides in a fixed order: the variable's own settings first, then the system names, the name
// pattern, a variable fed by this one, and last the operations. testOnly is passed on to
// TestLogCmpName, so with false an operation counts only while its claim flag is free.
int16_t IsNVTabCandidate(const std::string& name, bool testOnly) {
    if (name.empty()) return 0;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[i];
        if (v.Name != name) continue;
        // This setting outranks everything below: even a system name or an operand then answers 0.
        if (v.UserEditPropagate) return 0;
        if (!v.Backup.empty()) return 1;
    }
    static const std::string systemNames =
        "#Contrast#InternalTime#LedRed#LedYellow#LedGreen#ModemSelect#LedYellow2#LedGreen2#Backlight#Beep#";
    // The enclosing "#" signs make this a match of the whole name: "LedRed" is found, "Led" is
    // not.
    if (systemNames.find("#" + name + "#") != std::string::npos) return 1;
    const auto endsWith = [&](const std::string& tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (name.rfind("__OGPVar_", 0) == 0 && (endsWith("_ValueOut") || endsWith("_ValueIn"))) return 1;
    if (GetDestVarBySNVT(name) >= 0) return 1;
    if (TestLogCmpName(name, testOnly) >= 1) return 1;
    return 0;
}
