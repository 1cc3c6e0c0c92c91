# The MIDI stream stand-in: a FluidSynth synthesiser (as a synthesiser
# only) fed by the stream's events inside the audio output's pull.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
target_sources(zel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FluidMidiSynth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MidiStreamEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundFont.cpp
)
target_link_libraries(zel_platform PRIVATE PkgConfig::FLUIDSYNTH)
