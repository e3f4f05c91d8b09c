#pragma once
// What the project readers and commands ask of the layers above: of the editor,
// repainting the page, the undo ring, showing a page, dropping the selection and
// the Save as command (the editor installs its own functions, see
// editor/EditorHooks.h); of the main window, the status bar, the page-name label,
// the caption and the recent-file menu (the window plugs its functions in).
// A hook not set does nothing.
#include <cstdint>
#include <functional>
#include <string>

struct ProjectHooks {
    std::function<void()> repaint;                               // Update_picTemp
    std::function<void()> saveUndo;                              // SaveUndo of the page shown
    std::function<void()> clearUndo;                             // empties the undo ring
    std::function<void(int panel, const std::string& text)> showStatus;   // status bar panel 1..7
    std::function<void(const std::string& name)> showPageName;   // lblPageName
    std::function<void(const std::string& caption)> setCaption;  // the main window's caption
    std::function<void()> showPage;             // New: the page navigation shows gPage
    std::function<void()> recentFilesChanged;   // the recent-file entries of the File menu
    std::function<void()> dropSelection;        // a project was read: no object is selected
    std::function<bool()> saveAs;               // Save as (asks for a name); false when not saved
};

ProjectHooks& TheProjectHooks();
// Every hook back to not set.
void ResetProjectHooks();

// Calls a hook when it is set.
template <class Fn, class... Args>
void CallHook(const Fn& fn, Args&&... args) {
    if (fn) fn(std::forward<Args>(args)...);
}
