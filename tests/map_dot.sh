#!/usr/bin/env bash
# The map through Graphviz: the example story and a hostile one (names and
# texts full of DOT syntax and control bytes) must render with dot without a
# single warning, into an SVG with exactly the expected nodes and edges.
# Skips (77) where dot is not installed.
# Usage: map_dot.sh BINARY SOURCE_DIR
set -u
bin=$1 src=$2
command -v dot >/dev/null || { echo "dot not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# render FILE NODES EDGES
render() {
  local file=$1 nodes=$2 edges=$3
  "$bin" map "$file" >"$work/map.dot" || { fail "$file: map failed"; return; }
  dot -Tsvg -o "$work/map.svg" "$work/map.dot" 2>"$work/dot.err" || fail "$file: dot failed"
  [ -s "$work/dot.err" ] && fail "$file: dot warned: $(cat "$work/dot.err")"
  local n e
  n=$(grep -c 'class="node"' "$work/map.svg")
  e=$(grep -c 'class="edge"' "$work/map.svg")
  [ "$n" = "$nodes" ] || fail "$file: $n nodes, not $nodes"
  [ "$e" = "$edges" ] || fail "$file: $e edges, not $edges"
}

# Five places and the start point; eight choices and the start arrow.
render "$src/examples/story.ini" 6 9

# Four places, one missing target, the start point; four choices and the
# start arrow. Every name tries to end its string or add attributes.
{
  printf 'A"];evil [label="x\\\r\n\r\n 2 \r\n'
  printf '\\N \\G \\" {}; -- -> <b>&amp;\r\nB\\ {x}\r\n\r\n'
  printf 'to nowhere\r\nMissing -- <x> -> "y"\r\n\r\n'
  printf 'B\\ {x}\r\n\r\n 1 \r\n'
  printf '\x1b[31m\x07\x01 bell\x7f\r\nC;{}->--\r\n\r\n'
  printf 'C;{}->--\r\n\r\n 0 \r\n'
  printf 'D<i>\x01\x1b]0;t\x07\r\n\r\n 1 \r\nback\r\nA"];evil [label="x\\\r\n\r\n'
} >"$work/hostile.ini"
render "$work/hostile.ini" 6 5
grep -q 'evil' "$work/map.svg" || fail "hostile: the name that holds evil is not shown"
grep -q '<title>evil' "$work/map.svg" && fail "hostile: a name made a node of its own"

[ $failures -eq 0 ] && echo "both maps rendered cleanly"
[ $failures -eq 0 ]
