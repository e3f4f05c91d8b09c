#pragma once
// The working tables of one generation run: the network-variable element table,
// the scaling constants, the link table table_nv, the logic and compare tables and
// the enumeration type table. They are emptied at the start of every run, so two
// runs on the same project give the same output.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Legacy.h"
#include "platform/ProgramError.h"
#include "data/Tables.h"

// Table limits: the writers address these tables with one-byte or
// slot-limited fields, so a project beyond them cannot be written.
constexpr int MaxNVElements = 2000;   // element slots 0..1999
constexpr int MaxConsts = 200;        // constant slots 0..199
constexpr int MaxNVTabRecords = 2000; // link record slots 0..1999
constexpr int MaxOperationSlots = 501;

// One member value of a network variable.
struct tNVElement {
    int16_t IsInput = 0;       // -1 input, 0 output
    int16_t MemberIndex = 0;
    int16_t SNVTTypeID = 0;
    int16_t ElemType = 0;      // VarTypeCode of the element
    std::string Path;          // Neuron C expression of the element
    int16_t PropIndex = 0;     // case of the propagation switch
    int16_t PtrIndex = 0;      // entry of ptr_nv_elements
    int16_t NVSlot = 0;
    int16_t BitOffset = 255;   // 255: not a bit field
    int16_t NVArray = 0;
    std::string NVName;        // the variable's name for elements of an array variable
    int16_t ByteOffset = 0;
    int16_t MemberOffset = 0;
};

// One scaling constant.
struct tConst {
    Variant ConstValue;        // int32_t (integral) or float
    int16_t IsInt = 0;         // -1 integral (s32_type), 0 float (float_type)
    std::string ConstInit;     // Neuron C initializer
    std::string ConstName;     // "cS32..." / "cFl..."
};

// One record of the link table table_nv.
struct tNVTab {
    int32_t SrcType = 0;
    int32_t SrcPage = 0;
    int32_t SrcAddr = 0;
    int32_t ConvType = 0;
    int32_t OffsetIdx = 0;
    int32_t FactorIdx = 0;
    int32_t DstPage = 0;
    int32_t DstAddr = 0;
    int32_t PopupRel = 0;
    int32_t PopupIdx = 0;
    int32_t NextRec = 0;
    int32_t RecFlags = 0;
    int32_t LinkSlot = 0;
    int32_t ElemIndex = 0;     // working: element k feeding a history buffer, -1 otherwise
    int32_t ArrayCount = 0;    // working: elements of an array destination still to chain
    std::string RecComment;
};

// Record flags of table_nv.
namespace nvflag {
constexpr int32_t HasLinks = 1;
constexpr int32_t CmpSlot = 2;
constexpr int32_t EventBuffer = 4;
constexpr int32_t Slot256 = 64;
constexpr int32_t NoPropagate = 128;
}  // namespace nvflag

struct tLogTab {
    std::array<int32_t, 8> OperandPage{};
    std::array<int32_t, 8> OperandAddr{};
    std::array<int16_t, 8> OperandUsed{};
    int32_t ResultPage = 0;
    int32_t ResultAddr = 0;
    int16_t ResultUsed = 0;
    int32_t OpCode = 0;
    int32_t ResultForward = 0;
};

struct tCmpTab {
    int32_t Operand1Page = 0;
    int32_t Operand1Addr = 0;
    int32_t Operand2Page = 0;
    int32_t Operand2Addr = 0;
    std::array<int16_t, 2> OperandUsed{};
    int32_t Relation = 0;
    int32_t ResultPage = 0;
    int32_t ResultAddr = 0;
    int16_t ResultUsed = 0;
    int32_t ResultForward = 0;
};

struct tVarType {
    int32_t LastEntry = 0;
    int32_t EntryWidth = 0;
    int32_t TextPage = 0;
    int32_t TextAddr = 0;
};

// Why a line of the older Neuron C file writes a definition's text where C expects
// a name: a variable's own name where the variable is used (its address defines
// "X_pg", "X_adr", or "X" itself) for its source, for its destination, or for
// another variable that takes it as its source; or a variable's destination text,
// which the line assigns to.
enum class NameUse : uint8_t { Source, Destination, SourceOf, DestinationText };
struct tNameUse {
    int16_t Slot = 0;    // the variable whose name (or, DestinationText, whose destination) is written
    NameUse Use = NameUse::Source;
    int16_t Other = -1;  // SourceOf: the variable that takes it as its source
};

struct tGenerationRun {
    std::vector<tNVElement> NVElements;   // filled part, input elements first
    int16_t NVInputElementCount = 0;
    std::vector<tConst> ConstTab;         // filled part, in order of first use
    std::vector<tNVTab> NVTab;            // records in use, slot = index
    int32_t NVTabVarEnd = 0;              // end of the variable records (chained ones follow)
    std::array<tLogTab, MaxOperationSlots> logTab{};
    std::array<tCmpTab, MaxOperationSlots> cmpTab{};
    int16_t LogTabSlots = 0;              // slots in use (highest entered slot + 1)
    int16_t CmpTabSlots = 0;
    std::vector<tVarType> VarTypeTab;
    std::vector<tNameUse> AliasUses;      // element aliases written where a name stands, and destinations no line
                                          // can assign to, each use once, in order met
};

extern tGenerationRun gRun;

// Empties every working table (start of a generation run).
void ResetGenerationRun();

// Every text of a definition that a line of a generated Neuron C file spells
// where C expects a name passes through here, with why it is written. An element
// alias ("Arr<3>") has no address defines of its own and is no identifier, so
// each use of one is noted in gRun.AliasUses (once) for the export to refuse.
const std::string& WrittenName(const std::string& text, const tNameUse& why);

// The name of the variable in slot, for a line that writes it where the variable
// is used (use says why; other is the variable that takes it as its source).
const std::string& UsedName(int slot, NameUse use, int other = -1);

// The destination text of the variable in slot, for a line that assigns the
// variable's value to it. An element alias written there is noted in
// gRun.AliasUses; every other text is judged with the variable's lists before the
// files are written (FindUnfitBindings).
const std::string& DestinationName(int slot);

// A project that exceeds a table limit: the run stops and no table is written.
class TableLimitError : public ProgramError {
public:
    explicit TableLimitError(const std::string& description)
        : ProgramError(err::SubscriptOutOfRange, "Morvelan", description) {}
};

// ---- Helpers shared by the table writers ----

// The device location (page, offset) of an address by the device address rule.
tLocation DeviceLocation(int32_t address);
// A device address from a location pair.
inline int32_t LocationAddress(const tLocation& loc) { return loc.Page * 4096 + loc.Offset; }
// A size or offset as the pair (n div 4096, n mod 4096).
inline tLocation SizeLocation(int32_t n) { return tLocation{n / 4096, n % 4096}; }

// Appends one byte (0..255) or a big-endian 16-bit value (-32768..65535);
// a value out of range fails with an overflow rather than wrapping.
void PutByte(std::string& out, int32_t value);
void PutWord(std::string& out, int32_t value);
// Upper-case hexadecimal of a value as the 16-bit value it holds (-1 gives "FFFF").
std::string Hex16(int32_t value);

// The four big-endian bytes of an integral (int32) or float constant.
std::string ConstBytes(const Variant& value);
// The Neuron C initializer of an integral or float constant.
std::string ConstInitText(const Variant& value);

// True for the numeric VarTypeCodes (up to 15, from 38 on).
inline bool IsNumericType(int32_t typ) { return typ <= 15 || typ >= 38; }
