#!/usr/bin/env python3
"""Measures the program as a terminal sees it, on a real pseudo-terminal.

  bytes per key: what the program writes for one Down key, one Right on the
                 place number, one character typed in the line editor, a
                 full repaint (forced by a window resize), the save question
                 and the farewell screen with the exit
  idle cost:     CPU ticks (utime + stime from /proc) over 5 s of waiting
  start-up:      time from start to the first form on a maximal story
                 (500 places, five choices each) and on an empty one, in
                 turns: paired medians and what the story adds

Usage: bench/terminal_bench.py path/to/seikkailu [examples/story.ini]
"""
import fcntl, os, pty, select, shutil, signal, statistics, struct, sys, tempfile, termios, time

STARTS = 41
DOWN, RIGHT, UP, ENTER, ESC = b"\x1b[B", b"\x1b[C", b"\x1b[A", b"\r", b"\x1b"


def set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def start(binary, directory):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(directory)
        os.execv(binary, [binary])
    set_size(fd, 25, 80)
    return pid, fd


def drain(fd, settle=0.3, limit=10.0, first=None):
    """Reads until nothing more has come for `settle` seconds; with `first`,
    the first output is waited for that long instead."""
    out, end = b"", time.monotonic() + limit
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], settle if out or first is None else first)
        if not ready:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    return out


def wait_for(fd, text, limit=60.0):
    out, end = b"", time.monotonic() + limit
    while time.monotonic() < end and text not in out:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            out += os.read(fd, 65536)
    return out


class Grid:
    """Just enough of a terminal to follow what the program sends: CUP, the
    relative moves (CUU, CUD, CUF, CUB, reverse index), EL, ED, the private
    modes, SGR, BS, CR, LF, BEL and UTF-8 text."""

    def __init__(self):
        self.cells = [[" "] * 80 for _ in range(25)]
        self.row = self.col = 0

    def erase(self, row, first, last):
        for c in range(first, last + 1):
            self.cells[row][c] = " "

    def feed(self, data):
        text, i = data.decode("utf-8"), 0
        while i < len(text):
            ch = text[i]
            if ch == "\x1b" and i + 1 < len(text) and text[i + 1] == "M":
                self.row = max(0, self.row - 1)
                i += 2
            elif ch == "\x1b" and i + 1 < len(text) and text[i + 1] == "[":
                j = i + 2
                while not ("\x40" <= text[j] <= "\x7e"):
                    j += 1
                params, final = text[i + 2:j], text[j]
                n = int(params) if params.isdigit() else 1
                if final == "H":
                    parts = (params.split(";") + ["", ""])[:2]
                    self.row, self.col = int(parts[0] or 1) - 1, int(parts[1] or 1) - 1
                elif final == "J":
                    if params == "2":
                        self.cells = [[" "] * 80 for _ in range(25)]
                    elif params == "":
                        self.erase(self.row, self.col, 79)
                        for r in range(self.row + 1, 25):
                            self.erase(r, 0, 79)
                elif final == "K" and params == "":
                    self.erase(self.row, self.col, 79)
                elif final == "A":
                    self.row = max(0, self.row - n)
                elif final == "B":
                    self.row = min(24, self.row + n)
                elif final == "C":
                    self.col = min(79, self.col + n)
                elif final == "D":
                    self.col = max(0, self.col - n)
                i = j + 1
            elif ch in "\x07\b\r\n":
                if ch == "\b":
                    self.col = max(0, self.col - 1)
                elif ch == "\r":
                    self.col = 0
                elif ch == "\n":
                    self.row = min(24, self.row + 1)
                i += 1
            else:
                if self.row < 25 and self.col < 80:
                    self.cells[self.row][self.col] = ch
                self.col = min(self.col + 1, 79)  # autowrap is off
                i += 1

    def snapshot(self):
        return [row[:] for row in self.cells]


def changed(before, after):
    return sum(a != b for ra, rb in zip(before, after) for a, b in zip(ra, rb))


