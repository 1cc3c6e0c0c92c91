// Loads arbitrary bytes as a document, whole and as a self-playing copy.
#include <cstdint>

#include "MemoryDocument.h"
#include "ZELScreenSaver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryDocument file(data, size);
    if (!file.IsOpen()) return 0;
    {
        ZELScreenSaver whole("", "");
        whole.Load(file.Path().c_str(), 0, -1);
    }
    {
        ZELScreenSaver embedded("", "");
        int32_t offset = 0, length = 0;
        embedded.LoadEmbedded(file.Path().c_str(), &offset, &length);
    }
    return 0;
}
