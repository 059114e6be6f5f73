#!/usr/bin/env python3
"""The cost of one key, as the whole process pays it, on a maximal story
(500 places, five choices each, 60-character texts that differ), on a
pseudo-terminal:

  instructions: user-space instructions of the whole process under callgrind
                (which counts the same whatever else the machine runs)
  system calls: every system call of the process under strace

Each figure comes from two runs that differ only in the number of keys, N
and 2N: (cost of 2N - cost of N) / N, so the start and the end cancel out.
Each key is sent alone, after the screen has settled from the one before.

  Down on the form                 target 24,000 instructions, 3 system calls
  a typed character (line editor)  target 24,000 instructions, 3 system calls
  a player place screen            target 300,000 instructions (one choice:
                                   its digit, the notice, a key, the next place)

With `repaint` (or `all`), a full repaint of present_bench's typical form
against the plain row-by-row encoder beside it, in instructions under
callgrind, from runs of N and 2N repaints of each (present_bench --repaints,
found beside the program): target at most 2x.

Usage: bench/key_cost_bench.py path/to/seikkailu [instructions|calls|both|repaint|all]
"""
import fcntl, os, pty, select, struct, subprocess, termios, shutil, sys, tempfile, time

from terminal_bench import drain

DOWN, ESC, ENTER = b"\x1b[B", b"\x1b", b"\r"


def maximal_story(path):
    def text(kind, p, c=0):
        return (b"%s %d %d " % (kind, p, c) + b"abcdefghij" * 6)[:60]

    with open(path, "wb") as f:
        for p in range(1, 501):
            f.write(b"Paikka %d\r\n%s\r\n 5 \r\n" % (p, text(b"Kuvaus", p)))
            for c in range(1, 6):
                f.write(b"%s\r\nPaikka %d\r\n%s\r\n" % (text(b"Valinta", p, c), (p + c - 1) % 500 + 1,
                                                       text(b"Ilmoitus", p, c)))


def run(wrapper, binary, directory, args, setup, key, count, finish, settle):
    """One run under the wrapper; returns when the program has ended."""
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(directory)
        argv = wrapper + [binary] + args
        os.execvp(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    drain(fd, settle * 3, limit=120.0, first=120.0)
    # A key that changes nothing on the screen is waited for only so long.
    for data in setup:
        os.write(fd, data)
        drain(fd, settle, limit=settle * 25, first=settle * 25)
    for _ in range(count):
        for data in key:
            os.write(fd, data)
            drain(fd, settle, limit=settle * 25, first=settle * 25)
    for data in finish:
        os.write(fd, data)
        drain(fd, settle, limit=settle * 25, first=settle * 25)
    # Whatever is left until the end.
    while True:
        try:
            ready, _, _ = select.select([fd], [], [], 1.0)
            if ready and not os.read(fd, 65536):
                break
        except OSError:
            break
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
    try:
        os.waitpid(pid, 0)
    except ChildProcessError:
        pass
    os.close(fd)


def instructions(out_file):
    with open(out_file) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise RuntimeError("no totals in " + out_file)


SCENARIOS = [
    # name, arguments, keys before, the key, keys after, N, target instructions, target calls
    ("Down on the form", [], [], [DOWN], [ESC, b"e", b"e"], 8, 24000, 3),
    ("a typed character in the line editor", [], [DOWN, ENTER], [b"a"], [ESC, ESC, b"e", b"e"], 5,
     24000, 3),
    ("a player place screen (digit, notice, key)", ["play"], [], [b"1", b" "], [ESC], 6, 300000, None),
]


def repaint_cost(bench, kind, count, work):
    """Instructions of present_bench --repaints kind count, the whole process."""
    out_file = os.path.join(work, f"repaint-{kind}-{count}.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file, bench, "--repaints",
                    kind, str(count)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return instructions(out_file)


def repaint(binary, work, n=1000):
    bench = os.path.join(os.path.dirname(binary), "present_bench")
    if not os.path.exists(bench) or not shutil.which("valgrind"):
        print("full repaint: needs valgrind and present_bench beside the program", flush=True)
        return
    per = {}
    for kind in ("full", "plain"):
        per[kind] = (repaint_cost(bench, kind, 2 * n, work) - repaint_cost(bench, kind, n, work)) / n
    ratio = per["full"] / per["plain"]
    print(f"a full repaint in present_bench: {per['full']:,.0f} instructions against {per['plain']:,.0f} "
          f"for the plain row-by-row encoder: {ratio:.2f}x (target 2x: {ratio / 2:.2f}x)", flush=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    what = sys.argv[2] if len(sys.argv) > 2 else "both"
    work = tempfile.mkdtemp()
    try:
        if what in ("repaint", "all"):
            repaint(binary, work)
            if what == "repaint":
                return
            what = "both"
        for name, args, setup, key, finish, n, target_ir, target_calls in SCENARIOS:
            results = {}
            kinds = []
            if what in ("instructions", "both") and shutil.which("valgrind"):
                kinds.append("instructions")
            if what in ("calls", "both") and shutil.which("strace") and target_calls:
                kinds.append("calls")
            for kind in kinds:
                costs = []
                for count in (n, 2 * n):
                    directory = os.path.join(work, f"{kind}-{count}")
                    shutil.rmtree(directory, ignore_errors=True)
                    os.mkdir(directory)
                    maximal_story(os.path.join(directory, "story.ini"))
                    out_file = os.path.join(work, f"{kind}-{count}.out")
                    if kind == "instructions":
                        wrapper = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out_file]
                        run(wrapper, binary, directory, args, setup, key, count, finish, 0.4)
                        costs.append(instructions(out_file))
                    else:
                        wrapper = ["strace", "-f", "-qq", "-o", out_file]
                        run(wrapper, binary, directory, args, setup, key, count, finish, 0.15)
                        with open(out_file) as f:
                            costs.append(sum(1 for line in f if line.strip() and "+++" not in line
                                             and "---" not in line and "resumed>" not in line))
                results[kind] = (costs[1] - costs[0]) / n
            figures = []
            if "instructions" in results:
                ir = results["instructions"]
                figures.append(f"{ir:,.0f} instructions per key (target {target_ir:,}: {ir / target_ir:.2f}x)")
            if "calls" in results:
                figures.append(f"{results['calls']:.2f} system calls per key (target {target_calls})")
            print(f"{name}: " + "; ".join(figures), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
