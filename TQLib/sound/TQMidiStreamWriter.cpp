/*
 * Packs each event as three words, lowest byte first: 0x01020304 becomes 04 03 02 01.
 */
#include "sound/TQMidiStreamWriter.h"

void TQMidiStreamWriter::Put(uint32_t value) {
    for (int i = 0; i < 4; ++i) m_block[m_bytes++] = uint8_t(value >> (8 * i));
}

void TQMidiStreamWriter::Write(uint32_t delta, uint32_t event) {
    Put(delta);
    Put(0);
    Put(event);
}
