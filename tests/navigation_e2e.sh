# Finding one's way in the example story, in a real terminal (tmux): Ctrl+F
# searches a word of the descriptions, Down and Enter go to the second hit,
# Backspace comes back and Tab goes there again; F4 lists the choices that
# lead to a place, Enter goes to one and Backspace comes back. The line
# editor's cursor moves with Left and Home.
# Usage: bash navigation_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"

title="-------------------  Seikkailueditori: mestat ja valinnat  --------------------"
dir=$TH_DIR/example
mkdir -p "$dir" && cp "$source_dir/examples/story.ini" "$dir/story.ini"
th_start nav "$dir" "$program"
th_check "the first form" th_wait_text " Tuhoa mesta" || th_done

th_keys C-f
th_check "the prompt on row 20" th_wait_equals " Etsi:" th_row 20
th_check "the cursor at column 8" th_wait_equals "7,19,1" th_cursor
th_keys -l "SAARI"
th_keys Enter
th_check "the hits" th_wait_equals " Löyty 4: 'SAARI'
*  3 Ranta:  Jossain kaukana on saari.
   3 Ranta: Saari
   5 Saari: Saari
   5 Saari: Pieni saari, jonka keskellä on aarrearkku. Seikkailu päättyy tähän." th_rows 7 11
th_check "the title line kept" th_equals "$(th_row 25)" "$title"
th_keys Down
th_check "the marker on the second hit" th_wait_equals "*  3 Ranta: Saari" th_row 9
th_keys Enter
th_check "the second hit: Ranta, choice 1's target" \
  th_wait_equals "*Mesta jonne mennään valinta 1:stä: Saari" th_row 13
th_check "on place 3" th_equals "$(th_row 7)" " MestaNro: 3"
th_keys BSpace
th_check "Backspace: back to place 1" th_wait_equals "*(Mestan Nimi): Mökin piha" th_row 8
th_keys Tab
th_check "Tab: forward to the hit again" th_wait_equals "*Mesta jonne mennään valinta 1:stä: Saari" th_row 13
th_keys F3
th_check "F3: the next hit with its note" th_wait_equals " Osuma 3/4" th_row 20
th_check "F3: place 5's name" th_equals "$(th_rows 7 8)" " MestaNro: 5
*(Mestan Nimi): Saari"

th_keys BSpace
th_check "back on Ranta" th_wait_equals " MestaNro: 3" th_row 7
th_keys F4
th_check "F4: who leads to Ranta" th_wait_equals " Tänne tullaan 1 valinnalla: 'Ranta'
*  1 Mökin piha: 2) Kävele rantaan" th_rows 7 8
th_keys Enter
th_check "F4, Enter: place 1, choice 2's target" \
  th_wait_equals "*Mesta jonne mennään valinta 2:stä: Ranta" th_row 13
th_keys BSpace
th_check "Backspace: back on Ranta" th_wait_equals " MestaNro: 3" th_row 7
th_keys BSpace BSpace BSpace
th_check "back at the start, then nothing further back: a bell each" th_wait_equals 2 th_bells
th_check "back at the start: place 1's name" th_equals "$(th_row 8)" "*(Mestan Nimi): Mökin piha"

# The line editor's cursor: Home, then typing, inserts at the start.
th_keys Enter
th_check "the name in the line editor" th_wait_equals "1" th_cursor_flag
th_keys Home
th_check "Home: the cursor on the name's first cell" th_wait_equals "16,7,1" th_cursor
th_keys -l "Iso "
th_keys End Left Left BSpace Enter
th_check "inserted at the start, removed in the middle" th_wait_equals "*(Mestan Nimi): Iso Mökin pha" th_row 8

th_keys Escape
th_wait_text "Tallennetaaks? (k/e)"
th_keys e
th_wait_text "Ajetaanks seikkailu??? (k/e)"
th_keys e
th_check "status 0" th_equals "$(th_wait_exit)" 0
th_check "terminal mode kept" th_stty_kept
th_done
