// The background and the foreground: the scene's layers that do not move.
// Both may show an image resource, a bitmap or a metafile.
#pragma once

#include "ZELResourceRef.h"
#include "platform/WinGdi.h"

class TQFolderFile;
class TQMaskDIBBuffer;
class TQMetaFile;
class ZELResourceLock;

class ZELStaticLayer {
public:
    virtual ~ZELStaticLayer() = default;
    // Reads the layer's record from the open folder.
    virtual void Load(TQFolderFile& reader) = 0;

    // The image's natural size: the bitmap's, or the metafile's as it
    // reports it; (0, 0) when there is no image or it cannot be loaded.
    void GetImageSize(SIZE& size) const;
    // Whether the image loads as a bitmap or a metafile.
    bool HasDrawableImage() const;
    const ZELResourceRef& GetImage() const { return image; }

    ZELResourceRef image;

protected:
    // The locked image as a bitmap (true) or, failing that, as a metafile
    // (`metaFile` made); false when it is neither.
    static bool OpenBitmap(const ZELResourceLock& lock, TQMaskDIBBuffer& bitmap);
    static bool OpenMetaFile(const ZELResourceLock& lock, TQMetaFile& metaFile);
    // The size images are designed against: the document's display size, or
    // `area`'s own when there is no document.
    static SIZE DesignScreenSize(const RECT& area);
};
