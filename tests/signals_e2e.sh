# Signals that end the program in a real terminal (tmux): for each one the
# terminal is given back (stty mode kept, cursor shown, autowrap on) and the
# process ends by that very signal. The ones noted between keys end the run
# the orderly way; the fault signals restore from their handler.
# Usage: bash signals_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"
ulimit -c 0  # SIGQUIT and the fault signals would leave core files

story=$TH_DIR/story
mkdir -p "$story"
cp "$source_dir/examples/story.ini" "$story/story.ini"

for signal in TERM INT QUIT USR1 USR2 ALRM PIPE VTALRM PROF XCPU XFSZ IO PWR RTMIN RTMAX \
    SEGV BUS FPE ILL ABRT SYS TRAP; do
  th_start "sig$signal" "$story" "$program"
  if ! th_wait_text "MestaNro"; then
    th_check "$signal: the form shows" false
    continue
  fi
  th_signal "$signal"
  number=$(kill -l "$signal")
  th_check "$signal: ends by the signal" th_equals "$(th_wait_exit)" $((128 + number))
  th_check "$signal: terminal mode kept" th_stty_kept
  th_check "$signal: cursor shown" th_equals "$(th_last_cursor_mode)" h
  th_check "$signal: autowrap on" th_equals "$(th_last_mode 7)" h
  th_check "$signal: bracketed paste off" th_equals "$(th_last_mode 2004)" l
  th_check "$signal: the form stays" th_shows "MestaNro"
  th_check "$signal: story.ini untouched" cmp -s "$story/story.ini" "$source_dir/examples/story.ini"
  th_kill_run
done

th_done
