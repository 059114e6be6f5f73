// Placeholder until the terminal layer lands: runs without a terminal.
#include "app/run_program.h"
#include "console/scripted_keys.h"

int main() {
  Screen screen;
  ScriptedKeys keys({});
  return RunProgram(screen, keys, ".");
}
