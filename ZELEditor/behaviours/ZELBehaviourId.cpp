/*
 * Converts class identifiers between stored bytes, words and text, and compares them by their 16
 * bytes alone, ignoring name and factory.
 */
#include "ZELBehaviourId.h"

#include <cstdio>
#include <cstring>

ZELBehaviourId ZELBehaviourId::FromBytes(const uint8_t bytes[16]) {
    uint32_t words[4];
    std::memcpy(words, bytes, sizeof words);
    return ZELBehaviourId(words[0], words[1], words[2], words[3]);
}

bool ZELBehaviourId::operator==(const ZELBehaviourId& other) const {
    return std::memcmp(m_words, other.m_words, sizeof m_words) == 0;
}

std::string ZELBehaviourId::ToText() const {
    uint8_t bytes[16];
    std::memcpy(bytes, m_words, sizeof bytes);
    // The top byte is made unsigned before its shift, as 0x80 or more would not fit a signed int.
    // The text takes 36 characters and the ending zero.
    const unsigned data1 = unsigned(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | unsigned(bytes[3]) << 24);
    const unsigned data2 = unsigned(bytes[4] | bytes[5] << 8);
    const unsigned data3 = unsigned(bytes[6] | bytes[7] << 8);
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", data1, data2, data3, bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}
