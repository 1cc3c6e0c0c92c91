// A heap string with exact-size buffers, string-table loading and formatting.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/Win32.h"

class TQString {
public:
    TQString() = default;
    TQString(const char* text);  // NOLINT: implicit, as C strings are used everywhere
    TQString(const char* chars, int32_t count);
    TQString(const TQString& other);
    // Loads text `number` of the program's string table.
    explicit TQString(UINT number);
    ~TQString();

    TQString& operator=(const TQString& other);

    void Assign(const char* text);
    void Assign(const TQString& other);
    // Copies at most `count` characters; the length stops at the first zero.
    void Assign(const char* chars, int32_t count);
    // Takes ownership of `buffer`, which must come from new char[].
    void Adopt(char* buffer);
    void Append(const TQString& other);

    bool Equals(const char* text) const;
    void MakeUpper();

    // Returns whether the result was taken; a result that does not fit the
    // 1000-byte buffer leaves the string as it was.
    bool Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool FormatV(const char* format, va_list args);

    // With no application on this thread: false, and the string is unchanged.
    bool LoadString(UINT number);
    bool LoadString(HINSTANCE instance, UINT number);

    const char* GetText() const { return m_text ? m_text : ""; }
    int32_t GetLength() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }

private:
    // Replaces the buffer only after the new text is complete, so the source
    // may point into the old buffer.
    void ReplaceWith(const char* chars, int32_t length, int32_t capacity);
    void Free();

    char* m_text = nullptr;
    int32_t m_length = 0;
};
