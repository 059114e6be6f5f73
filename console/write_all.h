// The one loop that writes a whole buffer to a plain file descriptor: the
// terminal, standard output and error, a story file. It only says what
// happened; each caller decides what a failure means (a lost terminal, a
// failed command, a failed save).
#ifndef SEIKKAILU_CONSOLE_WRITE_ALL_H_
#define SEIKKAILU_CONSOLE_WRITE_ALL_H_

#include <sys/types.h>

#include <string_view>

// Where WriteAll writes when no offset is given: at the descriptor's own
// position, which moves on.
constexpr off_t AtFilePosition = -1;

// Writes all of bytes to fd, at offset and on (pwrite) or AtFilePosition;
// a write cut short by a signal or taking only part is carried on. Returns
// 0 when every byte was taken, else the errno of the failed write (EPIPE for
// a reader gone, where SIGPIPE is ignored), or ENOSPC for a write that took
// nothing.
int WriteAll(int fd, std::string_view bytes, off_t offset = AtFilePosition);

#endif  // SEIKKAILU_CONSOLE_WRITE_ALL_H_
