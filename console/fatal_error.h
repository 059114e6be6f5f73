// A failure that ends the program by the fatal stop. It carries the exact
// message the user sees ("File not found", "Disk full", ...) up to the one
// place that runs the fatal stop (app/run_program.cpp).
#ifndef SEIKKAILU_CONSOLE_FATAL_ERROR_H_
#define SEIKKAILU_CONSOLE_FATAL_ERROR_H_

#include <string>

struct FatalError {
  std::string message;
};

#endif  // SEIKKAILU_CONSOLE_FATAL_ERROR_H_
