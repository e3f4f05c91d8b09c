/*
 * Turns device replies and dialog text into checked values for the connected-device dialog.
 * ReadDeviceInfo queries the device and publishes its findings in gDeviceInfo. A text built by
 * VariableSelectorEntries from gVar goes through ResolveElement to become a slot, a size, a page
 * and an offset. ResolveElement and SelectMemory share one range check, so a location they accept
 * fits a device command. The other functions convert between hexadecimal text, numbers and
 * characters.
 */
#include "device/DeviceInfo.h"

#include <cstring>

#include "device/DeviceCommands.h"
#include "device/HexFile.h"
#include "device/LinkState.h"
#include "data/DeviceAddress.h"
#include "data/ValueEncoders.h"
#include "platform/Legacy.h"
#include "platform/ProgramError.h"
#include "data/Lookups.h"
#include "data/Tables.h"

DeviceInfoFields gDeviceInfo;

void ResetDeviceWindowsState() { gDeviceInfo = DeviceInfoFields{}; }

namespace {

bool AllDigits(const std::string& s) {
    // Refusing "" here makes "Tab[]" an invalid element instead of letting std::stoi throw on it.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The offset of a device command is a signed 16-bit field and the page one byte.
bool FitsDeviceCommand(int32_t page, int32_t offset) {
    return page >= 0 && page <= 255 && offset >= 0 && offset <= 0x7FFF;
}

}  // namespace

bool ReadDeviceInfo() {
    const std::string version = ReadVersionInfo();
    // gDeviceInfo keeps its former contents when the device is silent, because it is assigned only
    // at the end.
    if (version.empty()) return false;
    DeviceInfoFields info;
    std::string reply;
    const int16_t slot = FindVarIndex("__DispVer");
    if (slot >= 0) {
        const tVariable& v = gVar[static_cast<size_t>(slot)];
        const int32_t page = v.Adresse / 4096, offset = v.Adresse % 4096;
        if (FitsDeviceCommand(page, offset)) {
            gRdPage = static_cast<int16_t>(page);
            gRdOffset = static_cast<int16_t>(offset);
            gRdLen = v.Bytes;
            reply = ReadVariable(gRdPage, gRdOffset, gRdLen, false);
        }
    }
    // Only the reply "00" means no controller. A missing variable or a failed read leaves reply
    // empty, which still counts as present, with an empty version.
    info.hasDisplayController = reply != "00";
    info.dispVer = info.hasDisplayController ? reply : "";
    // The digits fill positions 0 to 11 and the blank is position 12, so "001A2B3C4D5E 105" gives
    // the boot ID "105".
    info.neuronID = version.substr(0, 12);
    info.bootID = version.size() > 13 ? version.substr(13) : "";
    gDeviceInfo = info;
    return true;
}

std::vector<std::string> VariableSelectorEntries() {
    std::vector<std::string> entries;
    for (const tVariable& v : gVar) {
        if (v.Name.empty()) continue;
        if (v.Array < 2) {
            entries.push_back(v.Name);
            continue;
        }
        for (int i = 0; i < v.Array; ++i) entries.push_back(v.Name + "[" + std::to_string(i) + "]");
    }
    return entries;
}

ResolvedElement ResolveElement(const std::string& text) {
    ResolvedElement r;
    std::string name = text;
    int32_t element = 0;
    const size_t bracket = text.find('[');
    if (bracket != std::string::npos) {
        name = text.substr(0, bracket);
        // For "Tab[12]" bracket is 3 and the size 7, so two characters from position 4 are taken:
        // "12". A text ending in "[" yields "" and is refused below.
        const std::string number = text.size() > bracket + 1 ? text.substr(bracket + 1, text.size() - bracket - 2) : "";
        // At most five digits keep std::stoi within range.
        if (text.back() != ']' || !AllDigits(number) || number.size() > 5) {
            r.error = "Invalid element: " + text;
            return r;
        }
        element = std::stoi(number);
    }
    r.slot = FindVarIndex(name);
    if (r.slot < 0 || name.empty()) {
        r.slot = -1;
        r.error = "Unknown variable: " + name;
        return r;
    }
    const tVariable& v = gVar[static_cast<size_t>(r.slot)];
    // A scalar counts as one element, so "Name[0]" is accepted for it as well as "Name".
    const int32_t count = v.Array < 1 ? 1 : v.Array;
    if (element >= count) {
        r.error = "Invalid element: " + text;
        return r;
    }
    r.size = GetTypeSize(v.Typ, v.Laenge);
    const int32_t elementOffset = element * r.size;
    // With 4-byte elements, element 8191 lies at 32764 and passes, while 8192 would lie at 32768
    // and is refused.
    if (elementOffset > 32767) {
        r.error = ErrorDescription(err::Overflow);
        return r;
    }
    r.address = v.Adresse + elementOffset;
    const DeviceAddress a = SplitDeviceAddress(r.address);
    // By now slot, size and address are filled even when this refuses, so callers must test error
    // and not slot.
    if (!FitsDeviceCommand(a.Page, a.Offset)) {
        r.error = "Address out of range: " + HexText32(r.address);
        return r;
    }
    r.page = static_cast<int16_t>(a.Page);
    r.offset = static_cast<int16_t>(a.Offset);
    return r;
}

ValueView ViewOfValue(int16_t typ, const std::string& hex) {
    ValueView view;
    if (typ == 8) {
        view.label = "Float:";
        if (!hex.empty()) view.text = NumberToText(HexToSingle(hex.substr(0, 8)));
    } else if (typ == 16 || typ == 17 || (typ >= 32 && typ <= 37)) {
        view.label = "Text:";
        const auto bytes = BytesOfHex(hex);
        if (bytes) {
            // Only control characters become dots here; bytes from 0x80 up stay, unlike in
            // CharacterView.
            for (char c : *bytes) view.text += static_cast<unsigned char>(c) < 0x20 ? '.' : c;
        }
    } else {
        view.label = "Int:";
        // Sixteen digits just fill the 64 bits. The value is read unsigned, first digit highest:
        // "FFFF" shows 65535.
        if (!hex.empty() && hex.size() <= 16) {
            uint64_t value = 0;
            bool ok = true;
            for (char c : hex) {
                const int d = HexDigit(c);
                if (d < 0) ok = false;
                value = value * 16 + static_cast<uint64_t>(d < 0 ? 0 : d);
            }
            if (ok) view.text = std::to_string(value);
        }
    }
    return view;
}

std::optional<std::string> BytesOfHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return bytes;
}

