# Faults met in a real terminal (tmux): signals and a closed terminal while
# the editor runs leave the terminal mode and story.ini as they were, and the
# edits made so far in a rescue file beside it; a save that fails (a full
# file system, a read-only story.ini, a file size limit) ends in the fatal
# stop with its message, the rescue file's path where one could be written,
# and status 255, the old file intact.
# Usage: bash faults_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"

example=$source_dir/examples/story.ini
mounted=""
# A tmpfs still mounted (a run stopped early) goes before the temp folder.
th_at_exit '[[ -z $mounted ]] || umount -l "$mounted"'

# new_story NAME: a folder holding a copy of the example; prints its path.
new_story() {
  mkdir -p "$TH_DIR/story-$1"
  cp "$example" "$TH_DIR/story-$1/story.ini"
  echo "$TH_DIR/story-$1"
}
# The example's bytes, and no other file beside it (the filler of a full file
# system and the session's lock file aside).
untouched() {
  cmp -s "$1/story.ini" "$example" && [[ $(ls -A "$1" | grep -vx -e filler -e .story.ini.lock) == story.ini ]]
}
# The example's bytes in story.ini, and beside it only one rescue file (mode
# 0600) holding the edit of start_with_edit.
rescued() {
  local rescue=("$1"/story.ini.rescue-??????)
  cmp -s "$1/story.ini" "$example" && [[ $(ls -A "$1" | grep -vx .story.ini.lock | wc -l) == 2 && -f ${rescue[0]} ]] &&
    [[ $(stat -c %a "${rescue[0]}") == 600 ]] && grep -q 'risahdus\.!!' "${rescue[0]}"
}
editing() { th_wait_equals 1 th_cursor_flag; }

# Starts the editor in DIR and changes the description of place 1 in the line
# editor; with "done" the edit is taken (Enter), else the line editor stays.
start_with_edit() {
  local name=$1 dir=$2 finish=$3
  th_start "$name" "$dir" "$program"
  th_wait_text " Tuhoa mesta" && th_settle
  th_keys Down Enter
  editing
  th_keys -l "!!"
  th_wait_text "risahdus.!!"
  if [[ $finish == done ]]; then
    th_keys Enter
    th_wait_text "*Selite: Seisot" && th_wait_equals 0 th_cursor_flag
  fi
  th_settle
}

# Ctrl+C and Ctrl+\ are plain keys to the editor: they stop nothing. Ctrl+Z
# suspends, but in a pane with no shell to take the stopped job the kernel
# does not stop the program, so the form stays as it was.
dir=$(new_story control)
th_start control "$dir" "$program"
th_wait_text " Tuhoa mesta" && th_settle
# A Down sent after them shows when they have been read; the form one line
# down is the screen to compare with.
th_keys Down
th_wait_text "*Selite: Seisot" && th_settle
form=$(th_capture)
th_keys Up
th_wait_text "*(Mestan Nimi):"
th_keys C-c 'C-\' C-z Down
th_wait_text "*Selite: Seisot" && th_settle
th_check "control keys: still running" th_running
th_check "control keys: form unchanged" th_equals "$(th_capture)" "$form"
th_keys Escape
th_wait_text "Tallennetaaks? (k/e)"
th_keys e
th_wait_text "Ajetaanks seikkailu??? (k/e)"
th_keys e  # no play
th_check "control keys: status 0 after Esc and e" th_equals "$(th_wait_exit)" 0

# SIGTERM in the line editor: the program ends by the signal, the terminal
# has its mode and a visible cursor back, nothing is saved.
dir=$(new_story sigterm)
start_with_edit sigterm "$dir" open
th_check "sigterm: program runs before the signal" th_running
th_signal TERM
th_check "sigterm: ends by the signal" th_equals "$(th_wait_exit)" 143
th_check "sigterm: terminal mode kept" th_stty_kept
th_check "sigterm: cursor shown" th_equals "$(th_last_cursor_mode)" h
th_check "sigterm: story.ini untouched" untouched "$dir"

# SIGTERM on the form after an accepted edit: the edit goes to a rescue file.
dir=$(new_story sigterm-edited)
start_with_edit sigterm-edited "$dir" done
th_signal TERM
th_check "sigterm after an edit: ends by the signal" th_equals "$(th_wait_exit)" 143
th_check "sigterm after an edit: story.ini untouched, the edit in a rescue file" rescued "$dir"

# SIGHUP on the form after an edit: the terminal counts as gone.
dir=$(new_story sighup)
start_with_edit sighup "$dir" done
th_check "sighup: program runs before the signal" th_running
th_signal HUP
th_check "sighup: status 129" th_equals "$(th_wait_exit)" 129
th_check "sighup: terminal mode kept" th_stty_kept
th_check "sighup: story.ini untouched, the edit in a rescue file" rescued "$dir"

