/*
 * Turns a behaviour's named kind object into the encoded bytes of that kind's own record.
 * ParseKindRecord goes through a table of keys and parsers and hands the child object to the
 * parser that matches. Each parser here fills a default-constructed docwriter record, overwrites
 * what the description gives and returns the bytes the docwriter encoder makes of it. The swarm
 * and logo parsers come from DescribedSwarmLogo and share the signature the table needs.
 */
#include "DescribedKinds.h"

#include "DescribedSwarmLogo.h"
#include "docwriter/BehaviourKinds.h"

namespace zel {

namespace {

// Each read passes the member's current value as its fallback, so an absent key keeps the default
// of BounceRecord. The key list names each key read below; a new field has to go into both.
std::vector<std::uint8_t> ParseBounce(const JsonNode& node) {
    node.ExpectObject({"spriteCount", "speed", "collide", "reservedFlag", "enterFromEdges", "gravityDirection",
                       "gravity", "rotate", "centreBounce", "restartDelay", "fields"});
    docwriter::BounceRecord r;
    r.spriteCount = node.IntegerOr("spriteCount", r.spriteCount);
    r.speed = node.IntegerOr("speed", r.speed);
    r.collide = node.BooleanOr("collide", r.collide);
    r.reservedFlag = node.BooleanOr("reservedFlag", r.reservedFlag);
    r.enterFromEdges = node.BooleanOr("enterFromEdges", r.enterFromEdges);
    r.gravityDirection = node.IntegerOr("gravityDirection", r.gravityDirection);
    if (node.Has("gravity")) r.gravity = node.Child("gravity").Float();
    r.rotate = node.BooleanOr("rotate", r.rotate);
    r.centreBounce = node.BooleanOr("centreBounce", r.centreBounce);
    r.restartDelay = node.IntegerOr("restartDelay", r.restartDelay);
    // The record's own default is the upper bound, so a description can lower the field count but
    // not raise it above what the record starts with.
    if (node.Has("fields")) r.fields = int(node.Child("fields").Integer(0, r.fields));
    return docwriter::EncodeBounce(r);
}

std::vector<std::uint8_t> ParseBlank(const JsonNode& node) {
    node.ExpectObject({"spriteCount", "imprint", "interval", "randomStartFrame", "angle", "angleVariation",
                       "restoreOnStop", "fields"});
    docwriter::BlankRecord r;
    r.spriteCount = node.IntegerOr("spriteCount", r.spriteCount);
    r.imprint = node.BooleanOr("imprint", r.imprint);
    r.interval = node.IntegerOr("interval", r.interval);
    r.randomStartFrame = node.BooleanOr("randomStartFrame", r.randomStartFrame);
    r.angle = node.IntegerOr("angle", r.angle);
    r.angleVariation = node.IntegerOr("angleVariation", r.angleVariation);
    r.restoreOnStop = node.BooleanOr("restoreOnStop", r.restoreOnStop);
    if (node.Has("fields")) r.fields = int(node.Child("fields").Integer(0, r.fields));
    return docwriter::EncodeBlank(r);
}

std::vector<std::uint8_t> ParseBanner(const JsonNode& node) {
    node.ExpectObject({"placement", "x", "y", "entryDuration", "entryDirection", "delayEntry", "entryDelay",
                       "exitDuration", "exitDirection", "exitAfterHold", "holdTime", "fields"});
    docwriter::BannerRecord r;
    r.placement = node.IntegerOr("placement", r.placement);
    r.x = node.IntegerOr("x", r.x);
    r.y = node.IntegerOr("y", r.y);
    r.entryDuration = node.IntegerOr("entryDuration", r.entryDuration);
    r.entryDirection = node.IntegerOr("entryDirection", r.entryDirection);
    r.delayEntry = node.BooleanOr("delayEntry", r.delayEntry);
    r.entryDelay = node.IntegerOr("entryDelay", r.entryDelay);
    r.exitDuration = node.IntegerOr("exitDuration", r.exitDuration);
    r.exitDirection = node.IntegerOr("exitDirection", r.exitDirection);
    r.exitAfterHold = node.BooleanOr("exitAfterHold", r.exitAfterHold);
    r.holdTime = node.IntegerOr("holdTime", r.holdTime);
    if (node.Has("fields")) r.fields = int(node.Child("fields").Integer(0, r.fields));
    return docwriter::EncodeBanner(r);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ParseKindRecord(const JsonNode& behaviour) {
    struct Kind {
        const char* key;
        std::vector<std::uint8_t> (*parse)(const JsonNode&);
    };
    static const Kind kKinds[] = {{"bounce", ParseBounce}, {"blank", ParseBlank}, {"banner", ParseBanner},
                                  {"swarm", ParseSwarmRecord}, {"logo", ParseLogoRecord}};
    // An optional rather than a plain vector, so that a record of zero bytes still counts as one
    // that was given.
    std::optional<std::vector<std::uint8_t>> record;
    // The loop does not stop at a match, because a second kind key further down the table has to
    // be noticed.
    for (const Kind& kind : kKinds) {
        if (!behaviour.Has(kind.key)) continue;
        const JsonNode node = behaviour.Child(kind.key);
        // With both "bounce" and "swarm" present, bounce is parsed first and the failure is then
        // reported at the swarm object, whatever their order in the description. A lone
        // "kindRecord" never gets here and is left to the caller.
        if (record || behaviour.Has("kindRecord")) node.Fail("a behaviour has one kind record");
        record = kind.parse(node);
    }
    return record;
}

}  // namespace zel
