/*
 * Turns a buffer of RTF into the runs of a text in one forward pass. Read checks the header and
 * starts a stack of formats, then Scan sends what it meets to the code for control words, groups
 * or text. Control words change the format on top of the stack, and Append pairs new text with
 * that format. The runs gather in m_appended and replace the text's own only at the end. Fonts and
 * colours are looked up as words arrive, so the tables must precede their use.
 */
#include "richtext/TQRtfReader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "richtext/TQRichText.h"

namespace {

constexpr int64_t kLargestParameter = 0x7FFFFFFF;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int32_t Clamped(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, -kLargestParameter - 1, kLargestParameter));
}

}  // namespace

TQRtfReader::TQRtfReader(TQRichText& text, const char* data, size_t length)
    : m_text(text), m_data(data), m_length(data ? length : 0) {}

bool TQRtfReader::Read() {
    if (m_length < 5 || std::memcmp(m_data, "{\\rtf", 5) != 0) return false;
    m_position = 5;
    // "{\rtf1" skips the version digit; the character may also be the end.
    if (!AtEnd() && Peek() != '\\') ++m_position;
    // This entry stands for the outer group, whose brace the header check has consumed. Its
    // closing brace empties the stack and ends Scan.
    m_stack.push_back(m_text.m_runs.front().format->Resolved());
    Scan();
    const TQTextFormat* last = m_appended.empty() ? m_text.m_runs.front().format : m_appended.back().format;
    m_appended.emplace_back(std::string(1, TQTextRun::kParagraphMark), last);
    m_text.m_runs = std::move(m_appended);
    m_text.Normalise();
    return true;
}

void TQRtfReader::Scan() {
    while (!AtEnd()) {
        const char c = Peek();
        if (IsLineEnd(c)) {
            ++m_position;
        } else if (c == '\\') {
            ++m_position;
            if (AtEnd()) return;
            Offer(ReadControlWord());
        } else if (c == '{') {
            ++m_position;
            OpenGroup();
        } else if (c == '}') {
            ++m_position;
            if (!CloseGroup()) return;
        } else {
            ReadText();
        }
    }
}

TQRtfReader::ControlWord TQRtfReader::ReadControlWord() {
    ControlWord control;
    // Peek does not check the bounds, so callers test AtEnd first. A symbol such as "\~" takes
    // neither a parameter nor a following space.
    if (!IsLetter(Peek())) {
        control.word.assign(1, Peek());
        ++m_position;
        return control;
    }
    const size_t begin = m_position;
    while (!AtEnd() && IsLetter(Peek())) ++m_position;
    control.word.assign(m_data + begin, m_position - begin);
    if (!AtEnd() && (IsDigit(Peek()) || Peek() == '-')) control.parameter = ReadParameter();
    // One space belongs to the word: "\b0 x" gives the word b, parameter 0 and the text "x". A
    // second space would be text.
    if (!AtEnd() && Peek() == ' ') ++m_position;
    return control;
}

// Digits saturate, so that later arithmetic sees bounded numbers.
int32_t TQRtfReader::ReadParameter() {
    const bool negative = Peek() == '-';
    if (negative) ++m_position;
    int64_t value = 0;
    size_t digits = 0;
    while (!AtEnd() && IsDigit(Peek())) {
        value = std::min<int64_t>(value * 10 + (Peek() - '0'), kLargestParameter);
        ++m_position;
        ++digits;
    }
    // A lone "-" and digits that run up to the end of the input both count as no parameter.
    if (digits == 0 || AtEnd()) return kNoParameter;
    return int32_t(negative ? -value : value);
}

void TQRtfReader::OpenGroup() {
    if (!AtEnd() && Peek() == '\\') {
        const size_t afterBrace = m_position;
        ++m_position;
        if (AtEnd()) return;
        const ControlWord control = ReadControlWord();
        if (control.word == "fonttbl") return ReadFontTable();
        if (control.word == "colortbl") return ReadColourTable();
        if (control.word == "*" || control.word == "stylesheet" || control.word == "pict" || control.word == "info")
            return SkipGroup();
        // An ordinary group goes back to its first backslash, so that Scan reads the word again
        // after the push. In "{\b x}" the bold then lands on the new entry and ends with the
        // group.
        m_position = afterBrace;
    }
    if (m_stack.size() >= kMaxDepth) {
        m_stopped = true;
        return;
    }
    m_stack.push_back(Current());
}

bool TQRtfReader::CloseGroup() {
    // The empty run records the group's last format. For "{\rtf1\qr }" it is the only run, and
    // Read gives its right alignment to the final paragraph mark.
    Append(std::string());
    m_stack.pop_back();
    return !m_stack.empty();
}

void TQRtfReader::ReadText() {
    const size_t begin = m_position;
    while (!AtEnd() && !IsLineEnd(Peek()) && Peek() != '\\' && Peek() != '{' && Peek() != '}') ++m_position;
    Append(std::string(m_data + begin, m_position - begin));
}

// Group formats define every attribute, so laying one over the previous
// run's format gives the group format itself.
void TQRtfReader::Append(std::string text) { m_appended.emplace_back(std::move(text), m_text.Store(Current())); }

void TQRtfReader::Offer(const ControlWord& control) {
    if (CharacterWord(control) || ParagraphWord(control)) return;
    SpecialWord(control);
}

void TQRtfReader::SkipGroup() {
    size_t depth = 1;
    while (!AtEnd()) {
        const char c = Peek();
        ++m_position;
        if (c == '\\') {
            if (!AtEnd()) ++m_position;  // an escaped brace does not count
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return;
        }
    }
}

int32_t TQRtfReader::Pixels(int32_t twips) const {
    // 720 is half of 1440 and rounds positive values to the nearest pixel: 100 twips at 96 per
    // inch give 10320 / 1440 = 7.
    return Clamped((int64_t(m_text.GetPixelsPerInch()) * twips + 720) / 1440);
}
