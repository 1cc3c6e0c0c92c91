/*
 * Builds the hex and text forms in one pass and joins them; no bytes at all give an empty pair of
 * quotes.
 */
#include "TQFILE/TQLoadFailure.h"

#include <cstdio>

std::string TQDescribeBytes(const uint8_t* bytes, size_t count) {
    std::string hex;
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", unsigned(bytes[i]));
        hex += pair;
        text += bytes[i] >= 0x20 && bytes[i] < 0x7F ? char(bytes[i]) : '.';
    }
    return hex + " (\"" + text + "\")";
}
