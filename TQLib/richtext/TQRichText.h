// A piece of formatted text: runs of bytes, each sharing a stored format,
// read from and written to the program's own dialect of RTF, laid out into
// lines in a box and drawn through a TQGfxDC, optionally scaled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TQString.h"
#include "richtext/TQMeasuringContext.h"
#include "richtext/TQTextFormat.h"
#include "richtext/TQTextLine.h"
#include "richtext/TQTextRun.h"

class TQGfxDC;
struct TQFontRecord;

class TQRichText {
public:
    static constexpr int32_t kUnbounded = 0x7FFFFFFF;

    TQRichText();
    TQRichText(const TQRichText&) = delete;
    TQRichText& operator=(const TQRichText&) = delete;
    virtual ~TQRichText();

    // Replaces the content; 0 (and one empty paragraph) when the text does
    // not begin with "{\rtf". The whole length counts, zeros included.
    int LoadRTF(const TQString& rtf) { return LoadRTF(rtf.GetText(), size_t(rtf.GetLength())); }
    int LoadRTF(const char* rtf, size_t length);
    int SaveRTF(TQString& out) const;
    int SaveRTF(std::string& out) const;

    // The width also limits wrapping.
    void SetLayoutSize(int32_t width, int32_t height);
    int32_t GetTextHeight();
    int32_t GetTextWidth();
    // The laid-out text with its top-left at (left, top), scaled.
    void Draw(TQGfxDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom, double scale);
    // Whether a created format sets its text colour to exactly `colour`.
    bool UsesColour(uint32_t colour) const;

    int32_t GetPixelsPerInch() const { return m_pixelsPerInch; }
    const TQTextFormat& GetRoot() const { return *m_baseFormats.front(); }
    const std::vector<TQTextRun>& GetRuns() const { return m_runs; }
    const std::vector<std::unique_ptr<TQTextFormat>>& GetCreatedFormats() const { return m_createdFormats; }
    // Lays out when needed.
    const std::vector<TQTextLine>& GetLines();
    const std::vector<TQTextRun>& GetLayoutRuns() const { return m_layoutRuns; }

protected:
    // Fills `copies` with copies of the stored runs.
    virtual void CopyRunsForLayout(std::vector<TQTextRun>& copies) const;
    // Measures the run against `maxExtent` and returns how many characters
    // fit; the last run of a line does not count a final space.
    virtual int MeasureRun(TQTextRun& run, int32_t maxExtent, bool lastOnLine);

private:
    friend class TQRtfReader;
    friend class TQRtfWriter;

    // The stored format equal to the delta of `resolved`, made if needed.
    const TQTextFormat* Store(const TQTextFormat& resolved);
    void ResetContent();
    void Normalise();
    void SplitAfterParagraphMarks();
    void KeepParagraphAttributes();
    void MergeNeighbours();

    void Layout();
    void LayoutIfNeeded();
    void SplitForLayout();
    void DeriveFonts();
    TQFontRecord* FontFor(const TQTextFormat& format, double scale) const;
    // Fills one line from run `first`; returns the run after it.
    size_t FillLine(size_t first, int32_t start, int32_t available);
    size_t BreakLine(size_t first, size_t index, int fit, size_t lastTab);
    void SplitRun(size_t index, size_t keep);
    TQTabStop NextTabStop(const TQTextFormat& format, int32_t x, int32_t limit) const;
    int32_t SegmentWidth(size_t tabRun, bool toDecimalPoint);
    void PlaceLine(TQTextLine& line, int32_t start, int32_t available, bool lastOfParagraph);
    void Justify(const TQTextLine& line, int32_t start, int32_t available, int32_t total, int32_t spaces);
    // Draws the run's text from `at` so that it ends at `right`.
    void DrawRun(TQGfxDC& dc, const TQTextRun& run, bool lastOnLine, UINT options, const RECT& box, POINT at,
                 int32_t right);

    std::vector<TQTextRun> m_runs;
    std::vector<std::unique_ptr<TQTextFormat>> m_baseFormats;
    std::vector<std::unique_ptr<TQTextFormat>> m_createdFormats;

    int32_t m_layoutWidth = 0;
    int32_t m_layoutHeight = 0;
    int32_t m_pixelsPerInch = 96;
    int32_t m_defaultTabSpacing = 30;
    // Texts here are aligned to the top of their box, draw lines that cross
    // its edge and lay out at scale 1, so those settings have no members.
    bool m_laidOut = false;
    std::vector<TQTextRun> m_layoutRuns;
    std::vector<TQTextLine> m_lines;
    TQMeasuringContext m_measuring;
};
