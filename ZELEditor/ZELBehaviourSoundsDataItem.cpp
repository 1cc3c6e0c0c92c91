/*
 * Reads one sound entry from its own sub-folder, field by field in stored order. The type byte has
 * no fallback, unlike the numbers after it, and it decides whether a source reference follows.
 */
#include "ZELBehaviourSoundsDataItem.h"

#include "ZELRecordReader.h"

namespace {
// Entries written up to this version carry a string that nothing reads.
constexpr uint32_t kLastVersionWithUnusedString = 0x02040005;
}  // namespace

ZELBehaviourSoundsDataItem::ZELBehaviourSoundsDataItem() : name("Error") {}

void ZELBehaviourSoundsDataItem::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    uint8_t type = 0;
    reader.Read(&type, 1);
    soundType = type;
    eventId = ReadFieldOr<int32_t>(reader, -1);
    // The string must be consumed even so, because the name comes right after it.
    if (reader.GetVersion() <= kLastVersionWithUnusedString) {
        TQString unused;
        ReadString(reader, unused);
    }
    ReadString(reader, name);
    if (soundType != kNone) source.Read(reader);
    loopCount = ReadFieldOr<int32_t>(reader, 0);
    volume = ReadFieldOr<int32_t>(reader, 100);
    playHandle = 0;
}
