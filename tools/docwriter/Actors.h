// The records of actors and their frames.
//
// An actor's record is a sub-folder (keyed by the 4-byte number 2 from
// version 0x2040004, keyless before) holding one data item: external,
// frameCount and the five lifetime fields; then the keyless sub-folders the
// record refers to in order: the library reference (external actors only)
// and one sub-folder per frame.
//
// A frame's sub-folder holds a data item with the frame type, then the base
// record's sub-folder (duration, flags and the fields the flags call for),
// then the kind's record: an image's resource reference (wrapped in one
// more sub-folder up to version 0x2040001), a text's sub-folder (string,
// wrap width, background colour) or a shape's sub-folder (eight int32).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docwriter/Container.h"
#include "docwriter/Formats.h"
#include "docwriter/Resources.h"

namespace docwriter {

inline constexpr std::int32_t kFrameImage = 0;
inline constexpr std::int32_t kFrameText = 1;
inline constexpr std::int32_t kFrameShape = 2;

inline constexpr std::uint32_t kFirstKeyedActorVersion = 0x2040004;
inline constexpr std::uint32_t kLastWrappedImageRefVersion = 0x2040001;

inline constexpr int kFrameBaseFieldCount = 7;
inline constexpr int kTextFieldCount = 3;
inline constexpr int kShapeFieldCount = 8;
inline constexpr int kActorFieldCount = 7;

struct Frame {
    // Any number may be written; 0 image, 1 text and 2 shape have a record.
    std::int32_t type = kFrameShape;

    // The base record. The fields after flags are written only when the
    // flags call for them: size 0x3, angle 0x4, percent 0x8, source 0x10,
    // offset 0x20.
    std::int32_t duration = 100;
    std::int32_t flags = 0;
    std::int32_t sizeX = 0;
    std::int32_t sizeY = 0;
    std::int32_t angle = 0;
    std::int32_t percent = 100;
    std::int32_t sourceLeft = 0;
    std::int32_t sourceTop = 0;
    std::int32_t sourceRight = 0;
    std::int32_t sourceBottom = 0;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    // The base record's fields in order (duration, flags, then one per
    // flagged group), 0 to 7; fewer cut the record short.
    int baseFieldCount = kFrameBaseFieldCount;

    // Image frames.
    ResourceRef source;

    // Text frames.
    std::string rtf;
    std::int32_t wrapWidth = -1;
    std::int32_t backgroundColour = -1;
    int textFieldCount = kTextFieldCount;

    // Shape frames.
    std::int32_t shapeType = 0;
    std::int32_t width = 40;
    std::int32_t height = 40;
    std::int32_t fillColour = 255;
    std::int32_t lineWidth = 2;
    std::int32_t lineColour = 128;
    std::int32_t points = 5;
    std::int32_t starDepth = 100;
    int shapeFieldCount = kShapeFieldCount;
};

struct Actor {
    bool external = false;
    ResourceRef libraryRef;  // written only for an external actor
    std::vector<Frame> frames;
    // Written in place of frames.size(), for records that lie about it.
    std::optional<std::int32_t> declaredFrameCount;
    bool hasLifetime = false;
    std::int32_t fixedLifetime = 0;
    std::int32_t lifetimeMs = 10000;
    bool randomExtraLifetime = false;
    std::int32_t randomExtraRange = 10000;
    // The data item's fields in order (external, frameCount, hasLifetime,
    // fixedLifetime, lifetimeMs, randomExtraLifetime, randomExtraRange),
    // 0 to 7; fewer cut the record short.
    int fieldCount = kActorFieldCount;
};

// Adds the frame as the next keyless sub-folder of `parent`.
void AddFrame(ItemList& parent, const Frame& frame, std::uint32_t version = kCurrentVersion);
// Adds the actor's record as the next sub-folder of `parent`, framed as
// documents of `version` frame it.
void AddActor(ItemList& parent, const Actor& actor, std::uint32_t version = kCurrentVersion);

}  // namespace docwriter
