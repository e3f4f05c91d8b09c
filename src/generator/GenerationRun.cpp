#include "generator/GenerationRun.h"

#include <cstring>

tGenerationRun gRun;

void ResetGenerationRun() {
    gRun.NVElements.clear();
    gRun.NVInputElementCount = 0;
    gRun.ConstTab.clear();
    gRun.NVTab.clear();
    gRun.NVTabVarEnd = 0;
    gRun.logTab.fill(tLogTab{});
    gRun.cmpTab.fill(tCmpTab{});
    gRun.LogTabSlots = 0;
    gRun.CmpTabSlots = 0;
    gRun.VarTypeTab.clear();
}

namespace {

std::string BigEndian4(uint32_t bits) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xFF);
    return out;
}

uint32_t FloatBits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

std::string HexNoZeros(uint32_t v) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    return s;
}

}  // namespace

tLocation DeviceLocation(int32_t a) {
    if (a < 0) RaiseError(err::InvalidProcedureCall);
    if (a < 0x100000) return tLocation{a / 4096, a % 4096};
    const int32_t b = a - 0x100000;
    return tLocation{b / 61440, ((b / 4096) % 15 + 1) * 4096 + b % 4096};
}

void PutByte(std::string& out, int32_t value) {
    if (value < 0 || value > 255) RaiseError(err::Overflow);
    out += static_cast<char>(value);
}

void PutWord(std::string& out, int32_t value) {
    if (value < -32768 || value > 65535) RaiseError(err::Overflow);
    const auto v = static_cast<uint16_t>(value);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
}

std::string Hex16(int32_t value) { return HexText16(static_cast<int16_t>(static_cast<uint16_t>(value))); }

std::string ConstBytes(const Variant& value) {
    if (const auto* f = std::get_if<float>(&value)) return BigEndian4(FloatBits(*f));
    if (const auto* l = std::get_if<int32_t>(&value)) return BigEndian4(static_cast<uint32_t>(*l));
    RaiseError(err::TypeMismatch);
}

std::string ConstInitText(const Variant& value) {
    if (const auto* f = std::get_if<float>(&value)) {
        if (*f == 0.0f) return "{ 0 , 0x0 , 0 ,  0x0 , 0x0000 }";
        const std::string b = BigEndian4(FloatBits(*f));
        const auto byte = [&](int i) { return static_cast<uint8_t>(b[i]); };
        std::string word = HexNoZeros(byte(2) * 256u + byte(3));
        word.insert(0, 4 - word.size(), '0');
        return "{ " + HexNoZeros(byte(0) / 128) + " , 0x" + HexNoZeros(byte(0) % 128) + " , " +
               HexNoZeros(byte(1) / 128) + " , 0x" + HexNoZeros(byte(1) % 128) + " , 0x" + word + " }";
    }
    if (const auto* l = std::get_if<int32_t>(&value)) {
        const std::string b = BigEndian4(static_cast<uint32_t>(*l));
        std::string out = "{ 0x" + HexNoZeros(static_cast<uint8_t>(b[0]));
        for (int i = 1; i < 4; ++i) out += " , 0x" + HexNoZeros(static_cast<uint8_t>(b[i]));
        return out + " }";
    }
    RaiseError(err::TypeMismatch);
}
