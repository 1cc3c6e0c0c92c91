// Reading RTF fragments and describing what the model holds, so that tests
// compare runs and their formats as readable text.
#pragma once

#include <sstream>
#include <string>

#include "richtext/TQRichText.h"

namespace richtext_test {

inline bool Load(TQRichText& text, const std::string& rtf) { return text.LoadRTF(rtf.data(), rtf.size()) == 1; }

// Every attribute of the format as it reads, in a fixed order.
inline std::string Describe(const TQTextFormat& stored) {
    const TQTextFormat f = stored.Resolved();
    std::ostringstream out;
    out << (f.bold ? "b " : "") << (f.italic ? "i " : "") << (f.underline ? "ul " : "") << (f.subscript ? "dn " : "")
        << (f.superscript ? "up " : "") << f.face << " " << f.size << "pt cf" << std::hex << f.textColour;
    if (!f.transparentBackground) out << " cb" << f.background;
    if (!f.noShadow) out << " shad" << f.shadow;
    out << std::dec;
    for (int32_t id : f.identifiers) out << " id" << id;
    out << " q" << f.alignment << " sl" << f.lineSpacing << " li" << f.leftIndent << " ri" << f.rightIndent << " fi"
        << f.firstIndent << (f.bullet ? " bullet" : "");
    for (const TQTabStop& stop : f.tabStops) out << " tab" << stop.kind << "@" << stop.position;
    return out.str();
}

// Each run as its text in brackets and its format.
inline std::string Describe(const TQRichText& text) {
    std::string out;
    for (const TQTextRun& run : text.GetRuns()) out += "[" + run.text + "] " + Describe(*run.format) + "\n";
    return out;
}

inline std::string PlainText(const TQRichText& text) {
    std::string out;
    for (const TQTextRun& run : text.GetRuns()) out += run.text;
    return out;
}

}  // namespace richtext_test
