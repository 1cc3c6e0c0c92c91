/*
 * Holds text in a heap block that the string owns, with its length cached beside it. Assignments
 * that copy go through ReplaceWith, while formatting and string-table loading first build the text
 * in a local buffer and then assign it. An empty string usually has a null pointer, so code here
 * either reads through GetText or checks the length before touching the characters.
 */
#include "foundation/TQString.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "foundation/TQApp.h"

namespace {

constexpr int kFormatBufferSize = 1000;
constexpr int kLoadBufferSize = 256;

}  // namespace

TQString::TQString(const char* text) { Assign(text); }

TQString::TQString(const char* chars, int32_t count) { Assign(chars, count); }

TQString::TQString(const TQString& other) { Assign(other); }

TQString::TQString(UINT number) { LoadString(number); }

TQString::~TQString() { Free(); }

TQString& TQString::operator=(const TQString& other) {
    Assign(other);
    return *this;
}

void TQString::Free() {
    delete[] m_text;
    m_text = nullptr;
    m_length = 0;
}

// The capacity leaves out the terminator and must be at least the length. Only when both are zero
// is the block given up; a zero length with a larger capacity still allocates.
void TQString::ReplaceWith(const char* chars, int32_t length, int32_t capacity) {
    if (length == 0 && capacity == 0) {
        Free();
        return;
    }
    char* fresh = new char[size_t(capacity) + 1];
    std::memcpy(fresh, chars, size_t(length));
    fresh[length] = '\0';
    delete[] m_text;
    m_text = fresh;
    m_length = length;
}

void TQString::Assign(const char* text) {
    // Assigning the string's own buffer changes nothing, so the copy is skipped.
    if (text != nullptr && text == m_text) return;
    if (text == nullptr) {
        Free();
        return;
    }
    const auto length = int32_t(std::strlen(text));
    ReplaceWith(text, length, length);
}

void TQString::Assign(const TQString& other) {
    if (&other == this || (other.m_text != nullptr && other.m_text == m_text)) return;
    ReplaceWith(other.GetText(), other.m_length, other.m_length);
}

void TQString::Assign(const char* chars, int32_t count) {
    if (chars != nullptr && chars == m_text) return;
    if (chars == nullptr || count <= 0) {
        Free();
        return;
    }
    // The bounded scan lets the source lack a terminator. For the characters "ab", a zero and "cd"
    // with a count of 5, the length is 2 and the block holds 6 bytes.
    const auto length = int32_t(strnlen(chars, size_t(count)));
    ReplaceWith(chars, length, count);
}

void TQString::Adopt(char* buffer) {
    // Adopting the buffer already held must stop here, or the delete below would free the text
    // being kept.
    if (buffer == m_text) return;
    delete[] m_text;
    m_text = buffer;
    m_length = buffer ? int32_t(std::strlen(buffer)) : 0;
}

void TQString::Append(const TQString& other) {
    const int32_t total = m_length + other.m_length;
    if (total == 0) return;
    char* fresh = new char[size_t(total) + 1];
    std::memcpy(fresh, GetText(), size_t(m_length));
    std::memcpy(fresh + m_length, other.GetText(), size_t(other.m_length));
    fresh[total] = '\0';
    // The old block is freed only after both copies, so a string can be appended to itself: "ab"
    // becomes "abab" in a block of 5 bytes.
    delete[] m_text;
    m_text = fresh;
    m_length = total;
}

bool TQString::Equals(const char* text) const {
    if (text == nullptr) text = "";
    // An empty string may have no buffer, which strcmp could not take. Null and "" both count as
    // equal to it.
    if (m_length == 0) return text[0] == '\0';
    return std::strcmp(m_text, text) == 0;
}

void TQString::MakeUpper() {
    // The cast matters because toupper is undefined for negative values, which a signed char gives
    // for bytes above 127.
    for (int32_t i = 0; i < m_length; ++i)
        m_text[i] = char(std::toupper(static_cast<unsigned char>(m_text[i])));
}

bool TQString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool taken = FormatV(format, args);
    va_end(args);
    return taken;
}

bool TQString::FormatV(const char* format, va_list args) {
    // Formatting into a local buffer lets the arguments point into this string's own text. A
    // result of 999 characters is taken and one of 1000 is refused.
    char buffer[kFormatBufferSize];
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    // A result of exactly the buffer size would have lost its terminator on
    // the original formatter, so only shorter results count as success.
    if (written < 0 || written >= kFormatBufferSize) return false;
    Assign(buffer);
    return true;
}

bool TQString::LoadString(UINT number) {
    TQApp* app = TQGetApp();
    if (app == nullptr) return false;
    return LoadString(app->GetInstance(), number);
}

bool TQString::LoadString(HINSTANCE instance, UINT number) {
    // The buffer starts zeroed, so a load that writes nothing leaves the string empty and returns
    // false; the old text is not kept.
    char buffer[kLoadBufferSize] = {};
    ::LoadString(instance, number, buffer, kLoadBufferSize);
    Assign(buffer);
    return m_length != 0;
}
