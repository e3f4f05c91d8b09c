/*
 * Translates between the bind-info and class texts and the choices that stand for them. Parsing
 * searches the lowercased text for known words and leaves a default where none is found; building
 * writes only what differs from the defaults, each part followed by a blank.
 */
#include "definitions/SNVTOptions.h"

#include "platform/Legacy.h"

std::string gBindInfoText;
std::string gClassText;

void ResetSNVTOptionsState() {
    gBindInfoText.clear();
    gClassText.clear();
}

namespace {

// True when "nonconfig" occurs in the window of count characters from pos (0-based).
bool NonconfigIn(const std::string& lower, size_t pos, size_t count) {
    // substr throws when pos lies beyond the end.
    if (pos >= lower.size()) return false;
    return lower.substr(pos, count).find("nonconfig") != std::string::npos;
}

}  // namespace

BindInfoChoices ParseBindInfo(const std::string& text) {
    BindInfoChoices c;
    const std::string lower = LowerText(text);
    if (lower.find("offline") != std::string::npos) c.offline = true;
    // The longest word is tried first, because "ackd" is part of "unackd" and that of
    // "unackd_rpt".
    size_t p = lower.find("unackd_rpt");
    if (p != std::string::npos) {
        c.service = 1;
        // Starts behind the 10-letter word. 15 characters hold " (nonconfig)" but end before the
        // mark of a following "priority (nonconfig)".
        if (NonconfigIn(lower, p + 10, 15)) c.serviceConfig = false;
    } else if ((p = lower.find("unackd")) != std::string::npos) {
        c.service = 0;
        if (NonconfigIn(lower, p + 6, 15)) c.serviceConfig = false;
    } else if ((p = lower.find("ackd")) != std::string::npos) {
        c.service = 2;
        if (NonconfigIn(lower, p + 4, 15)) c.serviceConfig = false;
    }
    p = lower.find("authenticated");
    if (p != std::string::npos) {
        // Counted from the word's start: its 13 letters plus the same 15.
        if (NonconfigIn(lower, p, 28)) c.authConfig = false;
        // The search above also hits inside "nonauthenticated", so that word must be ruled out
        // before auth is set.
        if (lower.find("nonauthenticated") == std::string::npos) {
            c.auth = 0;
            c.service = 2;   // authenticated goes with acknowledged service
        }
    }
    p = lower.find("priority");
    if (p != std::string::npos) {
        // 8 letters of "priority" plus 15.
        if (NonconfigIn(lower, p, 23)) c.priorityConfig = false;
        if (lower.find("nonpriority") == std::string::npos) c.priority = 0;
    }
    if (lower.find("nonbind") != std::string::npos) c.nonbind = true;
    return c;
}

std::string BuildBindInfo(const BindInfoChoices& c) {
    static const char* const services[] = {"unackd", "unackd_rpt", "ackd"};
    std::string t;
    if (c.offline) t += "offline ";
    if (c.service == 0 || c.service == 1) {
        t += std::string(services[c.service]) + " ";
        if (!c.serviceConfig) t += "(nonconfig) ";
    } else if (!c.serviceConfig) {
        // Acknowledged service is the default and is written only to carry its "(nonconfig)".
        t += "ackd(nonconfig) ";
    }
    if (c.auth == 0) {
        t += "authenticated ";
        if (!c.authConfig) t += "(nonconfig) ";
    } else if (!c.authConfig) {
        t += "nonauthenticated(nonconfig) ";
    }
    if (c.priority == 0) {
        t += "priority ";
        if (!c.priorityConfig) t += "(nonconfig) ";
    } else if (!c.priorityConfig) {
        t += "nonpriority(nonconfig) ";
    }
    if (c.nonbind) t += "nonbind ";
    return t;
}

std::array<bool, 7> ParseClass(const std::string& text) {
    std::array<bool, 7> ticked{};
    const std::string lower = LowerText(text);
    // A word counts wherever it occurs, even inside a longer one.
    for (size_t i = 0; i < ClassWords.size(); ++i) ticked[i] = lower.find(ClassWords[i]) != std::string::npos;
    return ticked;
}

std::string BuildClass(const std::array<bool, 7>& ticked) {
    std::string t;
    // Words come out in ClassWords order, whatever order the parsed text had.
    for (size_t i = 0; i < ClassWords.size(); ++i)
        if (ticked[i]) t += std::string(ClassWords[i]) + " ";
    return t;
}
