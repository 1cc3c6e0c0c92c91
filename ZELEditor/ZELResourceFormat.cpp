#include "ZELResourceFormat.h"

#include <cstring>

namespace {

struct ExtensionFormat {
    const char* extension;
    int32_t format;
};

// Image and video types are listed so that they are known, but none of them
// loads from an external file; the rest of the authoring tool's table maps to
// "not loadable" like any unknown extension.
constexpr ExtensionFormat kExtensionFormats[] = {
    {"BMP", kZELFormatDib}, {"JPG", kZELFormatDib},      {"JPEG", kZELFormatDib},
    {"PCX", kZELFormatDib}, {"PNG", kZELFormatDib},      {"TGA", kZELFormatDib},
    {"GIF", kZELFormatDib}, {"TIF", kZELFormatDib},      {"FLC", kZELFormatDib},
    {"FLI", kZELFormatDib}, {"AVI", kZELFormatDib},      {"WMF", kZELFormatMetaFile},
    {"EMF", kZELFormatMetaFile}, {"WAV", kZELFormatWave}, {"MID", kZELFormatMidi},
    {"RMI", kZELFormatMidi},
};

const char* LastComponent(const char* name) {
    const char* start = name;
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/') start = p + 1;
    return start;
}

}  // namespace

TQString ZELResourceExtension(const char* name) {
    const char* dot = std::strrchr(LastComponent(name), '.');
    TQString extension(dot ? dot + 1 : "");
    extension.MakeUpper();
    return extension;
}

int32_t ZELFormatForExtension(const char* name) {
    const TQString extension = ZELResourceExtension(name);
    for (const ExtensionFormat& entry : kExtensionFormats)
        if (extension.Equals(entry.extension)) return entry.format;
    return kZELFormatNotLoadable;
}
