// A failure that ends the program by the fatal stop. It carries the exact
// message the user sees ("File not found", "Disk full", ...) up to the one
// place that runs the fatal stop (app/run_program.cpp). A failed save also
// names the rescue file that holds the story it could not write.
#ifndef SEIKKAILU_CONSOLE_FATAL_ERROR_H_
#define SEIKKAILU_CONSOLE_FATAL_ERROR_H_

#include <string>

struct FatalError {
  std::string message;
  std::string rescuePath = "";  // empty: no rescue file
  bool saveFailed = false;      // a save failed: without a rescue file, nothing was saved
};

#endif  // SEIKKAILU_CONSOLE_FATAL_ERROR_H_