std::string CharacterView(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += (b >= 0x20 && b <= 0x7F) ? c : '.';
    }
    return out;
}

int HexKeyFilter(int key) {
    if (key == 8) return key;
    if (key >= 'a' && key <= 'f') return key - 'a' + 'A';
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'F')) return key;
    return 0;
}

std::string CapByteCount(const std::string& text) {
    int32_t value = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return text;   // judged when the field is used
        value = value * 16 + d;
        // Returning at once keeps value small however long the text is. "81" is 129 and becomes
        // "80"; "0080" stays as typed.
        if (value > 0x80) return "80";
    }
    return text;
}

MemorySelection SelectMemory(const std::string& startText, const std::string& bytesText) {
    MemorySelection m;
    if (startText.empty() || bytesText.empty()) {
        m.refused = true;
        return m;
    }
    const auto hexValue = [](const std::string& s, int32_t& out) {
        // Six digits reach at most 0xFFFFFF, which fits int32_t.
        if (s.size() > 6) return false;
        out = 0;
        for (char c : s) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            out = out * 16 + d;
        }
        return true;
    };
    int32_t count = 0;
    if (!hexValue(startText, m.address) || !hexValue(bytesText, count)) {
        m.error = ErrorDescription(err::TypeMismatch);
        return m;
    }
    const DeviceAddress a = SplitDeviceAddress(m.address);
    if (a.Page == 0 || count == 0) {
        m.refused = true;
        return m;
    }
    // The cap is applied here again, so "FF" selects 128 bytes even if the field was never passed
    // through CapByteCount.
    if (count > 0x80) count = 0x80;
    if (!FitsDeviceCommand(a.Page, a.Offset)) {
        m.error = "Address out of range: " + HexText32(m.address);
        return m;
    }
    m.page = static_cast<int16_t>(a.Page);
    m.offset = static_cast<int16_t>(a.Offset);
    m.count = static_cast<int16_t>(count);
    return m;
}

std::optional<uint32_t> HexValueOf(const std::string& text) {
    // Eight digits fill uint32_t exactly; a ninth would push the first one out.
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}
