// The headless backend: scripted input at its time on the step clock, the
// frame limit, and frame dumps read back with libpng.
#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "TestWindow.h"

namespace {

// Supplies the settings and helpers for the input tests; derived fixtures replace the settings by
// overriding Variables.
class HeadlessTest : public WindowFixture {
protected:
    ScopedSettings::Variables Variables() const override {
        // The screen is 320 x 200 at 32 bits and each frame advances the clock by 40 ms. Input
        // entries are a time in milliseconds and an event name, so 80:key is due on the third
        // frame, after 0 and 40.
        return {{"ZEL_SCREEN", "320x200x32"},
                {"ZEL_CLOCK", "step:40"},
                {"ZEL_INPUT", "80:key,80:move,120:lbutton,160:syskey,200:move,240:rbutton,240:mbutton"}};
    }

    // Runs frames until the clock reads `ms` (40 ms per frame, the first frame at 0).
    void RunFramesUntil(DWORD ms) {
        while (platform::ViewFrameCount() == 0 || timeGetTime() < ms) platform::OnViewFrame();
    }

    // Drains the queue up to the first WM_PAINT. That message is not taken off the queue by
    // PM_REMOVE and would come back while the window needs painting, so continuing past it could
    // loop for ever.
    std::vector<MSG> TakePosted() {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_PAINT) taken.push_back(msg);
        return taken;
    }
};

TEST_F(HeadlessTest, ScriptedInputArrivesWhenTheClockReachesIt) {
    HWND hwnd = CreateFullScreen();
    ASSERT_TRUE(hwnd);
    EXPECT_TRUE(platform::ProbeDisplay());
    // Nothing may be queued yet, or the later counts would include messages from creating the
    // window.
    EXPECT_TRUE(TakePosted().empty());

    RunFramesUntil(40);
    EXPECT_TRUE(TakePosted().empty()) << "nothing is due at 40 ms";

    RunFramesUntil(80);
    std::vector<MSG> at80 = TakePosted();
    // Both entries for 80 ms arrive together, in the order of the script.
    ASSERT_EQ(at80.size(), 2u);
    EXPECT_EQ(at80[0].hwnd, hwnd);
    EXPECT_EQ(at80[0].message, WM_KEYDOWN);
    EXPECT_EQ(at80[0].wParam, VK_SPACE);
    EXPECT_EQ(at80[1].message, WM_MOUSEMOVE);
    // The message carries the scripted clock's time, not real time.
    EXPECT_EQ(at80[0].time, 80u);

    RunFramesUntil(120);
    std::vector<MSG> at120 = TakePosted();
    ASSERT_EQ(at120.size(), 1u);
    EXPECT_EQ(at120[0].message, WM_LBUTTONDOWN);

    RunFramesUntil(160);
    std::vector<MSG> at160 = TakePosted();
    ASSERT_EQ(at160.size(), 1u);
    EXPECT_EQ(at160[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(at160[0].wParam, VK_MENU);
    // The Alt flag sits in lParam, as for a real system key press.
    EXPECT_TRUE(at160[0].lParam & KF_ALTDOWN_LPARAM);

    RunFramesUntil(200);
    std::vector<MSG> at200 = TakePosted();
    ASSERT_EQ(at200.size(), 1u);
    EXPECT_EQ(at200[0].message, WM_MOUSEMOVE);
    EXPECT_NE(at200[0].lParam, at80[1].lParam) << "each move lands somewhere new";
    // The low word is x and the high word y; both must lie within the 320 x 200 screen.
    EXPECT_LT(at200[0].lParam & 0xFFFF, 320);
    EXPECT_LT((at200[0].lParam >> 16) & 0xFFFF, 200);

    RunFramesUntil(240);
    std::vector<MSG> at240 = TakePosted();
    ASSERT_EQ(at240.size(), 2u);
    EXPECT_EQ(at240[0].message, WM_RBUTTONDOWN);
    EXPECT_EQ(at240[1].message, WM_MBUTTONDOWN);
}

class FrameLimitTest : public HeadlessTest {
protected:
    // Replaces the inherited settings completely, so no scripted input mixes with the Escape key.
    ScopedSettings::Variables Variables() const override { return {{"ZEL_FRAMES", "3"}}; }
};

TEST_F(FrameLimitTest, TheLastFramePostsOneEscapeKey) {
    HWND hwnd = CreateFullScreen();
    platform::OnViewFrame();
    platform::OnViewFrame();
    EXPECT_TRUE(TakePosted().empty());
    platform::OnViewFrame();
    // A fourth frame goes beyond the limit of three. It is still counted but must not post a
    // second Escape.
    platform::OnViewFrame();
    std::vector<MSG> posted = TakePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].hwnd, hwnd);
    EXPECT_EQ(posted[0].message, WM_KEYDOWN);
    EXPECT_EQ(posted[0].wParam, VK_ESCAPE);
    EXPECT_EQ(platform::ViewFrameCount(), 4);
}

class SystemInputTest : public HeadlessTest {
protected:
    ScopedSettings::Variables Variables() const override {
        // A depth of 16 differs from the other fixture's 32, so the value checked in the display
        // message must come from this setting.
        return {{"ZEL_SCREEN", "320x200x16"}, {"ZEL_INPUT", "0:displaychange,40:close"}};
    }
};

