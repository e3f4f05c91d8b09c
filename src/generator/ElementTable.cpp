/*
 * Flattens the named input and output variables into one list of elements, gRun.NVElements, using
 * the rows of the SNVT list to split each variable into its members. PrepareNVElements runs the
 * steps in their required order: declaration indexes come first because the elements derive their
 * MemberIndex from them, and the pointer and propagation indexes come last because they walk the
 * finished list. Inputs are placed before outputs, so a single count separates the two. The list
 * is shared state that the code writers read and that lookups search by path.
 */
#include "generator/ElementTable.h"

#include "generator/GenerationRun.h"
#include "data/ErrorLog.h"
#include "data/SourceRule.h"
#include "store/ProjectState.h"
#include "data/Tables.h"

// A start outside 0 to 800 gives -1, so callers can loop by passing the last hit plus one without
// checking the end themselves.
int16_t FindSNVTIndexByID(int16_t id, int16_t start) {
    if (start < 0 || start > 800) return -1;
    // Slot 800 is examined only when the search starts there, which happens in such a loop after a
    // hit in slot 799.
    const int last = start == 800 ? 800 : 799;
    for (int i = start; i <= last; ++i)
        if (gSNVT[i].TypeID == id) return static_cast<int16_t>(i);
    return -1;
}

// Type 84 is exempt because Variable gives it a whole-value element that needs no row.
bool SNVTListLacksType(int16_t typeID) { return typeID != 84 && FindSNVTIndexByID(typeID, 0) < 0; }

// Numbers run from 1 through all inputs and then all outputs in slot order, and each variable
// reserves as many as it has array elements: after a first input with 3 elements the next variable
// gets 4.
void AssignDeclIndexes() {
    int32_t m = 1;
    for (const char* io : {"input", "output"}) {
        for (int s = 0; s < MaxNVs; ++s) {
            tNV& nv = gNV[s];
            if (nv.Name.empty() || nv.IO != io) continue;
            nv.DeclIndex = ToInteger(m);
            m += nv.Array;
        }
    }
}

namespace {

// The bit number after "offset = " (found without regard to case) in a bit-field row's Type.
int32_t BitNumber(const std::string& type) {
    const std::string upper = UpperText(type);
    const auto p = upper.find("OFFSET = ");
    if (p == std::string::npos) return 0;
    // The search text is 9 characters long, so the number is read directly behind it.
    return static_cast<int32_t>(LeadingNumber(type.substr(p + 9)));
}

// Holds the fill position and the current run of bit-field rows while the variables are added one
// after another. groupBase has a meaning only while groupOpen is true.
struct ElementBuilder {
    int count = 0;
    bool groupOpen = false;
    int32_t groupBase = 0;

    // The reference is valid only until the next call, since growing the vector may move its
    // elements; fill one element completely before asking for another.
    tNVElement& Next() {
        // The check comes before the list grows, and the exception leaves PrepareNVElements before
        // any pointer or propagation index is assigned.
        if (count >= MaxNVElements)
            throw TableLimitError("The network variables have more than " + std::to_string(MaxNVElements) +
                                  " elements. The run-time tables cannot be written.");
        if (static_cast<int>(gRun.NVElements.size()) <= count) gRun.NVElements.resize(count + 1);
        return gRun.NVElements[count++];
    }

    // Fields every element of a variable gets.
    void Common(tNVElement& e, int slot, bool input, int k) {
        const tNV& nv = gNV[slot];
        e.IsInput = input ? -1 : 0;
        // Each element of an output array has its own number, matching its case in Prop_NVs, while
        // all elements of an input array share the number of the variable.
        e.MemberIndex = ToInteger(nv.DeclIndex + ((input || nv.Array == 1) ? 0 : k));
        e.SNVTTypeID = nv.TypeID;
        e.NVSlot = static_cast<int16_t>(slot);
        e.NVArray = nv.Array;
        // Path and ElemType must be set before this call, because the subscript of the first
        // character is appended to the finished path.
        if (e.ElemType == 16) e.Path += "[0]";
    }

    // Gives 255 for an ordinary row and otherwise the bit position counted from the first row of
    // the run. With a run starting at offset 2, a row at offset 3 with "offset = 4" gives (3 - 2)
    // * 8 + 4 = 12. The result depends on the rows seen before, so rows must be passed in list
    // order.
    int16_t RowBitOffset(const tSNVT& row) {
        if (row.Type.find("bitfield") == std::string::npos) {
            groupOpen = false;
            return 255;
        }
        if (!groupOpen) {
            groupOpen = true;
            groupBase = row.Offs;
        }
        return ToInteger((row.Offs - groupBase) * 8 + BitNumber(row.Type));
    }

    void WholeValue(int slot, bool input, int k, const std::string& path, int32_t byteOffset,
                    const std::string& nvName) {
        tNVElement& e = Next();
        e.Path = path;
        e.ElemType = 32;
        e.BitOffset = 255;
        e.ByteOffset = ToInteger(byteOffset);
        e.MemberOffset = 0;
        e.NVName = nvName;
        Common(e, slot, input, k);
    }

