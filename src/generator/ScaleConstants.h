#pragma once
// The scaling constants: every distinct offset, factor and popup value of the
// variables and the SNVT scaling of their destinations, as the constant table
// gRun.ConstTab, Neuron C declarations and 4-byte values of the device.
#include <cstdint>
#include <string>

#include "platform/Legacy.h"

// The identifier form of a number's text: "." becomes "_", a leading "-" becomes
// "M", an exponent "E+" becomes "EP" and "E-" "EM" (-1.5 -> "M1_5", 1E-05 -> "1EM05").
std::string ConstIdentifier(const std::string& numberText);

// The name of a constant: the name it has in the table, else "cS32" + identifier
// for an integral constant, "cFl" + identifier for a float constant. The generated
// source names the constants through this, so that it uses the declared names.
std::string ConstName(bool isInt, const Variant& value);

// The SNVT row of a one-element variable's destination: the row named by its
// network variable's type (the name part before any "." or "[") and its whole
// member path, the
// element of a network-variable array or of a member array counting as the
// array's row ("nvoArr[2].state" -> the type's ".state" row, "nvoM.val[1]" -> the
// ".val" row). MaxSNVTs when the destination names no network variable or no
// row matches.
int16_t DestinationRow(const std::string& destination);

// Rebuilds the constant table and the scaling working fields of every variable
// and appends the constant declarations and the option defines to out. More than
// MaxConsts distinct constants fail with a TableLimitError.
void WriteScaleConstants(std::string& out);

// Appends the constants' 4-byte values to bin and one line per constant to txt;
// size = bytes written; sets ConstTabLoc to the size pair.
void WriteConstTabBin(std::string& bin, std::string& txt, int32_t& size);

// Constant kinds of a variable for FindConstIndex.
enum class ConstKind { Offset = 0, Factor = 1, Popup = 2, NVOffset = 3, NVFactor = 4 };

// The constant table index of one of variable i's constants; 1 (offset) or 2
// (others) when the variable has no such value; -1 when the value is not in the table.
int16_t FindConstIndex(ConstKind kind, int varIndex);
