/*
 * Turns the swarm settings into the bytes of the kind's record, stopping after the requested
 * number of fields.
 */
#include "docwriter/SwarmRecord.h"

#include <cstring>

#include "docwriter/Record.h"

namespace docwriter {

namespace {

// Writes the low 32 bits first: 1.0 goes in as 0x00000000 and then 0x3FF00000. memcpy reads the
// bit pattern without breaking the aliasing rules.
void Double(Record& record, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    record.U32(std::uint32_t(bits)).U32(std::uint32_t(bits >> 32));
}

}  // namespace

std::vector<std::uint8_t> EncodeSwarm(const SwarmRecord& r) {
    Record w;
    int left = r.fields;
    // Each field is written while the count lasts.
    const auto more = [&] { return left-- > 0; };
    // With fields = 4 the record ends after leaderCount.
    if (more()) w.Bool(r.reservedFlag1);
    if (more()) w.Bool(r.reservedFlag2);
    if (more()) w.Bool(r.reservedFlag3);
    if (more()) w.I32(r.leaderCount);
    if (more()) Double(w, r.leaderSpeed);
    if (more()) Double(w, r.leaderTurnLimit);
    if (more()) w.I32(r.margin);
    if (more()) w.Bool(r.reservedFlag4);
    if (more()) w.I32(r.followerCount);
    if (more()) Double(w, r.followerSpeed);
    if (more()) Double(w, r.followerTurnLimit);
    return w.Take();
}

}  // namespace docwriter