def cpu_ticks(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def stop(pid, fd):
    os.kill(pid, signal.SIGTERM)
    os.waitpid(pid, 0)
    os.close(fd)


def maximal_story(path):
    text = b"x" * 60
    with open(path, "wb") as f:
        for p in range(1, 501):
            f.write(b"Paikka %d\r\n%s\r\n 5 \r\n" % (p, text))
            for c in range(1, 6):
                f.write(b"%s\r\nPaikka %d\r\n%s\r\n" % (text, p % 500 + 1, text))


def main():
    binary = os.path.abspath(sys.argv[1])
    example = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(__file__), "..", "examples", "story.ini")
    work = tempfile.mkdtemp()
    try:
        shutil.copy(example, os.path.join(work, "story.ini"))
        pid, fd = start(binary, work)
        grid = Grid()
        first = drain(fd, settle=0.5)
        grid.feed(first)
        print(f"first screen: {len(first)} bytes")

        def key(name, data):
            before = grid.snapshot()
            os.write(fd, data)
            out = drain(fd)
            grid.feed(out)
            cells = changed(before, grid.cells)
            ratio = f"{len(out) / cells:.2f} bytes per changed cell" if cells else "no cell changed"
            print(f"{name}: {len(out)} bytes for {cells} changed cells ({ratio})")

        key("Down key (marker one row down)", DOWN)
        os.write(fd, UP + UP); grid.feed(drain(fd))  # to the place number
        key("Right on the place number (next place shown)", RIGHT)
        os.write(fd, b"\x1b[D"); grid.feed(drain(fd))
        os.write(fd, DOWN + DOWN + ENTER); grid.feed(drain(fd))  # line editor on the description
        key("one character typed in the line editor", b"a")
        os.write(fd, ESC); drain(fd, settle=0.5)
        set_size(fd, 25, 80)
        os.kill(pid, signal.SIGWINCH); repaint = drain(fd)
        print(f"full repaint (after a resize): {len(repaint)} bytes")
        before = cpu_ticks(pid); time.sleep(5); after = cpu_ticks(pid)
        print(f"idle: {after - before} CPU ticks over 5 s")
        grid.feed(repaint)
        key("the save question (Esc)", ESC)
        key("the offer to play (e: not saved)", b"e")
        os.write(fd, b"e")  # not played
        farewell = drain(fd, settle=0.5)
        print(f"the farewell screen and exit: {len(farewell)} bytes, "
              f"{len(farewell) * 10 / 9600:.2f} s at 9,600 baud")
        os.waitpid(pid, 0)
        os.close(fd)

        # Start-up to the first form: an empty story and the maximal one in
        # turns, from the same directory layout; paired medians.
        empty_dir, maximal_dir = os.path.join(work, "empty"), os.path.join(work, "maximal")
        os.mkdir(empty_dir); os.mkdir(maximal_dir)
        open(os.path.join(empty_dir, "story.ini"), "wb").close()
        maximal_story(os.path.join(maximal_dir, "story.ini"))
        size = os.path.getsize(os.path.join(maximal_dir, "story.ini"))

        def to_form(directory):
            t0 = time.monotonic()
            pid, fd = start(binary, directory)
            wait_for(fd, b"MestaNro")
            elapsed = time.monotonic() - t0
            stop(pid, fd)
            return elapsed

        for directory in (empty_dir, maximal_dir):
            to_form(directory)  # the binary and the file in the page cache
        empty_runs, maximal_runs = [], []
        for i in range(STARTS):
            first, second = (empty_dir, maximal_dir) if i % 2 == 0 else (maximal_dir, empty_dir)
            a, b = to_form(first), to_form(second)
            empty_runs.append(a if first == empty_dir else b)
            maximal_runs.append(b if first == empty_dir else a)
        empty_ms, maximal_ms = statistics.median(empty_runs) * 1000, statistics.median(maximal_runs) * 1000
        pair_ratio = statistics.median(m / e for m, e in zip(maximal_runs, empty_runs))
        print(f"start-up to the first form, median of {STARTS} runs each in turns:")
        print(f"  empty story: {empty_ms:.2f} ms; maximal story ({size} bytes): {maximal_ms:.2f} ms")
        print(f"  the maximal story adds {maximal_ms - empty_ms:.2f} ms: {maximal_ms / empty_ms:.2f}x"
              f" the empty one (median of the paired ratios {pair_ratio:.2f}x)")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
