/*
 * Turns an actor and its frames into nested items under a parent. AddActor makes the actor's
 * sub-folder, stores its field record there, then adds the library reference and finally the
 * frames through AddFrame. The encoders in the anonymous namespace build the byte records, each
 * cut short by a field count from its struct. The version affects how items are keyed or wrapped,
 * not the bytes of these records.
 */
#include "docwriter/Actors.h"

#include "docwriter/Record.h"

namespace docwriter {

namespace {

std::vector<std::uint8_t> EncodeFrameBase(const Frame& frame) {
    Record record;
    int written = 0;
    // Each call uses up one field, so it must stay behind the flag test: a group that the flags
    // leave out then costs nothing. With flags 0x24 and baseFieldCount 3, duration, flags and
    // angle are written and the offset is cut. A group of several numbers counts once, so it is
    // never split.
    auto room = [&]() { return written++ < frame.baseFieldCount; };
    if (room()) record.I32(frame.duration);
    if (room()) record.I32(frame.flags);
    if ((frame.flags & 0x3) && room()) record.I32(frame.sizeX).I32(frame.sizeY);
    if ((frame.flags & 0x4) && room()) record.I32(frame.angle);
    if ((frame.flags & 0x8) && room()) record.I32(frame.percent);
    if ((frame.flags & 0x10) && room())
        record.I32(frame.sourceLeft).I32(frame.sourceTop).I32(frame.sourceRight).I32(frame.sourceBottom);
    if ((frame.flags & 0x20) && room()) record.I32(frame.offsetX).I32(frame.offsetY);
    return record.Take();
}

std::vector<std::uint8_t> EncodeText(const Frame& frame) {
    Record record;
    if (frame.textFieldCount > 0) record.String(frame.rtf);
    if (frame.textFieldCount > 1) record.I32(frame.wrapWidth);
    if (frame.textFieldCount > 2) record.I32(frame.backgroundColour);
    return record.Take();
}

std::vector<std::uint8_t> EncodeShape(const Frame& frame) {
    const std::int32_t fields[kShapeFieldCount] = {frame.shapeType, frame.width,     frame.height, frame.fillColour,
                                                   frame.lineWidth, frame.lineColour, frame.points, frame.starDepth};
    Record record;
    // The first bound keeps a shapeFieldCount above 8 from reading past the array.
    for (int i = 0; i < kShapeFieldCount && i < frame.shapeFieldCount; ++i) record.I32(fields[i]);
    return record.Take();
}

std::vector<std::uint8_t> EncodeActorFields(const Actor& actor) {
    // A declared count changes only this number; AddActor still adds every frame.
    const auto frameCount = actor.declaredFrameCount.value_or(std::int32_t(actor.frames.size()));
    Record record;
    const int count = actor.fieldCount;
    if (count > 0) record.Bool(actor.external);
    if (count > 1) record.I32(frameCount);
    if (count > 2) record.Bool(actor.hasLifetime);
    if (count > 3) record.I32(actor.fixedLifetime);
    if (count > 4) record.I32(actor.lifetimeMs);
    if (count > 5) record.Bool(actor.randomExtraLifetime);
    if (count > 6) record.I32(actor.randomExtraRange);
    return record.Take();
}

}  // namespace

void AddFrame(ItemList& parent, const Frame& frame, std::uint32_t version) {
    Item& folder = parent.SubFolder();
    folder.Data(Record().I32(frame.type).Take());
    folder.SubFolder().Data(EncodeFrameBase(frame));
    switch (frame.type) {
    case kFrameImage:
        // Versions 0x2040002 and 0x2040003 lie between the two limits: the image reference is no
        // longer wrapped, but the actor is still keyless.
        if (version <= kLastWrappedImageRefVersion)
            AddResourceRef(folder.SubFolder(), frame.source);
        else
            AddResourceRef(folder, frame.source);
        break;
    case kFrameText: folder.SubFolder().Data(EncodeText(frame)); break;
    case kFrameShape: folder.SubFolder().Data(EncodeShape(frame)); break;
    // Any other type gets just its type number and base record.
    default: break;
    }
}

void AddActor(ItemList& parent, const Actor& actor, std::uint32_t version) {
    Item& folder = version >= kFirstKeyedActorVersion ? parent.SubFolder(Record().I32(2).Take()) : parent.SubFolder();
    folder.Data(EncodeActorFields(actor));
    if (actor.external) AddResourceRef(folder, actor.libraryRef);
    for (const Frame& frame : actor.frames) AddFrame(folder, frame, version);
}

}  // namespace docwriter
