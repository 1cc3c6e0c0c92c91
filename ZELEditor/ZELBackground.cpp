#include "ZELBackground.h"

#include "ZELRecordReader.h"

void ZELBackground::Load(TQFolderFile& reader) {
    constexpr int32_t kBackgroundKey = 1;
    ZELKeyedFolder record(reader, kBackgroundKey);
}
