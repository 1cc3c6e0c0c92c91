// Every real bitmap and metafile sample as the frame of a sprite, straight,
// scaled and turned, played for a few frames of one show: nothing may fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "PlayFixtures.h"
#include "RealData.h"
#include "docwriter/Resources.h"

using namespace play_test;

namespace {

// Sample i is stored in folder 100 + i. The frame's source and the resource folder written later
// both work out this number, so they must change together.
constexpr int32_t kFirstFolder = 100;

// A .bmp holds a 14-byte file header before the packed DIB a document keeps.
std::optional<docwriter::StoredResource> ResourceOf(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    docwriter::StoredResource resource;
    // A .bmp of 14 bytes or fewer matches no branch and ends as nullopt, so the erase never runs
    // past the end.
    if (extension == ".bmp" && bytes.size() > 14) {
        bytes.erase(bytes.begin(), bytes.begin() + 14);
        resource.format = docwriter::kFormatDib;
    } else if (extension == ".dib") {
        resource.format = docwriter::kFormatDib;
    } else if (extension == ".wmf" || extension == ".emf") {
        resource.format = docwriter::kFormatMetaFile;
        resource.metaFileInfo = docwriter::MetaFileInfo{extension == ".emf", 1};
    } else {
        return std::nullopt;
    }
    resource.bytes = std::move(bytes);
    return resource;
}

}  // namespace

TEST(RealDataSprites, EverySampleShowsAsASpriteWithoutAFault) {
    ZEL_SKIP_WITHOUT_REALDATA();
    std::vector<std::filesystem::path> samples;
    for (const char* kind : {"bmp", "wmf", "emf"})
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZEL_REALDATA_DIR) / kind))
            if (entry.is_regular_file()) samples.push_back(entry.path());
    // Directory iteration has no fixed order; sorting ties each sample to the same folder, place,
    // scale and turn on every run over the same files.
    std::sort(samples.begin(), samples.end());

    std::vector<docwriter::Actor> actors;
    std::vector<docwriter::StoredResource> resources;
    docwriter::TestKind kind;
    for (const auto& path : samples) {
        std::optional<docwriter::StoredResource> resource = ResourceOf(path);
        // Skipping before anything is appended keeps actors, placements and resources the same
        // length, so one index serves all three.
        if (!resource) continue;
        docwriter::Frame frame;
        frame.type = docwriter::kFrameImage;
        frame.source.folder = kFirstFolder + int32_t(resources.size());
        frame.source.transparentColour = resources.size() % 2 ? -2 : -1;
        docwriter::Actor actor;
        actor.frames.push_back(frame);
        actors.push_back(actor);
        const int i = int(resources.size());
        // Twelve columns 50 pixels apart, rows 40 apart: sample 13 lands at (90, 80) with scale
        // 0.25 and a turn of 30.
        kind.placements.push_back({40 + (i % 12) * 50, 40 + (i / 12) * 40, i % 3 ? 0.25f : 0.5f, (i % 4) * 30, 20, 10});
        resources.push_back(*resource);
    }
    // With no usable sample the final count would compare 0 with 0 and prove nothing.
    ASSERT_FALSE(actors.empty());
    docwriter::Document doc = ShowSettings(640, 480, 16);
    docwriter::Container container = docwriter::BuildDocument(doc);
    docwriter::AddSpriteSetsFolder(container, {TestSet("samples", actors, kind)});
    for (size_t i = 0; i < resources.size(); ++i)
        docwriter::AddResourceFolder(container, uint32_t(kFirstFolder + int32_t(i)), resources[i]);

    editor_test::Display display("640x480x32", "640x480x16,640x480x32");
    const std::string path = display.Dir().File("samples.scr");
    testing_support::WriteBytes(path, container.Encode());
    // The view is declared after the application, so it is destroyed before the document it is
    // attached to.
    PlayApp app;
    ASSERT_TRUE(app.Load(path));
    editor_test::TestView view;
    ASSERT_TRUE(view.Attach(app.GetScreenSaver()));
    platform::test::SetTime(0);
    view.Start();
    // Four frames, at 40, 80, 120 and 160 ms.
    for (DWORD t = 40; t <= 160; t += 40) {
        platform::test::SetTime(t);
        view.FrameStep(false);
    }
    // One placement was made per actor, so a sample that lost its sprite shows up as a lower
    // count.
    EXPECT_EQ(view.GetSprites(0).size(), actors.size());
    view.Stop();
}
