/*
 * Translates Windows-1252 text to display codes through a 256-entry table built at compile time
 * from the pairs that differ. Each byte is looked up by itself, so the length is kept; code 199
 * becomes 0, so a result can hold NUL bytes and must be handled by its size.
 */
#include "data/DisplayCharset.h"

#include <array>

namespace {
struct CodePair {
    unsigned char from;
    unsigned char to;
};

// Windows-1252 code -> display code. Two display codes have two sources each:
// 20 (ò, ö) and 26 (£, Ü).
constexpr CodePair kMap[] = {
    {131, 206}, {141, 204}, {142, 205}, {143, 203}, {144, 202}, {153, 207}, {154, 166},
    {157, 201}, {158, 200}, {159, 23},  {162, 24},  {163, 26},  {165, 27},  {179, 182},
    {182, 191}, {196, 14},  {197, 15},  {198, 18},  {199, 0},   {201, 16},  {214, 25},
    {220, 26},  {223, 180}, {224, 5},   {226, 3},   {228, 4},   {229, 6},   {230, 17},
    {231, 7},   {232, 10},  {233, 2},   {234, 8},   {235, 9},   {236, 13},  {238, 12},
    {239, 11},  {242, 20},  {244, 19},  {246, 20},  {249, 22},  {251, 21},  {252, 1},
};

constexpr std::array<unsigned char, 256> BuildTable() {
    std::array<unsigned char, 256> t{};
    // Starts as the identity, so a code without a pair in kMap maps to itself.
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (const CodePair& p : kMap) t[p.from] = p.to;
    return t;
}

constexpr std::array<unsigned char, 256> kTable = BuildTable();
}  // namespace

unsigned char ToDisplayCode(unsigned char code) { return kTable[code]; }

std::string ToDisplayCharset(const std::string& text) {
    std::string out(text.size(), '\0');
    // The cast to unsigned char matters where char is signed: 228 would otherwise be the index
    // -28.
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(kTable[static_cast<unsigned char>(text[i])]);
    return out;
}
