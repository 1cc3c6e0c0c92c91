// The resource info of a bitmap: the colour its users key out.
#pragma once

#include <cstdint>

#include "ZELResourceInfo.h"

class ZELResourceManager::ImageResourceInfo : public ZELResourceManager::ResourceInfo {
public:
    void Read(TQFolderFile& container) override;
    void Write(TQFolderFile& container) const override;

    int32_t GetTransparentColour() const { return m_transparentColour; }
    // Stored for the authoring tool; the player has no use for it.
    int32_t GetSecondValue() const { return m_secondValue; }

private:
    int32_t m_transparentColour = -1;
    int32_t m_secondValue = 100;
};
