/*
 * Appends three pieces of generated C text: the pointer table of the output elements, the
 * propagate switch and the handler for incoming updates. All three read the element table in
 * gRun.NVElements or the variables in gNV, so the table must be built and the declaration indexes
 * assigned before any of them runs. The first two also store the numbers they print back into the
 * elements, which ties the table to the text. When a loop throws, the failure is shown and the
 * closing lines are still appended.
 */
#include "generator/ElementDispatch.h"

#include "generator/GeneratedText.h"
#include "generator/CopyWriters.h"
#include "generator/ElementTable.h"
#include "generator/GenerationRun.h"
#include "platform/Legacy.h"
#include "data/Tables.h"

namespace {

// The Len of the first SNVT row of a type; 1 when it is 0 or there is none.
int32_t TypeLength(int16_t typeId) {
    const int16_t r = FindSNVTIndexByID(typeId, 0);
    // Callers divide by this result, so 0 must not leave here; with 1 the offset passes through
    // unrounded.
    if (r < 0 || gSNVT[r].Len == 0) return 1;
    return gSNVT[r].Len;
}

// The C reference of an element for its address: a character element's path
// names its first character ("nviS[0]", "nviA.location[0]"), except where the
// member is a single character, which takes no subscript ("nviChr").
std::string AddressedPath(const tNVElement& e) {
    if (e.ElemType != 16 || e.Path.size() < 3 || e.Path.compare(e.Path.size() - 3, 3, "[0]") != 0) return e.Path;
    const std::string path = e.Path.substr(0, e.Path.size() - 3);
    const size_t dot = path.find('.');
    const std::string member = dot == std::string::npos ? "" : path.substr(dot);
    // A type can own several rows, so the one wanted is the row whose name from its first dot on
    // equals the member part of the path.
    for (int16_t r = FindSNVTIndexByID(e.SNVTTypeID, 0); r >= 0; r = FindSNVTIndexByID(e.SNVTTypeID, r + 1)) {
        const tSNVT& row = gSNVT[static_cast<size_t>(r)];
        const size_t rowDot = row.Name.find('.');
        if ((rowDot == std::string::npos ? "" : row.Name.substr(rowDot)) != member) continue;
        const bool single = row.Chars == 1 || (row.Chars == 0 && row.Type == "unsigned char");
        return single ? path : e.Path;
    }
    return e.Path;
}

// True when the element's path is the key itself or a member or character of it
// ("nvi", "nvi.value", "nvi[0]" for a character array; not "nvi2").
bool BelongsTo(const std::string& path, const std::string& key) {
    // A path shorter than the key fails this comparison, so the index in the next line stays
    // within the path.
    if (path.compare(0, key.size(), key) != 0) return false;
    return path.size() == key.size() || path[key.size()] == '.' || path[key.size()] == '[';
}

}  // namespace

void WritePtrNVElements(std::string& out) {
    Line(out, "#pragma warnings_off");
    Line(out, "far void * ptr_nv_elements[] =");
    Line(out, "{");
    std::string entries;
    try {
        // The numbering repeats the one in AssignPtrIndexes; a change to either must be made in
        // both, or stored indexes no longer match the printed entries.
        int32_t p = 0;
        int32_t b = -1;
        for (tNVElement& e : gRun.NVElements) {
            if (e.Path.empty() || e.IsInput != 0) continue;
            // A BitOffset of 255 marks an element that is not a bit field. It gets its own entry
            // and closes the current byte, so a bit field after it starts a new entry.
            if (e.BitOffset >= 255) {
                b = -1;
                // NVName is filled only for array variables. Their entries count bytes from the
                // start of the array, since unsigned is one byte wide in Neuron C.
                if (e.NVArray != 1)
                    entries += "   (unsigned *) (" + e.NVName + ") + " + std::to_string(e.ByteOffset) + ", // " + e.Path + "\r\n";
                else
                    entries += "   &" + AddressedPath(e) + ",\r\n";
                e.PtrIndex = ToInteger(p++);
            } else if (e.ByteOffset != b) {
                b = e.ByteOffset;
                if (e.NVArray != 1) {
                    const int32_t s = TypeLength(e.SNVTTypeID);
                    // The integer division rounds down to the start of the array element: with a
                    // length of 7, byte offset 16 becomes 14.
                    entries += "   (unsigned *) (" + e.NVName + ") + " + std::to_string(e.ByteOffset / s * s) + ", // " +
                               e.Path + "\r\n";
                } else {
                    // Cutting at the last dot leaves the enclosing structure, because a bit field
                    // has no address of its own in C. A path without a dot is used whole.
                    const size_t dot = e.Path.rfind('.');
                    entries += "   &" + e.Path.substr(0, dot) + ",\r\n";
                }
                e.PtrIndex = ToInteger(p++);
            } else {
                e.PtrIndex = ToInteger(p - 1);
            }
        }
    } catch (const std::exception& ex) {
        ShowWriterFailure(ex);
    }
    // Every collected entry ends with a comma, so this last one closes the list and keeps it from
    // being empty when there are no outputs.
    Line(out, entries + "   &beep };");
    Line(out, "#pragma warnings_on");
    Line(out, "");
}

