#pragma once
// The work of the connected-device dialog that needs no window: what its opener
// reads from the device, the variable selector, the element a selector text
// names, the views of a value, and the byte selection of the memory frame.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the opener found out; the dialog shows it when it loads.
struct DeviceInfoFields {
    std::string neuronID;      // "Neuron ID:"
    std::string bootID;        // "Boot ID:"
    std::string dispVer;       // "Graphiccontroller:"
    bool hasDisplayController = true;   // false: the field, its label and "Memory Info" hidden
};
extern DeviceInfoFields gDeviceInfo;
void ResetDeviceWindowsState();

// The opener of "Connected Tavrolux ...": the version query, then the display
// controller's version (the internal variable "__DispVer"). False when the
// device gave no version (nothing more is to happen).
bool ReadDeviceInfo();

// The selector's entries: every used variable slot in order, an array as one
// entry per element ("Tab[0]", "Tab[1]", ...).
std::vector<std::string> VariableSelectorEntries();

// The element a selector text names, with its device location. A text that
// names no variable, an element outside the array or a location the device
// commands cannot carry is refused with the reason in error.
struct ResolvedElement {
    int16_t slot = -1;
    int16_t size = 0;          // bytes of one element
    int32_t address = 0;       // device address of the element
    int16_t page = 0, offset = 0;
    std::string error;         // not empty: refused
};
ResolvedElement ResolveElement(const std::string& selectorText);

// The view of a read value by the variable's type: label "Float:", "Text:" or
// "Int:" and the decoded text. An empty value (the read failed) shows nothing.
struct ValueView {
    std::string label;
    std::string text;
};
ValueView ViewOfValue(int16_t typeCode, const std::string& hexValue);

// The bytes that hexadecimal text names, two digits a byte (either letter case).
// Nothing when the text holds anything but hexadecimal digits or an odd count.
std::optional<std::string> BytesOfHex(const std::string& hexText);

// One character per byte: the byte's own character for 0x20..0x7F, "." else.
std::string CharacterView(const std::string& bytes);

// The key filter of the hexadecimal fields: Backspace and hexadecimal digits
// pass (letters in upper case), every other key becomes 0.
int HexKeyFilter(int keyCode);
// The byte field's cap: a value above 0x80 becomes "80".
std::string CapByteCount(const std::string& text);

// The start address and byte count of the memory frame. refused: nothing is to
// happen (an empty field, page 0, count 0); error: refused with a message.
struct MemorySelection {
    bool refused = false;
    std::string error;
    int32_t address = 0;
    int16_t page = 0, offset = 0, count = 0;
};
MemorySelection SelectMemory(const std::string& startText, const std::string& bytesText);

// The message of the memory and card frames when a transfer went wrong.
inline constexpr const char* DataTransmissionError = "Error in Datatransmission";

// The value of up to eight hexadecimal digits; nothing for an empty text, a
// character that is no hexadecimal digit, or more digits.
std::optional<uint32_t> HexValueOf(const std::string& text);
