// The exit statuses of the commands that do not open the terminal.
#ifndef SEIKKAILU_REPORT_EXIT_STATUS_H_
#define SEIKKAILU_REPORT_EXIT_STATUS_H_

constexpr int CleanStatus = 0;       // done; warnings allowed
constexpr int FindingsStatus = 1;    // the story has an error
constexpr int CannotRunStatus = 2;   // a wrong command line, or a file that cannot be read

#endif  // SEIKKAILU_REPORT_EXIT_STATUS_H_