void WritePropNVs(std::string& out) {
    Line(out, "void Prop_NVs ( UNS08 index )");
    Line(out, "{");
    Line(out, "   switch (index)");
    Line(out, "   {");
    try {
        for (int s = 0; s < MaxNVs; ++s) {
            const tNV& nv = gNV[s];
            if (nv.Name.empty() || nv.IO != "output") continue;
            if (nv.Array > 1) {
                for (int k = 0; k < nv.Array; ++k) {
                    // The label equals the MemberIndex that the element table gives element k:
                    // DeclIndex 5 with 3 elements gives cases 5, 6 and 7.
                    Line(out, "    case " + std::to_string(nv.DeclIndex + k) + ":");
                    Line(out, "      propagate(" + nv.Name + "[" + std::to_string(k) + "]);");
                    Line(out, "      break;");
                }
            } else {
                Line(out, "    case " + std::to_string(nv.DeclIndex) + ":");
                Line(out, "      propagate(" + nv.Name + ");");
                Line(out, "      break;");
            }
            SetPropIndex(static_cast<int16_t>(s));
        }
    } catch (const std::exception& ex) {
        ShowWriterFailure(ex);
    }
    Line(out, "   }");
    Line(out, "}");
    Line(out, "");
}

void WriteNVUpdateSwitch(std::string& out) {
    Line(out, "when (nv_update_occurs)");
    Line(out, "{    switch(nv_in_index)");
    Line(out, "     {");
    try {
        for (int s = 0; s < MaxNVs; ++s) {
            const tNV& nv = gNV[s];
            if (nv.Name.empty() || nv.IO != "input") continue;
            int32_t b = -1;
            const bool isArray = nv.Array != 1;
            const int count = isArray ? nv.Array : 1;
            for (int k = 0; k < count; ++k) {
                const std::string key = isArray ? nv.Name + "[" + std::to_string(k) + "]" : nv.Name;
                Line(out, "       case nv_table_index(" + key + "):");
                const auto& elements = gRun.NVElements;
                for (size_t i = 0; i < elements.size(); ++i) {
                    const tNVElement& e = elements[i];
                    if (!BelongsTo(e.Path, key)) continue;
                    // The number is the position in the whole element table. Inputs stand at its
                    // front, so skipping or reordering elements there would change what the
                    // generated calls refer to.
                    const std::string number = std::to_string(i);
                    if (e.BitOffset >= 255) {
                        b = -1;
                        Line(out, "          nv_up_switch(" + number + ", &" + AddressedPath(e) + ", 0);");
                    } else if (e.MemberOffset != b) {
                        // Further bit fields in the same byte add no call; the one written carries
                        // the number of the first of them.
                        b = e.MemberOffset;
                        // The byte offset counts from the start of the variable, so the
                        // pointer starts there whatever the member is called.
                        const std::string base = e.Path.substr(0, e.Path.find(isArray ? '[' : '.'));
                        // For an array variable ByteOffset already includes the preceding
                        // elements: element 2 of a type of length 3, with its row at offset 1,
                        // gives 7.
                        Line(out, "          nv_up_switch(" + number + ", (unsigned *) (&" + base + ") + " +
                                      std::to_string(e.ByteOffset) + ", 8);");
                    }
                }
                Line(out, "       break;");
            }
        }
    } catch (const std::exception& ex) {
        ShowWriterFailure(ex);
    }
    // These lines are written on every run; the C preprocessor decides whether the case is
    // compiled.
    Line(out, "#ifdef FileTransfer");
    Line(out, "       case nv_table_index(nv_file_request):");
    Line(out, "            NVUP_nv_file_request();");
    Line(out, "       break;");
    Line(out, "#endif");
    Line(out, "     }");
    Line(out, "}");
    Line(out, "");
}
