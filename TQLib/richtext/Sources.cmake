# The rich text of the maker's library: model, RTF reader and writer,
# layout and drawing.
target_sources(tqlib PRIVATE
  richtext/TQFontRecord.cpp
  richtext/TQMeasuringContext.cpp
  richtext/TQRichText.cpp
  richtext/TQRichTextDraw.cpp
  richtext/TQRichTextFill.cpp
  richtext/TQRichTextLayout.cpp
  richtext/TQRichTextMeasure.cpp
  richtext/TQRichTextPlace.cpp
  richtext/TQRtfReader.cpp
  richtext/TQRtfTables.cpp
  richtext/TQRtfWords.cpp
  richtext/TQRtfWriter.cpp
  richtext/TQTextFormat.cpp
)
