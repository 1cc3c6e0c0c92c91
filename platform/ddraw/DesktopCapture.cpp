// The desktop snapshot: the X11 root window when the SDL backend runs on
// X11, else the PNG in ZEL_DESKTOP_IMAGE, else a fixed picture.
#include <SDL.h>
#include <dlfcn.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "core/DisplayDriver.h"
#include "ddraw/DesktopPicture.h"
#include "platform/DDraw.h"
#include "platform/Platform.h"

namespace platform {

namespace {

// The leading fields of Xlib's XImage, as its documentation lays them out;
// only these are read.
struct XImagePrefix {
    int width, height, xoffset, format;
    char* data;
    int byteOrder, bitmapUnit, bitmapBitOrder, bitmapPad, depth, bytesPerLine, bitsPerPixel;
    unsigned long redMask, greenMask, blueMask;
};

// libX11 is opened at run time, so the platform does not need it to link.
struct X11 {
    // Filled by Load. The function pointers may be called only after Load has returned true, and
    // only while this object lives, since its destructor closes the library.
    void* library = nullptr;
    void* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(void*) = nullptr;
    int (*defaultScreen)(void*) = nullptr;
    unsigned long (*rootWindow)(void*) = nullptr;
    int (*displayWidth)(void*, int) = nullptr;
    int (*displayHeight)(void*, int) = nullptr;
    XImagePrefix* (*getImage)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*destroyImage)(XImagePrefix*) = nullptr;

