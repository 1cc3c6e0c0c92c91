// Where the soundfont is looked for, on a scratch tree that stands for the
// home folder and the system folders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "midi/SoundFont.h"

namespace {

namespace fs = std::filesystem;
using platform::midi::FindSoundFont;
using platform::midi::SoundFontPlaces;

class SoundFontSearch : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("soundfont_search_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home");
        places.home = (root / "home").string();
        places.root = (root / "sys").string();
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Make(const std::string& relative) {
        fs::path path = root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "sfbk";
        return path.string();
    }
    std::string Find() { return FindSoundFont(places, &looked); }

    fs::path root;
    SoundFontPlaces places;
    std::vector<std::string> looked;
};

TEST_F(SoundFontSearch, EachPlaceInItsTurn) {
    // Nothing anywhere: every place was tried, in order.
    EXPECT_EQ(Find(), "");
    const std::vector<std::string> order = {
        places.home + "/.local/share/soundfonts/default.sf2",
        places.root + "/usr/share/soundfonts/default.sf2",
        places.root + "/usr/share/sounds/sf2/default-GM.sf2",
        places.root + "/usr/share/sounds/sf2/*.sf2",
    };
    EXPECT_EQ(looked, order);

    // The .sf2 files of the sound folder, by sorted name; other files and
    // folders named like soundfonts are passed over.
    Make("sys/usr/share/sounds/sf2/zeta.sf2");
    Make("sys/usr/share/sounds/sf2/Beta.sf2");
    Make("sys/usr/share/sounds/sf2/alpha.sf3");
    fs::create_directories(root / "sys/usr/share/sounds/sf2/Aaa.sf2");
    EXPECT_EQ(Find(), (root / "sys/usr/share/sounds/sf2/Beta.sf2").string());

    // Each earlier place wins over the later ones.
    std::string link = Make("sys/usr/share/sounds/sf2/default-GM.sf2");
    EXPECT_EQ(Find(), link);
    std::string system = Make("sys/usr/share/soundfonts/default.sf2");
    EXPECT_EQ(Find(), system);
    std::string home = Make("home/.local/share/soundfonts/default.sf2");
    EXPECT_EQ(Find(), home);
    places.chosen = Make("chosen/mine.sf2");
    EXPECT_EQ(Find(), places.chosen);
}

TEST_F(SoundFontSearch, AChosenFileThatIsMissingFallsThroughAndNoneMeansNone) {
    std::string system = Make("sys/usr/share/soundfonts/default.sf2");
    places.chosen = (root / "missing.sf2").string();
    EXPECT_EQ(Find(), system);
    EXPECT_EQ(looked.front(), places.chosen);
    places.chosen = "none";
    EXPECT_EQ(Find(), "");
    EXPECT_TRUE(looked.empty());
}

}  // namespace
