/*
 * Builds a container from a parsed JSON description in two stages. ParseDocument first fills a
 * Document from the sections the JSON holds, and BuildDocument makes the container from it. Sprite
 * sets, resources, actor folders and raw folders are then added to that container, in this order.
 * The parsers of settings, timeline, background and foreground refuse unknown keys before reading
 * values and start from a default record, so a key left out keeps that record's default. A problem
 * found in the JSON leaves through JsonNode::Fail as a DescriptionError with the path of the
 * value.
 */
#include "Description.h"

#include <cstdint>
#include <string>

#include "DescribedActors.h"
#include "DescribedResources.h"
#include "DescribedSpriteSets.h"
#include "docwriter/SpriteSets.h"
#include "JsonNode.h"
#include "RawFolders.h"
#include "docwriter/Document.h"
#include "docwriter/Layers.h"

namespace zel {

namespace {

using docwriter::Document;

docwriter::Guid ParseIdentifier(const JsonNode& node) {
    // Integer has already refused all but 1 and 2, so the default branch is reached with 2 only.
    switch (node.Integer(1, 2)) {
    case 1: return docwriter::kIdentifier1;
    default: return docwriter::kIdentifier2;
    }
}

// Takes a plain integer from 0 to 4294967295, or a string for those who prefer hex. A string of
// decimal digits is refused, since the "0x" prefix is required.
std::uint32_t ParseVersion(const JsonNode& node) {
    if (!node.IsString()) return static_cast<std::uint32_t>(node.Integer(0, 0xFFFFFFFF));
    std::string text = node.String();
    // A length of 3 to 10 means the prefix and 1 to 8 digits, so "0x" alone fails. The length is
    // tested first, which keeps the indexing of text[0] and text[1] within the string.
    bool hex = text.size() > 2 && text.size() <= 10 && text[0] == '0' &&
               (text[1] == 'x' || text[1] == 'X') &&
               text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    if (!hex) node.Fail("expected an integer or a \"0x\" string of 1 to 8 hex digits");
    // Eight hex digits are at most 0xFFFFFFFF, so stoul cannot overflow and the cast loses
    // nothing. For example, "0x1F" is cut to "1F" and gives 31.
    return static_cast<std::uint32_t>(std::stoul(text.substr(2), nullptr, 16));
}

docwriter::Settings ParseSettings(const JsonNode& node) {
    node.ExpectObject({"useDesktopMode", "width", "height", "bitsPerPixel", "reserved",
                       "sampleRate", "stereo", "name", "flipOption", "storedPath",
                       "desktopFlag", "caption", "fields"});
    // The defaults live in docwriter::Settings alone: each field is passed as its own fallback.
    // IntegerOr also takes its limits from the type of that fallback, so a number too large for a
    // field is refused instead of being cut to fit.
    docwriter::Settings s;
    s.UseDesktopMode = node.BooleanOr("useDesktopMode", s.UseDesktopMode);
    s.Width = node.IntegerOr("width", s.Width);
    s.Height = node.IntegerOr("height", s.Height);
    s.BitsPerPixel = node.IntegerOr("bitsPerPixel", s.BitsPerPixel);
    s.Reserved = node.IntegerOr("reserved", s.Reserved);
    s.SampleRate = node.IntegerOr("sampleRate", s.SampleRate);
    s.Stereo = node.BooleanOr("stereo", s.Stereo);
    s.Name = node.StringOr("name", s.Name);
    s.FlipOption = node.IntegerOr("flipOption", s.FlipOption);
    s.StoredPath = node.StringOr("storedPath", s.StoredPath);
    s.DesktopFlag = node.IntegerOr("desktopFlag", s.DesktopFlag);
    s.Caption = node.StringOr("caption", s.Caption);
    // Read with Integer and not IntegerOr because the upper limit is the number of fields there
    // are, not the range of the type.
    if (node.Has("fields"))
        s.FieldCount =
            static_cast<int>(node.Child("fields").Integer(0, docwriter::kSettingsFieldCount));
    return s;
}

// Reads one list of events in the order given. An empty array gives an empty list.
std::vector<docwriter::TimelineEvent> ParseEventList(const JsonNode& node) {
    std::vector<docwriter::TimelineEvent> events;
    for (const JsonNode& element : node.Elements()) {
        element.ExpectObject({"kind", "time"});
        // Both keys are required. Child of an absent key still carries a path, so the error names
        // the missing key, as in "timeline.eventLists[0][2].time: missing".
        for (const char* key : {"kind", "time"})
            if (!element.Has(key)) element.Child(key).Fail("missing");
        // The zeros are never used, as both keys are known to be present. IntegerOr is called for
        // its range check: kind must be 0 to 255 and time must fit a signed 32-bit integer.
        events.push_back({element.IntegerOr<std::uint8_t>("kind", 0),
                          element.IntegerOr<std::int32_t>("time", 0)});
    }
    return events;
}

docwriter::Timeline ParseTimeline(const JsonNode& node) {
    node.ExpectObject({"mode", "repeatTimeMs", "repeatAfterTime", "interval", "eventLists"});
    docwriter::Timeline t;
    t.mode = node.IntegerOr("mode", t.mode);
    t.repeatTimeMs = node.IntegerOr("repeatTimeMs", t.repeatTimeMs);
    t.repeatAfterTime = node.BooleanOr("repeatAfterTime", t.repeatAfterTime);
    t.interval = node.IntegerOr("interval", t.interval);
    // An array of arrays: each inner array becomes one event list, and its place in the outer
    // array is kept.
    if (node.Has("eventLists"))
        for (const JsonNode& list : node.Child("eventLists").Elements())
            t.eventLists.push_back(ParseEventList(list));
    return t;
}

// A count alone writes folder 5 with no records; an array is written with
// its records after the other folders of the document.
std::uint32_t ParseSpriteSetCount(const JsonNode& node) {
    if (!node.IsArray()) return static_cast<std::uint32_t>(node.Integer(0, 0xFFFFFFFF));
    // The zero is only a placeholder. ParseDocument drops it again for an array, and
    // BuildFromDescription adds the folder itself.
    return 0;
}

// A raw record, written as it is given.
docwriter::LayerFolder ParseRawLayer(const JsonNode& node) {
    docwriter::LayerFolder layer;
    // The callers have checked that "record" is present, so null here was written on purpose and
    // gives a layer without a record. A string gives the record's bytes, and an empty string gives
    // a record of no bytes.
    JsonNode record = node.Child("record");
    if (record.IsNull())
        layer.record.reset();
    else
        layer.record = record.Hex();
    return layer;
}

docwriter::LayerFolder ParseBackground(const JsonNode& node) {
    node.ExpectObject({"record", "fill", "colour", "image", "imageMode", "imageBackColour", "patternColours",
                       "patternKind"});
    // A raw record takes the place of all the other keys: their names have been checked by now,
    // but their values are not read.
    if (node.Has("record")) return ParseRawLayer(node);
    docwriter::Background background;
    background.fillKind = node.IntegerOr("fill", background.fillKind);
    background.colour = static_cast<std::uint32_t>(node.IntegerOr("colour", background.colour));
    if (node.Has("image")) background.image = ParseImageRef(node.Child("image"));
    background.imageMode = node.IntegerOr("imageMode", background.imageMode);
    background.imageBackColour = node.IntegerOr("imageBackColour", background.imageBackColour);
    if (node.Has("patternColours"))
        for (const JsonNode& colour : node.Child("patternColours").Elements())
            background.patternColours.push_back(static_cast<std::uint32_t>(colour.Integer(0, 0xFFFFFFFF)));
    background.patternKind = node.IntegerOr("patternKind", background.patternKind);
    return docwriter::BackgroundLayer(background);
}

docwriter::LayerFolder ParseForeground(const JsonNode& node) {
    node.ExpectObject({"record", "enabled", "image", "placementMode", "anchor"});
    if (node.Has("record")) return ParseRawLayer(node);
    docwriter::Foreground foreground;
    // A foreground with an image is shown unless "enabled" says false, and one without an image is
    // hidden. So {"image": ...} is shown, {} is hidden, and {"enabled": true} alone fails on the
    // next line.
    foreground.enabled = node.BooleanOr("enabled", node.Has("image"));
    if (foreground.enabled && !node.Has("image")) node.Child("image").Fail("missing: a shown foreground needs its image");
    if (node.Has("image")) foreground.image = ParseImageRef(node.Child("image"));
    foreground.placementMode = node.IntegerOr("placementMode", foreground.placementMode);
    foreground.anchor = node.IntegerOr("anchor", foreground.anchor);
    return docwriter::ForegroundLayer(foreground);
}

// A key that is present and null leaves its folder out of the document.
template <class T, class Parse>
void ParseSection(const JsonNode& root, const char* key, std::optional<T>& target, Parse parse) {
    // An absent key leaves the target as Document's own default set it, which is not the same as
    // null.
    if (!root.Has(key)) return;
    JsonNode node = root.Child(key);
    if (node.IsNull())
        target.reset();
    else
        target = parse(node);
}

Document ParseDocument(const JsonNode& root) {
    Document document;
    // Identifier and version do not go through ParseSection, so null is an error for them and not
    // a way to leave them out.
    if (root.Has("identifier")) document.identifier = ParseIdentifier(root.Child("identifier"));
    if (root.Has("version")) document.version = ParseVersion(root.Child("version"));
    ParseSection(root, "background", document.background, ParseBackground);
    ParseSection(root, "timeline", document.timeline, ParseTimeline);
    ParseSection(root, "settings", document.settings, ParseSettings);
    ParseSection(root, "foreground", document.foreground, ParseForeground);
    ParseSection(root, "spriteSets", document.spriteSetCount, ParseSpriteSetCount);
    // Must follow the ParseSection call above, which has just stored the placeholder 0. Without
    // the reset, BuildDocument would be handed a count of 0 for a folder that is added later with
    // its records.
    if (root.Has("spriteSets") && root.Child("spriteSets").IsArray()) document.spriteSetCount.reset();
    return document;
}

}  // namespace

docwriter::Container BuildFromDescription(const nlohmann::json& description, const std::filesystem::path& baseDir) {
    // The empty path marks the root: errors on it read "top level", and its children's paths start
    // with the bare key.
    JsonNode root(description, "");
    root.ExpectObject({"identifier", "version", "settings", "timeline", "spriteSets",
                       "background", "foreground", "resources", "folders", "actorFolders"});
    docwriter::Container container = docwriter::BuildDocument(ParseDocument(root));
    if (root.Has("spriteSets") && root.Child("spriteSets").IsArray())
        docwriter::AddSpriteSetsFolder(container, ParseSpriteSets(root.Child("spriteSets")));
    if (root.Has("resources")) AddDescribedResources(root.Child("resources"), baseDir, container);
    // Takes the version from the container, not from the JSON, so it also works when the
    // description names no version.
    if (root.Has("actorFolders")) AddDescribedActorFolders(root.Child("actorFolders"), container.Version(), container);
    // Raw folders come last because AddRawFolder refuses a number the container already holds. A
    // clash with a folder made from another section is thus reported at the raw folder's own path.
    if (root.Has("folders")) AddRawFolders(root.Child("folders"), container);
    return container;
}

}  // namespace zel
