#pragma once
// The logic of the axis-ticks dialog frmSkalAchsen: the test of a tick box and
// what "Ok" writes into the diagram gAktObj.
#include <array>
#include <string>

// The largest tick spacing: the diagram's device record holds it in one byte.
constexpr int MaxTickSpacing = 255;

// The test of a tick box when it is left (an empty box counts as "0"): shows
// "Wrong value" and returns false unless it holds a spacing of 0 to 255 pixels.
bool CheckTickText(const std::string& text);

struct AxisTicksInput {
    std::array<bool, 2> ticked{};          // chkTicks: 0 x axis, 1 y axis
    std::array<std::string, 2> spacing;    // txtTicks
    int ursprung = -1;                     // the selected OriginTicks entry, -1 for none
};

// Writes TickX, TickY (0 for an unticked axis) and Ursprung into gAktObj when
// it is a diagram or bargraph. A ticked box that fails its test refuses: the
// result is its index and nothing is written; -1 when written. Without a
// selected entry Ursprung keeps its value.
int ApplyAxisTicks(const AxisTicksInput& in);
