// The program's exit statuses, every one of them: those of the commands that
// never open the terminal and those of the editor and the player on it.
#ifndef SEIKKAILU_REPORT_EXIT_STATUS_H_
#define SEIKKAILU_REPORT_EXIT_STATUS_H_

// The commands that never open the terminal (check, map, html), and the
// command line itself.
constexpr int CleanStatus = 0;       // done; warnings allowed
constexpr int FindingsStatus = 1;    // the story has an error
constexpr int CannotRunStatus = 2;   // a wrong command line, or a file that cannot be read

// The editor and the player.
constexpr int OrderlyEndStatus = 0;  // every orderly end, a refused story included
// A PLACE that names no place: the status of a command line that cannot run.
constexpr int BadPlaceStatus = CannotRunStatus;
// The terminal went away (hang-up, end of input): nothing is written. The
// status is the one a shell reports for a process ended by SIGHUP (128 + 1),
// the usual cause, so a lost terminal reads the same however it was noticed.
constexpr int TerminalLostStatus = 129;
constexpr int FatalStopStatus = 255;  // the fatal stop

#endif  // SEIKKAILU_REPORT_EXIT_STATUS_H_
