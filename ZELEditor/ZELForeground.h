// The optional layer laid over the scene.
#pragma once

#include "ZELStaticLayer.h"

class ZELForeground : public ZELStaticLayer {
public:
    // Reads whether the layer is shown, from the sub-folder with key 4. Its
    // image and placement are read once images can be drawn.
    void Load(TQFolderFile& reader) override;
    bool IsEnabled() const { return m_enabled; }

private:
    bool m_enabled = false;
};
