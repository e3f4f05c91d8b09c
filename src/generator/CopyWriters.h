#pragma once
// The copy writers of the older Neuron C file: how a value that reached one
// variable is passed on to the variables that take it as their source, and the
// type tables, popup checks and event-log entries the handlers share.
// Every writer appends lines ended by CR LF to out.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/Legacy.h"

// The buffer member and type constant of a variable type ("buf_uns16", "cUNS16").
std::string VarBufferMember(int32_t typ);
std::string VarTypeConstant(int32_t typ);

// The buffer member, type constant and type code of an SNVT member's Type text.
struct SNVTMemberType {
    std::string Member;
    std::string Constant;
    int16_t Code = 0;
};
SNVTMemberType SNVTMemberTypeOf(const std::string& type);

// The popup type constant and event-log size of a buffer member.
std::string PopupTypeConstant(const std::string& member);
int EventLogSize(const std::string& member);
// The relation constant of a popup relation; "" when there is none.
std::string RelationConstant(const std::string& relation);

// "&" and the name of the scaling constant of a value, as the constant
// declarations of the same run named it.
std::string ConstRef(bool isInt, const Variant& value);

// True when a variable takes the integer-offset form (Faktor 1, not a float
// variable, Offset a whole number); otherwise it takes the scaled form.
bool UsesIntegerOffset(int slot);
// True when the variable's Offset is not 0.
bool HasOffset(int slot);

// The first slot at or after start whose variable is bound to ref: when ref holds
// no ".", its source is ref or goes on from it with "." or "[" (nviTemp binds
// nviTemp, nviTemp.value and nviTemp[1], never nviTemp2; nviArr[1] never binds
// nviArr[10]); otherwise its source equals ref. 2000 when none, also for an
// empty ref. It answers from the table of bindings in charge, else looks at
// every slot.
int FindNextBoundVar(int start, const std::string& ref);
// The first slot at or after start whose source is exactly source, answered the
// same way; 2000 when none.
int FindNextBoundVarExactly(int start, const std::string& source);

// "   CheckPopup( ... );" when the relation has a constant.
void WriteCheckPopup(std::string& out, const std::string& bufferText, const std::string& member,
                     const std::string& relation, float value);
// One "SaveUpdateEvent" line per event-log variable (SavingCycle 18) whose source
// is exactly the variable in slot source.
void WriteSaveUpdateEvent(int source, const std::string& bufferText, const std::string& member, std::string& out);
void WriteSaveUpdateEventText(int source, const std::string& bufferText, int size, std::string& out);

// "   NVoutVarZeiger( add2_addr( name_pg, name_adr, 0), bufferText);": the value just
// written to the variable in slot passed on to the output it backs up.
void WriteOutputPointerCall(std::string& out, int slot, const std::string& bufferText);

// Time Short, the time of day: converted to and from numbers.
constexpr int32_t TimeShort = 34;
// True for the date and time variable types (codes 32 to 37).
bool IsTimeVariableType(int32_t typ);
// True for a variable type that takes numbers (not text, password, date or time:
// codes 16 to 37).
bool TakesNumbers(int32_t typ);
// True when a value held under the buffer member and type constant is a value of
// the variable type as it stands (both name the same member and constant).
bool TypesAgree(const std::string& member, const std::string& constant, int32_t typ);
// indent + "OffsetIntVars(" buffer ", from, to, &cS32 0)" (or "ScaleFloatVars(" with
// the float constants 0 and 1 when the value is a float): the value in the buffer
// converted from one type into another, with no offset and no scale.
void WriteTypeConversion(std::string& out, const std::string& indent, const std::string& bufferText,
                         const std::string& fromMember, const std::string& fromConstant, const std::string& toConstant);

// Copy text for every variable bound to the variable in slot source, following
// the bindings on to their ends in any slot order; a variable already on the
// chain is not followed again. inReceiveBuffer: the source's value is in rbuffer
// under its own buffer member; otherwise each copy reads it back from the
// source's memory first.
void WriteBoundVarCopies(std::string& out, int source, bool inReceiveBuffer);
// The same for the text variables bound to the text variable in slot source:
// each receives its own length, the source's characters and then blanks; the
// lines begin with indent.
void WriteTextCopies(std::string& out, const std::string& indent, int source, bool inReceiveBuffer);
void WriteTimeCopies(std::string& out, int source, int start);

// The character count of an SNVT row of a character type: n of its
// "array [n] of unsigned char", 1 for a single character.
struct tSNVT;
int SNVTCharCount(const tSNVT& row);

// The part of an input handler for one character member row of the SNVT type:
// nothing when no text variable takes the member.
void WriteCharArrayUpdate(std::string& out, int nvArray, const std::string& nvName, int row);

// Shows a failure of a section writer (no title, also in batch mode).
void ShowWriterFailure(const std::exception& e);

// The text with its first "[k]" replaced by "[" + e + "]".
std::string ElementRef(const std::string& ref, int e);
