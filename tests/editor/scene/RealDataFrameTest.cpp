// Every real bitmap and metafile sample as the image of a frame, turned and
// straight, pre-rendered into a strip: nothing may fault.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DxTestSupport.h"
#include "RealData.h"
#include "SceneFixtures.h"
#include "scene/ZELActorFrameImage.h"
#include "view/ZELFrameBuffer.h"

namespace scene_test {
namespace {

// Packs the sample files into one document and renders each as a three-frame actor at three colour
// depths. ResourceOf turns a file into a stored resource or passes it over, and the sample at
// index i of the name list lands in folder kFirstFolder + i, which is how the frames find it
// later. The document must be written and set on the resource manager before an actor prepares its
// frames. No pixels are compared: what counts is that rendering survives and that an accepted
// actor can hand out its last frame.
constexpr int32_t kFirstFolder = 100;

// Reads through stream-buffer iterators, which keep whitespace bytes that formatted input would
// skip. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// A .bmp holds a 14-byte file header before the packed DIB a document keeps.
std::optional<docwriter::StoredResource> ResourceOf(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lower case lets .BMP and .bmp match alike. The cast is needed because tolower is undefined
    // for negative char values other than EOF.
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::vector<uint8_t> bytes = Bytes(path);
    docwriter::StoredResource resource;
    if (extension == ".bmp") {
        // A file of 14 bytes or fewer has nothing after the header, and for a shorter one the
        // erase below would run past the end.
        if (bytes.size() <= 14) return std::nullopt;
        bytes.erase(bytes.begin(), bytes.begin() + 14);
        resource.format = docwriter::kFormatDib;
    } else if (extension == ".dib") {
        resource.format = docwriter::kFormatDib;
    } else if (extension == ".wmf" || extension == ".emf") {
        resource.format = docwriter::kFormatMetaFile;
        // Both kinds of metafile share one format value, so this flag tells them apart. It follows
        // the extension, not the bytes, and so stays the same for malformed samples.
        resource.metaFileInfo = docwriter::MetaFileInfo{extension == ".emf", 1};
    } else {
        return std::nullopt;
    }
    resource.bytes = std::move(bytes);
    return resource;
}

class RealDataFrameTest : public dx_test::DxFixture {
protected:
    void TearDown() override {
        // Members are destroyed in reverse order, which would remove dir_ first. Resetting here
        // lets go of the resources while the directory holding their document still exists.
        resources_.reset();
        DxFixture::TearDown();
    }
    std::unique_ptr<layer_test::LayerApp> resources_;
    testing_support::TempDir dir_;
};

TEST_F(RealDataFrameTest, EverySampleRendersIntoAStrip) {
    ZEL_SKIP_WITHOUT_REALDATA();
    docwriter::Container container;
    std::vector<std::string> names;
    for (const char* folder : {"bmp", "bmp/malformed", "wmf", "wmf/malformed", "emf", "emf/malformed"}) {
        const std::filesystem::path where = std::filesystem::path(ZEL_REALDATA_DIR) / folder;
        if (!std::filesystem::is_directory(where)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(where))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // Directory order is unspecified; sorting gives a sample the same folder number on each
        // run over the same files.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            std::optional<docwriter::StoredResource> resource = ResourceOf(path);
            if (!resource) continue;
            // The number is taken before the name is added: the first sample gets 100, the second
            // 101. Files passed over use up no number, so names and folders stay aligned.
            docwriter::AddResourceFolder(container, uint32_t(kFirstFolder + names.size()), *resource);
            names.push_back(path.filename().string());
        }
    }
    // Keeps the test from passing on an almost empty sample directory.
    ASSERT_GT(names.size(), 100u);
    resources_ = std::make_unique<layer_test::LayerApp>();
    const std::string path = editor_test::WriteDocument(dir_, container, "samples.scr");
    resources_->manager.SetDocumentFile(path.c_str(), 0, -1);

    for (int depth : {32, 16, 8}) {
        SCOPED_TRACE(depth);
        Use(dx_test::Display());
        auto session = OpenSession(64, 48, depth);
        ASSERT_NE(session, nullptr);
        auto root = OpenRoot(*session, 64, 48);
        ASSERT_NE(root, nullptr);
        // The actors outlive the frame buffer, which tells them when it
        // forgets their strips.
        std::vector<std::unique_ptr<ZELActor>> actors;
        // Declared after the actors, the session and the root, so it is destroyed before them.
        ZELFrameBuffer buffer(session.get(), root.get());
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            auto actor = std::make_unique<ZELActor>();
            // Straight, turned and mirrored, and a part at a fixed size.
            for (int variant = 0; variant < 3; ++variant) {
                auto* frame = new ZELActorFrameImage;
                frame->source = layer_test::InDocument(int32_t(kFirstFolder + i));
                frame->source.TransparentColour = ZELResourceRef::kTopLeftPixel;
                if (variant == 1) {
                    frame->flags = ZELActorFrame::kRotation | ZELActorFrame::kMirrorHorizontal;
                    frame->angle = 30;
                }
                if (variant == 2) {
                    frame->flags = ZELActorFrame::kSourceRect | ZELActorFrame::kFixedSize;
                    // An 8 x 6 part shown at 24 x 12, so it is stretched three times across and
                    // twice down. Samples smaller than the rectangle pass through here too.
                    frame->sourceRect = RECT{1, 1, 9, 7};
                    frame->sizeX = 24;
                    frame->sizeY = 12;
                }
                actor->AddFrame(frame);
            }
            actor->PrepareFrames(nullptr);
            // Samples too large for a strip are refused; the rest render.
            if (actor->EnsureFrameBufferSlot(&buffer)) {
                TQDXBuffer* strip = nullptr;
                RECT cell{};
                // Index 2 is the last of the three variants, the part at a fixed size.
                EXPECT_TRUE(actor->GetFrameImage(&buffer, 2, strip, cell));
            }
            // Kept until the end of this depth, because the buffer may still have to tell the
            // actor about its strip.
            actors.push_back(std::move(actor));
        }
    }
}

}  // namespace
}  // namespace scene_test
