// The resource info of a metafile: whether its bytes are an enhanced one.
#pragma once

#include "ZELResourceInfo.h"

class ZELResourceManager::MetaFileResourceInfo : public ZELResourceManager::ResourceInfo {
public:
    explicit MetaFileResourceInfo(bool enhanced = false) : m_enhanced(enhanced) {}

    void Read(TQFolderFile& container) override;
    void Write(TQFolderFile& container) const override;

    bool IsEnhanced() const { return m_enhanced; }

private:
    bool m_enhanced;
};
