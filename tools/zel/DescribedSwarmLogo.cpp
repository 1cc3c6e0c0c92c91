/*
 * Parses the "swarm" and "logo" objects for the table in DescribedKinds and returns each as
 * encoded record bytes. Both start from a default docwriter record, replace the fields given and
 * encode the result; a logo also collects a list of commands, each parsed in the same way.
 */
#include "DescribedSwarmLogo.h"

#include <cstdint>
#include <limits>

#include "docwriter/LogoRecord.h"
#include "docwriter/SwarmRecord.h"

namespace zel {

namespace {

// The floating-point counterpart of the IntegerOr reads. Child is asked only for a key that is
// present.
double NumberOr(const JsonNode& node, const char* key, double fallback) {
    return node.Has(key) ? node.Child(key).Number() : fallback;
}

// Each command starts from fresh defaults; nothing carries over from the command before it.
docwriter::LogoCommand ParseCommand(const JsonNode& node) {
    node.ExpectObject({"opcode", "x", "y", "angle", "duration", "spare", "colour"});
    docwriter::LogoCommand c;
    c.opcode = node.IntegerOr("opcode", c.opcode);
    c.x = node.IntegerOr("x", c.x);
    c.y = node.IntegerOr("y", c.y);
    c.angle = node.IntegerOr("angle", c.angle);
    c.duration = node.IntegerOr("duration", c.duration);
    c.spare = node.IntegerOr("spare", c.spare);
    c.colour = node.IntegerOr("colour", c.colour);
    return c;
}

}  // namespace

std::vector<std::uint8_t> ParseSwarmRecord(const JsonNode& node) {
    node.ExpectObject({"reservedFlag1", "reservedFlag2", "reservedFlag3", "leaderCount", "leaderSpeed",
                       "leaderTurnLimit", "margin", "reservedFlag4", "followerCount", "followerSpeed",
                       "followerTurnLimit", "fields"});
    docwriter::SwarmRecord r;
    r.reservedFlag1 = node.BooleanOr("reservedFlag1", r.reservedFlag1);
    r.reservedFlag2 = node.BooleanOr("reservedFlag2", r.reservedFlag2);
    r.reservedFlag3 = node.BooleanOr("reservedFlag3", r.reservedFlag3);
    r.leaderCount = node.IntegerOr("leaderCount", r.leaderCount);
    r.leaderSpeed = NumberOr(node, "leaderSpeed", r.leaderSpeed);
    r.leaderTurnLimit = NumberOr(node, "leaderTurnLimit", r.leaderTurnLimit);
    r.margin = node.IntegerOr("margin", r.margin);
    r.reservedFlag4 = node.BooleanOr("reservedFlag4", r.reservedFlag4);
    r.followerCount = node.IntegerOr("followerCount", r.followerCount);
    r.followerSpeed = NumberOr(node, "followerSpeed", r.followerSpeed);
    r.followerTurnLimit = NumberOr(node, "followerTurnLimit", r.followerTurnLimit);
    // Eleven is the number of values read above, the reserved flags included, so they count when a
    // record is cut short.
    if (node.Has("fields")) r.fields = int(node.Child("fields").Integer(0, 11));
    return docwriter::EncodeSwarm(r);
}

std::vector<std::uint8_t> ParseLogoRecord(const JsonNode& node) {
    node.ExpectObject({"spriteCount", "commands", "commandCount"});
    docwriter::LogoRecord r;
    r.spriteCount = node.IntegerOr("spriteCount", r.spriteCount);
    // Commands are appended in the order of the array.
    if (node.Has("commands"))
        for (const JsonNode& c : node.Child("commands").Elements()) r.commands.push_back(ParseCommand(c));
    // Set only when given, and independent of how many commands were read: two commands with a
    // "commandCount" of 5 keep 5 as the declared number.
    if (node.Has("commandCount")) r.declaredCommandCount = node.IntegerOr<std::int32_t>("commandCount", 0);
    return docwriter::EncodeLogo(r);
}

}  // namespace zel
