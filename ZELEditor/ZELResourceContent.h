// What loading a resource produced, held until the resource takes it over;
// a load that fails part-way frees it all.
#pragma once

#include <cstdint>

#include "ZELResourceFormat.h"
#include "ZELResourceInfo.h"
#include "foundation/TQAutoPtr.h"

struct ZELResourceContent {
    TQAutoArrayPtr<uint8_t> bytes;
    uint32_t size = 0;
    int32_t format = kZELFormatNotLoadable;
    TQAutoPtr<ZELResourceManager::ResourceInfo> info;
};
