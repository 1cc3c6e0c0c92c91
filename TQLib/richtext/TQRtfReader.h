// Reads the program's dialect of RTF into a TQRichText: control words and
// symbols, a stack of group formats, the font and colour tables, and the
// destinations it skips. Unknown words are ignored; input that ends early,
// nests deeper than kMaxDepth or holds tables longer than kMaxTableEntries
// ends the reading there, keeping what was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "richtext/TQTextFormat.h"
#include "richtext/TQTextRun.h"

class TQRichText;

class TQRtfReader {
public:
    static constexpr int32_t kNoParameter = 100000;
    static constexpr size_t kMaxDepth = 256;
    static constexpr size_t kMaxTableEntries = 4096;

    TQRtfReader(TQRichText& text, const char* data, size_t length);
    // False when the input does not begin with "{\rtf".
    bool Read();

private:
    struct ControlWord {
        std::string word;
        int32_t parameter = kNoParameter;
    };

    bool AtEnd() const { return m_stopped || m_position >= m_length; }
    char Peek() const { return m_data[m_position]; }
    static bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }
    // At the character after a backslash.
    ControlWord ReadControlWord();
    int32_t ReadParameter();

    void Scan();
    void OpenGroup();
    bool CloseGroup();  // false when the stack empties
    void ReadText();
    void Append(std::string text);
    void Offer(const ControlWord& control);
    bool CharacterWord(const ControlWord& control);
    bool ParagraphWord(const ControlWord& control);
    bool SpecialWord(const ControlWord& control);
    void ReadFontTable();
    void ReadColourTable();
    void EndColourEntry(int32_t red, int32_t green, int32_t blue);
    // Skips to after the "}" that closes the group the position is in.
    void SkipGroup();
    int32_t Pixels(int32_t twips) const;
    TQTextFormat& Current() { return m_stack.back(); }

    TQRichText& m_text;
    const char* m_data;
    size_t m_length;
    size_t m_position = 0;
    bool m_stopped = false;
    std::vector<TQTextFormat> m_stack;
    std::vector<TQTextRun> m_appended;
    std::map<int32_t, std::string> m_fonts;
    std::vector<uint32_t> m_colours;
    int32_t m_pendingTabKind = 0;
};
