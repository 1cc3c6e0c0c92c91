// Loads arbitrary bytes as a document, whole and as a self-playing copy.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ZELScreenSaver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An anonymous in-memory file, opened by path like any document.
    int fd = memfd_create("document", 0);
    if (fd < 0) return 0;
    size_t written = 0;
    while (written < size) {
        ssize_t n = write(fd, data + written, size - written);
        if (n <= 0) break;
        written += size_t(n);
    }
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    {
        ZELScreenSaver whole("", "");
        whole.Load(path.c_str(), 0, -1);
    }
    {
        ZELScreenSaver embedded("", "");
        int32_t offset = 0, length = 0;
        embedded.LoadEmbedded(path.c_str(), &offset, &length);
    }
    close(fd);
    return 0;
}
