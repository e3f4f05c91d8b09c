#pragma once
// The work of the main window's two timers, without the timers themselves.

// The one-second tick: counts gTimeout down; once the quit flag is set it closes
// the port if it is open and returns true (the program is to end now).
bool OneSecondTick();

// The ten-second autosave tick: while the autosave option is on it counts down;
// returns true when it reached 0 (it starts again at 30) and the temporary save
// is due. With the option off the countdown stays where it is.
bool AutosaveTick();
