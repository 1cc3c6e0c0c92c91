// Document layer of the writer: the records of a screensaver document and
// the assembly of its top-level folders into a container.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docwriter/Container.h"
#include "docwriter/Formats.h"

namespace docwriter {

inline constexpr int kSettingsFieldCount = 11;

// The settings record of folder 3. The defaults are those a reader uses
// for a missing field, except the strings, which have no default there.
struct Settings {
    bool UseDesktopMode = false;
    std::int32_t Width = 800;  // Width and Height together are field 2
    std::int32_t Height = 600;
    std::int32_t BitsPerPixel = 16;
    std::int32_t Reserved = 4;
    std::int32_t SampleRate = 22050;
    bool Stereo = false;
    std::string Name;
    std::uint8_t FlipOption = 0;
    std::string StoredPath;
    std::uint8_t DesktopFlag = 0;
    std::string Caption;  // read only from documents above version 0x2040002

    // Writes only the first FieldCount fields (0 to 11), so that records of
    // older or damaged documents can be made.
    int FieldCount = kSettingsFieldCount;
};

struct TimelineEvent {
    std::uint8_t kind = 0;  // 0 starts the sprite set, 1 stops it
    std::int32_t time = 0;  // milliseconds from the start of the show
};

// The timeline record; the defaults are those of a new timeline.
struct Timeline {
    std::uint8_t mode = 1;  // 0 in order, 1 all at once, 2 events, 3 shuffled
    std::int32_t repeatTimeMs = 60000;
    bool repeatAfterTime = true;
    std::int32_t interval = 5000;  // stored in modes 0 and 3
    std::vector<std::vector<TimelineEvent>> eventLists;  // stored in mode 2
};

// Documents from this version on store the repeat fields in every mode.
inline constexpr std::uint32_t kRepeatFieldsVersion = 0x2040005;

// A background or foreground folder. The layer's record goes into the
// folder's keyed sub-folder as raw bytes; the default, an empty record,
// reads as a layer with all its defaults. Without a record (std::nullopt)
// the folder is written with no items, so that a reader finds no record.
struct LayerFolder {
    std::optional<std::vector<std::uint8_t>> record = std::vector<std::uint8_t>{};
    // Sub-folders after the record's data item (see Layers.h).
    ItemList extra;
    // The default background: written for the document's version, whose
    // sound entry depends on it.
    bool isDefaultBackground = false;
};

// The layers of a new document: a black background without a sound, no
// foreground (see Layers.h).
LayerFolder DefaultBackgroundLayer(std::uint32_t version = kCurrentVersion);
LayerFolder DefaultForegroundLayer();

// A whole document. A part left empty (std::nullopt) has no folder at all.
struct Document {
    Guid identifier = kIdentifier1;
    std::uint32_t version = kCurrentVersion;
    std::optional<LayerFolder> background = DefaultBackgroundLayer();
    std::optional<Timeline> timeline = Timeline{};
    std::optional<Settings> settings = Settings{};
    std::optional<LayerFolder> foreground = DefaultForegroundLayer();
    std::optional<std::uint32_t> spriteSetCount = 0;
};

std::vector<std::uint8_t> EncodeSettings(const Settings& settings);
// The repeat fields are written when the version or the mode makes a
// reader expect them.
std::vector<std::uint8_t> EncodeTimeline(const Timeline& timeline, std::uint32_t version);
bool TimelineStoresRepeat(std::uint8_t mode, std::uint32_t version);

// Folders 1 to 5 in number order. The container is returned unencoded so
// that callers can add folders or override numbers before encoding.
Container BuildDocument(const Document& document);

}  // namespace docwriter
