/*
 * Encodes the settings and timeline records as runs of fields in a fixed order. The order of the
 * calls on Record is the format, so moving one shifts what a reader finds after it. FieldCount
 * decides where a settings record ends; mode and version decide what a timeline stores.
 */
#include <stdexcept>

#include "docwriter/Document.h"
#include "docwriter/Record.h"

namespace docwriter {

namespace {

// Timeline modes that store more than the mode and the repeat fields.
constexpr std::uint8_t kModeInOrder = 0;
constexpr std::uint8_t kModeEvents = 2;
constexpr std::uint8_t kModeShuffled = 3;

// Counts are stored signed, so 0x7FFFFFFF is the largest that does not turn negative.
std::int32_t CountField(std::size_t count) {
    if (count > 0x7FFFFFFF) throw std::length_error("list too long for a 32-bit count");
    return static_cast<std::int32_t>(count);
}

// An empty list still writes its zero count, so the lists after it keep their position.
void WriteEventLists(Record& record, const std::vector<std::vector<TimelineEvent>>& lists) {
    record.I32(CountField(lists.size()));
    for (const auto& list : lists) {
        record.I32(CountField(list.size()));
        for (const TimelineEvent& event : list) record.U8(event.kind).I32(event.time);
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeSettings(const Settings& s) {
    if (s.FieldCount < 0 || s.FieldCount > kSettingsFieldCount)
        throw std::invalid_argument("Settings::FieldCount must be 0 to 11");
    Record record;
    int field = 0;
    // Counts its own calls, so it must be called once per field, in field order. With FieldCount 2
    // the first two calls write the desktop flag and the size; the third compares 3 <= 2 and, like
    // the rest, writes nothing.
    auto wanted = [&] { return ++field <= s.FieldCount; };
    if (wanted()) record.Bool(s.UseDesktopMode);
    if (wanted()) record.I32(s.Width).I32(s.Height);
    if (wanted()) record.I32(s.BitsPerPixel);
    if (wanted()) record.I32(s.Reserved);
    if (wanted()) record.I32(s.SampleRate);
    if (wanted()) record.Bool(s.Stereo);
    if (wanted()) record.String(s.Name);
    if (wanted()) record.U8(s.FlipOption);
    if (wanted()) record.String(s.StoredPath);
    if (wanted()) record.U8(s.DesktopFlag);
    if (wanted()) record.String(s.Caption);
    return record.Take();
}

bool TimelineStoresRepeat(std::uint8_t mode, std::uint32_t version) {
    return version >= kRepeatFieldsVersion || mode == 1;
}

std::vector<std::uint8_t> EncodeTimeline(const Timeline& timeline, std::uint32_t version) {
    Record record;
    record.U8(timeline.mode);
    if (TimelineStoresRepeat(timeline.mode, version))
        record.I32(timeline.repeatTimeMs).Bool(timeline.repeatAfterTime);
    // A mode other than 0, 2 and 3 adds nothing here.
    if (timeline.mode == kModeInOrder || timeline.mode == kModeShuffled)
        record.I32(timeline.interval);
    else if (timeline.mode == kModeEvents)
        WriteEventLists(record, timeline.eventLists);
    return record.Take();
}

}  // namespace docwriter
