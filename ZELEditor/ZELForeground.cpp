#include "ZELForeground.h"

#include "ZELRecordReader.h"

void ZELForeground::Load(TQFolderFile& reader) {
    constexpr int32_t kForegroundKey = 4;
    ZELKeyedFolder record(reader, kForegroundKey);
    m_enabled = ReadFlagOr(reader, false);
}