# The terminal closed under the editor (its tmux session killed).
dir=$(new_story closed)
start_with_edit closed "$dir" done
th_check "closed: program runs before the close" th_running
th_kill_run
th_check "closed: program ends" th_wait_gone
th_check "closed: story.ini untouched, the edit in a rescue file" rescued "$dir"

# The same at the save question.
dir=$(new_story closed-question)
start_with_edit closed-question "$dir" done
th_keys Escape
th_wait_text "Tallennetaaks? (k/e)"
th_kill_run
th_check "closed at the question: program ends" th_wait_gone
th_check "closed at the question: story.ini untouched, the edit in a rescue file" rescued "$dir"

# save_fault NAME DIR MESSAGE RESCUE COMMAND...: runs COMMAND (the program) in
# DIR with HOME set to a scratch folder, saves at once with Esc and k, and
# expects the fatal stop with MESSAGE, then the rescue line naming a file in
# the folder RESCUE ("dir" or "home"; "none": no rescue line).
save_fault() {
  local name=$1 dir=$2 message=$3 rescue=$4
  shift 4
  local home=$TH_DIR/home-$name
  mkdir -p "$home" && chmod 0777 "$home"
  th_start "$name" "$dir" env HOME="$home" "$@"
  th_wait_text " Tuhoa mesta" && th_settle
  th_keys Escape
  th_wait_text "Tallennetaaks? (k/e)"
  th_keys k
  th_check "$name: fatal stop waits for a key" th_wait_text "Hit any key to return to system"
  th_settle
  local folder=$dir lines="Odota. Tallennan seikkailua...
$message" last=10
  [[ $rescue == home ]] && folder=$home
  if [[ $rescue != none ]]; then
    # Elsewhere than beside story.ini its name starts with story.ini's path.
    local files=("$folder"/*story.ini.rescue-??????) line
    # A long path wraps at column 80.
    line=$(echo "Seikkailu on tallessa: $(realpath "$folder")/${files[0]##*/}" | fold -w 80)
    lines+="
$line"
    last=$((10 + $(wc -l <<< "$line")))
    th_check "$name: the rescue file holds the story" \
      cmp -s -n "$(stat -c %s "$example")" "${files[0]}" "$example"
  else
    lines+="
Mitään ei tallennettu."
    last=11
    th_check "$name: no rescue file" eval '! ls "$dir" "$home" | grep -q rescue'
  fi
  th_check "$name: '$message' below the saving line" th_equals "$(th_capture | sed -n "7,${last}p")" \
    "$lines

Hit any key to return to system"
  th_check "$name: still running before the key" th_running
  th_keys Enter
  th_check "$name: status 255" th_equals "$(th_wait_exit)" 255
  th_check "$name: terminal mode kept" th_stty_kept
  [[ $rescue == dir ]] && rm -f "$dir"/story.ini.rescue-??????
  th_check "$name: old story.ini intact, no file left behind" untouched "$dir"
}

# A full file system: a small tmpfs filled up beside the story.
dir=$TH_DIR/story-full
mkdir -p "$dir"
if mount -t tmpfs -o size=64k,mode=0755 seikkailu-test "$dir" 2> /dev/null; then
  mounted=$dir
  cp "$example" "$dir/story.ini"
  dd if=/dev/zero of="$dir/filler" bs=1k 2> /dev/null
  sync
  save_fault full "$dir" "Disk full" home "$program" ||:
  rm -f "$dir/filler"
  th_tmux kill-session -t full 2> /dev/null
  umount "$dir" 2> /dev/null || umount -l "$dir"
  mounted=""
else
  echo "SKIP: a full file system (mounting a tmpfs is refused here)"
fi

# A read-only story.ini, the program run by a user who may not write it.
dir=$(new_story readonly)
chmod 0444 "$dir/story.ini"
as_user=()
if (( EUID == 0 )); then
  if setpriv --reuid=65534 --regid=65534 --clear-groups true 2> /dev/null; then
    chown -R 65534:65534 "$dir"
    chmod 0755 "$TH_DIR"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    as_user=(skip)
  fi
fi
if [[ ${as_user[*]-} == skip ]]; then
  echo "SKIP: a read-only story.ini (cannot run the program as an unprivileged user)"
else
  save_fault readonly "$dir" "Path/File access error" dir "${as_user[@]}" "$program"
  th_check "readonly: still read-only" eval '[[ $(stat -c %a "$dir/story.ini") == 444 ]]'
fi

# A file size limit below the size of a saved story.
dir=$(new_story fsize)
if prlimit --fsize=2048 true 2> /dev/null; then
  save_fault fsize "$dir" "Disk full" none prlimit --fsize=2048 "$program"
else
  echo "SKIP: a file size limit (prlimit refused)"
fi

th_done
