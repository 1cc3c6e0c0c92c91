// A window for the hack to draw into, as the screensaver daemon would make
// one: prints its id, then obeys lines on standard input ("resize W H",
// "destroy") until its input ends.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 640;
    const int height = argc > 2 ? std::atoi(argv[2]) : 480;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_test_window: cannot open the display\n");
        return 1;
    }
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, unsigned(width),
                                        unsigned(height), 0, 0, 0);
    XStoreName(display, window, "zel test window");
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        unsigned w = 0, h = 0;
        if (std::sscanf(line.c_str(), "resize %u %u", &w, &h) == 2) XResizeWindow(display, window, w, h);
        else if (line == "destroy") XDestroyWindow(display, window);
        XSync(display, False);
        std::printf("done\n");
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
