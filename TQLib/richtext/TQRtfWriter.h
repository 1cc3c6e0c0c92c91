// Writes a TQRichText in the program's dialect of RTF: the font table of
// every face a stored format uses, the colour table of the runs' colours,
// then each run's character group, a paragraph group where a paragraph
// starts, and its text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "richtext/TQTextFormat.h"

class TQRichText;
struct TQTextRun;

class TQRtfWriter {
public:
    explicit TQRtfWriter(const TQRichText& text) : m_text(text) {}
    std::string Write();

private:
    void CollectFaces();
    void CollectColours();
    void AddColour(uint32_t colour);
    int64_t FaceNumber(const std::string& face) const;
    int64_t ColourIndex(uint32_t colour) const;
    int64_t Twips(int32_t pixels) const;
    void WriteTables();
    void WriteCharacterGroup(const TQTextFormat& format);
    void WriteParagraphGroup(const TQTextFormat& format);
    void WriteText(const std::string& text, bool endsTheText);
    void Word(const char* word, int64_t parameter) { m_out += word + std::to_string(parameter); }

    const TQRichText& m_text;
    std::vector<std::string> m_faces;  // by number
    std::vector<uint32_t> m_colours;   // by index
    std::string m_out;
};
