#pragma once
// Small builders for the run-time table tests: variables, network variables,
// SNVT rows, operations, and a fake initial-data head.
#include <cstdint>
#include <string>

#include "generator/GenerationRun.h"
#include "generator/TableExport.h"
#include "data/Tables.h"
#include "support/TestEnvironment.h"

namespace tabletest {

inline tVariable& Var(int slot, const std::string& name, int16_t typ, int32_t address) {
    tVariable& v = gVar[static_cast<size_t>(slot)];
    v.Name = name;
    v.Typ = typ;
    v.Adresse = address;
    v.Array = 1;
    return v;
}

inline tNV& NV(int slot, const std::string& name, const std::string& io, int16_t typeId, const std::string& type,
               int16_t array = 1) {
    tNV& nv = gNV[static_cast<size_t>(slot)];
    nv.Name = name;
    nv.IO = io;
    nv.TypeID = typeId;
    nv.Type = type;
    nv.Array = array;
    return nv;
}

inline tSNVT& Row(int slot, int16_t typeId, const std::string& name, int16_t idType, int16_t offs, int16_t len,
                  const std::string& type = "") {
    tSNVT& r = gSNVT[static_cast<size_t>(slot)];
    r.TypeID = typeId;
    r.Name = name;
    r.IDType = idType;
    r.Offs = offs;
    r.Len = len;
    r.Type = type;
    r.Array = 1;
    r.ScaleInc = 1;
    return r;
}

inline tLogic& Op(int slot, const std::string& name, bool logic, int16_t relation, const std::string& result,
                  std::initializer_list<std::string> inputs) {
    tLogic& op = gLogic[static_cast<size_t>(slot)];
    op.Name = name;
    op.Logic = logic;
    op.CompareRelation = relation;
    op.Result = result;
    int k = 0;
    for (const auto& in : inputs) op.InVars[static_cast<size_t>(k++)] = in;
    return op;
}

// Writes an "init.bin" head of n bytes (n >= 32) into dir, as the initial-data
// image leaves it: sections at 0, 4, 8, 12, the stamp in its last 16 bytes and no
// scheduler. Returns the "init.exp" name the table export is given.
inline std::string FakeHead(const std::string& dir, int32_t n) {
    std::string head;
    for (int32_t i = 0; i < n; ++i) head += static_cast<char>(0x40 + i % 32);
    WriteFileBytes(dir + "/init.bin", head);
    gProject.VarInit = SizeLocation(0);
    gProject.BufInit = SizeLocation(4);
    gProject.TextInit = SizeLocation(8);
    gProject.EventBuf = SizeLocation(8);
    gProject.CharInit = SizeLocation(12);
    gProject.SchedulerInit = SizeLocation(n - 16);
    gProject.BootInit = SizeLocation(n - 16);
    gProject.Holidays = tLocation{1, 2};
    return dir + "/init.exp";
}

// The table export after the initial data that "init.bin" beside the "init.exp"
// name holds (as FakeHead or ExportInit left them).
inline bool ExportTabsAfterHead(const std::string& file) {
    return ExportTabs(file, ReadFileBytes(file.substr(0, file.size() - 3) + "bin"));
}

// Bytes from hexadecimal text ("01 FF 2A").
inline std::string Bytes(const std::string& hex) {
    std::string out;
    std::string digits;
    for (char c : hex) {
        if (c == ' ' || c == '\n') continue;
        digits += c;
        if (digits.size() == 2) {
            out += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    return out;
}

// The two big-endian bytes of a 16-bit value.
inline std::string Word2(int32_t v) {
    std::string s;
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
    return s;
}

// A 16-bit big-endian value at offset p of bytes.
inline int32_t Word(const std::string& bytes, size_t p) {
    return static_cast<uint8_t>(bytes[p]) * 256 + static_cast<uint8_t>(bytes[p + 1]);
}
// A 3-byte location at offset p as a device address.
inline int32_t Loc(const std::string& bytes, size_t p) {
    return static_cast<uint8_t>(bytes[p]) * 4096 + Word(bytes, p + 1);
}

}  // namespace tabletest
