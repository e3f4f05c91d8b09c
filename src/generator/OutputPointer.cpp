#include "generator/OutputPointer.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "generator/BindingTable.h"
#include "generator/GeneratedText.h"
#include "generator/CopyWriters.h"
#include "generator/GenerationRun.h"
#include "generator/ScaleConstants.h"
#include "generator/ValueChange.h"
#include "platform/Platform.h"
#include "platform/ProgramError.h"
#include "data/Lookups.h"
#include "data/Tables.h"

namespace {

const char* const LedNames = "#LEDRED#LEDYELLOW#LEDGREEN#LEDYELLOW2#LEDGREEN2#";
const char* const TimeWords[] = {"year", "month", "day", "hour", "minute", "second"};

bool HasBufferMember(int32_t typ) { return !(typ == 16 || typ == 17 || IsTimeVariableType(typ)); }

// One variable's block of the function.
class Block {
public:
    Block(std::string& out, std::string& prefix, int slot) : out_(out), prefix_(prefix), slot_(slot) {}

    // Opens the block for the variable's destination, or for the variable in
    // slot `bound` that takes it as its source.
    void Open(NameUse use, int bound = -1) {
        if (open_) return;
        const std::string& n = UsedName(slot_, use, bound);
        Line(out_, prefix_ + " if ((VarZeiger->page == " + n + "_pg) && (VarZeiger->addr == " + n + "_adr)) ");
        Line(out_, "   {");
        prefix_ = "  else";
        open_ = true;
    }
    void Close() {
        if (open_) Line(out_, "   }");
    }

private:
    std::string& out_;
    std::string& prefix_;
    int slot_;
    bool open_ = false;
};

// The destination part of the block of the variable in slot: its value assigned
// to its destination D (D's text is written only through DestinationName).
void Destination(std::string& out, int slot) {
    const tVariable& v = gVar[static_cast<size_t>(slot)];
    const std::string& d = v.Backup;
    if (HasBufferMember(v.Typ)) {
        // A destination that names no network variable has no SNVT row (as for the
        // scaling constants), rather than the scaling of the table's first row.
        const int16_t r = DestinationRow(d);
        const tSNVT& row = gSNVT[static_cast<size_t>(r)];
        const SNVTMemberType nm = SNVTMemberTypeOf(row.Type);
        if (r < MaxSNVTs) {
            int16_t q = static_cast<int16_t>(-row.ScaleOffset);
            float f = static_cast<float>(row.ScaleInc);
            if (f != 1) f /= 10;
            bool ownOffset = false;
            if (v.SNVTVariable.empty()) {
                try {
                    if (VariantToDouble(v.Offset) != 0) {
                        ownOffset = true;
                        q = ToInteger(VariantToDouble(v.Offset));
                    }
                } catch (const std::exception& e) {
                    ShowWriterFailure(e);
                }
                if (VariantToDouble(v.Faktor) != 1) f = ToSingle(VariantToDouble(v.Faktor));
            }
            const std::string typ = std::to_string(v.Typ), c = std::to_string(nm.Code);
            // The variable's own offset is written with the constant declared for it:
            // a float one for a float variable or a fractional offset.
            if (f != 1 || (ownOffset && !UsesIntegerOffset(slot)))
                Line(out, "      ScaleFloatVars(ptr, " + typ + ", " + c + ", " +
                              (ownOffset ? ConstRef(false, v.Offset) : ConstRef(false, q)) + ", " + ConstRef(false, f) +
                              ");");
            else if (q != 0)
                Line(out, "      OffsetIntVars(ptr, " + typ + ", " + c + ", " + ConstRef(true, q) + ");");
            else if (!TypesAgree(nm.Member, nm.Constant, v.Typ))
                WriteTypeConversion(out, "      ", "ptr", VarBufferMember(v.Typ), typ, c);
        }
        Line(out, "      " + DestinationName(slot) + " = (ptr->" + nm.Member + ");");
    } else if (IsTimeVariableType(v.Typ)) {
        const std::string fields = LowerText(GetNVTimeFields(d));
        for (const char* w : TimeWords)
            if (fields.find(w) != std::string::npos)
                Line(out, DestinationName(slot) + "." + w + " = (ptr->buf_time." + w + ");");
    } else {
        // The member's own characters, cut to the variable's length: no loop writes past the member.
        int n = GetNVFieldLen(d);
        if (n > v.Laenge) n = v.Laenge;
        if (n != 0)
            Line(out, " for (i = 0; i < " + std::to_string(n) + ";i++) " + DestinationName(slot) + "[i] = (ptr->buf_UNS[i]);");
        else
            Line(out, DestinationName(slot) + " = (ptr->buf_UNS[0]);");
    }
}

// readBack is set when the lines read W's stored value into the function's own sbuffer.
void BoundVariable(std::string& out, const tVariable& v, int w, int16_t& o, bool& readBack) {
    const tVariable& x = gVar[static_cast<size_t>(w)];
    const std::string& W = UsedName(w, NameUse::Source);
    if (HasBufferMember(v.Typ)) {
        // v's value, in v's type, converted into W's type and written with W's size.
        const std::string m = VarBufferMember(v.Typ);
        const std::string wm = x.Typ == TimeShort ? "buf_time" : VarBufferMember(x.Typ);
        const std::string typ = std::to_string(v.Typ), wtyp = std::to_string(x.Typ);
        Line(out, "      ScaleBuffer." + m + " = (ptr->" + m + ");");
        try {
            o = ToInteger(VariantToDouble(x.Offset));
        } catch (const std::exception& e) {
            ShowWriterFailure(e);
        }
        const float f = ToSingle(VariantToDouble(x.Faktor));
        if (f != 1 || (!UsesIntegerOffset(w) && HasOffset(w)))
            // W's own constants, as they are declared for it: a float receiver or a
            // fractional offset has float ones only.
            Line(out, "      ScaleFloatVars(&ScaleBuffer, " + typ + ", " + wtyp + ", " + ConstRef(false, x.Offset) + ", " +
                          ConstRef(false, x.Faktor) + ");");
        else if (o != 0)
            Line(out, "      OffsetIntVars(&ScaleBuffer, " + typ + ", " + wtyp + ", " + ConstRef(true, o) + ");");
        else if (x.Typ == TimeShort || !TypesAgree(m, VarTypeConstant(v.Typ), x.Typ))
            WriteTypeConversion(out, "      ", "&ScaleBuffer", m, typ, wtyp);
        const bool popup = !x.PopupRelation.empty() && x.Typ != TimeShort;
        if (popup) {
            // W's stored value against the value about to be written: the popup is
            // checked only when W changes.
            readBack = true;
            Line(out, "   read_ext_mem( " + W + "_pg, " + W + "_adr, &sbuffer, (UNS08) sizeof(sbuffer." + wm + "));");
            Line(out, ValueChangeTest("ScaleBuffer", wm));
        }
        Line(out, "      write_ext_mem( " + W + "_pg, " + W + "_adr, &ScaleBuffer, (UNS08) sizeof(ScaleBuffer." + wm + "));");
        if (popup) WriteCheckPopup(out, "&ScaleBuffer", wm, x.PopupRelation, x.PopupValue);
        WriteSaveUpdateEvent(w, "&ScaleBuffer", wm, out);
        if (!WriteNVoutByBinding(w, "&ScaleBuffer", out)) WriteNVoutByName(w, "&ScaleBuffer", out);
        if (popup) Line(out, "   }");
    } else if (v.Typ == 16 || v.Typ == 17) {
        // W receives its own length: v's characters, then blanks.
        int n = x.Laenge;
        if (n == 0) n = 1;
        const int have = std::max<int>(v.Laenge, 1);
        std::string buffer = "ptr";
        if (n > have && (x.Typ == 16 || x.Typ == 17)) {
            buffer = "&ScaleBuffer";
            Line(out, "      for (i = 0; i < " + std::to_string(have) + "; i++) ScaleBuffer.name[i] = ptr->name[i];");
            Line(out, "      for (i = " + std::to_string(have) + "; i < " + std::to_string(n) +
                          "; i++) ScaleBuffer.name[i] = ' ';");
        } else if (n > have) {
            n = have;
        }
        Line(out, "      write_ext_mem( " + W + "_pg, " + W + "_adr, " + buffer + ", " + std::to_string(n) + ");");
        if (!WriteNVoutByBinding(w, buffer, out)) WriteNVoutByName(w, buffer, out);
        WriteSaveUpdateEventText(w, buffer, n, out);
    } else if (v.Typ == TimeShort && TakesNumbers(x.Typ)) {
        // A time of day converted into the number W takes, with W's offset and factor and W's size.
        const std::string wm = VarBufferMember(x.Typ), wtyp = std::to_string(x.Typ);
        Line(out, "      ScaleBuffer.buf_time = (ptr->buf_time);");
        try {
            o = ToInteger(VariantToDouble(x.Offset));
        } catch (const std::exception& e) {
            ShowWriterFailure(e);
        }
        // W's own constants, as they are declared for it.
        if (UsesIntegerOffset(w))
            Line(out, "      OffsetIntVars(&ScaleBuffer, 34, " + wtyp + ", " + ConstRef(true, x.Offset) + ");");
        else
            Line(out, "      ScaleFloatVars(&ScaleBuffer, 34, " + wtyp + ", " + ConstRef(false, x.Offset) + ", " +
                          ConstRef(false, x.Faktor) + ");");
        Line(out, "      write_ext_mem( " + W + "_pg, " + W + "_adr, &ScaleBuffer, (UNS08) sizeof(ScaleBuffer." + wm + "));");
        if (!x.PopupRelation.empty()) WriteCheckPopup(out, "&ScaleBuffer", wm, x.PopupRelation, x.PopupValue);
        WriteSaveUpdateEvent(w, "&ScaleBuffer", wm, out);
        if (!WriteNVoutByBinding(w, "&ScaleBuffer", out)) WriteNVoutByName(w, "&ScaleBuffer", out);
    } else if (IsTimeVariableType(v.Typ) && IsTimeVariableType(x.Typ)) {
        // A time value goes whole into a time variable, as the handlers' time copies write it.
        Line(out, "      write_ext_mem( " + W + "_pg, " + W + "_adr, ptr, (UNS08) sizeof(ptr->buf_time));");
        if (x.Name == "InternalTime") Line(out, "      RTC_schreiben();");
        if (!WriteNVoutByBinding(w, "ptr", out)) WriteNVoutByName(w, "ptr", out);
    }
}

}  // namespace

