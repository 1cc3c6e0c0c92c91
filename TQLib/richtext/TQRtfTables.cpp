// The font and colour tables of the reader.
#include "richtext/TQRtfReader.h"

void TQRtfReader::ReadFontTable() {
    // The table's own brace is already consumed, so depth starts at 1 and the matching "}" ends
    // the loop at 0. In "{\f0 Arial;}" it goes to 2, the ";" stores Arial under 0, and it returns
    // to 1.
    int depth = 1;
    int32_t number = 0;
    std::string name;
    while (!AtEnd() && depth >= 1) {
        const char c = Peek();
        if (IsLineEnd(c)) {
            ++m_position;
        } else if (c == '\\') {
            ++m_position;
            if (AtEnd()) return;
            const ControlWord control = ReadControlWord();
            if (control.word == "f") {
                number = control.parameter;
            } else if (control.word == "*") {
                // SkipGroup also consumes the brace that closes the nested group, so that brace is
                // counted here.
                SkipGroup();
                --depth;
            }
        } else if (c == '{' || c == '}') {
            ++m_position;
            depth += c == '{' ? 1 : -1;
            // Without this the space in "} {\f1" would become the start of the next name.
            if (c == '}' && !AtEnd() && Peek() == ' ') ++m_position;
        } else if (c == ';') {
            ++m_position;
            if (m_fonts.size() >= kMaxTableEntries) {
                m_stopped = true;
                return;
            }
            // emplace keeps the first name when a number comes twice.
            m_fonts.emplace(number, name.empty() ? "Times New Roman" : name);
            name.clear();
        } else {
            const size_t begin = m_position;
            while (!AtEnd() && !IsLineEnd(Peek()) && Peek() != ';' && Peek() != '\\' && Peek() != '{' && Peek() != '}')
                ++m_position;
            // A name can arrive in pieces, split by a line end or a nested group, so it grows
            // until the ";".
            name.append(m_data + begin, m_position - begin);
        }
    }
}

void TQRtfReader::ReadColourTable() {
    int depth = 1;
    // -1 marks a channel as not given, and a written parameter of -1 counts the same.
    int32_t channels[3] = {-1, -1, -1};
    while (!AtEnd() && depth >= 1) {
        const char c = Peek();
        ++m_position;
        if (c == '\\') {
            if (AtEnd()) return;
            const ControlWord control = ReadControlWord();
            const char* names[] = {"red", "green", "blue"};
            for (int i = 0; i < 3; ++i)
                if (control.word == names[i]) channels[i] = control.parameter;
        } else if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
        } else if (c == ';') {
            if (m_colours.size() >= kMaxTableEntries) {
                m_stopped = true;
                return;
            }
            EndColourEntry(channels[0], channels[1], channels[2]);
            channels[0] = channels[1] = channels[2] = -1;
        }
    }
}

// No channel is black; all three make the colour; only some repeat the
// entry before.
void TQRtfReader::EndColourEntry(int32_t red, int32_t green, int32_t blue) {
    // The channels are packed with red in the lowest byte, so 255, 128, 0 become 0x0080FF. Some
    // channels without an earlier entry also give black.
    const int given = (red != -1) + (green != -1) + (blue != -1);
    uint32_t colour = 0;
    if (given == 3)
        colour = (uint32_t(red) & 0xFF) | (uint32_t(green) & 0xFF) << 8 | (uint32_t(blue) & 0xFF) << 16;
    else if (given > 0 && !m_colours.empty())
        colour = m_colours.back();
    m_colours.push_back(colour);
}
