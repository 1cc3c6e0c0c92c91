/*
 * Writes the scrolling fields in stored order and places them inside the behaviour's own data
 * item.
 */
#include "docwriter/ScrollRecord.h"

#include "docwriter/Record.h"

namespace docwriter {

std::vector<std::uint8_t> EncodeScroll(const ScrollRecord& r) {
    Record record;
    // One countdown is shared by all the fields: fields = 3 writes spriteCount and speed's base
    // and spread, 2 + 4 + 2 = 8 bytes.
    int left = r.fields;
    // Each field is written while the count lasts.
    auto i16 = [&](std::int16_t v) {
        if (left-- > 0) record.I16(v);
    };
    auto i32 = [&](std::int32_t v) {
        if (left-- > 0) record.I32(v);
    };
    i16(r.spriteCount);
    for (const VaryingParameter* p : {&r.speed, &r.direction, &r.spin, &r.turn}) {
        i32(p->base);
        i16(p->spread);
        i16(p->period);
        i16(p->amplitude);
    }
    if (left-- > 0) record.Bool(r.rotateWithDirection);
    return record.Take();
}

void SetScroll(Behaviour& behaviour, const ScrollRecord& record) {
    behaviour.classId = kScrollBehaviour;
    behaviour.inlineRecord = EncodeScroll(record);
    // An empty vector would still make AddBehaviour add a sub-folder; only nullopt leaves it out.
    behaviour.kindRecord.reset();
}

}  // namespace docwriter
