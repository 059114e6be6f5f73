# The way back into a story the start refuses, in a real terminal (tmux): a
# place renamed with Enter and saved leaves a choice leading nowhere, and the
# next start refuses the story; seikkailu fix opens it on that choice, F8
# stays on the one problem, the target is mended, F8 finds no problem, and
# after a save the next start opens the story.
# Usage: bash fix_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"

# Waits for TEXT on the pane and a settled screen; a failed wait is a failure.
wait_for() { th_check "shows '$1'" th_wait_text "$1" && th_settle; }
# Leaves the editor with Esc, saves with k and ends at the offer to play.
# WARNING is what row 9 shows at the question.
save_and_end() {
  th_keys Escape
  wait_for "Tallennetaaks? (k/e)"
  th_check "$1: row 9 at the save question" th_equals "$(th_row 9)" "$2"
  th_keys k
  wait_for "Ajetaanks seikkailu??? (k/e)"
  th_keys e
  th_check "$1: ends with status 0" th_equals "$(th_wait_exit)" 0
}

dir=$TH_DIR/story
mkdir -p "$dir"
printf 'Piha\r\n\r\n 1 \r\nMene saunaan\r\nSauna\r\n\r\nSauna\r\n\r\n 0 \r\n' > "$dir/story.ini"

# Place 2 renamed from Sauna to Kota with Enter: the choice of place 1 keeps "Sauna".
th_start rename "$dir" "$program"
wait_for " Tuhoa mesta"
th_keys Up Right Down
wait_for " MestaNro: 2"
th_keys Enter BSpace BSpace BSpace BSpace BSpace Kota Enter
wait_for "(Mestan Nimi): Kota"
save_and_end rename "Huom! Ongelmia 1: tarina ei aukee ens kerralla. Esc, sitten F8 näyttää ne."

th_start refused "$dir" "$program"
th_check "refused: status 0" th_equals "$(th_wait_exit)" 0
th_check "refused: the unknown target" th_equals "$(th_rows 2 3)" \
  "Tsekkaas systeemis et mistä minne mennään. Jotain mestaa ei ookkaan olemas.
Se mesta taitaapi olla: 'Sauna'. Checkaas tiedosto."

th_start fix "$dir" "$program" fix
wait_for " Tuhoa mesta"
th_check "fix: the first pass shows the problem" th_equals "$(th_row 20)" " Tota mestaa ei oo: 'Sauna' (1/1)"
th_check "fix: the marker on the target of choice 1" \
  th_equals "$(th_row 13)" "*Mesta jonne mennään valinta 1:stä: Sauna"
th_keys Down
th_check "fix: the note goes with the next pass" th_wait_equals "" th_row 20
th_keys F8
th_check "fix: F8 stays on the one problem" th_wait_equals " Tota mestaa ei oo: 'Sauna' (1/1)" th_row 20
th_keys Enter BSpace BSpace BSpace BSpace BSpace Kota Enter
wait_for "valinta 1:stä: Kota"
th_keys F8
th_check "fix: F8 finds no problem" th_wait_equals " Ei ongelmia: tarina aukee ens kerralla." th_row 20
th_keys Escape
wait_for "Tallennetaaks? (k/e)"
th_keys Escape
th_check "fix: Esc at the question goes back to the form" th_wait_text "valinta 1:stä: Kota"
save_and_end fix ""

th_start opens "$dir" "$program"
th_check "opens: the next start shows the form" th_wait_text " Tuhoa mesta"
th_check "opens: place 1" th_equals "$(th_row 8)" "*(Mestan Nimi): Piha"
th_keys Escape
wait_for "Tallennetaaks? (k/e)"
th_keys e
wait_for "Ajetaanks seikkailu??? (k/e)"
th_keys e
th_check "opens: status 0" th_equals "$(th_wait_exit)" 0

th_done
