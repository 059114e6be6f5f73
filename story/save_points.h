// A call point at each step of a save that changes a file on disk (a piece
// written, a file synced, linked, renamed or removed), so that a test can
// stop or disturb a save at any step without a debugger. The program never
// sets it; while unset a call does nothing.
#ifndef SEIKKAILU_STORY_SAVE_POINTS_H_
#define SEIKKAILU_STORY_SAVE_POINTS_H_

using SavePointHook = void (*)(const char* step);

// Sets the hook (nullptr: none) and returns the one set before.
SavePointHook SetSavePointHook(SavePointHook hook);

// Calls the hook, if one is set, with the step's name.
void SavePoint(const char* step);

#endif  // SEIKKAILU_STORY_SAVE_POINTS_H_