bool WriteNVoutByBinding(int slot, const std::string& bufferText, std::string& out) {
    const std::string& name = gVar[static_cast<size_t>(slot)].Name;
    const int i = name.empty() ? MaxVars : FindNextBoundVarExactly(0, name);
    if (i >= MaxVars) return false;
    const std::string& n = UsedName(slot, NameUse::SourceOf, i);
    Line(out, "      NVoutVarZeiger( add2_addr( " + n + "_pg, " + n + "_adr, 0 ), " + bufferText + ");");
    return true;
}

void WriteNVoutByName(int slot, const std::string& bufferText, std::string& out) {
    const std::string& name = gVar[static_cast<size_t>(slot)].Name;
    for (int i = 0; i < MaxVars; ++i) {
        const tVariable& v = gVar[static_cast<size_t>(i)];
        if (!v.Backup.empty() && v.Name == name) {
            const std::string& n = UsedName(i, NameUse::Destination);
            Line(out, "      NVoutVarZeiger( add2_addr( " + n + "_pg, " + n + "_adr, 0 ), " + bufferText + ");");
            return;
        }
    }
}

int GetNVFieldLen(const std::string& ref) {
    const size_t dot = ref.find('.');
    // An element of a network-variable array has the length of the type.
    const std::string field = dot == std::string::npos ? "" : ref.substr(dot + 1);
    const int s = FindNetworkVariable(ReferenceNamePart(ref));
    if (s < 0) return 0;
    const int16_t id = gNV[s].TypeID;
    // Only the table's rows are looked at: an unknown type or field gives 0.
    for (size_t r = 0; r < gSNVT.size(); ++r) {
        const tSNVT& row = gSNVT[r];
        if (row.TypeID != id) continue;
        if (!field.empty()) {
            const size_t p = row.Name.find('.');
            const std::string member = p == std::string::npos ? row.Name : row.Name.substr(p + 1);
            if (member != field) continue;
        }
        // A character member: its own count of characters, 0 for a single one.
        if (row.Type.find("unsigned char") != std::string::npos) {
            const bool array = row.Chars > 1 || row.Type.find("array [") != std::string::npos;
            return array ? SNVTCharCount(row) : 0;
        }
        return row.Len;
    }
    return 0;
}

