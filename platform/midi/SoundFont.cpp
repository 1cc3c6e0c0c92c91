/*
 * Picks the soundfont by trying a list of places in order and taking the first file that opens.
 * The search with explicit places does the work; the one without arguments fills them from the
 * settings and the environment and reports the result when debugging. Nothing found is cached, so
 * each call looks at the disk again.
 */
#include "midi/SoundFont.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/Platform.h"

namespace platform::midi {
namespace {

namespace fs = std::filesystem;

// The error code overload keeps a bad path from throwing. Opening the file shows it can be read;
// its contents are not checked.
bool Usable(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    return bool(file);
}

// The .sf2 files of one folder, by name in byte order.
std::vector<std::string> SoundFontsIn(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    // A missing or unreadable folder sets the error and ends the loop, leaving the list as it
    // stands.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() == ".sf2") found.push_back(path.string());
    }
    // Directory order is unspecified; sorting makes the choice repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> FixedPlaces(const SoundFontPlaces& places) {
    std::vector<std::string> fixed;
    // The chosen file comes first but is not the only candidate: if it cannot be used, the search
    // goes on.
    if (!places.chosen.empty()) fixed.push_back(places.chosen);
    if (!places.home.empty()) fixed.push_back(places.home + "/.local/share/soundfonts/default.sf2");
    fixed.push_back(places.root + "/usr/share/soundfonts/default.sf2");
    fixed.push_back(places.root + "/usr/share/sounds/sf2/default-GM.sf2");
    return fixed;
}

void SayWhenChanged(const std::string& found, const std::vector<std::string>& looked) {
    static std::mutex mutex;
    // Differs from an empty result, so a first search that finds nothing is still reported.
    static std::string lastSaid = "\x01";  // nothing said yet
    std::lock_guard<std::mutex> lock(mutex);
    if (found == lastSaid) return;
    lastSaid = found;
    if (!found.empty()) {
        OutputDebugString(("MIDI: soundfont " + found).c_str());
        return;
    }
    std::string text = "MIDI: no soundfont, so no MIDI output device; looked at";
    for (const std::string& place : looked) text += " " + place;
    // The system places are tried whatever the settings, so only "none" leaves this list empty.
    if (looked.empty()) text += " nothing (ZEL_SOUNDFONT=none)";
    OutputDebugString(text.c_str());
}

}  // namespace

std::string FindSoundFont(const SoundFontPlaces& places, std::vector<std::string>* looked) {
    std::vector<std::string> tried;
    if (looked) looked->clear();
    if (places.chosen == "none") return {};
    std::string found;
    for (const std::string& place : FixedPlaces(places)) {
        tried.push_back(place);
        if (Usable(place)) {
            found = place;
            break;
        }
    }
    if (found.empty()) {
        std::string folder = places.root + "/usr/share/sounds/sf2";
        tried.push_back(folder + "/*.sf2");
        for (const std::string& candidate : SoundFontsIn(folder)) {
            if (Usable(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    if (looked) *looked = std::move(tried);
    return found;
}

std::string FindSoundFont() {
    const Settings& settings = GetSettings();
    SoundFontPlaces places;
    places.chosen = settings.soundFont;
    // An unset or empty HOME leaves its place out.
    if (const char* home = std::getenv("HOME"); home && *home) places.home = home;
    std::vector<std::string> looked;
    std::string found = FindSoundFont(places, &looked);
    if (settings.debug) SayWhenChanged(found, looked);
    return found;
}

}  // namespace platform::midi
