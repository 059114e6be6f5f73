/*
 * Keeps one hook for the whole program; the returned old one lets callers restore it.
 */
#include "story/save_points.h"

namespace {

SavePointHook CurrentHook = nullptr;

}  // namespace

SavePointHook SetSavePointHook(SavePointHook hook) {
  SavePointHook old = CurrentHook;
  CurrentHook = hook;
  return old;
}

void SavePoint(const char* step) {
  if (CurrentHook) CurrentHook(step);
}