std::string GetNVTimeFields(const std::string& ref) {
    // An element of a network-variable array holds the fields of the type.
    const size_t bracket = ref.find('[');
    const int s = FindNetworkVariable(bracket != std::string::npos && ref.find('.') == std::string::npos && ref.back() == ']'
                             ? ref.substr(0, bracket)
                             : ref);
    if (s < 0) return "";
    std::string fields;
    for (const tSNVT& row : gSNVT) {
        if (row.TypeID != gNV[s].TypeID) continue;
        const std::string name = LowerText(row.Name);
        for (const char* w : TimeWords)
            if (name.find(w) != std::string::npos) fields += w;
    }
    return fields;
}

void WriteNVoutVarZeiger(std::string& out) {
    const BindingTable bindings;   // the generation's, when one is in charge
    Line(out, "void NVoutVarZeiger(tAdress * VarZeiger, union buffer *ptr)");
    Line(out, "{ UNS08 i;");
    Line(out, "  union buffer ScaleBuffer;");
    // The blocks are written first: the buffer a popup check reads into is declared
    // only when a block reads one back.
    std::string body;
    bool readBack = false;
    std::string prefix = " ";
    int16_t o = 0;
    for (int slot = 0; slot < MaxVars; ++slot) {
        const tVariable& v = gVar[static_cast<size_t>(slot)];
        Block block(body, prefix, slot);
        try {
            if (v.Name.empty() || std::string_view(LedNames).find(UpperText(v.Name)) != std::string_view::npos) continue;
            if (v.Array != 1) continue;
            // The variables bound to this one, in slot order.
            const std::vector<int16_t>& bound = TheBindingTable()->Exactly(v.Name);
            // A time variable passes its value on to the time variables bound to it, and a
            // Time Short also to the numbers bound to it.
            const auto takesTime = [&](int w) {
                const tVariable& x = gVar[static_cast<size_t>(w)];
                return x.Array == 1 && (IsTimeVariableType(x.Typ) || (v.Typ == TimeShort && TakesNumbers(x.Typ)));
            };
            const bool timeCopies = IsTimeVariableType(v.Typ) && std::any_of(bound.begin(), bound.end(), takesTime);
            if (v.Backup.empty() && !timeCopies && (bound.empty() || (v.Typ >= 18 && v.Typ <= 37))) continue;

            if (!v.Backup.empty()) {
                block.Open(NameUse::Destination);
                Destination(body, slot);
            }
            for (const int w : bound) {
                if (gVar[static_cast<size_t>(w)].Array != 1) continue;
                block.Open(NameUse::SourceOf, w);
                try {
                    BoundVariable(body, v, w, o, readBack);
                } catch (const std::exception& e) {
                    ShowWriterFailure(e);
                }
            }
        } catch (const std::exception& e) {
            ShowWriterFailure(e);
        }
        block.Close();
    }
    if (readBack) Line(out, "  union buffer sbuffer;");
    out += body;
    const char* const leds[] = {"LedRed", "LedYellow", "LedGreen", "LedYellow2", "LedGreen2"};
    for (int k = 0; k < 5; ++k) {
        const std::string led = leds[k];
        Line(out, prefix + " if ((VarZeiger->page == " + led + "_pg) && (VarZeiger->addr == " + led + "_adr)) Set_LED( " +
                      std::to_string(k + 1) + ", (ptr->buf_uns08));");
    }
    Line(out, "}");
}
