/*
 * Shows a fixed table of keys and their effects page by page in the text window. ShowKeyHelp works
 * out how many rows fit, DrawPage writes one page with its prompt, and KeyHelpLine lays out each
 * row. The key that ends the help is consumed here, so the form does not act on it. The table's
 * length is part of its type and has to be raised with each added row.
 */
#include "editor/key_help.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Code page 437: \x84 is ä, \x94 is ö.
constexpr std::array<KeyHelpRow, 36> Rows = {{
    {"Yl\x94s", "edellinen rivi"},
    {"Alas", "seuraava rivi"},
    {"Vasen, MestaNro", "edellinen mesta"},
    {"Oikea, MestaNro", "seuraava mesta"},
    {"Vasen, valintoja yht", "yks valinta v\x84hemm\x84n"},
    {"Oikea, valintoja yht", "yks valinta lis\x84\x84"},
    {"Vasen, Valinta", "edellinen valinta"},
    {"Oikea, Valinta", "seuraava valinta"},
    {"Enter, MestaNro", "kirjota mestan numero, sinne menn\x84\x84n"},
    {"Enter, tekstirivill\x84", "muokkaa rivi\x84 (Enter ottaa, Esc peruu)"},
    {"Enter, Mesta jonne menn\x84\x84n", "vaihda mesta; uus nimi? k tekee sen"},
    {"Enter, Tuhoa mesta", "tuhoo mestan heti (Ctrl+U peruu)"},
    {"V\x84lily\x94nti, Mesta jonne menn\x84\x84n", "mene sinne"},
    {"Ctrl+F", "etsi teksti\x84 kaikista mestoista"},
    {"F3", "seuraava osuma (eka kerralla kuin Ctrl+F)"},
    {"F4", "mist\x84 t\x84nne tullaan"},
    {"Backspace", "takas sinne mist\x84 hyp\x84ttiin"},
    {"Tab", "taas eteenp\x84in"},
    {"F2, (Mestan Nimi)", "vaihda nimi, valinnat tulee mukaan"},
    {"F1", "t\x84\x84 ohje"},
    {"?", "t\x84\x84 ohje"},
    {"F5", "pelaa t\x84st\x84 mestasta, sitten takas"},
    {"F8", "seuraava ongelma, jonka takia tarina ei aukee"},
    {"Ctrl+U", "peru viimesin muutos"},
    {"Ctrl+R", "tee peruttu muutos uudestaan"},
    {"Ctrl+L", "piirr\x84 ruutu uudestaan"},
    {"Ctrl+Z", "pys\x84yt\x84 ohjelma (fg jatkaa)"},
    {"Esc", "lopeta; sitten k tallentaa, e ei, Esc takas"},
    // In a list of hits or of who leads here, and in the line editor.
    {"Yl\x94s, Alas, listassa", "siirr\x84 t\x84hte\x84"},
    {"Enter, listassa", "mene sinne"},
    {"Esc, listassa", "takas lomakkeelle"},
    {"Vasen, Oikea, muokatessa", "kursori merkin verran"},
    {"Home, Ctrl+A, muokatessa", "rivin alkuun"},
    {"End, Ctrl+E, muokatessa", "rivin loppuun"},
    {"Backspace, muokatessa", "pois merkki kursorin edest\x84"},
    {"Del, muokatessa", "pois merkki kursorin kohdalta"},
}};

const std::string AnyKeyLine = "Paina jotain nappia...";

// Rows first to first + count, a blank row and the prompt.
void DrawPage(Screen& screen, size_t first, size_t count) {
  ClearWindow(screen);
  for (size_t i = first; i < first + count; ++i) WriteText(screen, KeyHelpLine(KeyHelpRows[i]), true);
  WriteText(screen, "", true);
  // On a full page the prompt stands on the window's last row, so no new line is started after it.
  WriteText(screen, AnyKeyLine, false);
}

}  // namespace

// Rows has static storage, so this view stays valid for the whole run.
const std::span<const KeyHelpRow> KeyHelpRows = Rows;

std::string KeyHelpLine(const KeyHelpRow& row) {
  std::string line = " ";
  line += row.key;
  // The first row has a blank and 4 bytes of key, filled up to 33 so that the effect begins in
  // column 34. The max keeps a longer key whole, since resize would otherwise cut it.
  line.resize(std::max<size_t>(line.size(), KeyHelpEffectColumn - 1), ' ');
  line += row.effect;
  return line;
}

void ShowKeyHelp(Screen& screen, KeySource& keys) {
  // Two rows go to the blank and the prompt: rows 7 to 20 give 14 - 2 = 12 a page, so 36 rows take
  // three pages. A window of two rows would give 0 and the loop would never advance.
  const size_t perPage = static_cast<size_t>(screen.windowBottom - screen.windowTop + 1 - 2);
  for (size_t first = 0; first < KeyHelpRows.size(); first += perPage) {
    const size_t count = std::min(perPage, KeyHelpRows.size() - first);
    DrawPage(screen, first, count);
    std::string key = keys.WaitKey();
    while (key == KeyCtrlL) key = keys.WaitKey();
    // After the last page the loop ends by itself, so there any key but Ctrl+L returns.
    if (key == KeyEsc) return;
  }
}
