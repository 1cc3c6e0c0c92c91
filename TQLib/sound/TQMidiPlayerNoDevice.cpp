// The MIDI player of a system without MIDI output: it finds no device, so
// nothing loads and nothing plays.
#include "sound/TQMidiPlayer.h"

struct TQMidiPlayer::State {};

TQMidiPlayer::TQMidiPlayer() = default;
TQMidiPlayer::~TQMidiPlayer() = default;

void TQMidiPlayer::Update(uint32_t /*now*/, bool& keep) { keep = false; }
bool TQMidiPlayer::GetNextUpdateTime(uint32_t /*now*/, uint32_t& /*next*/) { return false; }
uint32_t TQMidiPlayer::GetDeviceCount() const { return 0; }
bool TQMidiPlayer::Load(TQMidiSource* /*source*/) { return false; }
void TQMidiPlayer::Unload() {}
bool TQMidiPlayer::Play(int32_t /*loops*/, int32_t /*startMs*/, int32_t /*endMs*/) { return false; }
void TQMidiPlayer::Stop() {}
uint32_t TQMidiPlayer::GetLength() const { return 0; }
bool TQMidiPlayer::IsLoaded() const { return false; }
bool TQMidiPlayer::IsPlaying() const { return false; }
