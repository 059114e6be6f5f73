# Functions for driving the built program in a real terminal: tmux on a
# private socket, one detached 80 x 25 session per run (or of another size,
# th_start_sized). A script run as
# `bash NAME_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR` starts with
#
#   source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"
#
# and ends with th_done; th_start then begins each run.
#
#   th_begin BINARY SOURCE-DIR   set -u, th_args, th_need_tmux and th_init
#   th_args BINARY SOURCE-DIR    only sets $program (absolute) and $source_dir,
#                                for checks that run before tmux is needed
#   th_need_tmux                 without tmux: print "SKIP: ..." and exit 77
#                                (skipped), or 1 when a check already failed
#   th_init                      private server, temp folder $TH_DIR, and
#                                th_cleanup on exit
#   th_at_exit CMD               eval CMD on exit, after the server is gone and
#                                before $TH_DIR is removed
#   th_cleanup                   kill the server, remove its socket and $TH_DIR
#   th_start NAME DIR CMD...     run CMD in DIR in a new 80 x 25 pane NAME;
#                                the pane's `stty -g` is kept from before and
#                                after, the exit status, the pid and every byte
#                                the program sends are recorded; the pane stays
#                                open after the program ends
#   th_start_sized COLUMNS ROWS NAME DIR CMD...
#                                th_start in a pane of COLUMNS x ROWS
#   th_keys ARGS...              tmux send-keys to the current run
#   th_capture / th_row N        the pane's text / its row N (1-based)
#   th_rows FIRST LAST           the pane's rows FIRST to LAST (1-based)
#   th_cursor                    "x,y,flag" (0-based) of the pane's cursor
#   th_cursor_flag               1 while the pane's cursor is shown, else 0
#   th_alternate                 1 when the pane is on the alternate screen
#   th_settle [SECONDS]          until two captures 50 ms apart are the same
#   th_wait_text TEXT [SECONDS]  until the pane shows TEXT
#   th_wait_equals EXPECTED CMD...
#                                until CMD prints EXPECTED; on time-out shows
#                                the last output and EXPECTED
#   th_running                   true while the program runs
#   th_signal SIG                send SIG to the program
#   th_wait_exit [SECONDS]       until the program has ended; prints its status
#   th_stty_kept                 true when stty -g is the same before and after
#   th_bells                     BEL bytes sent outside escape sequences
#   th_last_cursor_mode          h or l: the last show/hide of the cursor sent
#   th_last_mode N               h or l: the last ESC [ ? N h/l sent (7 autowrap,
#                                2004 bracketed paste)
#   th_resize COLUMNS ROWS       resize the run's window; tmux passes the
#                                resize on a little later, so wait for a text
#                                afterwards rather than for a settled screen
#   th_bytes_sent                bytes the program has sent so far
#   th_sent_count BYTES          times the printf-style BYTES (no line feed)
#                                occur raw in what the program sent
#   th_title                     the pane's title (set by OSC 0 or 2 only)
#   th_kill_run                  close the run's terminal (kill its session)
#   th_wait_gone [SECONDS]       until the program's process has ended
#   th_check TEXT CMD...         run CMD; print "ok: TEXT" or "FAIL: TEXT"
#                                (then return 1)
#   th_equals GOT EXPECTED       true when equal, else shows both
#   th_done                      exit 1 when any th_check failed, else 0
# Every wait polls every 50 ms up to its limit (default 10 s) and returns 1 on
# time-out.

th_tmux() { tmux -u -L "$TH_SOCKET" -f /dev/null "$@"; }

TH_AT_EXIT=()
th_at_exit() { TH_AT_EXIT+=("$1"); }

th_cleanup() {
  local cmd
  if [[ -n ${TH_SOCKET-} ]]; then
    th_tmux kill-server 2>/dev/null
    # The server leaves its socket file behind.
    [[ -n ${TH_SOCKET_PATH-} ]] && rm -f "$TH_SOCKET_PATH"
  fi
  for cmd in "${TH_AT_EXIT[@]}"; do eval "$cmd"; done
  [[ -n ${TH_DIR-} ]] && rm -rf "$TH_DIR"
}

