#!/usr/bin/env python3
"""Measures the commands check, map and html on a large story file against
the plain tools that read the same bytes, each a whole fresh process:

  time:  median wall time of check and map against `wc -l`, and of html
         against `iconv -f CP437 -t UTF-8`, the commands run in turns so that
         a busy machine slows each alike; the ratio is the median of the
         ratios of each turn
  peak:  the peak resident memory of each command (ru_maxrss of the child),
         against the file's size: check and map should hold the file once
         (at most 1.05x the file plus 4 MB), html at most 2.1x the file

The story is 500 places with five choices each and every text TEXT bytes
long (18,000 gives about 100 MB), written afresh to a temporary folder.

Usage: bench/command_bench.py path/to/seikkailu [TEXT] [TURNS]
"""
import os, resource, statistics, subprocess, sys, tempfile, time

WORDS = [b"Luola ", b"on ", b"pime\x84 ", b"ja ", b"kylm\x84, ", b"ovi ", b"narisee. "]
NAME_WIDTH = 20


def text(length, seed):
    out, i = bytearray(), seed
    while len(out) < length:
        out += WORDS[i % 7]
        i += 1
    return bytes(out[:length])


def name(q):
    n = b"Paikka %d" % q
    return n + b"." * (NAME_WIDTH - len(n))


def write_story(path, length):
    with open(path, "wb") as f:
        for p in range(1, 501):
            lines = [name(p), text(length, p), b" 5 "]
            for c in range(1, 6):
                lines += [text(length, p + c), name((p * 7 + c) % 500 + 1), text(length, p * c)]
            f.write(b"".join(line + b"\r\n" for line in lines))


def run(argv):
    """Wall seconds and peak resident kB of one run, its output thrown away."""
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit("failed: " + " ".join(argv))
    return wall, usage.ru_maxrss


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    length = int(sys.argv[2]) if len(sys.argv) > 2 else 18000
    turns = int(sys.argv[3]) if len(sys.argv) > 3 else 21
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "story.ini")
        write_story(path, length)
        size = os.path.getsize(path)
        commands = {
            "wc -l": ["wc", "-l", path],
            "iconv": ["iconv", "-f", "CP437", "-t", "UTF-8", path],
            "check": [binary, "check", path],
            "map": [binary, "map", path],
            "html": [binary, "html", path],
        }
        for argv in commands.values():  # the file in the page cache, the binaries loaded
            run(argv)
        walls = {k: [] for k in commands}
        peaks = {k: [] for k in commands}
        for _ in range(turns):
            for key, argv in commands.items():
                wall, peak = run(argv)
                walls[key].append(wall)
                peaks[key].append(peak)

    mb = size / 1e6
    print(f"story of {mb:.1f} MB (500 places, 5 choices, texts of {length} bytes), {turns} turns")
    print(f"{'command':8} {'median ms':>10} {'baseline':>10} {'ratio':>7} {'target':>7} "
          f"{'peak MiB':>8} {'/ file':>7} {'peak target':>12}")
    file_kb = size / 1024
    for key, base, target, peak_target in (
            ("check", "wc -l", 4.0, lambda kb: 1.05 * file_kb + 4096),
            ("map", "wc -l", 4.0, lambda kb: 1.05 * file_kb + 4096),
            ("html", "iconv", 2.0, lambda kb: 2.1 * file_kb)):
        ratio = statistics.median(w / b for w, b in zip(walls[key], walls[base]))
        peak = max(peaks[key])
        limit = peak_target(file_kb)
        print(f"{key:8} {statistics.median(walls[key]) * 1e3:10.1f} {base:>10} {ratio:6.2f}x {target:6.1f}x "
              f"{peak / 1024:8.1f} {peak / file_kb:6.3f}x {limit / 1024:8.1f} MiB {'ok' if peak <= limit else 'OVER'}")
    for key in ("wc -l", "iconv"):
        print(f"{key:8} {statistics.median(walls[key]) * 1e3:10.1f} ms, peak {max(peaks[key]) / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
