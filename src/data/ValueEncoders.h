#pragma once
// The shared encoders of the generators: numbers as device bytes (high byte first)
// and as Neuron C initializer texts, saving-cycle timers, initial values.
#include <cstdint>
#include <string>

#include "platform/Legacy.h"

// The minutes of a saving-cycle code; a code below 0 or above 18 is first
// corrected to 0 or 18 in the caller's variable.
int16_t GetSavingCycleMinutes(int16_t& cycleCode);

// A value that must be a number: empty (or blank) text counts as 0, any other text
// must be a number text (else Type mismatch, 13).
double NumberOf(const Variant& value);

// The 4 bytes of a long (any integer) or a single (float or double), high byte
// first. Any other kind of value fails with Type mismatch (13).
std::string VariantToBEString(const Variant& value);

// Four 0 bytes when the value equals 0 or is not a number; otherwise as
// VariantToBEString.
std::string VariantTo4Bytes(const Variant& value);

// The single whose bit pattern is the hexadecimal text (1 to 8 digits, "3F800000"
// gives 1.0). Fails with Type mismatch for any other text.
float HexToSingle(const std::string& hexText);

// The Neuron C initializer of a 4-byte value: a long as four bytes, a single in the
// device's float_type layout; zeros for 0 and for other values.
std::string GetFloatInitString(const Variant& value, int16_t typeCode);

// The five timer bytes e, d, c, b, a of a history buffer of elementCount elements
// saved every saving cycle. Code 0 gives five 0 bytes. When a byte would leave
// 0..255 the five bytes are 0 and the variable (varName) is logged.
std::string GetCycleBytes(int16_t& cycleCode, int32_t elementCount, const std::string& varName = "");

// (No caller in the program at present; kept as the program has it, and tested.)
// The number's text with "." as decimal sign, made fit for a constant name: the
// decimal sign becomes "_", a leading "-" becomes "M" ("-1.5" -> "M1_5").
std::string NumberToIdentifier(const Variant& value);

// GetTypeSize of target j (0..3) of the scheduler in slot (of its base's element
// for an element alias, SchedulerTargetSlot); 1 when the target is empty or unknown.
int16_t GetSchedulerVarSize(int slot, int target);

// The 4-byte initial value of a variable by its type code. Fails with Overflow (6)
// when the value does not fit its bytes and with Type mismatch (13) when a number
// is expected and the value is a text that is not one.
std::string GetInitValueBytes(const Variant& value, int16_t typeCode, int32_t textOffset, int32_t length);

// "0x" and two upper-case hexadecimal digits for 0..255, "0x00" for anything else.
std::string ByteToHex(int32_t value);
