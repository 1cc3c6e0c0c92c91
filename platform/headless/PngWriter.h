// Frame dumps: a 0x00RRGGBB picture written as an 8-bit RGB PNG.
#pragma once

#include <cstdint>
#include <string>

namespace platform::headless {

// Creates the folder (and its parents) when missing.
bool MakeFolders(const std::string& path, std::string* error);
// False with a reason on failure; a partial file is removed.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height, int pitch, std::string* error);

}  // namespace platform::headless
