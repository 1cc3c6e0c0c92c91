/*
 * Turns a text into one RTF string. Write first collects faces and colours, because the body
 * refers to them by their place in those lists and the tables must stand ahead of it. It then
 * walks the runs in order, writing the resolved format of each before its text. The words, their
 * order and the rounding are matched to what TQRtfReader does with them, so a change on one side
 * needs a look at the other.
 */
#include "richtext/TQRtfWriter.h"

#include <algorithm>

#include "richtext/TQRichText.h"

std::string TQRtfWriter::Write() {
    CollectFaces();
    CollectColours();
    m_out = "{\\rtf1\\ansi\\deff0\n";
    WriteTables();
    const std::vector<TQTextRun>& runs = m_text.GetRuns();
    for (size_t i = 0; i < runs.size(); ++i) {
        const TQTextFormat format = runs[i].format->Resolved();
        WriteCharacterGroup(format);
        // The character group goes first because the reader needs the size from "\fs" to work out
        // "\sl".
        if (i == 0 || runs[i - 1].EndsParagraph()) WriteParagraphGroup(format);
        WriteText(runs[i].text, i + 1 == runs.size());
    }
    m_out += "}";
    return std::move(m_out);
}

// Newest created format first, then the base formats; each face once.
void TQRtfWriter::CollectFaces() {
    std::vector<const TQTextFormat*> formats;
    const auto& created = m_text.GetCreatedFormats();
    for (auto format = created.rbegin(); format != created.rend(); ++format) formats.push_back(format->get());
    formats.push_back(&m_text.GetRoot());
    for (const TQTextFormat* format : formats) {
        // Holder finds the face a format inherits when it defines none itself. The place in
        // m_faces becomes the number after "\f".
        const std::string& face = format->Holder(TQTextFormat::kFace).face;
        if (std::find(m_faces.begin(), m_faces.end(), face) == m_faces.end()) m_faces.push_back(face);
    }
}

void TQRtfWriter::CollectColours() {
    for (const TQTextRun& run : m_text.GetRuns()) {
        const TQTextFormat& format = *run.format;
        // The first run's text colour is added before any other and so gets index 0, the colour
        // that "\plain" selects on reading.
        AddColour(format.Holder(TQTextFormat::kTextColour).textColour);
        const TQTextFormat& background = format.Holder(TQTextFormat::kBackground);
        // Transparent backgrounds get no entry, since WriteCharacterGroup writes no "\cb" for
        // them. Shadows follow the same rule.
        if (!background.transparentBackground) AddColour(background.background);
        const TQTextFormat& shadow = format.Holder(TQTextFormat::kShadow);
        if (!shadow.noShadow) AddColour(shadow.shadow);
    }
}

void TQRtfWriter::AddColour(uint32_t colour) {
    if (std::find(m_colours.begin(), m_colours.end(), colour) == m_colours.end()) m_colours.push_back(colour);
}

// A face missing from the table takes the last-numbered entry.
int64_t TQRtfWriter::FaceNumber(const std::string& face) const {
    const auto at = std::find(m_faces.begin(), m_faces.end(), face);
    // The root's face is in the list once CollectFaces has run, so the fallback is at least 0.
    return at == m_faces.end() ? int64_t(m_faces.size()) - 1 : at - m_faces.begin();
}

int64_t TQRtfWriter::ColourIndex(uint32_t colour) const {
    return std::find(m_colours.begin(), m_colours.end(), colour) - m_colours.begin();
}

int64_t TQRtfWriter::Twips(int32_t pixels) const {
    const int64_t ppi = m_text.GetPixelsPerInch();
    // Half of ppi rounds positive values to the nearest twip. 7 pixels at 96 per inch give 10128 /
    // 96 = 105, which the reader turns back into 7.
    return (ppi / 2 + int64_t(pixels) * 1440) / ppi;
}

void TQRtfWriter::WriteTables() {
    m_out += "{\\fonttbl";
    // The test comes before the decrement, so the unsigned counter runs from the last number down
    // to 0 without wrapping.
    for (size_t number = m_faces.size(); number-- > 0;)
        m_out += "{\\f" + std::to_string(number) + " " + m_faces[number] + ";}";
    m_out += "}\n{\\colortbl";
    for (uint32_t colour : m_colours) {
        Word("\\red", colour & 0xFF);
        Word("\\green", (colour >> 8) & 0xFF);
        Word("\\blue", (colour >> 16) & 0xFF);
        m_out += ";";
    }
    m_out += "}\n";
}

void TQRtfWriter::WriteCharacterGroup(const TQTextFormat& format) {
    m_out += "\\plain";
    if (format.bold) m_out += "\\b";
    if (format.italic) m_out += "\\i";
    if (format.underline) m_out += "\\ul";
    const int64_t colour = ColourIndex(format.textColour);
    if (colour != 0) Word("\\cf", colour);
    if (!format.transparentBackground) Word("\\cb", ColourIndex(format.background));
    if (!format.noShadow) Word("\\shad", ColourIndex(format.shadow));
    Word("\\f", FaceNumber(format.face));
    // "\fs" counts half points, so size 12 is written as 24 and halved again on reading.
    const int64_t halfPoints = int64_t(format.size) * 2;
    Word("\\fs", halfPoints);
    if (format.subscript) Word("\\dn", halfPoints / 4);
    if (format.superscript) Word("\\up", halfPoints / 4);
    for (int32_t identifier : format.identifiers) Word("\\id", identifier);
    // The space ends the last word. Without it a text starting with "5" would extend the number
    // before it. The reader swallows just this one space.
    m_out += " ";
}

void TQRtfWriter::WriteParagraphGroup(const TQTextFormat& format) {
    static const char* const kAlignments[] = {"\\ql", "\\qr", "\\qc", "\\qj"};
    static const char* const kTabKinds[] = {"\\tx", "\\tqr\\tx", "\\tqc\\tx", "\\tqdec\\tx"};
    const int64_t ppi = m_text.GetPixelsPerInch();
    m_out += "\\pard";
    if (format.alignment >= 0 && format.alignment < 4) m_out += kAlignments[format.alignment];
    const int64_t spacing = format.lineSpacing;
    // This reverses the reader's two cases: -16 pixels at 96 per inch give 23088 / 96 = 240,
    // written as -240, and 1024 at size 12 gives 288.
    Word("\\sl", spacing < 0 ? -((ppi / 2 - spacing * 1440) / ppi) : int64_t(format.size) * spacing * 24 / 1024);
    Word("\\li", Twips(format.leftIndent));
    Word("\\ri", Twips(format.rightIndent));
    Word("\\fi", Twips(format.firstIndent));
    for (const TQTabStop& stop : format.tabStops)
        if (stop.kind >= 0 && stop.kind < 4) Word(kTabKinds[stop.kind], Twips(stop.position));
    if (format.bullet) m_out += "\\bullet";
    m_out += " ";
}

void TQRtfWriter::WriteText(const std::string& text, bool endsTheText) {
    // The reader ends its text with a paragraph mark of its own, so a last "\n" written here would
    // come back in addition to that mark.
    const size_t length = endsTheText && !text.empty() && text.back() == '\n' ? text.size() - 1 : text.size();
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\n')
            m_out += "\\par";
        else if (c == '\\' || c == '{' || c == '}')
            m_out += std::string(1, '\\') + c;
        else
            m_out += c;
    }
}
