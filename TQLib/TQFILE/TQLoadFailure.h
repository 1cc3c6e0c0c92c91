// Why a file, a container or a document did not open, in words for the
// user. The storage layer fills it in where it gives up; nothing decides
// by it, it only carries the reason up to whoever tells the user.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TQLoadFailure {
    enum Kind {
        kNone,          // nothing failed
        kFile,          // the file itself: missing, a folder, unreadable, empty
        kNotContainer,  // its bytes are no container of this application
        kDamaged,       // a container (or trailer) whose own sizes or records fail it
        kNoTrailer,     // no embedded-document trailer at its end
    };

    Kind kind = kNone;
    // A phrase that follows the path: "does not exist", "is a folder",
    // "cannot be read: Permission denied", "folder 5 (sprite sets): ...".
    std::string reason;
    // For kNotContainer: the bytes found where the identifier belongs.
    std::vector<uint8_t> found;

    bool Failed() const { return kind != kNone; }
    void Clear() { *this = TQLoadFailure(); }
    void Set(Kind newKind, std::string newReason) {
        kind = newKind;
        reason = std::move(newReason);
        found.clear();
    }
};

// Bytes as hex pairs and as text, for a reason: 7B 0A 20 22 ("{. ").
std::string TQDescribeBytes(const uint8_t* bytes, size_t count);
