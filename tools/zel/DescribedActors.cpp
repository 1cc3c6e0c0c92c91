/*
 * Builds actors and their frames from a JSON description and adds them to a container.
 * AddDescribedActorFolders hands each entry to ParseActor, which calls ParseFrame for each listed
 * frame, and that runs the base, text and shape parsers over one Frame. Apart from "folder" and
 * "actor", keys may be left out, and the docwriter defaults then mostly stay in place. Errors go
 * through JsonNode::Fail, which must not return: FrameTypeOf and ShapeTypeOf have no value to give
 * after it.
 */
#include "DescribedActors.h"

#include <stdexcept>
#include <system_error>
#include <string>

#include "DescribedResources.h"
#include "docwriter/FileIo.h"

namespace zel {

namespace {

std::int32_t FrameTypeOf(const JsonNode& node) {
    // An integer is passed on as it is, so a description can also hold a type that has no name
    // here.
    if (!node.IsString()) return static_cast<std::int32_t>(node.Integer(INT32_MIN, INT32_MAX));
    const std::string name = node.String();
    if (name == "image") return docwriter::kFrameImage;
    if (name == "text") return docwriter::kFrameText;
    if (name == "shape") return docwriter::kFrameShape;
    node.Fail("expected \"image\", \"text\", \"shape\" or an integer");
}

std::int32_t ShapeTypeOf(const JsonNode& node) {
    if (!node.IsString()) return static_cast<std::int32_t>(node.Integer(INT32_MIN, INT32_MAX));
    const std::string name = node.String();
    // The index is the stored value, from 0 for block to 5 for star, so the order must not change.
    const char* names[] = {"block", "circle", "ellipse", "rectangle", "polygon", "star"};
    for (std::int32_t i = 0; i < 6; ++i)
        if (name == names[i]) return i;
    node.Fail("expected \"block\", \"circle\", \"ellipse\", \"rectangle\", \"polygon\", \"star\" or an integer");
}

// [a, b, ...] of exactly `count` 32-bit integers.
std::vector<std::int32_t> Integers(const JsonNode& node, std::size_t count) {
    std::vector<std::int32_t> values;
    for (const JsonNode& element : node.Elements())
        values.push_back(static_cast<std::int32_t>(element.Integer(INT32_MIN, INT32_MAX)));
    // Callers index the result without checking its size, so a list that is too short or too long
    // has to stop here.
    if (values.size() != count) node.Fail("expected " + std::to_string(count) + " integers");
    return values;
}

// The range takes both the signed and the unsigned spelling of the same 32 bits: 4294967295 and -1
// both end up as -1.
std::int32_t Colour(const JsonNode& node, const char* key, std::int32_t fallback) {
    if (!node.Has(key)) return fallback;
    return static_cast<std::int32_t>(node.Child(key).Integer(INT32_MIN, 0xFFFFFFFFLL));
}

// The frame comes in with its defaults, and each field is its own fallback, so an absent key
// changes nothing.
void ParseBase(const JsonNode& node, docwriter::Frame& frame) {
    frame.duration = node.IntegerOr("duration", frame.duration);
    frame.flags = node.IntegerOr("flags", frame.flags);
    frame.sizeX = node.IntegerOr("sizeX", frame.sizeX);
    frame.sizeY = node.IntegerOr("sizeY", frame.sizeY);
    frame.angle = node.IntegerOr("angle", frame.angle);
    frame.percent = node.IntegerOr("percent", frame.percent);
    if (node.Has("sourceRect")) {
        // The order in the list is left, top, right, bottom.
        const std::vector<std::int32_t> r = Integers(node.Child("sourceRect"), 4);
        frame.sourceLeft = r[0];
        frame.sourceTop = r[1];
        frame.sourceRight = r[2];
        frame.sourceBottom = r[3];
    }
    if (node.Has("offset")) {
        const std::vector<std::int32_t> offset = Integers(node.Child("offset"), 2);
        frame.offsetX = offset[0];
        frame.offsetY = offset[1];
    }
    if (node.Has("baseFields"))
        frame.baseFieldCount = static_cast<int>(node.Child("baseFields").Integer(0, docwriter::kFrameBaseFieldCount));
}

void ParseShape(const JsonNode& node, docwriter::Frame& frame) {
    if (node.Has("shape")) frame.shapeType = ShapeTypeOf(node.Child("shape"));
    frame.width = node.IntegerOr("width", frame.width);
    frame.height = node.IntegerOr("height", frame.height);
    frame.fillColour = Colour(node, "fillColour", frame.fillColour);
    frame.lineWidth = node.IntegerOr("lineWidth", frame.lineWidth);
    frame.lineColour = Colour(node, "lineColour", frame.lineColour);
    frame.points = node.IntegerOr("points", frame.points);
    frame.starDepth = node.IntegerOr("starDepth", frame.starDepth);
    if (node.Has("shapeFields"))
        frame.shapeFieldCount = static_cast<int>(node.Child("shapeFields").Integer(0, docwriter::kShapeFieldCount));
}

// The rich text inline ("rtf") or as the bytes of a file ("rtfFile").
void ParseText(const JsonNode& node, const std::filesystem::path& baseDir, docwriter::Frame& frame) {
    // Refused because the file would otherwise silently replace the inline text.
    if (node.Has("rtf") && node.Has("rtfFile")) node.Fail("expected \"rtf\" or \"rtfFile\", not both");
    frame.rtf = node.StringOr("rtf", frame.rtf);
    if (node.Has("rtfFile")) {
        const JsonNode file = node.Child("rtfFile");
        // A relative path is taken from baseDir; an absolute one replaces it, as path's operator/
        // does.
        const std::filesystem::path resolved = baseDir / file.String();
        try {
            const std::vector<std::uint8_t> bytes = docwriter::ReadFile(resolved);
            frame.rtf.assign(bytes.begin(), bytes.end());
        } catch (const std::system_error& e) {
            // The failure is reported at the "rtfFile" value, with the resolved path and the
            // system's reason. Only system_error is turned into such a message; other exceptions
            // pass through.
            file.Fail("cannot read " + resolved.string() + ": " + e.code().message());
        }
    }
    frame.wrapWidth = node.IntegerOr("wrapWidth", frame.wrapWidth);
    frame.backgroundColour = Colour(node, "backgroundColour", frame.backgroundColour);
    if (node.Has("textFields"))
        frame.textFieldCount = static_cast<int>(node.Child("textFields").Integer(0, docwriter::kTextFieldCount));
}

}  // namespace

docwriter::Frame ParseFrame(const JsonNode& node, const std::filesystem::path& baseDir) {
    // This list has to name every key that is read below and in the three parsers, so a new key
    // needs adding in both places.
    node.ExpectObject({"type", "duration", "flags", "sizeX", "sizeY", "angle", "percent", "sourceRect", "offset",
                       "baseFields", "image", "rtf", "rtfFile", "wrapWidth", "backgroundColour", "textFields", "shape", "width",
                       "height", "fillColour", "lineWidth", "lineColour", "points", "starDepth", "shapeFields"});
    docwriter::Frame frame;
    if (node.Has("type")) frame.type = FrameTypeOf(node.Child("type"));
    // All three parsers run whatever the type is, so an image frame may carry text or shape values
    // too.
    ParseBase(node, frame);
    if (node.Has("image")) frame.source = ParseImageRef(node.Child("image"));
    ParseText(node, baseDir, frame);
    ParseShape(node, frame);
    return frame;
}

docwriter::Actor ParseActor(const JsonNode& node, const std::filesystem::path& baseDir) {
    node.ExpectObject({"external", "libraryRef", "frameCount", "frames", "hasLifetime", "fixedLifetime",
                       "lifetimeMs", "randomExtraLifetime", "randomExtraRange", "fields"});
    docwriter::Actor actor;
    // An actor with a "libraryRef" is external unless the description says otherwise.
    actor.external = node.BooleanOr("external", node.Has("libraryRef"));
    if (node.Has("libraryRef")) actor.libraryRef = ParseImageRef(node.Child("libraryRef"));
    if (node.Has("frames"))
        for (const JsonNode& frame : node.Child("frames").Elements()) actor.frames.push_back(ParseFrame(frame, baseDir));
    // Set only when the key is present, so the declared count can differ from the list on purpose,
    // say 5 declared with 2 frames given. The fallback 0 is therefore not used.
    if (node.Has("frameCount")) actor.declaredFrameCount = node.IntegerOr<std::int32_t>("frameCount", 0);
    actor.hasLifetime = node.BooleanOr("hasLifetime", actor.hasLifetime);
    actor.fixedLifetime = node.IntegerOr("fixedLifetime", actor.fixedLifetime);
    actor.lifetimeMs = node.IntegerOr("lifetimeMs", actor.lifetimeMs);
    actor.randomExtraLifetime = node.BooleanOr("randomExtraLifetime", actor.randomExtraLifetime);
    actor.randomExtraRange = node.IntegerOr("randomExtraRange", actor.randomExtraRange);
    if (node.Has("fields"))
        actor.fieldCount = static_cast<int>(node.Child("fields").Integer(0, docwriter::kActorFieldCount));
    return actor;
}

// Entries are added one by one, so when one fails, the folders of those before it are already in
// the container.
void AddDescribedActorFolders(const JsonNode& folders, std::uint32_t version, docwriter::Container& container,
                              const std::filesystem::path& baseDir) {
    for (const JsonNode& element : folders.Elements()) {
        element.ExpectObject({"folder", "actor"});
        // Without this check a missing "folder" would quietly become folder 0 below.
        for (const char* key : {"folder", "actor"})
            if (!element.Has(key)) element.Child(key).Fail("missing");
        const auto number = element.IntegerOr<std::uint32_t>("folder", 0);
        // The search covers folders that were in the container before this call as well as those
        // added by earlier entries. It has to come before AddFolder, which would otherwise make
        // the number look taken.
        if (container.FindFolder(number) != nullptr)
            element.Child("folder").Fail("folder " + std::to_string(number) + " is written twice");
        docwriter::AddActor(container.AddFolder(number), ParseActor(element.Child("actor"), baseDir), version);
    }
}

}  // namespace zel
