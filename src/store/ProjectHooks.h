#pragma once
// What the project readers and commands ask of the editor: repainting the page,
// the undo ring and showing a page (by default the editor's own Update_picTemp,
// SaveUndo and ClearUndoRing; showPage repaints and stores a snapshot), and of the
// main window: the status bar, the page-name label, the caption and the
// recent-file menu (by default nothing; the window plugs its functions in).
#include <cstdint>
#include <functional>
#include <string>

struct ProjectHooks {
    std::function<void()> repaint;                               // Update_picTemp
    std::function<void(int16_t flag)> saveUndo;                  // SaveUndo
    std::function<void()> clearUndo;                             // empties the undo ring
    std::function<void(int panel, const std::string& text)> showStatus;   // status bar panel 1..7
    std::function<void(const std::string& name)> showPageName;   // lblPageName
    std::function<void(const std::string& caption)> setCaption;  // the main window's caption
    std::function<void()> showPage;             // New: the page navigation shows gPage
    std::function<void()> recentFilesChanged;   // the recent-file entries of the File menu
};

ProjectHooks& TheProjectHooks();
// Every hook back to its default.
void ResetProjectHooks();

// Calls a hook when it is set.
template <class Fn, class... Args>
void CallHook(const Fn& fn, Args&&... args) {
    if (fn) fn(std::forward<Args>(args)...);
}
