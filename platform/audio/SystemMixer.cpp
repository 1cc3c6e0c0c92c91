// The system mixer stand-in: one virtual mixer with the three source lines
// the player knows (wave out, synthesizer, compact disc), each with a
// two-channel volume control. Its volumes scale our own output device's
// mix: wave-out the wave stream, the synthesizer the MIDI renderer; the
// compact-disc line has nothing to scale. The host's mixer is never touched.
#include <cstring>
#include <iterator>

#include "audio/DeviceState.h"
#include "platform/Platform.h"

namespace platform::audio {
namespace {

// Both volumes, left then right, run from 0 to 0xFFFF and change only under the device mutex; the
// other fields stay as initialised.
struct Line {
    DWORD componentType;
    const char* shortName;
    const char* name;
    DWORD volume[2];
};

Line g_lines[] = {
    {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, "Wave", "Wave Out", {0xFFFF, 0xFFFF}},
    {MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, "Synth", "SW Synth", {0xFFFF, 0xFFFF}},
    {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, "CD", "CD Audio", {0xFFFF, 0xFFFF}},
};
// A control id is this base plus the line's index in g_lines, so 100, 101 and 102 are the valid
// ids.
constexpr DWORD kControlIdBase = 100;
// Only ever compared, never dereferenced: there is a single mixer and no state per open.
HMIXER const kMixerHandle = reinterpret_cast<HMIXER>(uintptr_t(0x5E1E));

Line* LineOfType(DWORD componentType) {
    for (Line& line : g_lines)
        if (line.componentType == componentType) return &line;
    return nullptr;
}

Line* LineOfControl(DWORD controlId) {
    // An id below the base wraps round to a huge unsigned index, so the one upper bound check
    // rejects it too: 99 becomes the largest DWORD.
    DWORD index = controlId - kControlIdBase;
    return index < std::size(g_lines) ? &g_lines[index] : nullptr;
}

// The pointer must point into g_lines, as the lookups above return it.
DWORD IndexOf(const Line* line) { return DWORD(line - g_lines); }

bool ValidMixer(HMIXEROBJ mixer, DWORD flags) {
    // With the handle flag set, null is no longer accepted as a device number.
    if (flags & MIXER_OBJECTF_HMIXER) return mixer == kMixerHandle;
    return mixer == kMixerHandle || mixer == nullptr;  // device 0 by number
}

void CopyName(char* target, const char* text, size_t size) {
    // strncpy writes no terminator when the text fills the space, hence the explicit one; longer
    // names are cut to size - 1 characters.
    std::strncpy(target, text, size - 1);
    target[size - 1] = '\0';
}

}  // namespace

// Scales interleaved samples in place; `count` is in single samples, not frames. In stereo, even
// samples take the left volume and odd ones the right; any other channel count uses the left
// volume alone. It takes no lock, while the setters write volumes under the device mutex, so the
// caller must hold that.
void ScaleByLine(int16_t* samples, size_t count, DWORD componentType, int channels) {
    const Line* line = LineOfType(componentType);
    // An unknown line or full volume on both sides leaves the samples as they are.
    if (!line || (line->volume[0] == 0xFFFF && line->volume[1] == 0xFFFF)) return;
    for (size_t i = 0; i < count; ++i) {
        DWORD volume = line->volume[channels == 2 ? i % 2 : 0];
        // The product fits 32 bits only because volumes are capped at 0xFFFF: -32768 * 65535 is
        // -2147450880. The quotient is cut toward zero, so 1000 at volume 0x8000 gives 500.
        samples[i] = int16_t(int32_t(samples[i]) * int32_t(volume) / 0xFFFF);
    }
}

}  // namespace platform::audio

using platform::audio::Device;

UINT mixerGetNumDevs() { return 1; }

