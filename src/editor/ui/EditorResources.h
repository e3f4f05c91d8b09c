#pragma once
// The icons compiled into the program (":/icons/..."). Every window that shows
// one makes them available first; this header stands apart from the window
// registry so those windows need not include it.

// Makes the icons compiled into the program available (":/icons/..."); later
// calls do nothing.
void InitEditorResources();
