// The hack's choice of window and document, and where each way of scaling
// puts the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "DocumentPick.h"
#include "HackOptions.h"
#include "sdl/Placement.h"

namespace {

using hack::ChooseWindow;
using hack::Options;
using hack::ParseOptions;

// Differs from the other ids used here, so a result of 0x2a shows that the virtual root was asked
// for.
unsigned long FakeVirtualRoot() { return 0x2a; }

// An ASSERT would need a function that returns nothing, so a parse problem fails the test here but
// the options still come back.
Options Parsed(const std::vector<std::string>& args) {
    Options o;
    EXPECT_EQ(ParseOptions(args, o), "");
    return o;
}

// An explicit window id wins over everything else. The id passed as text comes next, with or
// without -root. The virtual root is asked for only under -root when there is no text, and -window
// gives no window even when there is text.
TEST(HackWindow, ChosenInTheDaemonsOrder) {
    EXPECT_EQ(ChooseWindow(Parsed({"-window-id", "0x400007", "-root"}), "0x99", &FakeVirtualRoot), 0x400007ul);
    EXPECT_EQ(ChooseWindow(Parsed({"-root"}), "0x99", &FakeVirtualRoot), 0x99ul);
    // The text may be decimal as well as hexadecimal: 153 is 0x99.
    EXPECT_EQ(ChooseWindow(Parsed({"-root"}), "153", &FakeVirtualRoot), 153ul);
    EXPECT_EQ(ChooseWindow(Parsed({"-root"}), nullptr, &FakeVirtualRoot), 0x2aul);
    EXPECT_EQ(ChooseWindow(Parsed({"-window"}), "0x99", &FakeVirtualRoot), std::nullopt);
    EXPECT_EQ(ChooseWindow(Parsed({}), "0x99", &FakeVirtualRoot), 0x99ul);
    EXPECT_EQ(ChooseWindow(Parsed({}), nullptr, &FakeVirtualRoot), std::nullopt);
    EXPECT_EQ(ChooseWindow(Parsed({}), "", &FakeVirtualRoot), std::nullopt);
}

TEST(HackWindow, BadOptionsAreOneLineEach) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-window-id"}, {"-window-id", "nine"}, {"-window-id", "0x"}, {"-cycle", "-5"}, {"-document"},
             {"-speed", "3"}}) {
        Options o;
        const std::string problem = ParseOptions(args, o);
        EXPECT_FALSE(problem.empty()) << args[0];
        EXPECT_EQ(problem.find('\n'), std::string::npos);
    }
    // A doubled dash is taken like a single one.
    Options o = Parsed({"--document", "/shows", "-cycle", "30", "-fps", "-mute"});
    EXPECT_EQ(o.document, "/shows");
    EXPECT_EQ(o.cycleSeconds, 30);
    EXPECT_TRUE(o.fps && o.mute);
}

TEST(HackDocument, PickedFromAFolderWithItsOwnGenerator) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zel-pick-" + std::to_string(::getpid()));
    fs::create_directories(folder / "sub");
    std::string problem;
    // The fixed seed makes the draws repeat from run to run.
    std::mt19937 generator(7);
    EXPECT_EQ(hack::PickDocument((folder).string(), generator, &problem), "");
    EXPECT_NE(problem.find("holds no document"), std::string::npos) << problem;
    for (const char* name : {"a.scr", "b.scr", "c.scr", ".hidden"}) std::ofstream(folder / name) << "x";
    std::set<std::string> picked;
    // With even picks, the chance that 60 draws miss one of the three names is below one in a
    // billion. The hidden file and the subfolder must never turn up.
    for (int i = 0; i < 60; ++i) picked.insert(fs::path(hack::PickDocument(folder.string(), generator, &problem)).filename());
    EXPECT_EQ(picked, (std::set<std::string>{"a.scr", "b.scr", "c.scr"}));
    EXPECT_EQ(hack::PickDocument((folder / "a.scr").string(), generator, &problem), (folder / "a.scr").string());
    problem.clear();
    EXPECT_EQ(hack::PickDocument((folder / "none").string(), generator, &problem), "");
    EXPECT_NE(problem.find("no such file"), std::string::npos);
    fs::remove_all(folder);
}

TEST(PicturePlacement, EachScaling) {
    using platform::ScaleKind;
    using platform::sdl::PlacePicture;
    auto same = [](platform::sdl::Placement p, int x, int y, int w, int h) {
        return p.x == x && p.y == y && p.width == w && p.height == h;
    };
    EXPECT_TRUE(same(PlacePicture(ScaleKind::Fit, 800, 600, 640, 480), 0, 0, 640, 480));
    // 1000 * 480 is more than 480 * 640, so the height limits the picture: it stays 640 wide, and
    // x is (1000 - 640) / 2 = 180.
    EXPECT_TRUE(same(PlacePicture(ScaleKind::Fit, 640, 480, 1000, 480), 180, 0, 640, 480));
    EXPECT_TRUE(same(PlacePicture(ScaleKind::Fit, 640, 480, 640, 800), 0, 160, 640, 480));
    // The factor is min(1000 / 320, 700 / 200) = 3, which gives 960 x 600 with margins of 20 and
    // 50.
    EXPECT_TRUE(same(PlacePicture(ScaleKind::Integer, 320, 200, 1000, 700), 20, 50, 960, 600));
    // The factor comes out as 0 here, so the picture is shrunk as Fit would do it.
    EXPECT_TRUE(same(PlacePicture(ScaleKind::Integer, 800, 600, 640, 480), 0, 0, 640, 480));
    EXPECT_TRUE(same(PlacePicture(ScaleKind::Stretch, 320, 200, 1000, 700), 0, 0, 1000, 700));
    // A zero size must return early, as the scaling divides by it.
    EXPECT_TRUE(same(PlacePicture(ScaleKind::Fit, 0, 200, 1000, 700), 0, 0, 0, 0));
}

}  // namespace
