/*
 * Opens a layer's image resource and measures it, trying a bitmap first and then a metafile. Each
 * query locks the resource anew and keeps nothing afterwards.
 */
#include "ZELStaticLayer.h"

#include <cstdlib>

#include "GfxLib/TQMaskDIBBuffer.h"
#include "GfxLib/TQMetaFile.h"
#include "ZELApp.h"
#include "ZELResourceFormat.h"
#include "ZELResourceLock.h"
#include "ZELScreenSaver.h"

// The format is checked before the data is parsed, so bytes of another kind never reach Attach.
bool ZELStaticLayer::OpenBitmap(const ZELResourceLock& lock, TQMaskDIBBuffer& bitmap) {
    return lock.IsLocked() && lock.GetFormat() == kZELFormatDib &&
           bitmap.Attach(lock.GetData(), size_t(lock.GetSize()));
}

bool ZELStaticLayer::OpenMetaFile(const ZELResourceLock& lock, TQMetaFile& metaFile) {
    return lock.IsLocked() && lock.GetFormat() == kZELFormatMetaFile &&
           metaFile.Load(lock.GetData(), size_t(lock.GetSize()), lock.IsEnhancedMetafile());
}

void ZELStaticLayer::GetImageSize(SIZE& size) const {
    size = SIZE{0, 0};
    // Declared before the bitmap and the metafile, so the lock is released after both are
    // destroyed.
    ZELResourceLock lock(image);
    TQMaskDIBBuffer bitmap;
    if (OpenBitmap(lock, bitmap)) {
        // A DIB stored top-down has a negative height: 640 by -480 gives 640 by 480.
        size = SIZE{bitmap.GetWidth(), std::abs(bitmap.GetHeight())};
        return;
    }
    TQMetaFile metaFile;
    // A metafile that loads but reports no positive size leaves (0, 0), although HasDrawableImage
    // says true for it.
    if (OpenMetaFile(lock, metaFile) && metaFile.GetNaturalWidth() > 0 && metaFile.GetNaturalHeight() > 0)
        size = SIZE{metaFile.GetNaturalWidth(), metaFile.GetNaturalHeight()};
}

bool ZELStaticLayer::HasDrawableImage() const {
    ZELResourceLock lock(image);
    TQMaskDIBBuffer bitmap;
    TQMetaFile metaFile;
    return OpenBitmap(lock, bitmap) || OpenMetaFile(lock, metaFile);
}

SIZE ZELStaticLayer::DesignScreenSize(const RECT& area) {
    ZELApp* app = ZELGetApp();
    ZELScreenSaver* document = app ? app->GetScreenSaver() : nullptr;
    int width = 0;
    int height = 0;
    if (document) document->GetDisplaySize(&width, &height);
    // Also taken when the document reports no usable size.
    if (width <= 0 || height <= 0) return SIZE{area.right - area.left, area.bottom - area.top};
    return SIZE{width, height};
}
