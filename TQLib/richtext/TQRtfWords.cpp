// The control words the reader knows: character, paragraph and special.
#include <cstring>

#include "richtext/TQRichText.h"
#include "richtext/TQRtfReader.h"

namespace {

// Widening before a multiplication keeps the product in 64 bits; Clamped then brings the result
// back into range.
int64_t Wide(int32_t value) { return value; }

int32_t Clamped(int64_t value) { return int32_t(std::max<int64_t>(std::min<int64_t>(value, 0x7FFFFFFF), -0x7FFFFFFF - 1)); }

}  // namespace

bool TQRtfReader::CharacterWord(const ControlWord& control) {
    TQTextFormat& format = Current();
    const std::string& w = control.word;
    const int32_t p = control.parameter;
    // A word without a parameter carries kNoParameter, which is not zero, so "\b" turns bold on
    // and "\b0" turns it off.
    const bool on = p != 0;
    // Unknown or negative indices are ignored.
    const bool known = p >= 0 && size_t(p) < m_colours.size();
    if (w == "plain") {
        format.bold = format.italic = format.underline = format.subscript = format.superscript = false;
        // Entry 0 of the colour table is the plain text colour, which is why the writer leaves out
        // "\cf" for index 0. Face and size are not reset here, and the writer always states them.
        if (!m_colours.empty()) format.textColour = m_colours.front();
        format.transparentBackground = true;
        format.background = TQTextFormat::kDefaultBackground;
        format.noShadow = true;
        format.shadow = TQTextFormat::kDefaultShadow;
        format.identifiers.clear();
    } else if (w == "b") {
        format.bold = on;
    } else if (w == "i") {
        format.italic = on;
    } else if (w == "ul") {
        format.underline = on;
    } else if (w == "dn") {
        format.subscript = on;
    } else if (w == "up") {
        format.superscript = on;
    } else if (w == "f") {
        const auto font = m_fonts.find(p);
        if (font != m_fonts.end()) format.face = font->second;
    } else if (w == "fs") {
        format.size = p / 2;
    } else if (w == "cf") {
        if (known) format.textColour = m_colours[size_t(p)];
    } else if (w == "cb") {
        // True tells Offer that the word was recognised, though its index is ignored. A missing
        // parameter ends here too, since 100000 lies beyond the largest table.
        if (!known) return true;
        format.background = m_colours[size_t(p)];
        format.transparentBackground = false;
    } else if (w == "shad") {
        if (!known) return true;
        format.shadow = m_colours[size_t(p)];
        format.noShadow = false;
    } else if (w == "id") {
        format.AddIdentifier(p);
    } else {
        return false;
    }
    return true;
}

bool TQRtfReader::ParagraphWord(const ControlWord& control) {
    TQTextFormat& format = Current();
    const std::string& w = control.word;
    const int32_t p = control.parameter;
    if (w == "pard") {
        // Line spacing is not reset here; the writer puts an "\sl" after each "\pard".
        format.alignment = TQTextFormat::kLeft;
        format.leftIndent = format.rightIndent = format.firstIndent = 0;
        format.tabStops.clear();
        format.bullet = false;
    } else if (w == "ql" || w == "qr" || w == "qc" || w == "qj") {
        const char* kinds = "lrcj";
        // The order of the letters must match the Alignment values: "qc" finds c at index 2, which
        // is kCentre.
        format.alignment = int32_t(std::strchr(kinds, w[1]) - kinds);
    } else if (w == "sl") {
        // Negative values become negative pixels: -240 at 96 per inch gives -23760 / 1440 = -16.
        // Others become 1/1024 line heights of the current size: 288 at size 12 gives 288 * 1024 /
        // 288 = 1024. "\fs" must therefore come before "\sl", and size 0 leaves the spacing alone,
        // as it would divide by zero.
        if (p < 0)
            format.lineSpacing = Clamped((Wide(p) * m_text.GetPixelsPerInch() - 720) / 1440);
        else if (format.size != 0)
            format.lineSpacing = Clamped(Wide(p) * 1024 / (Wide(format.size) * 24));
    } else if (w == "li") {
        format.leftIndent = Pixels(p);
    } else if (w == "ri") {
        format.rightIndent = Pixels(p);
    } else if (w == "fi") {
        format.firstIndent = Pixels(p);
    } else if (w == "tqr") {
        m_pendingTabKind = TQTabStop::kRight;
    } else if (w == "tqc") {
        m_pendingTabKind = TQTabStop::kCentre;
    } else if (w == "tqdec") {
        m_pendingTabKind = TQTabStop::kDecimal;
    } else if (w == "tx") {
        // The kind set by an earlier word is used up by one stop. "\tqr\tx1440" at 96 per inch
        // adds a right stop at 96, and the next "\tx" is a left one again.
        format.AddTabStop(TQTabStop{m_pendingTabKind, Pixels(p)});
        m_pendingTabKind = TQTabStop::kLeft;
    } else if (w == "bullet") {
        format.bullet = true;
    } else {
        return false;
    }
    return true;
}

// Each match becomes a run of one character in the current format. Several words share a
// character, so both dashes come in as "-" and are written back as such.
bool TQRtfReader::SpecialWord(const ControlWord& control) {
    static const struct {
        const char* word;
        char character;
    } kSpecials[] = {{"par", '\n'},       {"tab", '\t'},    {"\\", '\\'},     {"{", '{'},
                     {"}", '}'},          {"~", ' '},       {"_", '-'},       {"emdash", '-'},
                     {"endash", '-'},     {"lquote", '\''}, {"rquote", '\''}, {"ldblquote", '"'},
                     {"rdblquote", '"'}};
    for (const auto& special : kSpecials)
        if (control.word == special.word) {
            Append(std::string(1, special.character));
            return true;
        }
    return false;
}
