#pragma once
// The words of a network variable's bind info and class, as the options dialog
// shows and writes them. The two exchange texts carry them between the
// network-variables page and the dialog: a non-empty gBindInfoText opens the
// dialog on the bind info, an empty one on the class.
#include <array>
#include <string>

extern std::string gBindInfoText;
extern std::string gClassText;
void ResetSNVTOptionsState();

struct BindInfoChoices {
    bool offline = false;
    int service = 2;        // 0 "unackd", 1 "unackd_rpt", 2 "ackd"
    bool serviceConfig = true;
    int auth = 1;           // 0 "authenticated", 1 "nonauthenticated"
    bool authConfig = true;
    int priority = 1;       // 0 "priority", 1 "nonpriority"
    bool priorityConfig = true;
    bool nonbind = false;
};

// The choices a bind-info text shows (the search ignores letter case).
BindInfoChoices ParseBindInfo(const std::string& text);
// The text the choices give; the defaults give "".
std::string BuildBindInfo(const BindInfoChoices& c);

// The class words in the dialog's order.
constexpr std::array<const char*, 7> ClassWords = {"config", "const", "eeprom", "far", "offchip", "onchip", "uninit"};
std::array<bool, 7> ParseClass(const std::string& text);
std::string BuildClass(const std::array<bool, 7>& ticked);