    template <typename F>
    bool Bind(F& function, const char* name) {
        // A missing symbol leaves the pointer null and reports false, which ends the chain of
        // Binds in Load.
        function = reinterpret_cast<F>(dlsym(library, name));
        return function != nullptr;
    }
    bool Load() {
        library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        return library && Bind(openDisplay, "XOpenDisplay") && Bind(closeDisplay, "XCloseDisplay") &&
               Bind(defaultScreen, "XDefaultScreen") && Bind(rootWindow, "XDefaultRootWindow") &&
               Bind(displayWidth, "XDisplayWidth") && Bind(displayHeight, "XDisplayHeight") &&
               Bind(getImage, "XGetImage") && Bind(destroyImage, "XDestroyImage");
    }
    ~X11() {
        // Also runs after a failed Load, so a library that opened but lacked a symbol is closed
        // too.
        if (library) dlclose(library);
    }
};

// Xlib's ZPixmap: the image comes as whole pixels rather than as separate bit planes.
constexpr int kZPixmap = 2;

bool OnX11() {
    // The driver name says something only once SDL's video is up, so both the setting and SDL's
    // state are checked before it is asked for.
    if (GetSettings().video != VideoKind::Sdl || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

bool CopyXImage(const XImagePrefix& image, std::vector<uint32_t>& pixels) {
    // Only 32-bit pixels with red, green and blue in the 0x00RRGGBB places are taken, because the
    // loop below copies words without moving channels. Any other layout returns false, and the
    // caller goes on to the next source.
    if (image.bitsPerPixel != 32 || image.redMask != 0xFF0000 || image.greenMask != 0xFF00 ||
        image.blueMask != 0xFF)
        return false;
    pixels.resize(size_t(image.width) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by bytesPerLine, as Xlib may pad them beyond width * 4 bytes.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(image.data + size_t(y) * image.bytesPerLine);
        for (int x = 0; x < image.width; ++x) pixels[size_t(y) * image.width + x] = row[x] & 0x00FFFFFFu;
    }
    return true;
}

bool CaptureX11Root(std::vector<uint32_t>& pixels, int& width, int& height) {
    // Declared before the display is opened and destroyed on return, so the library is unloaded
    // only after closeDisplay has run.
    X11 x11;
    if (!x11.Load()) return false;
    // A null name makes Xlib use the DISPLAY variable. This is a connection of its own, apart from
    // SDL's.
    void* display = x11.openDisplay(nullptr);
    if (!display) return false;
    int screen = x11.defaultScreen(display);
    int w = x11.displayWidth(display, screen), h = x11.displayHeight(display, screen);
    // ~0UL asks for all planes, so no bit of a pixel is masked out.
    XImagePrefix* image = x11.getImage(display, x11.rootWindow(display), 0, 0, unsigned(w), unsigned(h), ~0UL, kZPixmap);
    // The pixels are copied out before destroyImage frees the image's own memory.
    bool copied = image && CopyXImage(*image, pixels);
    if (image) x11.destroyImage(image);
    x11.closeDisplay(display);
    // The size is written only on success, so a failed capture leaves the caller's width and
    // height as they were.
    if (copied) width = w, height = h;
    return copied;
}

bool ReadPng(const std::string& path, std::vector<uint32_t>& pixels, int& width, int& height) {
    png_image image{};
    // libpng's simplified API checks the version, so it is set before the read begins.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_BGRA;  // one little-endian 0xAARRGGBB word per pixel
    pixels.resize(size_t(image.width) * size_t(image.height));
    // A row stride of 0 means tightly packed rows, which matches the size given to the vector. A
    // failed read may leave pixels resized, but not the width or height.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Clears alpha, so the top byte is 0 as in the other sources.
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    width = int(image.width);
    height = int(image.height);
    return true;
}

// A blue-grey diagonal gradient: plain enough to tell from any scene, and
// the same on every run.
void FixedPicture(std::vector<uint32_t>& pixels, int width, int height) {
    pixels.resize(size_t(width) * size_t(height));
    int span = width + height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // t runs from 0 to 127, because x + y is at most span - 2, so no channel spills into
            // the next. At 640x480 the last pixel has 1118 * 128 / 1120 = 127, giving 0x5F6FDF;
            // the first is 0x203060.
            uint32_t t = uint32_t((x + y) * 128 / span);
            pixels[size_t(y) * width + x] = (0x20 + t / 2) << 16 | (0x30 + t / 2) << 8 | (0x60 + t);
        }
}

}  // namespace

// Tries the sources in order and falls through on each failure. Only a screen without a positive
// size makes it return false, as the fixed picture needs that size.
bool CaptureDesktop(std::vector<uint32_t>& pixels, int& width, int& height) {
    if (OnX11() && CaptureX11Root(pixels, width, height)) return true;
    const char* file = std::getenv("ZEL_DESKTOP_IMAGE");
    if (file && *file && ReadPng(file, pixels, width, height)) return true;
    core::ScreenMode screen = core::RealScreen();
    if (screen.width <= 0 || screen.height <= 0) return false;
    width = screen.width;
    height = screen.height;
    FixedPicture(pixels, width, height);
    return true;
}

namespace {
struct DesktopCache {
    std::mutex mutex;
    bool taken = false;
    // Kept outside the image, so that resetting the image does not restart the generation numbers.
    long captures = 0;
    ddraw::DesktopImage image;
};
DesktopCache& Cache() {
    // Allocated once and not deleted, so references to the image do not dangle while static
    // objects are destroyed at exit.
    static DesktopCache* cache = new DesktopCache;
    return *cache;
}
}  // namespace

namespace ddraw {
const DesktopImage& DesktopPicture() {
    DesktopCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.taken) {
        // Set whether or not the capture succeeds: a failure is cached as an empty image with its
        // own generation and is not tried again.
        cache.taken = true;
        if (!CaptureDesktop(cache.image.pixels, cache.image.width, cache.image.height)) cache.image = DesktopImage{};
        cache.image.generation = ++cache.captures;
    }
    return cache.image;
}
}  // namespace ddraw

namespace test {
void ForgetDesktopPicture() {
    DesktopCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    // The next DesktopPicture call captures again. The capture count stays, so the new image gets
    // a higher generation than the last.
    cache.taken = false;
    cache.image = ddraw::DesktopImage{};
}
}  // namespace test

}  // namespace platform
