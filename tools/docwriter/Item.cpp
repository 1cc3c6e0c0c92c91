/*
 * Builds the item tree and encodes it depth first. Item is itself an ItemList, so Encode, Payload
 * and EncodeItems call each other down the tree. Each payload is completed in its own buffer
 * before its header is written, because the header holds the payload's size.
 */
#include <stdexcept>

#include "docwriter/Container.h"

namespace docwriter {

// Defined here because Item is only declared where the header defines ItemList, and copying or
// destroying the list needs the complete type.
ItemList::ItemList() = default;
ItemList::ItemList(const ItemList&) = default;
ItemList& ItemList::operator=(const ItemList&) = default;
ItemList::~ItemList() = default;

Item& ItemList::Data(std::vector<std::uint8_t> body) {
    return items_.emplace_back(Item::Kind::Data, std::move(body));
}

Item& ItemList::SubFolder() {
    return items_.emplace_back(Item::Kind::KeylessFolder, std::vector<std::uint8_t>{});
}

Item& ItemList::SubFolder(std::vector<std::uint8_t> key) {
    return items_.emplace_back(Item::Kind::KeyedFolder, std::move(key));
}

Item& ItemList::Value(std::vector<std::uint8_t> bytes) {
    return items_.emplace_back(Item::Kind::Value, std::move(bytes));
}

Item& ItemList::Raw(std::vector<std::uint8_t> bytes) {
    return items_.emplace_back(Item::Kind::Raw, std::move(bytes));
}

// Copies the whole subtree with its header overrides; later changes to the original do not reach
// the copy.
Item& ItemList::Append(const Item& item) { return items_.emplace_back(item); }

void ItemList::EncodeItems(ByteWriter& out) const {
    for (const Item& item : items_) item.Encode(out);
}

Item::Item(Kind kind, std::vector<std::uint8_t> bytes) : kind_(kind), bytes_(std::move(bytes)) {}

Item& Item::OverrideHeader(std::uint32_t header) {
    headerOverride_ = header;
    return *this;
}

// The key has to come before the nested items, so bytes_ goes first.
std::vector<std::uint8_t> Item::Payload() const {
    ByteWriter payload;
    payload.Append(bytes_);
    EncodeItems(payload);
    return payload.Take();
}

std::uint32_t Item::KindBits() const {
    switch (kind_) {
    case Kind::Data: return kDataItemBit;
    case Kind::KeylessFolder: return kKeylessBit;
    // Keyed folders and values both leave the two bits clear, so a header does not tell them
    // apart.
    default: return 0;
    }
}

void Item::Encode(ByteWriter& out) const {
    std::vector<std::uint8_t> payload = Payload();
    if (kind_ == Kind::Raw) {
        out.Append(payload);
        return;
    }
    // A larger size would run into the two kind bits. An overridden header skips the check, as the
    // size is not written then.
    if (!headerOverride_ && payload.size() > kPayloadSizeMask)
        throw std::length_error("item payload does not fit the 30-bit size field");
    // A data item of 5 bytes gets 0x80000005, an empty keyless folder 0x40000000.
    out.U32(headerOverride_.value_or(static_cast<std::uint32_t>(payload.size()) | KindBits()));
    out.Append(payload);
}

}  // namespace docwriter
