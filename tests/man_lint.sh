#!/usr/bin/env bash
# The man page must lint without a warning: with mandoc where it is
# installed, and with groff's own warnings where groff is. Skips (77) when
# neither is there.
# Usage: man_lint.sh SOURCE_DIR
set -u
page=$1/seikkailu.1
checked=0 failures=0
if command -v mandoc >/dev/null; then
  checked=1
  out=$(mandoc -T lint -W warning "$page" 2>&1) || true
  [ -n "$out" ] && { echo "mandoc: $out"; failures=1; }
fi
if command -v groff >/dev/null; then
  checked=1
  out=$(LC_ALL=C.UTF-8 groff -ww -z -man -K utf8 "$page" 2>&1) || true
  [ -n "$out" ] && { echo "groff: $out"; failures=1; }
fi
[ $checked = 1 ] || { echo "neither mandoc nor groff installed: skipped"; exit 77; }
exit $failures
