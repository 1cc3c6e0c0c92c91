/*
 * Stores each info as bare fields without tags, so every Read must take its fields in the order
 * and width in which the matching Write puts them out.
 */
#include "ZELResourceInfo.h"

#include <cstdint>

#include "TQFILE/TQFolderFile.h"
#include "ZELRecordReader.h"
#include "ZELResourceInfoImage.h"
#include "ZELResourceInfoMetaFile.h"

void ZELResourceManager::ImageResourceInfo::Read(TQFolderFile& container) {
    m_transparentColour = ReadFieldOr<int32_t>(container, -1);
    m_secondValue = ReadFieldOr<int32_t>(container, 100);
}

void ZELResourceManager::ImageResourceInfo::Write(TQFolderFile& container) const {
    container.Write(&m_transparentColour, sizeof m_transparentColour);
    container.Write(&m_secondValue, sizeof m_secondValue);
}

void ZELResourceManager::MetaFileResourceInfo::Read(TQFolderFile& container) {
    m_enhanced = ReadFlagOr(container, false);
}

void ZELResourceManager::MetaFileResourceInfo::Write(TQFolderFile& container) const {
    // Stored as one byte of 0 or 1, so the record does not depend on the size of bool.
    const uint8_t flag = m_enhanced ? 1 : 0;
    container.Write(&flag, sizeof flag);
}
