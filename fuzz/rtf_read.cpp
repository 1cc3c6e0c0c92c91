// Reads the input as rich text, writes it back and reads what was written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "richtext/TQRichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TQRichText text;
    text.LoadRTF(reinterpret_cast<const char*>(data), size);
    std::string written;
    text.SaveRTF(written);
    TQRichText again;
    if (again.LoadRTF(written.data(), written.size()) != 1) __builtin_trap();
    return 0;
}