TEST_F(SystemInputTest, DisplayChangeAndCloseAreSentAndWaitForAWindow) {
    MSG msg;
    // The display change is due at time 0, yet it must not be lost when there is no window to
    // receive it.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "no window yet: the input waits";
    HWND hwnd = CreateFullScreen();
    // Drops the messages sent during creation, so the comparison below sees just what the peek
    // delivers.
    Received().clear();
    // Sent messages go straight to the window procedure during the peek and are not returned by
    // it, so the recorded list is checked and not msg.
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    std::vector<UINT> got = MessagesOf(hwnd);
    ASSERT_EQ(got, (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_DISPLAYCHANGE}));
    EXPECT_EQ(Received()[1].wParam, 16u);
    // Width in the low word, height in the high word.
    EXPECT_EQ(Received()[1].lParam, LPARAM(320 | 200 << 16));

    Received().clear();
    RunFramesUntil(40);
    EXPECT_TRUE(Received().empty()) << "delivered by the message calls, not by the frame";
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // Closing starts as a system command. Its default handling sends WM_CLOSE, which destroys the
    // window and so leads to the last two messages.
    EXPECT_EQ(MessagesOf(hwnd), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(Received()[0].wParam, SC_CLOSE);
    EXPECT_FALSE(IsWindow(hwnd));
}

struct Png {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    // Rows follow each other without padding, at the row size libpng reports.
    std::vector<png_byte> rgb;
};

// Returns false if the file cannot be opened or libpng fails; in the second case the output may be
// partly filled.
bool ReadPng(const std::string& path, Png* out) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must be set before the first read. The
    // handles are not changed afterwards and keep their values across the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->bitDepth = png_get_bit_depth(png, info);
    out->colourType = png_get_color_type(png, info);
    // Sized from the header before reading, because png_read_row writes directly into the buffer.
    out->rgb.resize(size_t(png_get_rowbytes(png, info)) * out->height);
    for (png_uint_32 y = 0; y < out->height; ++y) png_read_row(png, &out->rgb[y * png_get_rowbytes(png, info)], nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

// Skips names starting with a dot, including the two directory entries. A directory that cannot be
// opened gives an empty set.
std::set<std::string> FilesIn(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

class DumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "/platform-dump-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern.data()));
        root_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

    // A 4x3 picture in rows padded to 6 pixels; pixel (x, y) = 0xRRGGBB of (x*60, y*100, 7).
    static std::vector<uint32_t> Picture() {
        // The filler stays in the two spare pixels of each row. If the pitch were ignored, it
        // would show up in the picture.
        std::vector<uint32_t> pixels(6 * 3, 0xDEADBEEF);
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 4; ++x) pixels[y * 6 + x] = (x * 60) << 16 | (y * 100) << 8 | 7;
        return pixels;
    }

    std::string root_;
};

TEST_F(DumpTest, EveryKthPresentedFrameIsWrittenAsRgbPng) {
    // None of these nested folders exists yet, so the dump has to create the whole path.
    std::string dir = root_ + "/made/on/demand";
    ScopedSettings settings({{"ZEL_DUMP", dir.c_str()}, {"ZEL_DUMP_EVERY", "2"}});
    std::vector<uint32_t> picture = Picture();
    // The pitch is in bytes: 6 pixels of 4 bytes, though 4 pixels are visible. Frames count from
    // zero, so an interval of two writes 0, 2 and 4.
    for (int i = 0; i < 5; ++i) platform::Present(picture.data(), 4, 3, 6 * 4);
    EXPECT_EQ(platform::PresentedFrameCount(), 5);
    EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"frame-000000.png", "frame-000002.png", "frame-000004.png"}));

    Png png;
    ASSERT_TRUE(ReadPng(dir + "/frame-000002.png", &png));
    EXPECT_EQ(png.width, 4u);
    EXPECT_EQ(png.height, 3u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_RGB);
    // Three bytes per pixel: the fourth byte of the source pixels and the row padding are dropped.
    ASSERT_EQ(png.rgb.size(), 4u * 3u * 3u);
    for (size_t y = 0; y < 3; ++y)
        for (size_t x = 0; x < 4; ++x) {
            const png_byte* p = &png.rgb[(y * 4 + x) * 3];
            // Pixel (3, 2), for example, must read (180, 200, 7), which fixes the channel order as
            // well as the position.
            EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{int(x * 60), int(y * 100), 7}));
        }
}

TEST_F(DumpTest, AFolderThatCannotBeMadeIsReportedOnce) {
    std::string blocker = root_ + "/file";
    // An ordinary file in place of the parent folder makes creation fail whatever the user's
    // permissions.
    std::fclose(std::fopen(blocker.c_str(), "w"));
    std::string dir = blocker + "/frames";
    ScopedSettings settings({{"ZEL_DUMP", dir.c_str()}});
    std::vector<uint32_t> picture = Picture();
    testing::internal::CaptureStderr();
    platform::Present(picture.data(), 4, 3, 6 * 4);
    platform::Present(picture.data(), 4, 3, 6 * 4);
    std::string err = testing::internal::GetCapturedStderr();
    // Presenting goes on and is counted although nothing could be written.
    EXPECT_EQ(platform::PresentedFrameCount(), 2);
    EXPECT_NE(err.find("cannot write frame dump"), std::string::npos);
    // The first and last occurrence are the same, so the message was printed once for two frames.
    EXPECT_EQ(err.find("cannot write frame dump"), err.rfind("cannot write frame dump")) << err;
}

TEST_F(DumpTest, WithoutAFolderNothingIsWritten) {
    // Without a dump folder in the settings, the frame is counted but leaves no file in the test
    // directory.
    ScopedSettings settings;
    std::vector<uint32_t> picture = Picture();
    platform::Present(picture.data(), 4, 3, 6 * 4);
    EXPECT_EQ(platform::PresentedFrameCount(), 1);
    EXPECT_TRUE(FilesIn(root_).empty());
}

}  // namespace
