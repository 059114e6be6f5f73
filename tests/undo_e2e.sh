# Undo, the rename that keeps its links and the made target in a real
# terminal (tmux), each through a save and the file it leaves: F2 renames
# Sauna and the next start takes the story, its choices leading to the new
# name; a deletion undone with Ctrl+U saves the file it was loaded from byte
# for byte; a new target made a place with k, followed with Space and filled
# in, is saved and loads again.
# Usage: bash undo_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"

example=$source_dir/examples/story.ini

# Waits for TEXT on the pane and a settled screen; a failed wait is a failure.
wait_for() { th_check "shows '$1'" th_wait_text "$1" && th_settle; }
# Esc, then ANSWER (k saves, e does not) and e to play nothing; the run
# must end with status 0.
end_run() {
  th_keys Escape
  wait_for "Tallennetaaks? (k/e)"
  th_keys "$1"
  wait_for "Ajetaanks seikkailu??? (k/e)"
  th_keys e
  th_check "$2, status 0" th_equals "$(th_wait_exit)" 0
}

# 1. F2 on Sauna's name (place 2): the two choices that lead there follow.
dir=$TH_DIR/rename
mkdir -p "$dir"
cp "$example" "$dir/story.ini"
th_start rename "$dir" "$program"
wait_for " Tuhoa mesta" || { echo "FAIL: no form, the run cannot go on"; exit 1; }
th_keys Up Right Down
wait_for "*(Mestan Nimi): Sauna"
th_keys F2
th_check "F2 opens the line editor on the name" th_wait_equals "21,7,1" th_cursor
th_keys BSpace BSpace BSpace BSpace BSpace
th_keys -l "Kylpy"
th_keys Enter
wait_for "*(Mestan Nimi): Kylpy"
th_check "the note on row 20" th_equals "$(th_row 20)" " Nimi vaihettu. Valintoja päivitetty: 2."
th_check "the place's own choice follows" th_equals "$(th_row 13)" " Mesta jonne mennään valinta 1:stä: Kylpy"
end_run k "saved"

th_start renamed "$dir" "$program"
wait_for " Tuhoa mesta"
th_check "the next start takes the story" th_equals "$(th_row 8)" "*(Mestan Nimi): Mökin piha"
th_keys Down Down Down Down
wait_for "*Mesta jonne mennään valinta 1:stä: Kylpy"
th_keys Space
wait_for " MestaNro: 2"
th_check "the choice leads to the renamed place" th_equals "$(th_row 8)" "*(Mestan Nimi): Kylpy"
end_run e "left"

# 2. A file a save wrote (all 500 slots): delete Ranta (place 3), Ctrl+U, save.
dir=$TH_DIR/undelete
mkdir -p "$dir"
cp "$example" "$dir/story.ini"
th_start first-save "$dir" "$program"
wait_for " Tuhoa mesta"
end_run k "the example saved as the editor writes it"
cp "$dir/story.ini" "$TH_DIR/saved.ini"
th_start undelete "$dir" "$program"
wait_for " Tuhoa mesta"
th_keys Up Right Right Up
wait_for "*Tuhoa mesta"
th_check "place 3 is Ranta" th_equals "$(th_row 8)" " (Mestan Nimi): Ranta"
th_keys Enter
wait_for " (Mestan Nimi): Metsä"
th_check "the deletion's note" th_equals "$(th_row 20)" " Poistettuun mestaan vie vielä valintoja: 1. Ctrl+U peruu."
th_keys C-u
wait_for " (Mestan Nimi): Ranta"
th_check "undone: Ranta back, marker on the delete line, the note" \
  th_equals "$(th_row 7)|$(th_row 16)|$(th_row 20)" " MestaNro: 3|*Tuhoa mesta| Peruttu."
end_run k "saved"
th_check "the file equals the one it was loaded from" cmp "$dir/story.ini" "$TH_DIR/saved.ini"

# 3. A new target on choice 1 of place 1, made a place with k, followed with
#    Space and given a description.
dir=$TH_DIR/made
mkdir -p "$dir"
cp "$example" "$dir/story.ini"
th_start made "$dir" "$program"
wait_for " Tuhoa mesta"
th_keys Down Down Down Down Enter
th_check "line editor on the target" th_wait_equals 1 th_cursor_flag
th_keys BSpace BSpace BSpace BSpace BSpace
th_keys -l "Luola"
th_keys Enter
wait_for "Muu nappi peruu."
th_check "the refusal and the offer" th_equals "$(th_rows 7 8)" "No voi Saasta. Tota mestaa ei oo.
Paina k, niin tehdään uus mesta 'Luola'. Muu nappi peruu."
th_check "one bell" th_equals "$(th_bells)" 1
th_keys k
wait_for "Uus mesta 6: 'Luola'."
th_check "back on the target line with the new target" \
  th_equals "$(th_row 13)" "*Mesta jonne mennään valinta 1:stä: Luola"
th_keys Space
wait_for " MestaNro: 6"
th_check "Space follows to the new place" th_equals "$(th_row 8)" "*(Mestan Nimi): Luola"
th_keys Down Enter
th_wait_equals 1 th_cursor_flag
th_keys -l "Pimeä luola."
th_keys Enter
wait_for "*Selite: Pimeä luola."
end_run k "saved"
th_check "record 1 leads to Luola" th_equals "$(sed -n 5p "$dir/story.ini" | tr -d '\r')" "Luola"
th_check "record 6 is the new place, its description in code page 437" \
  th_equals "$(LC_ALL=C awk '$0 == "Luola\r" && ++n == 2 { getline d; getline c; print d; print c }' \
    "$dir/story.ini" | LC_ALL=C tr -d '\r')" "$(printf 'Pime\204 luola.\n 0 ')"
th_start made-again "$dir" "$program"
wait_for " Tuhoa mesta"
th_check "the next start takes the story" th_equals "$(th_row 8)" "*(Mestan Nimi): Mökin piha"
end_run e "left"

th_done
