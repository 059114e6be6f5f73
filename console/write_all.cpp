/*
 * Calls write() or pwrite() until the buffer is used up, dropping from the view what each call
 * took; an empty buffer returns 0 without a call.
 */
#include "console/write_all.h"

#include <errno.h>
#include <unistd.h>

int WriteAll(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = offset == AtFilePosition ? write(fd, bytes.data(), bytes.size())
                                                     : pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Trying again after no progress could loop forever.
    if (written == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(written));
    // pwrite does not move the descriptor's position: if 4 bytes are taken at offset 100, the rest
    // must go to 104.
    if (offset != AtFilePosition) offset += written;
  }
  return 0;
}
