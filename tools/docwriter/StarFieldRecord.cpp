/*
 * Writes the star-field settings as a flat byte record and attaches it to a behaviour.
 */
#include "docwriter/StarFieldRecord.h"

#include "docwriter/Record.h"

namespace docwriter {

std::vector<std::uint8_t> EncodeStarField(const StarFieldRecord& r) {
    Record record;
    int left = r.fields;
    auto i32 = [&](std::int32_t v) {
        if (left-- > 0) record.I32(v);
    };
    i32(r.starCount);
    i32(r.speed);
    i32(r.spread);
    i32(r.depth);
    // The flag uses up one count like the integers do, so fields = 5 ends the record right after
    // it.
    if (left-- > 0) record.Bool(r.faceOutwards);
    i32(r.spin);
    i32(r.twist);
    i32(r.towardsViewer);
    return record.Take();
}

void SetStarField(Behaviour& behaviour, const StarFieldRecord& record) {
    behaviour.classId = kStarFieldBehaviour;
    behaviour.inlineRecord = EncodeStarField(record);
    behaviour.kindRecord.reset();
}

}  // namespace docwriter
