/*
 * Encodes the oscilloscope fields and installs them, with the class identifier, in a behaviour.
 */
#include "docwriter/OscilloscopeRecord.h"

#include <iterator>

#include "docwriter/Record.h"

namespace docwriter {

std::vector<std::uint8_t> EncodeOscilloscope(const OscilloscopeRecord& r) {
    Record record;
    // The array order is the stored order: fields = 3 writes spriteCount, xTime2 and yTime2. A
    // count above 11 stops at the array's end.
    const std::int32_t values[] = {r.spriteCount, r.xTime2,  r.yTime2,  r.xPlace2,    r.yPlace2,  r.xTime1,
                                   r.yTime1,      r.xPlace1, r.yPlace1, r.introTime, r.outroTime};
    for (int i = 0; i < r.fields && i < int(std::size(values)); ++i) record.I32(values[i]);
    return record.Take();
}

void SetOscilloscope(Behaviour& behaviour, const OscilloscopeRecord& record) {
    behaviour.classId = kOscilloscopeBehaviour;
    // AddBehaviour would write leftover inline bytes into the data item.
    behaviour.inlineRecord.clear();
    behaviour.kindRecord = EncodeOscilloscope(record);
}

}  // namespace docwriter
