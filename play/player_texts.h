// The player's own texts, in code page 437: the one table that the console
// player and the published web page both take their words from. The page
// gets them through its JSON data (PlayerTextTable), never from a copy in its
// script; its prompts differ from the console's, since there Esc starts again
// and a reader may have neither Esc nor digit keys.
#ifndef SEIKKAILU_PLAY_PLAYER_TEXTS_H_
#define SEIKKAILU_PLAY_PLAYER_TEXTS_H_

#include <array>
#include <string_view>

// The console: "Mitäs tehdään? Paina 1-3 (Esc lopettaa)."
inline constexpr std::string_view PromptStart = "Mit\x84s tehd\x84\x84n? Paina ";
inline constexpr std::string_view PromptEnd = " (Esc lopettaa).";
inline constexpr std::string_view AnyKeyLine = "Paina jotain nappia...";
inline constexpr std::string_view EndingPrompt = "LOPPU. Paina jotain nappia...";
// "No voi Saasta. Tota mestaa ei oo: 'TARGET'"
inline constexpr std::string_view UnknownTargetStart = "No voi Saasta. Tota mestaa ei oo: '";
inline constexpr std::string_view UnknownTargetEnd = "'";

// The web page: "Mitäs tehdään? Klikkaa valintaa tai paina 1-3 (Esc alottaa alusta)."
inline constexpr std::string_view PagePromptStart = "Mit\x84s tehd\x84\x84n? Klikkaa valintaa tai paina ";
inline constexpr std::string_view PagePromptEnd = " (Esc alottaa alusta).";
inline constexpr std::string_view PageGoOnLine = "Klikkaa tai paina jotain nappia...";
inline constexpr std::string_view PageEndingLine = "LOPPU. Klikkaa tai paina jotain nappia, niin alotetaan alusta.";
inline constexpr std::string_view PageNoScript = "T\x84\x84 seikkailu tarttee JavaScriptin.";

struct PlayerText {
  std::string_view key;    // the name the page's script looks it up by
  std::string_view cp437;  // the text
};

// Every text above, by name, for the web page's data.
inline constexpr std::array<PlayerText, 8> PlayerTextTable{{
    {"promptStart", PagePromptStart},
    {"promptEnd", PagePromptEnd},
    {"goOn", PageGoOnLine},
    {"ending", PageEndingLine},
    {"unknownTargetStart", UnknownTargetStart},
    {"unknownTargetEnd", UnknownTargetEnd},
    {"consolePromptStart", PromptStart},
    {"consolePromptEnd", PromptEnd},
}};

#endif  // SEIKKAILU_PLAY_PLAYER_TEXTS_H_
