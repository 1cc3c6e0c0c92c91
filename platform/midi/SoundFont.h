// Where the synthesiser's soundfont is looked for, in order: ZEL_SOUNDFONT,
// ~/.local/share/soundfonts/default.sf2, /usr/share/soundfonts/default.sf2,
// /usr/share/sounds/sf2/default-GM.sf2 (Debian's alternatives link), then
// the .sf2 files of /usr/share/sounds/sf2/ in sorted order. ZEL_SOUNDFONT=none
// means no soundfont at all. The first regular file that can be opened wins.
#pragma once

#include <string>
#include <vector>

namespace platform::midi {

struct SoundFontPlaces {
    std::string chosen;  // ZEL_SOUNDFONT
    std::string home;    // HOME
    std::string root;    // prefix of the system folders ("" in the player; tests use a scratch tree)
};

// Empty when there is none; `looked` receives every place tried, in order.
std::string FindSoundFont(const SoundFontPlaces& places, std::vector<std::string>* looked);
// From the settings and the environment. With ZEL_DEBUG it says which
// soundfont it uses, or where it looked, whenever that changes.
std::string FindSoundFont();

}  // namespace platform::midi
