// The layer drawn behind all sprites.
#pragma once

#include "ZELStaticLayer.h"

class ZELBackground : public ZELStaticLayer {
public:
    // Enters the record's sub-folder (key 1) and leaves it again: the
    // layer's fills are read and drawn once the drawing layer exists, and
    // until then a show has a black background.
    void Load(TQFolderFile& reader) override;
};
