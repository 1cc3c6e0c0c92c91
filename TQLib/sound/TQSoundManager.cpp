/*
 * Starts, replaces and stops wave sounds in a fixed table of slots, with one piece of MIDI music
 * beside them. PlayWave picks a slot, gives the source to a new channel on the mixer and records
 * who owns it. FreeSlot empties the slot when the manager stops the sound, OnChannelStopped when
 * the channel reports its own end. Channels that ended that way wait in m_retired until the next
 * PlayWave, StopWave, StopAll or CloseMixer deletes them. Without a successful OpenMixer, PlayWave
 * returns 0.
 */
#include "sound/TQSoundManager.h"

#include <algorithm>

#include "sound/TQMidiPlayer.h"
#include "sound/TQMidiSource.h"
#include "sound/TQStdWaveMixer.h"
#include "sound/TQWaveChannel.h"
#include "sound/TQWaveSource.h"

TQSoundManager::TQSoundManager() : m_midiPlayer(std::make_unique<TQMidiPlayer>()) {
    // Read before PlayMidi can change a line, because these values are the base for later scaling
    // and for the final restore.
    for (DWORD line : {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                       MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC})
        ReadLine(line, Saved(line));
}

// The raw values found at construction go back as they were: restoring
// through SetLineVolume would scale them by themselves once more.
TQSoundManager::~TQSoundManager() {
    StopAll();
    CloseMixer();
    m_midiPlayer.reset();
    for (DWORD line : {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                       MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC})
        RestoreLine(line, Saved(line));
}

bool TQSoundManager::GetNextUpdateTime(uint32_t /*now*/, uint32_t& /*next*/) { return false; }

void TQSoundManager::OnChannelStarted(TQWaveChannel* /*channel*/) {}

// A channel that ends by itself calls this from inside its own message
// handling: the slot is freed now, but the channel is only closed, and
// deleted at the manager's next call, when that handling has returned.
void TQSoundManager::OnChannelStopped(TQWaveChannel* channel) {
    for (int32_t i = 0; i < kSlotCount; ++i) {
        // Empty slots hold a null channel, so a null argument would match one without the second
        // test.
        if (m_slots[i].channel != channel || !channel) continue;
        Slot slot = m_slots[i];
        m_slots[i] = Slot{};
        channel->Close();
        if (slot.ownsSource) delete slot.source;
        m_retired.push_back(channel);
        return;
    }
}

void TQSoundManager::DeleteRetired() {
    for (TQWaveChannel* channel : m_retired) delete channel;
    m_retired.clear();
}

void TQSoundManager::OpenMixer(const WAVEFORMATEX& format, bool /*preferDirectSound*/) {
    // The old mixer goes first, so when the new one fails to open, m_mixer stays null and PlayWave
    // refuses.
    CloseMixer();
    auto mixer = std::make_unique<TQStdWaveMixer>();
    if (mixer->Open(format, kSlotCount)) m_mixer = std::move(mixer);
}

void TQSoundManager::CloseMixer() {
    // Channels were given a raw pointer to the mixer, so the playing and the retired ones are
    // deleted before it is.
    StopAllWaves();
    DeleteRetired();
    if (m_mixer) m_mixer->Close();
    m_mixer.reset();
}

int32_t TQSoundManager::BusySlotCount() const {
    return int32_t(std::count_if(std::begin(m_slots), std::end(m_slots), [](const Slot& s) { return s.source; }));
}

// The slot is emptied before its channel is stopped, so the channel's own
// report of its end finds no slot and frees nothing a second time.
void TQSoundManager::FreeSlot(int32_t index) {
    Slot slot = m_slots[index];
    m_slots[index] = Slot{};
    if (slot.channel) {
        if (slot.channel->IsStarted()) slot.channel->Stop();
        slot.channel->Close();
        delete slot.channel;
    }
    if (slot.ownsSource) delete slot.source;
}

void TQSoundManager::StopAllWaves() {
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (m_slots[i].source || m_slots[i].channel) FreeSlot(i);
}

