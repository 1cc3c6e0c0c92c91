// Writes compiled containers byte by byte, independent of the reader, so
// that a test can also lay out every malformed size it needs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace fixture {

constexpr uint32_t kDataBit = 0x80000000;
constexpr uint32_t kKeylessBit = 0x40000000;

struct Bytes {
    std::vector<uint8_t> data;

    Bytes() = default;
    Bytes(std::initializer_list<uint8_t> bytes) : data(bytes) {}

    Bytes& U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) data.push_back(uint8_t(value >> shift));
        return *this;
    }
    Bytes& Text(const std::string& text) {
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    // A record string: 32-bit length, then the bytes without a terminator.
    Bytes& String(const std::string& text) { return U32(uint32_t(text.size())).Text(text); }
    Bytes& Add(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    Bytes& Fill(size_t count, uint8_t value) {
        data.insert(data.end(), count, value);
        return *this;
    }
    size_t size() const { return data.size(); }
};

inline Bytes U32(uint32_t value) { return Bytes().U32(value); }

// An item with any header bits; `header` gets the payload size unless it
// is given whole with `rawHeader`.
inline Bytes Item(uint32_t flags, const Bytes& payload) {
    return Bytes().U32(flags | uint32_t(payload.size())).Add(payload);
}
inline Bytes RawItem(uint32_t rawHeader, const Bytes& payload) {
    return Bytes().U32(rawHeader).Add(payload);
}
inline Bytes Data(const Bytes& body) { return Item(kDataBit, body); }
inline Bytes Keyless(const Bytes& items) { return Item(kKeylessBit, items); }
inline Bytes Keyed(uint32_t key, const Bytes& items) { return Item(0, U32(key).Add(items)); }

// A top-level folder: its size (key and items), its 4-byte key, its items.
inline Bytes Folder(uint32_t key, const Bytes& items) {
    return Bytes().U32(uint32_t(4 + items.size())).U32(key).Add(items);
}

inline const Bytes kIdentifier{0xD0, 0xD9, 0x61, 0xCC, 0x2F, 0xF5, 0xD8, 0x4F,
                               0x90, 0xA6, 0x78, 0xA8, 0x13, 0xFF, 0x9E, 0x07};
inline const Bytes kCompressedIdentifier{0x18, 0xE0, 0x97, 0x2C, 0xC6, 0x26, 0x4A, 0x4F,
                                         0xB8, 0x84, 0x56, 0xD1, 0x9C, 0x68, 0xD2, 0xE3};

struct Header {
    Bytes identifier = kIdentifier;
    std::string magic = "ZEL2";
    uint32_t version = 0x2040006;
};

// Folder i of `folders` is absent when it has no bytes; each present one is
// laid out whole, as Folder() gives it.
inline Bytes Container(const std::vector<std::optional<Bytes>>& folders,
                       const Header& header = {}) {
    Bytes out;
    out.Add(header.identifier).Text(header.magic).U32(header.version);
    out.U32(uint32_t(folders.size()));
    Bytes body;
    for (const auto& folder : folders) {
        out.U32(folder ? uint32_t(body.size()) : 0xFFFFFFFF);
        if (folder) body.Add(*folder);
    }
    return out.Add(body);
}

// The usual case: folder i holds `items` under its own number as key.
inline Bytes ContainerOf(const std::vector<std::optional<Bytes>>& items,
                         const Header& header = {}) {
    std::vector<std::optional<Bytes>> folders;
    for (size_t i = 0; i < items.size(); ++i)
        folders.push_back(items[i] ? std::optional<Bytes>(Folder(uint32_t(i), *items[i]))
                                   : std::nullopt);
    return Container(folders, header);
}

}  // namespace fixture
