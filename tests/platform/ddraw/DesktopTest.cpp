// The desktop snapshot away from X11: a fixed picture, or a PNG file.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "DDrawTestSupport.h"

namespace {

TEST(DesktopSnapshot, HeadlessGivesTheSameFixedPictureAtTheScreenSize) {
    ScopedSettings settings{{"ZEL_SCREEN", "320x200x32"}};
    // With an image named, the capture would come from that file and not from the generated
    // picture.
    unsetenv("ZEL_DESKTOP_IMAGE");
    std::vector<uint32_t> first, second;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::CaptureDesktop(first, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    ASSERT_EQ(first.size(), 320u * 200u);
    ASSERT_TRUE(platform::CaptureDesktop(second, w, h));
    EXPECT_EQ(first, second);
    EXPECT_NE(first.front(), first.back());  // a gradient, not a flat colour
    for (uint32_t p : first) ASSERT_EQ(p & 0xFF000000u, 0u);
}

TEST(DesktopSnapshot, ReadsTheImageFileWhenOneIsNamed) {
    ScopedSettings settings;
    std::filesystem::path file = std::filesystem::temp_directory_path() / "ddraw_desktop_test.png";
    // Stored little-endian, 0xFF102030 is the bytes 30 20 10 FF, which is the BGRA order declared
    // below.
    const uint32_t bgra[3] = {0xFF102030, 0x80405060, 0xFFFFFFFF};  // 3 x 1, alpha dropped on reading
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 1;
    image.format = PNG_FORMAT_BGRA;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, bgra, 0, nullptr));
    setenv("ZEL_DESKTOP_IMAGE", file.c_str(), 1);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    bool captured = platform::CaptureDesktop(pixels, w, h);
    // The variable and the file are cleared before the assertions, because a failing ASSERT leaves
    // the test at once and later tests would then read this picture.
    unsetenv("ZEL_DESKTOP_IMAGE");
    std::filesystem::remove(file);
    ASSERT_TRUE(captured);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    // The half-transparent 0x80405060 comes back as 0x405060: alpha is cut off, not blended into
    // the colour.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0x102030, 0x405060, 0xFFFFFF}));
}

}  // namespace
