// The system mixer's line volumes: read once, scaled relative to what was
// read, and put back raw at the end.
#include <algorithm>

#include "sound/TQSoundManager.h"

namespace {

// Finds the volume control of the line on an open mixer.
bool FindControl(HMIXER mixer, DWORD componentType, DWORD& controlId, DWORD& channels) {
    MIXERLINE line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = componentType;
    // These mixer calls return 0 (MMSYSERR_NOERROR) on success, so a nonzero result means that
    // this device has no such line.
    if (mixerGetLineInfo(HMIXEROBJ(mixer), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE))
        return false;
    MIXERCONTROL control{};
    MIXERLINECONTROLS controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    if (mixerGetLineControls(HMIXEROBJ(mixer), &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE))
        return false;
    controlId = control.dwControlID;
    // Callers keep room for two values, so a line with six channels is handled as two, and one
    // reporting none as mono.
    channels = std::clamp<DWORD>(line.cChannels, 1, 2);
    return true;
}

// `values` is only pointed to, so it must outlive the returned structure and hold at least
// `channels` elements.
MIXERCONTROLDETAILS Details(DWORD controlId, DWORD channels, MIXERCONTROLDETAILS_UNSIGNED* values) {
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = controlId;
    details.cChannels = channels;
    details.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
    details.paDetails = values;
    return details;
}

// Calls `use` with each mixer device's volume control of the line, in
// device order, until it returns true.
template <class Use>
bool ForEachControl(DWORD componentType, Use use) {
    for (UINT device = 0; device < mixerGetNumDevs(); ++device) {
        HMIXER mixer = nullptr;
        if (mixerOpen(&mixer, device, 0, 0, MIXER_OBJECTF_MIXER)) continue;
        DWORD controlId = 0, channels = 0;
        // A device without the control, or whose `use` returns false, is closed and the next one
        // tried; the handle is valid only inside `use`.
        bool done = FindControl(mixer, componentType, controlId, channels) && use(mixer, controlId, channels);
        mixerClose(mixer);
        if (done) return true;
    }
    return false;
}

}  // namespace

TQSoundManager::SavedLine& TQSoundManager::Saved(DWORD line) {
    if (line == MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT) return m_waveLine;
    if (line == MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER) return m_synthLine;
    return m_cdLine;
}

// When no device has a readable control, `saved` keeps its defaults: not found, so never restored,
// and 100 percent, so SetLineVolume does not scale down.
void TQSoundManager::ReadLine(DWORD line, SavedLine& saved) {
    ForEachControl(line, [&](HMIXER mixer, DWORD controlId, DWORD channels) {
        MIXERCONTROLDETAILS_UNSIGNED values[2]{};
        MIXERCONTROLDETAILS details = Details(controlId, channels, values);
        if (mixerGetControlDetails(HMIXEROBJ(mixer), &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE))
            return false;
        saved.found = true;
        saved.channels = channels;
        for (DWORD c = 0; c < 2; ++c) {
            // A mono line has one value, which is copied to both sides so that later code can
            // treat every line as stereo.
            saved.raw[c] = values[channels == 2 ? c : 0].dwValue;
            // Rounds down: raw 32768 becomes 50 percent. Going back from 50 gives 32767, so the
            // raw value is kept as well for an exact restore.
            saved.percent[c] = int32_t(uint64_t(saved.raw[c]) * 100 / 0xFFFF);
        }
        return true;
    });
}

void TQSoundManager::RestoreLine(DWORD line, const SavedLine& saved) {
    if (!saved.found) return;
    WriteLine(line, saved.raw[0], saved.raw[1]);
}

void TQSoundManager::WriteLine(DWORD line, DWORD left, DWORD right) {
    ForEachControl(line, [&](HMIXER mixer, DWORD controlId, DWORD channels) {
        MIXERCONTROLDETAILS_UNSIGNED values[2]{};
        MIXERCONTROLDETAILS details = Details(controlId, channels, values);
        // Reading first applies the same test as ReadLine, so the device the saved values came
        // from is tried before any later one.
        if (mixerGetControlDetails(HMIXEROBJ(mixer), &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE))
            return false;
        values[0].dwValue = left;
        // On a mono line the left value alone counts.
        if (channels > 1) values[1].dwValue = right;
        return mixerSetControlDetails(HMIXEROBJ(mixer), &details,
                                      MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
    });
}

// Percentages relative to the volume found at construction.
void TQSoundManager::SetLineVolume(DWORD line, int32_t left, int32_t right) {
    if (right == -1) right = left;
    const SavedLine& saved = Saved(line);
    int64_t scaled[2] = {std::clamp(left, 0, 100), std::clamp(right, 0, 100)};
    // With 50 percent found at construction, a request for 40 becomes 20 percent, written as 20 *
    // 0xFFFF / 100 = 13107. A request for 100 therefore never goes above the volume that was
    // found.
    for (int c = 0; c < 2; ++c) scaled[c] = scaled[c] * saved.percent[c] / 100;
    WriteLine(line, DWORD(scaled[0] * 0xFFFF / 100), DWORD(scaled[1] * 0xFFFF / 100));
}
