/*
 * Encodes the bounce, blank and banner structs into flat byte records. Each encoder passes its
 * fields in stored order, as small callbacks, to a Fields object that stops writing once the
 * struct's limit is reached. The order of the Add calls is therefore the layout, and moving one
 * changes both the record and what a short limit keeps.
 */
#include "docwriter/BehaviourKinds.h"

#include <cstring>
#include <functional>

#include "docwriter/Record.h"

namespace docwriter {

namespace {

// Writes fields one at a time until `limit` of them are written.
class Fields {
public:
    explicit Fields(int limit) : limit_(limit) {}
    Fields& Add(const std::function<void(Record&)>& write) {
        // The callback runs here or not at all, so capturing the record by reference is enough. A
        // limit of 0 leaves the record empty.
        if (written_ < limit_) write(record_);
        ++written_;
        return *this;
    }
    std::vector<std::uint8_t> Take() { return record_.Take(); }

private:
    int limit_;
    int written_ = 0;
    Record record_;
};

// Copies the float's bytes unchanged, so that gravity is stored as a bit pattern and not rounded
// to an integer: 1.0f gives 0x3F800000.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

std::vector<std::uint8_t> EncodeBounce(const BounceRecord& r) {
    Fields f(r.fields);
    f.Add([&](Record& w) { w.I32(r.spriteCount); })
        .Add([&](Record& w) { w.I32(r.speed); })
        .Add([&](Record& w) { w.Bool(r.collide); })
        .Add([&](Record& w) { w.Bool(r.reservedFlag); })
        .Add([&](Record& w) { w.Bool(r.enterFromEdges); })
        .Add([&](Record& w) { w.I32(r.gravityDirection); })
        .Add([&](Record& w) { w.U32(Bits(r.gravity)); })
        .Add([&](Record& w) { w.Bool(r.rotate); })
        .Add([&](Record& w) { w.Bool(r.centreBounce); })
        .Add([&](Record& w) { w.I32(r.restartDelay); });
    return f.Take();
}

std::vector<std::uint8_t> EncodeBlank(const BlankRecord& r) {
    Fields f(r.fields);
    f.Add([&](Record& w) { w.I32(r.spriteCount); })
        .Add([&](Record& w) { w.Bool(r.imprint); })
        .Add([&](Record& w) { w.I32(r.interval); })
        .Add([&](Record& w) { w.Bool(r.randomStartFrame); })
        .Add([&](Record& w) { w.I32(r.angle); })
        .Add([&](Record& w) { w.I32(r.angleVariation); })
        .Add([&](Record& w) { w.Bool(r.restoreOnStop); });
    return f.Take();
}

std::vector<std::uint8_t> EncodeBanner(const BannerRecord& r) {
    Fields f(r.fields);
    f.Add([&](Record& w) { w.I32(r.placement); })
        .Add([&](Record& w) { w.I32(r.x); })
        .Add([&](Record& w) { w.I32(r.y); })
        .Add([&](Record& w) { w.I32(r.entryDuration); });
    // Skipping the Add call, not just the write, keeps the direction from using up a field. With
    // fields = 5, the fifth one is delayEntry when entryDuration is 0 and entryDirection
    // otherwise.
    if (r.entryDuration != 0) f.Add([&](Record& w) { w.I32(r.entryDirection); });
    f.Add([&](Record& w) { w.Bool(r.delayEntry); })
        .Add([&](Record& w) { w.I32(r.entryDelay); })
        .Add([&](Record& w) { w.I32(r.exitDuration); });
    if (r.exitDuration != 0) f.Add([&](Record& w) { w.I32(r.exitDirection); });
    f.Add([&](Record& w) { w.Bool(r.exitAfterHold); }).Add([&](Record& w) { w.I32(r.holdTime); });
    return f.Take();
}

}  // namespace docwriter
