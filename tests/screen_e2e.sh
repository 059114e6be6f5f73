# What reaches the terminal (tmux) from story texts and window sizes: escape
# sequences in a story are shown as code page 437 glyphs and never act on the
# terminal; a window made too small shows the notice, and made large again
# shows the whole form as before.
# Usage: bash screen_e2e.sh PATH-TO-SEIKKAILU SOURCE-DIR
source "$(dirname "$0")/tmux_harness.sh"; th_begin "$@"

title="-------------------  Seikkailueditori: mestat ja valinnat  --------------------"

# Texts holding a clear, an OSC title ended by BEL, the alternate screen and a
# colour; ESC is byte 27 (glyph ←) and BEL byte 7 (glyph •).
dir=$TH_DIR/escapes
mkdir -p "$dir"
printf 'Alku\r\nA\033[2JB\033]0;x\007C\033[?1049hD\r\n 1 \r\n\033[31mPunainen\r\nAlku\r\nSoi\007\007\r\n' \
  > "$dir/story.ini"
cp "$dir/story.ini" "$TH_DIR/escapes.before"
th_start escapes "$dir" "$program"
th_check "escapes: form shows" th_wait_text " Tuhoa mesta"
th_settle
th_check "escapes: texts shown as glyphs" th_equals "$(th_capture | sed -n 7,16p)" " MestaNro: 1
*(Mestan Nimi): Alku
 Selite: A←[2JB←]0;x•C←[?1049hD

 valintoja yht: 1
 Valinta 1: ←[31mPunainen
 Mesta jonne mennään valinta 1:stä: Alku
 Ilmoitus: Soi••

 Tuhoa mesta"
th_check "escapes: frame not cleared" th_equals "$(th_row 1)|$(th_row 6)|$(th_row 25)" \
  "$title|$(printf '%.0s-' {1..79})|$title"
th_check "escapes: no alternate screen" th_equals "$(th_alternate)" 0
th_check "escapes: pane title not set" eval '[[ $(th_title) != x ]]'
th_check "escapes: no BEL byte sent" th_equals "$(th_sent_count '\007')" 0
th_check "escapes: no OSC sent" th_equals "$(th_sent_count '\033]')" 0
th_check "escapes: only the opening clear sent" th_equals "$(th_sent_count '\033[2J')" 1
th_check "escapes: no alternate screen or colour sent" \
  th_equals "$(th_sent_count '\033[?1049')$(th_sent_count '\033[31m')" 00
th_keys Escape
th_wait_text "Tallennetaaks? (k/e)"
th_keys e
th_wait_text "Ajetaanks seikkailu??? (k/e)"
th_keys e  # no play
th_check "escapes: status 0" th_equals "$(th_wait_exit)" 0
th_check "escapes: no bell at all" th_equals "$(th_bells)" 0
th_check "escapes: story.ini untouched" cmp -s "$dir/story.ini" "$TH_DIR/escapes.before"

# Resize to 70 x 20 and back to 80 x 25 while the form shows.
dir=$TH_DIR/resize
mkdir -p "$dir"
cp "$source_dir/examples/story.ini" "$dir/story.ini"
th_start resize "$dir" "$program"
th_wait_text " Tuhoa mesta"
th_settle
before=$(th_capture)
th_resize 70 20
th_check "resize: notice in a 70 x 20 window" th_wait_text "Ikkuna on liian pieni:"
th_settle
th_check "resize: notice asks for 80 x 25" th_equals "$(th_capture | grep -v '^ *$' | sed 's/^ *//')" \
  "Ikkuna on liian pieni:
tarvitaan 80 x 24 merkkiä.
Suurenna ikkunaa."
th_resize 80 25
th_wait_equals "$before" th_capture > /dev/null && th_settle
th_check "resize: the form is whole again at 80 x 25" th_equals "$(th_capture)" "$before"
th_check "resize: cursor hidden" th_equals "$(th_cursor_flag)" 0
th_keys Down
th_check "resize: keys act again" th_wait_text "*Selite:"

# The same in the line editor: its text and visible cursor come back.
th_keys Up Enter
th_wait_equals 1 th_cursor_flag
th_keys -l "ab"
th_wait_text "Mökin pihaab"
th_settle
editing=$(th_capture)
th_resize 70 20
th_wait_text "Ikkuna on liian pieni:"
th_resize 80 25
th_check "resize in the line editor: text whole again" th_wait_equals "$editing" th_capture
th_check "resize in the line editor: cursor behind the text" th_equals "$(th_cursor)" "28,7,1"
th_keys BSpace BSpace Enter
th_check "resize in the line editor: editing goes on" \
  th_wait_equals "*(Mestan Nimi): Mökin piha|0" eval 'echo "$(th_row 8)|$(th_cursor_flag)"'
th_keys Escape
th_wait_text "Tallennetaaks? (k/e)"
th_keys e
th_wait_text "Ajetaanks seikkailu??? (k/e)"
th_keys e  # no play
th_check "resize: status 0" th_equals "$(th_wait_exit)" 0
th_check "resize: terminal mode kept" th_stty_kept

th_done