    void Variable(int slot, bool input) {
        const tNV& nv = gNV[slot];
        std::vector<int16_t> rows;
        for (int16_t r = FindSNVTIndexByID(nv.TypeID, 0); r >= 0; r = FindSNVTIndexByID(nv.TypeID, r + 1))
            rows.push_back(r);
        // A list that gives the type's number another name lacks the type the declaration names.
        if (const std::string renamed = SNVTListRenaming(nv.TypeID, nv.Type);
            SNVTListLacksType(nv.TypeID) || !renamed.empty())
            WriteErrorLog("The type " + (nv.Type.empty() ? std::to_string(nv.TypeID) : nv.Type) +
                          " of network variable " + nv.Name + " is missing from the SNVT list " + gSNVTFile +
                          (renamed.empty() ? "" : ", which names the type " + std::to_string(nv.TypeID) + " " + renamed) +
                          ": its bindings cannot be generated.");
        // The part from the first dot on names the member; a type without members gives an empty
        // suffix, and the path is then the variable itself.
        const auto suffix = [](const tSNVT& row) {
            const auto p = row.Name.find('.');
            return p == std::string::npos ? std::string() : row.Name.substr(p);
        };
        if (nv.Array == 1) {
            if (nv.TypeID == 84) WholeValue(slot, input, 0, nv.Name, 0, "");
            for (int16_t r : rows) {
                const tSNVT& row = gSNVT[r];
                const int16_t bit = RowBitOffset(row);
                const int count = row.Array != 1 ? row.Array : 1;
                for (int j = 0; j < count; ++j) {
                    tNVElement& e = Next();
                    e.Path = nv.Name + suffix(row);
                    // A row with Array 4 becomes four elements ending in [0] to [3], which share
                    // one byte offset and differ only in their path.
                    if (row.Array != 1) e.Path += "[" + std::to_string(j) + "]";
                    e.ElemType = row.IDType;
                    e.BitOffset = bit;
                    e.ByteOffset = row.Offs;
                    e.MemberOffset = row.Offs;
                    // With no array name the writers address the element through its path.
                    e.NVName.clear();
                    Common(e, slot, input, 0);
                }
            }
            return;
        }
        for (int k = 0; k < nv.Array; ++k) {
            const std::string base = nv.Name + "[" + std::to_string(k) + "]";
            // Element k starts at byte k * 7, so element 2 lies at 14.
            if (nv.TypeID == 84) WholeValue(slot, input, k, base, k * 7, nv.Name);
            for (int16_t r : rows) {
                const tSNVT& row = gSNVT[r];
                tNVElement& e = Next();
                e.Path = base + suffix(row);
                e.ElemType = row.IDType;
                e.BitOffset = RowBitOffset(row);
                // ByteOffset counts from the start of the whole array and MemberOffset from the
                // start of one element: element 2 with length 5 and row offset 3 gives 13 and 3.
                e.ByteOffset = ToInteger(k * row.Len + row.Offs);
                e.MemberOffset = row.Offs;
                e.NVName = nv.Name;
                Common(e, slot, input, k);
            }
        }
    }
};

}  // namespace

void BuildNVElementTable() {
    ElementBuilder b;
    for (int pass = 0; pass < 2; ++pass) {
        const char* io = pass == 0 ? "input" : "output";
        for (int s = 0; s < MaxNVs; ++s)
            if (!gNV[s].Name.empty() && gNV[s].IO == io) b.Variable(s, pass == 0);
        // Taken between the passes, the count is also the index of the first output element.
        if (pass == 0) gRun.NVInputElementCount = static_cast<int16_t>(b.count);
    }
    gRun.NVElements.resize(b.count);
}

// Counts as WritePtrNVElements does, but without writing text, so the indexes are known before the
// table is printed. A whole value, two bit fields in one byte and another whole value get 0, 1, 1
// and 2.
void AssignPtrIndexes() {
    int32_t p = 0;
    int32_t lastByte = -1;
    for (tNVElement& e : gRun.NVElements) {
        if (e.Path.empty() || e.IsInput != 0) continue;
        if (e.BitOffset >= 255) {
            lastByte = -1;
            e.PtrIndex = ToInteger(p++);
        } else if (e.ByteOffset != lastByte) {
            lastByte = e.ByteOffset;
            e.PtrIndex = ToInteger(p++);
        } else {
            e.PtrIndex = ToInteger(p - 1);
        }
    }
}

void SetPropIndex(int16_t slot) {
    for (tNVElement& e : gRun.NVElements)
        if (!e.Path.empty() && e.NVSlot == slot) e.PropIndex = e.MemberIndex;
}

// Input elements are left out and keep the PropIndex they were created with.
void AssignPropIndexes() {
    for (int s = 0; s < MaxNVs; ++s)
        if (!gNV[s].Name.empty() && gNV[s].IO == "output") SetPropIndex(static_cast<int16_t>(s));
}

void PrepareNVElements() {
    // Without this, Next would hand out elements of an earlier run with their old indexes still in
    // them.
    gRun.NVElements.clear();
    gRun.NVInputElementCount = 0;
    AssignDeclIndexes();
    BuildNVElementTable();
    AssignPtrIndexes();
    AssignPropIndexes();
}

// The path must match exactly, so a character element is found only with its "[0]". An empty or
// unknown path gives -1.
int16_t FindElementIndex(const std::string& path) {
    if (path.empty()) return -1;
    for (size_t i = 0; i < gRun.NVElements.size(); ++i)
        if (gRun.NVElements[i].Path == path) return static_cast<int16_t>(i);
    return -1;
}
