/*
 * Turns the tick boxes into spacings on the current diagram, writing to it only after
 * CheckTickText has accepted every ticked box.
 */
#include "dialogs/AxisTicks.h"

#include <memory>

#include "dialogs/ObjectProperties.h"
#include "editor/EditorState.h"
#include "model/cGraph.h"
#include "platform/Platform.h"

bool CheckTickText(const std::string& text) {
    const auto v = BoxInteger(text.empty() ? "0" : text);
    if (!v || *v < 0 || *v > MaxTickSpacing) {
        MsgBox("Wrong value\n\rThe spacing has to be between 0 and " + std::to_string(MaxTickSpacing), MsgButtons::OK);
        return false;
    }
    return true;
}

int ApplyAxisTicks(const AxisTicksInput& in) {
    const auto graph = std::dynamic_pointer_cast<cGraph>(gAktObj);
    // Also -1 when the current object is no cGraph, although nothing is written then.
    if (!graph) return -1;
    std::array<int16_t, 2> ticks{};
    for (size_t i = 0; i < 2; ++i) {
        if (!in.ticked[i]) continue;
        const std::string& t = in.spacing[i].empty() ? std::string("0") : in.spacing[i];
        if (!CheckTickText(t)) return static_cast<int>(i);
        // CheckTickText has just accepted this same text, so the result holds a value from 0 to
        // 255.
        ticks[i] = *BoxInteger(t);
    }
    graph->TickX(ticks[0]);
    graph->TickY(ticks[1]);
    if (in.ursprung >= 0) graph->Ursprung(static_cast<int16_t>(in.ursprung));
    return -1;
}
