/*
 * Builds docwriter sprite sets from their description. ParseSpriteSets takes each set in array
 * order, and ParseSpriteSet fills in its name, behaviour and actors, the last through ParseActor.
 * ParseBehaviour gathers the class identifier, distributions and sounds, then lets the kind
 * parsers of DescribedKinds and DescribedMotionKinds supply the record. Throughout, an absent key
 * keeps the default of the docwriter type, while null, where it is accepted, removes the part.
 */
#include "DescribedSpriteSets.h"

#include <cctype>
#include <string>

#include "DescribedActors.h"
#include "DescribedKinds.h"
#include "DescribedMotionKinds.h"
#include "DescribedResources.h"

namespace zel {

namespace {

struct NamedKind {
    const char* name;
    const char* id;
};

// The identifiers are kept as text, so that a name and a written identifier go through the same
// conversion in ParseClassId.
constexpr NamedKind kKinds[] = {{"bounce", "46cd2bb0-b1b6-11d2-807d-000000000000"},
                                {"blank", "36994d50-e1ac-11d2-80e3-000000000000"},
                                {"scroll", "9037eb70-dc20-11d2-80d5-000000000000"},
                                {"banner", "a15bac50-c2ed-11d2-8090-000000000000"},
                                {"starField", "dd530080-db5a-11d2-80d3-000000000000"},
                                {"swarm", "1a21e2e7-1387-11d3-859a-0080c8472a3c"},
                                {"logo", "5af1d325-e3b5-451d-aff0-657109c05d2e"},
                                {"oscilloscope", "a023d430-e1a5-11d2-80e3-000000000000"}};

// Gives 0 to 15, or -1 for anything else: 'B' is lowered to 'b' and yields 1 + 10 = 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The text form's 32 digits in order; false when it is not one.
bool GuidDigits(const std::string& text, std::vector<std::uint8_t>& bytes) {
    static const std::size_t kDashes[] = {8, 13, 18, 23};
    if (text.size() != 36) return false;
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == kDashes[0] || i == kDashes[1] || i == kDashes[2] || i == kDashes[3];
        // A dash has to stand at each of the four places and nowhere else. That leaves exactly 36
        // - 4 = 32 digits, so the pairs read below never run past the end.
        if (dash != (text[i] == '-')) return false;
        if (!dash) digits += text[i];
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexDigit(digits[i]), low = HexDigit(digits[i + 1]);
        // Bytes of earlier pairs have been appended by now, so the vector means nothing to the
        // caller after false.
        if (high < 0 || low < 0) return false;
        bytes.push_back(std::uint8_t(high << 4 | low));
    }
    return true;
}

docwriter::Distribution ParseDistribution(const JsonNode& node) {
    node.ExpectObject({"featured", "featuredIndex", "featuredCount", "mode", "weightRatio", "cycleLength",
                       "repeatCount", "reverse", "fields"});
    docwriter::Distribution d;
    d.featured = node.BooleanOr("featured", d.featured);
    d.featuredIndex = node.IntegerOr("featuredIndex", d.featuredIndex);
    d.featuredCount = node.IntegerOr("featuredCount", d.featuredCount);
    d.mode = node.IntegerOr("mode", d.mode);
    d.weightRatio = node.IntegerOr("weightRatio", d.weightRatio);
    d.cycleLength = node.IntegerOr("cycleLength", d.cycleLength);
    d.repeatCount = node.IntegerOr("repeatCount", d.repeatCount);
    d.reverse = node.BooleanOr("reverse", d.reverse);
    if (node.Has("fields"))
        d.fieldCount = int(node.Child("fields").Integer(0, docwriter::kDistributionFieldCount));
    return d;
}

docwriter::SoundEntry ParseSound(const JsonNode& node) {
    node.ExpectObject({"soundType", "eventId", "name", "source", "loopCount", "volume"});
    docwriter::SoundEntry s;
    s.soundType = node.IntegerOr("soundType", s.soundType);
    s.eventId = node.IntegerOr("eventId", s.eventId);
    s.name = node.StringOr("name", s.name);
    if (node.Has("source")) s.source = ParseImageRef(node.Child("source"));
    s.loopCount = node.IntegerOr("loopCount", s.loopCount);
    s.volume = node.IntegerOr("volume", s.volume);
    return s;
}

docwriter::Behaviour ParseBehaviour(const JsonNode& node) {
    node.ExpectObject({"classId", "idName", "distributions", "distributionCount", "sounds", "soundCount",
                       "kindRecord", "bounce", "blank", "banner", "swarm", "logo", "takeOverPositions", "fields",
                       kMotionKindKeys[0], kMotionKindKeys[1], kMotionKindKeys[2]});
    docwriter::Behaviour b;
    if (node.Has("classId")) b.classId = ParseClassId(node.Child("classId"));
    b.idName = node.StringOr("idName", b.idName);
    if (node.Has("distributions"))
        for (const JsonNode& d : node.Child("distributions").Elements()) b.distributions.push_back(ParseDistribution(d));
    // The declared count is kept apart from the list and set only when given, so a description can
    // state a count that differs from its elements. The sound count and a set's actor count work
    // the same way.
    if (node.Has("distributionCount")) b.declaredDistributionCount = node.IntegerOr<std::int32_t>("distributionCount", 0);
    if (node.Has("sounds"))
        for (const JsonNode& s : node.Child("sounds").Elements()) b.sounds.push_back(ParseSound(s));
    if (node.Has("soundCount")) b.declaredSoundCount = node.IntegerOr<std::int32_t>("soundCount", 0);
    if (node.Has("kindRecord")) {
        const JsonNode record = node.Child("kindRecord");
        // Null takes the record away, whereas leaving the key out keeps the one a new Behaviour
        // has.
        if (record.IsNull())
            b.kindRecord.reset();
        else
            b.kindRecord = record.Hex();
    }
    // Fails beside "kindRecord" even when that is null, because the check there is for the key and
    // not its value.
    if (auto record = ParseKindRecord(node)) b.kindRecord = std::move(*record);
    // Has to follow the reading of "classId", which it preserves if the description gave one.
    ParseMotionKindRecord(node, b);
    b.takeOverPositions = node.BooleanOr("takeOverPositions", b.takeOverPositions);
    if (node.Has("fields")) b.fieldCount = int(node.Child("fields").Integer(0, 3));
    return b;
}

docwriter::SpriteSet ParseSpriteSet(const JsonNode& node) {
    node.ExpectObject({"name", "behaviour", "actors", "actorCount"});
    docwriter::SpriteSet set;
    set.name = node.StringOr("name", set.name);
    if (node.Has("behaviour")) {
        const JsonNode behaviour = node.Child("behaviour");
        // As with "kindRecord", null means a set without a behaviour and a missing key means the
        // default.
        if (behaviour.IsNull())
            set.behaviour.reset();
        else
            set.behaviour = ParseBehaviour(behaviour);
    }
    if (node.Has("actors"))
        for (const JsonNode& actor : node.Child("actors").Elements()) set.actors.push_back(ParseActor(actor));
    if (node.Has("actorCount")) set.declaredActorCount = node.IntegerOr<std::int32_t>("actorCount", 0);
    return set;
}

}  // namespace

docwriter::Guid ParseClassId(const JsonNode& node) {
    std::string text = node.String();
    for (const NamedKind& kind : kKinds)
        if (text == kind.name) text = kind.id;
    std::vector<std::uint8_t> digits;
    // Fail must not return here: the copy below relies on all 16 bytes being present.
    if (!GuidDigits(text, digits))
        node.Fail("expected a behaviour name or a class identifier such as 46cd2bb0-b1b6-11d2-807d-000000000000");
    // The first three groups are stored least significant byte first.
    const std::size_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    docwriter::Guid guid{};
    // Text 46cd2bb0-b1b6-11d2-807d-... is thus stored as b0 2b cd 46, b6 b1, d2 11, 80 7d and so
    // on, the last eight bytes keeping their order.
    for (std::size_t i = 0; i < 16; ++i) guid[i] = digits[order[i]];
    return guid;
}

std::vector<docwriter::SpriteSet> ParseSpriteSets(const JsonNode& sets) {
    std::vector<docwriter::SpriteSet> parsed;
    for (const JsonNode& set : sets.Elements()) parsed.push_back(ParseSpriteSet(set));
    return parsed;
}

}  // namespace zel