// Returns a slot index, or -1 when none fits. A slot asked for by number is returned even when
// busy, and PlayWave then frees it, so the new sound replaces the old one; kAnyFreeSlot never
// displaces a sound and fails when all eight are taken.
int32_t TQSoundManager::ChooseSlot(int32_t slot) {
    if (slot == kAnyFreeSlot) {
        for (int32_t i = 0; i < kSlotCount; ++i)
            if (!m_slots[i].source) return i;
        return -1;
    }
    if (slot == kStopAllSlots) {
        StopAllWaves();
        return 0;
    }
    return slot >= 0 && slot < kSlotCount ? slot : -1;
}

int32_t TQSoundManager::PlayWave(TQWaveSource* source, int32_t* handle, int32_t loops, int32_t startMs, int32_t endMs,
                                 bool callerKeepsSource, int32_t leftVolume, int32_t rightVolume, int32_t slot) {
    DeleteRetired();
    int32_t index = m_mixer && source ? ChooseSlot(slot) : -1;
    if (index < 0) {
        if (!callerKeepsSource) delete source;
        return 0;
    }
    if (m_slots[index].source || m_slots[index].channel) FreeSlot(index);
    ++m_lastWaveHandle;
    if (handle) *handle = m_lastWaveHandle;
    Slot& target = m_slots[index];
    target.handle = m_lastWaveHandle;
    target.channel = new TQWaveChannel(index, m_mixer.get(), this);
    if (!target.channel->Play(source, loops, startMs, endMs, std::clamp(leftVolume, 0, 100),
                              std::clamp(rightVolume, 0, 100))) {
        // The slot has no source recorded yet, so FreeSlot deletes only the channel and the source
        // is deleted once, by the next line.
        FreeSlot(index);
        if (!callerKeepsSource) delete source;
        return 0;
    }
    target.source = source;
    target.ownsSource = !callerKeepsSource;
    target.channel->Start();
    if (loops == -1) return -1;
    // `loops` counts the repeats after the first pass: 1500 ms with loops 2 gives 4500. The 64-bit
    // product is clamped, since a long sound with many loops would overflow the result.
    int64_t length = int64_t(source->GetDuration()) * (int64_t(loops) + 1);
    return int32_t(std::clamp<int64_t>(length, 0, 0x7FFFFFFF));
}

void TQSoundManager::StopWave(int32_t handle) {
    DeleteRetired();
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (m_slots[i].source && m_slots[i].handle == handle) FreeSlot(i);
}

void TQSoundManager::DropMidi() {
    // The player lets go of the source before it is deleted.
    m_midiPlayer->Unload();
    if (m_ownsMidiSource) delete m_midiSource;
    m_midiSource = nullptr;
    m_ownsMidiSource = false;
}

int32_t TQSoundManager::PlayMidi(TQMidiSource* source, int32_t* handle, int32_t loops, int32_t startMs, int32_t endMs,
                                 bool callerKeepsSource, int32_t leftVolume, int32_t /*rightVolume*/) {
    // The current music ends and the line volume changes even when the new source is null or does
    // not load.
    DropMidi();
    SetLineVolume(MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, leftVolume, -1);
    if (!source || !m_midiPlayer->Load(source)) {
        if (!callerKeepsSource) delete source;
        return 0;
    }
    // Handles are given out only after a successful load, counting from 0, while wave handles
    // start at 1.
    if (handle) *handle = m_midiHandleCounter;
    m_midiHandle = m_midiHandleCounter++;
    m_midiSource = source;
    m_ownsMidiSource = !callerKeepsSource;
    m_midiPlayer->Play(loops, startMs, endMs);
    if (loops == -1) return -1;
    int64_t length = int64_t(m_midiPlayer->GetLength()) * (int64_t(loops) + 1);
    return int32_t(std::clamp<int64_t>(length, 0, 0x7FFFFFFF));
}

void TQSoundManager::StopMidi(int32_t handle) {
    if (m_midiSource && (handle == m_midiHandle || handle == 0)) DropMidi();
}

void TQSoundManager::StopAll() {
    DeleteRetired();
    StopAllWaves();
    StopMidi(0);
}
