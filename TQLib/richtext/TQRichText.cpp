/*
 * Keeps the stored runs and the formats they point at. Loading resets the text to a single
 * paragraph mark in the root format and then lets a reader fill it; saving hands the text to a
 * writer. Store turns a resolved format into a shared delta over the root, so equal formats have
 * one address and runs can be compared by pointer. Normalise relies on that when it tidies the
 * runs, and clears m_laidOut so that the next use lays out afresh.
 */
#include "richtext/TQRichText.h"

#include <utility>

#include "richtext/TQRtfReader.h"
#include "richtext/TQRtfWriter.h"

namespace {

// LOGPIXELSY of a memory context compatible with the screen.
int32_t ScreenPixelsPerInch() {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return 96;
    const int32_t ppi = GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    return ppi > 0 ? ppi : 96;
}

}  // namespace

TQRichText::TQRichText() : m_pixelsPerInch(ScreenPixelsPerInch()) {
    // The root must exist before ResetContent, which takes the front of this list for its only
    // run.
    m_baseFormats.push_back(std::make_unique<TQTextFormat>(TQTextFormat::Root()));
    ResetContent();
}

TQRichText::~TQRichText() = default;

void TQRichText::ResetContent() {
    m_runs.clear();
    m_runs.emplace_back(std::string(1, TQTextRun::kParagraphMark), m_baseFormats.front().get());
    m_laidOut = false;
}

int TQRichText::LoadRTF(const char* rtf, size_t length) {
    ResetContent();
    TQRtfReader reader(*this, rtf, length);
    return reader.Read() ? 1 : 0;
}

int TQRichText::SaveRTF(std::string& out) const {
    out = TQRtfWriter(*this).Write();
    return 1;
}

int TQRichText::SaveRTF(TQString& out) const {
    std::string written;
    SaveRTF(written);
    out.Assign(written.c_str(), int32_t(written.size()));
    return 1;
}

bool TQRichText::UsesColour(uint32_t colour) const {
    for (const auto& format : m_createdFormats)
        if (format->Defines(TQTextFormat::kTextColour) && format->textColour == colour) return true;
    return false;
}

// The root is looked at first, then the created formats from the oldest.
const TQTextFormat* TQRichText::Store(const TQTextFormat& resolved) {
    const TQTextFormat& root = *m_baseFormats.front();
    TQTextFormat delta = resolved.DeltaOver(root);
    for (const auto* list : {&m_baseFormats, &m_createdFormats})
        for (const auto& format : *list)
            if (format->SameAs(delta)) return format.get();
    // Runs hold plain pointers to formats; each format has its own allocation, so growing the list
    // does not move it.
    m_createdFormats.push_back(std::make_unique<TQTextFormat>(std::move(delta)));
    return m_createdFormats.back().get();
}

void TQRichText::Normalise() {
    SplitAfterParagraphMarks();
    std::erase_if(m_runs, [](const TQTextRun& run) { return run.text.empty(); });
    // Needs the two steps before it, since it finds paragraph starts by the run in front. It can
    // give neighbours the same format, so merging comes last.
    KeepParagraphAttributes();
    MergeNeighbours();
    m_laidOut = false;
}

void TQRichText::SplitAfterParagraphMarks() {
    std::vector<TQTextRun> split;
    for (TQTextRun& run : m_runs) {
        size_t begin = 0;
        for (;;) {
            const size_t mark = run.text.find(TQTextRun::kParagraphMark, begin);
            // A mark at the very end makes no cut, or an empty run would follow: "a¶b¶" gives "a¶"
            // and "b¶".
            if (mark == std::string::npos || mark + 1 >= run.text.size()) break;
            split.emplace_back(run.text.substr(begin, mark + 1 - begin), run.format);
            begin = mark + 1;
        }
        split.emplace_back(run.text.substr(begin), run.format);
    }
    m_runs = std::move(split);
}

// Every run of a paragraph carries the paragraph attributes of its first.
void TQRichText::KeepParagraphAttributes() {
    for (size_t i = 1; i < m_runs.size(); ++i) {
        if (m_runs[i - 1].EndsParagraph()) continue;
        // Going left to right, the previous run already carries its paragraph's attributes, so the
        // first run's values reach the last one.
        const TQTextFormat previous = m_runs[i - 1].format->Resolved();
        TQTextFormat own = m_runs[i].format->Resolved();
        bool same = true;
        for (int a = TQTextFormat::kAlignment; a < TQTextFormat::kAttributeCount; ++a)
            same = same && own.AttributeEquals(TQTextFormat::Attribute(a), previous);
        if (same) continue;
        own.TakeParagraph(previous);
        m_runs[i].format = Store(own);
    }
}

void TQRichText::MergeNeighbours() {
    std::vector<TQTextRun> merged;
    for (TQTextRun& run : m_runs) {
        if (!merged.empty() && merged.back().format == run.format && !merged.back().EndsParagraph() &&
            !run.BeginsWithTab()) {
            merged.back().text += run.text;
            continue;
        }
        merged.push_back(std::move(run));
    }
    m_runs = std::move(merged);
}
