// A run of text in one stored format. Stored runs hold only text and
// format; the copies made for layout also carry their place, size, the
// extents of their characters and their font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TQTextFormat;
struct TQFontRecord;

struct TQTextRun {
    static constexpr char kParagraphMark = '\n';
    static constexpr char kTab = '\t';

    TQTextRun() = default;
    TQTextRun(std::string runText, const TQTextFormat* runFormat) : text(std::move(runText)), format(runFormat) {}

    bool EndsParagraph() const { return !text.empty() && text.back() == kParagraphMark; }
    bool BeginsWithTab() const { return !text.empty() && text.front() == kTab; }

    std::string text;
    const TQTextFormat* format = nullptr;

    // Layout only.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t justificationExtra = 0;
    int32_t breaks = 0;  // the spaces the justification extra is spread over
    TQFontRecord* font = nullptr;
    std::vector<int32_t> extents;  // cumulative, one per character
};
