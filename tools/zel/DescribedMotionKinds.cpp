/*
 * Reads the "scroll", "starField" and "oscilloscope" objects of a behaviour and writes the result
 * straight into the caller's Behaviour through the docwriter setters, instead of handing back
 * bytes. Each parser starts from a default record and replaces the fields that are named. The
 * caller has to read "classId" into the behaviour before calling ParseMotionKindRecord, which
 * saves that value and may put it back.
 */
#include "DescribedMotionKinds.h"

#include "docwriter/OscilloscopeRecord.h"
#include "docwriter/ScrollRecord.h"
#include "docwriter/StarFieldRecord.h"

namespace zel {

namespace {

// Takes the parameter by value as the set of defaults and returns the changed copy. Given {"base":
// 5}, only base changes; spread, period and amplitude stay as that particular parameter of the
// record had them.
docwriter::VaryingParameter ParseVarying(const JsonNode& node, docwriter::VaryingParameter p) {
    node.ExpectObject({"base", "spread", "period", "amplitude"});
    p.base = node.IntegerOr("base", p.base);
    p.spread = node.IntegerOr("spread", p.spread);
    p.period = node.IntegerOr("period", p.period);
    p.amplitude = node.IntegerOr("amplitude", p.amplitude);
    return p;
}

docwriter::ScrollRecord ParseScroll(const JsonNode& node) {
    node.ExpectObject({"spriteCount", "speed", "direction", "spin", "turn", "rotateWithDirection", "fields"});
    docwriter::ScrollRecord r;
    r.spriteCount = node.IntegerOr("spriteCount", r.spriteCount);
    if (node.Has("speed")) r.speed = ParseVarying(node.Child("speed"), r.speed);
    if (node.Has("direction")) r.direction = ParseVarying(node.Child("direction"), r.direction);
    if (node.Has("spin")) r.spin = ParseVarying(node.Child("spin"), r.spin);
    if (node.Has("turn")) r.turn = ParseVarying(node.Child("turn"), r.turn);
    r.rotateWithDirection = node.BooleanOr("rotateWithDirection", r.rotateWithDirection);
    // The limit matches the single values read above: spriteCount, rotateWithDirection and four
    // varying parameters of four numbers each, 2 + 4 * 4 = 18. A new value in the record moves
    // this limit too.
    if (node.Has("fields")) r.fields = int(node.Child("fields").Integer(0, 18));
    return r;
}

docwriter::StarFieldRecord ParseStarField(const JsonNode& node) {
    node.ExpectObject(
        {"starCount", "speed", "spread", "depth", "faceOutwards", "spin", "twist", "towardsViewer", "fields"});
    docwriter::StarFieldRecord r;
    r.starCount = node.IntegerOr("starCount", r.starCount);
    r.speed = node.IntegerOr("speed", r.speed);
    r.spread = node.IntegerOr("spread", r.spread);
    r.depth = node.IntegerOr("depth", r.depth);
    r.faceOutwards = node.BooleanOr("faceOutwards", r.faceOutwards);
    r.spin = node.IntegerOr("spin", r.spin);
    r.twist = node.IntegerOr("twist", r.twist);
    r.towardsViewer = node.IntegerOr("towardsViewer", r.towardsViewer);
    // Eight is the number of values read above, each key other than "fields" being one.
    if (node.Has("fields")) r.fields = int(node.Child("fields").Integer(0, 8));
    return r;
}

docwriter::OscilloscopeRecord ParseOscilloscope(const JsonNode& node) {
    node.ExpectObject({"spriteCount", "xTime2", "yTime2", "xPlace2", "yPlace2", "xTime1", "yTime1", "xPlace1",
                       "yPlace1", "introTime", "outroTime", "fields"});
    docwriter::OscilloscopeRecord r;
    r.spriteCount = node.IntegerOr("spriteCount", r.spriteCount);
    r.xTime2 = node.IntegerOr("xTime2", r.xTime2);
    r.yTime2 = node.IntegerOr("yTime2", r.yTime2);
    r.xPlace2 = node.IntegerOr("xPlace2", r.xPlace2);
    r.yPlace2 = node.IntegerOr("yPlace2", r.yPlace2);
    r.xTime1 = node.IntegerOr("xTime1", r.xTime1);
    r.yTime1 = node.IntegerOr("yTime1", r.yTime1);
    r.xPlace1 = node.IntegerOr("xPlace1", r.xPlace1);
    r.yPlace1 = node.IntegerOr("yPlace1", r.yPlace1);
    r.introTime = node.IntegerOr("introTime", r.introTime);
    r.outroTime = node.IntegerOr("outroTime", r.outroTime);
    // Eleven values: spriteCount, eight time and place numbers, introTime and outroTime.
    if (node.Has("fields")) r.fields = int(node.Child("fields").Integer(0, 11));
    return r;
}

}  // namespace

// The keys are tried in a fixed order and the first one present supplies the record. Without any
// of them the behaviour is left untouched.
bool ParseMotionKindRecord(const JsonNode& behaviour, docwriter::Behaviour& b) {
    // Taken before the setters run, since they make the behaviour one of their own kind and so
    // replace the class identifier.
    const docwriter::Guid named = b.classId;
    bool found = true;
    if (behaviour.Has("scroll"))
        docwriter::SetScroll(b, ParseScroll(behaviour.Child("scroll")));
    else if (behaviour.Has("starField"))
        docwriter::SetStarField(b, ParseStarField(behaviour.Child("starField")));
    else if (behaviour.Has("oscilloscope"))
        docwriter::SetOscilloscope(b, ParseOscilloscope(behaviour.Child("oscilloscope")));
    else
        found = false;
    // A class identifier given beside the record stays.
    if (found && behaviour.Has("classId")) b.classId = named;
    return found;
}

}  // namespace zel
