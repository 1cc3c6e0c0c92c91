/*
 * Plays sound entries through the sound manager, whose mixer is opened only when a sound is first
 * asked for. Play settles whether an entry may sound and PlayResource locks its data and hands it
 * to the manager, which gets the entry's playHandle to fill; Stop later uses that handle. m_opened
 * ties the rest together: a new format or Close clears it, and the next Play opens the mixer
 * again.
 */
#include "ZELBehaviourSounds.h"

#include "ZELBehaviourSoundsDataItem.h"
#include "ZELResourceLock.h"
#include "platform/Platform.h"
#include "sound/TQMidiDataSource.h"
#include "sound/TQSoundManager.h"
#include "sound/TQWaveDataSource.h"

ZELBehaviourSounds::ZELBehaviourSounds() : m_manager(std::make_unique<TQSoundManager>()) {
    m_format.wFormatTag = WAVE_FORMAT_PCM;
    m_format.nChannels = 2;
    m_format.nSamplesPerSec = 22050;
    // The values depend on each other: 2 channels of 16 bits make a block of 4 bytes, and 22050
    // blocks a second make 88200 bytes.
    m_format.nAvgBytesPerSec = 88200;
    m_format.nBlockAlign = 4;
    m_format.wBitsPerSample = 16;
    m_format.cbSize = 0;
}

ZELBehaviourSounds::~ZELBehaviourSounds() {
    // StopAll must come first, since it does nothing once Close has cleared m_opened.
    StopAll();
    Close();
}

// Field by field: the document's block is bigger than the structure, and a
// byte copy of it would run into the flags after it.
void ZELBehaviourSounds::SetOutputFormat(const WAVEFORMATEX& format) {
    m_format.wFormatTag = format.wFormatTag;
    m_format.nChannels = format.nChannels;
    m_format.nSamplesPerSec = format.nSamplesPerSec;
    m_format.nAvgBytesPerSec = format.nAvgBytesPerSec;
    m_format.nBlockAlign = format.nBlockAlign;
    m_format.wBitsPerSample = format.wBitsPerSample;
    m_format.cbSize = format.cbSize;
    if (m_opened) m_manager->CloseMixer();
    m_opened = false;
    platform::StartSoundOutput(m_format.nSamplesPerSec, m_format.nChannels);
}

bool ZELBehaviourSounds::Play(ZELBehaviourSoundsDataItem* entry) {
    // Tested before the mixer is opened, so a muted player does not open it.
    if (m_muted || !entry) return false;
    if (!m_opened) {
        m_manager->OpenMixer(m_format, false);
        m_opened = true;
    }
    if (entry->soundType != ZELBehaviourSoundsDataItem::kWave && entry->soundType != ZELBehaviourSoundsDataItem::kMidi)
        return false;
    return PlayResource(*entry);
}

bool ZELBehaviourSounds::PlayResource(ZELBehaviourSoundsDataItem& entry) {
    ZELResourceLock lock(entry.source);
    // The size is tested while still signed; cast to uint32_t, a negative one would become a huge
    // length.
    if (!lock.IsLocked() || !lock.GetData() || lock.GetSize() <= 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(lock.GetData());
    const auto size = uint32_t(lock.GetSize());
    int32_t length = 0;
    if (entry.soundType == ZELBehaviourSoundsDataItem::kWave)
        length = m_manager->PlayWave(new TQWaveDataSource(bytes, size), &entry.playHandle, entry.loopCount, 0, -1,
                                     false, entry.volume, entry.volume, TQSoundManager::kAnyFreeSlot);
    else
        length = m_manager->PlayMidi(new TQMidiDataSource(bytes, size), &entry.playHandle, entry.loopCount, 0, -1,
                                     false, entry.volume, entry.volume);
    return length != 0;
}

void ZELBehaviourSounds::Stop(ZELBehaviourSoundsDataItem* entry) {
    if (!entry) return;
    if (entry->soundType == ZELBehaviourSoundsDataItem::kWave) m_manager->StopWave(entry->playHandle);
    else if (entry->soundType == ZELBehaviourSoundsDataItem::kMidi) m_manager->StopMidi(entry->playHandle);
}

void ZELBehaviourSounds::SetMuted(bool muted) {
    if (muted == m_muted) return;
    // Unmuting does not bring back the sounds that muting stopped; they have to be played again.
    m_muted = muted;
    if (muted) StopAll();
}

void ZELBehaviourSounds::StopAll() {
    // The mixer stays open here, ready for the next sound.
    if (m_opened) m_manager->StopAll();
}

void ZELBehaviourSounds::Close() {
    if (!m_opened) return;
    m_manager->CloseMixer();
    m_opened = false;
}