th_args() {
  if (( $# < 2 )); then
    echo "usage: bash $(basename "$0") PATH-TO-SEIKKAILU SOURCE-DIR" >&2
    exit 2
  fi
  program=$(realpath "$1")
  source_dir=$2
}

th_begin() {
  set -u
  th_args "$@"
  th_need_tmux
  th_init
}

th_init() {
  export LC_ALL=C.UTF-8 LANG=C.UTF-8
  TH_DIR=$(mktemp -d)
  TH_SOCKET="seikkailu-test-$$-$RANDOM"
  # Where tmux puts a -L socket; asked of the server below once it runs.
  TH_SOCKET_PATH="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$TH_SOCKET"
  trap th_cleanup EXIT
  # A holding session keeps the server up, so the options are in place
  # before any program under test starts (and may end at once).
  th_tmux new-session -d -s hold -x 80 -y 25 'sleep 100000' \; \
    set -s escape-time 0 \; set -g status off \; set -g remain-on-exit on \; \
    set -g remain-on-exit-format '' \; set -g history-limit 0
  local path
  path=$(th_tmux display -p -t hold '#{socket_path}') && [[ -n $path ]] && TH_SOCKET_PATH=$path
}

th_start() { th_start_sized 80 25 "$@"; }

th_start_sized() {
  local columns=$1 rows=$2 name=$3 dir=$4
  shift 4
  TH_RUN=$name
  TH_RUN_DIR=$TH_DIR/$name
  mkdir -p "$TH_RUN_DIR"
  # The pane waits for "go" so that recording starts before the first byte.
  cat > "$TH_RUN_DIR/run.sh" <<WRAPPER
cd "\$1" || exit 99
shift
while [ ! -e "$TH_RUN_DIR/go" ]; do sleep 0.01; done
stty -g > "$TH_RUN_DIR/stty.before"
sh -c 'echo \$\$ > "$TH_RUN_DIR/pid"; exec "\$@"' sh "\$@"
status=\$?
stty -g > "$TH_RUN_DIR/stty.after"
echo \$status > "$TH_RUN_DIR/status.part" && mv "$TH_RUN_DIR/status.part" "$TH_RUN_DIR/status"
# The pane stays open, so tmux keeps showing the cursor as the program left
# it (a dead pane's cursor is hidden); keys sent now are neither echoed nor read.
stty -echo
exec sleep 100000
WRAPPER
  : > "$TH_RUN_DIR/bytes"
  th_tmux new-session -d -s "$name" -x "$columns" -y "$rows" sh "$TH_RUN_DIR/run.sh" "$dir" "$@"
  th_tmux pipe-pane -O -t "$name" "cat >> '$TH_RUN_DIR/bytes'"
  touch "$TH_RUN_DIR/go"
  th_poll 10 test -s "$TH_RUN_DIR/pid"
}

# th_poll SECONDS CMD...: runs CMD every 50 ms until it succeeds.
th_poll() {
  local tries=$(( $1 * 20 ))
  shift
  while (( tries-- > 0 )); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

th_keys() { th_tmux send-keys -t "$TH_RUN" "$@"; }
th_capture() { th_tmux capture-pane -p -t "$TH_RUN"; }
th_row() { th_capture | sed -n "$1p"; }
th_rows() { th_capture | sed -n "$1,$2p"; }
th_cursor() { th_tmux display -p -t "$TH_RUN" '#{cursor_x},#{cursor_y},#{cursor_flag}'; }
th_cursor_flag() { th_tmux display -p -t "$TH_RUN" '#{cursor_flag}'; }
th_alternate() { th_tmux display -p -t "$TH_RUN" '#{alternate_on}'; }
th_resize() { th_tmux resize-window -t "$TH_RUN" -x "$1" -y "$2"; }

th_same_twice() {
  local a b
  a=$(th_capture)
  sleep 0.05
  b=$(th_capture)
  [[ "$a" == "$b" ]]
}
th_settle() { th_poll "${1:-10}" th_same_twice; }

th_shows() { th_capture | grep -qF -- "$1"; }
th_wait_text() { th_poll "${2:-10}" th_shows "$1"; }

th_wait_equals() {
  local expected=$1 got tries=200
  shift
  while :; do
    got=$("$@")
    [[ "$got" == "$expected" ]] && return 0
    (( --tries > 0 )) || break
    sleep 0.05
  done
  th_equals "$got" "$expected"
}

th_pid() { cat "$TH_RUN_DIR/pid"; }
th_running() { [[ ! -e "$TH_RUN_DIR/status" ]] && kill -0 "$(th_pid)" 2>/dev/null; }
th_signal() { kill -"$1" "$(th_pid)"; }

th_wait_exit() {
  th_poll "${1:-10}" test -e "$TH_RUN_DIR/status" || return 1
  cat "$TH_RUN_DIR/status"
}

th_stty_kept() {
  [[ -s "$TH_RUN_DIR/stty.before" ]] &&
    cmp -s "$TH_RUN_DIR/stty.before" "$TH_RUN_DIR/stty.after"
}

# Walks the recorded bytes: CSI and SS3 sequences and OSC strings (ended by
# BEL or ESC \) are skipped; prints "bells last-cursor-mode".
th_scan_bytes() {
  od -An -v -tu1 "$TH_RUN_DIR/bytes" | awk '
    { for (i = 1; i <= NF; i++) {
        b = $i + 0
        if (state == "esc") {
          if (b == 91) { state = "csi"; params = "" }
          else if (b == 93) state = "osc"
          else if (b == 79) state = "ss3"
          else state = ""
        } else if (state == "csi") {
          if (b >= 64 && b <= 126) {
            if (params == "?25" && (b == 104 || b == 108)) mode = sprintf("%c", b)
            state = ""
          } else params = params sprintf("%c", b)
        } else if (state == "ss3") state = ""
        else if (state == "osc") {
          if (b == 7) state = ""
          else if (b == 27) state = "oscesc"
        } else if (state == "oscesc") state = (b == 92) ? "" : "osc"
        else if (b == 27) state = "esc"
        else if (b == 7) bells++
      } }
    END { printf "%d %s\n", bells, mode }'
}
th_bytes_sent() { stat -c %s "$TH_RUN_DIR/bytes"; }
th_bells() { th_scan_bytes | cut -d" " -f1; }
th_last_cursor_mode() { th_scan_bytes | cut -d" " -f2; }

th_last_mode() {
  LC_ALL=C grep -ao $'\e\\[?'"$1"'[hl]' "$TH_RUN_DIR/bytes" | tail -n 1 | tail -c 2 | head -c 1
}

th_sent_count() {
  local pattern
  pattern=$(printf "$1"; echo x)
  LC_ALL=C grep -aoF -- "${pattern%x}" "$TH_RUN_DIR/bytes" | wc -l
}
th_title() { th_tmux display -p -t "$TH_RUN" '#{pane_title}'; }
th_kill_run() { th_tmux kill-session -t "$TH_RUN"; }
# Gone: no such process, or a zombie nobody has reaped yet.
th_gone() {
  local pid
  pid=$(th_pid)
  [[ ! -e /proc/$pid ]] || [[ $(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null) == Z* ]]
}
th_wait_gone() { th_poll "${1:-10}" th_gone; }

th_need_tmux() {
  command -v tmux > /dev/null && return 0
  (( TH_FAILURES > 0 )) && exit 1
  echo "SKIP: tmux missing"
  exit 77
}

TH_FAILURES=0
th_check() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; TH_FAILURES=$((TH_FAILURES + 1)); return 1; fi
}
th_equals() {
  [[ "$1" == "$2" ]] || { echo "  got:      '$1'"; echo "  expected: '$2'"; return 1; }
}
th_done() { exit $(( TH_FAILURES > 0 )); }