MMRESULT mixerOpen(HMIXER* handle, UINT deviceId, uintptr_t /*callback*/, uintptr_t /*instance*/, DWORD /*flags*/) {
    if (!handle) return MMSYSERR_INVALPARAM;
    if (deviceId != 0) return MMSYSERR_BADDEVICEID;
    *handle = platform::audio::kMixerHandle;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER handle) {
    return handle == platform::audio::kMixerHandle ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

// The first step for a caller who wants a volume: it turns a component type into a line id, which
// mixerGetLineControls turns into a control id for the two details calls.
MMRESULT mixerGetLineInfo(HMIXEROBJ mixer, MIXERLINE* info, DWORD flags) {
    using namespace platform::audio;
    if (!ValidMixer(mixer, flags)) return MMSYSERR_INVALHANDLE;
    // The size is checked before anything is written, so that a caller's smaller structure is not
    // overrun.
    if (!info || info->cbStruct < sizeof(MIXERLINE)) return MMSYSERR_INVALPARAM;
    // The low four bits select the kind of query; lookup by component type is the one answered
    // here.
    if ((flags & 0xF) != MIXER_GETLINEINFOF_COMPONENTTYPE) return MMSYSERR_NOTSUPPORTED;
    const Line* line = LineOfType(info->dwComponentType);
    if (!line) return MIXERR_INVALLINE;
    info->dwDestination = 0;
    info->dwSource = IndexOf(line);
    // The id is the index in g_lines, which mixerGetLineControls checks against the table's size.
    info->dwLineID = IndexOf(line);
    info->fdwLine = 1;  // active
    info->cChannels = 2;
    info->cConnections = 0;
    info->cControls = 1;
    CopyName(info->szShortName, line->shortName, sizeof info->szShortName);
    CopyName(info->szName, line->name, sizeof info->szName);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineControls(HMIXEROBJ mixer, MIXERLINECONTROLS* controls, DWORD flags) {
    using namespace platform::audio;
    if (!ValidMixer(mixer, flags)) return MMSYSERR_INVALHANDLE;
    if (!controls || controls->cbStruct < sizeof(MIXERLINECONTROLS)) return MMSYSERR_INVALPARAM;
    if ((flags & 0xF) != MIXER_GETLINECONTROLSF_ONEBYTYPE) return MMSYSERR_NOTSUPPORTED;
    if (controls->dwLineID >= std::size(g_lines)) return MIXERR_INVALLINE;
    if (controls->dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME) return MIXERR_INVALCONTROL;
    // Room for one MIXERCONTROL is enough, since each line has only its volume control.
    if (controls->cbmxctrl < sizeof(MIXERCONTROL) || !controls->pamxctrl) return MMSYSERR_INVALPARAM;
    MIXERCONTROL& control = *controls->pamxctrl;
    control = MIXERCONTROL{};
    control.cbStruct = sizeof(MIXERCONTROL);
    control.dwControlID = kControlIdBase + controls->dwLineID;
    control.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    control.dwMinimum = 0;
    control.dwMaximum = 0xFFFF;
    CopyName(control.szShortName, "Volume", sizeof control.szShortName);
    CopyName(control.szName, "Volume", sizeof control.szName);
    controls->cControls = 1;
    return MMSYSERR_NOERROR;
}

namespace {

// The checks shared by the get and set calls. On success `*line` is not null, and the caller's
// array has one or two elements, each at least the size of an unsigned detail. It reads no volume
// and therefore needs no lock.
MMRESULT CheckDetails(HMIXEROBJ mixer, const MIXERCONTROLDETAILS* details, DWORD flags,
                      platform::audio::Line** line) {
    using namespace platform::audio;
    if (!ValidMixer(mixer, flags)) return MMSYSERR_INVALHANDLE;
    if (!details || details->cbStruct < sizeof(MIXERCONTROLDETAILS) || !details->paDetails ||
        details->cbDetails < sizeof(MIXERCONTROLDETAILS_UNSIGNED) || details->cChannels < 1 ||
        details->cChannels > 2)
        return MMSYSERR_INVALPARAM;
    *line = LineOfControl(details->dwControlID);
    return *line ? MMSYSERR_NOERROR : MIXERR_INVALCONTROL;
}

}  // namespace

MMRESULT mixerGetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
    platform::audio::Line* line = nullptr;
    if (MMRESULT r = CheckDetails(mixer, details, flags, &line)) return r;
    std::lock_guard<std::mutex> lock(Device().mutex);
    auto* values = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    // A caller that asks for one channel gets the left volume.
    for (DWORD c = 0; c < details->cChannels; ++c) values[c].dwValue = line->volume[c];
    return MMSYSERR_NOERROR;
}

// One value sets both channels, as on Windows.
MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) {
    platform::audio::Line* line = nullptr;
    if (MMRESULT r = CheckDetails(mixer, details, flags, &line)) return r;
    std::lock_guard<std::mutex> lock(Device().mutex);
    auto* values = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    // The cap keeps ScaleByLine's product within 32 bits: a value of 0x12000 is stored as 0xFFFF.
    for (DWORD c = 0; c < 2; ++c) line->volume[c] = std::min<DWORD>(values[details->cChannels == 2 ? c : 0].dwValue, 0xFFFF);
    return MMSYSERR_NOERROR;
}

void platform::test::SetMixerLineVolume(DWORD componentType, DWORD left, DWORD right) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    // A type with no line in the table is ignored.
    if (auto* line = platform::audio::LineOfType(componentType)) {
        line->volume[0] = std::min<DWORD>(left, 0xFFFF);
        line->volume[1] = std::min<DWORD>(right, 0xFFFF);
    }
}

void platform::test::GetMixerLineVolume(DWORD componentType, DWORD* left, DWORD* right) {
    std::lock_guard<std::mutex> lock(Device().mutex);
    // For a type with no line, `left` and `right` are not written, so the caller should set them
    // beforehand.
    if (auto* line = platform::audio::LineOfType(componentType)) {
        *left = line->volume[0];
        *right = line->volume[1];
    }
}
