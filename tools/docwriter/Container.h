// Structured layer of the document writer: a compiled container as a tree
// of folders and items. Sizes, headers and the folder table are computed
// when the container is encoded; every computed number can be overridden so
// that tests can write exactly the malformed file they need.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <vector>

#include "docwriter/ByteWriter.h"
#include "docwriter/Formats.h"

namespace docwriter {

class Item;

// An ordered sequence of items: the content of a folder or of a sub-folder.
// The returned references stay valid while the list lives, so sub-folders
// can be filled after they were added.
class ItemList {
public:
    ItemList();
    ItemList(const ItemList&);
    ItemList& operator=(const ItemList&);
    ~ItemList();

    Item& Data(std::vector<std::uint8_t> body);       // header bit 31
    Item& SubFolder();                                // keyless, header bit 30
    Item& SubFolder(std::vector<std::uint8_t> key);   // keyed: payload = key + items
    Item& Value(std::vector<std::uint8_t> bytes);     // neither bit: payload = bytes
    Item& Raw(std::vector<std::uint8_t> bytes);       // bytes as they are, no header
    Item& Append(const Item& item);                   // a copy of an item made elsewhere

    const std::list<Item>& Items() const { return items_; }

protected:
    void EncodeItems(ByteWriter& out) const;

private:
    std::list<Item> items_;
};

class Item : public ItemList {
public:
    enum class Kind { Data, KeylessFolder, KeyedFolder, Value, Raw };

    Item(Kind kind, std::vector<std::uint8_t> bytes);

    Kind GetKind() const { return kind_; }

    // Replaces the computed header (payload size and kind bits) as a whole.
    Item& OverrideHeader(std::uint32_t header);

    void Encode(ByteWriter& out) const;

private:
    std::vector<std::uint8_t> Payload() const;
    std::uint32_t KindBits() const;

    Kind kind_;
    std::vector<std::uint8_t> bytes_;  // body, value, raw bytes, or the key
    std::optional<std::uint32_t> headerOverride_;
};

// A top-level folder: its size, its key (the folder number as four bytes
// unless overridden), then its items.
class Folder : public ItemList {
public:
    explicit Folder(std::uint32_t number);

    std::uint32_t Number() const { return number_; }

    Folder& OverrideKey(std::vector<std::uint8_t> key);
    // Replaces the size field, which otherwise counts the key and the items.
    Folder& OverrideSize(std::uint32_t size);

    void Encode(ByteWriter& out) const;

private:
    std::uint32_t number_;
    std::vector<std::uint8_t> key_;
    std::optional<std::uint32_t> sizeOverride_;
};

class Container {
public:
    explicit Container(const Guid& identifier = kIdentifier1);

    Container& SetIdentifier(const Guid& identifier);
    Container& SetMagic(const Magic& magic);
    Container& SetVersion(std::uint32_t version);
    std::uint32_t Version() const { return version_; }

    // Folders are written in the order they are added. Adding a number twice
    // throws std::invalid_argument.
    Folder& AddFolder(std::uint32_t number);
    Folder* FindFolder(std::uint32_t number);

    // Makes the folder table at least this long; entries without a folder
    // are written as absent.
    Container& ExtendTable(std::uint32_t length);
    // Replaces the folder count field; the table written keeps its length.
    Container& OverrideCount(std::uint32_t count);
    // Replaces one table entry, extending the table to reach it if needed.
    Container& OverrideTableEntry(std::uint32_t index, std::uint32_t value);
    // Cuts the encoded file to this many bytes.
    Container& Truncate(std::size_t length);

    std::vector<std::uint8_t> Encode() const;

private:
    std::uint32_t TableLength() const;
    std::vector<std::uint32_t> Table(const std::map<std::uint32_t, std::uint32_t>& offsets) const;

    Guid identifier_;
    Magic magic_ = kDocumentMagic;
    std::uint32_t version_ = kCurrentVersion;
    std::list<Folder> folders_;
    std::uint32_t minimumTableLength_ = 0;
    std::optional<std::uint32_t> countOverride_;
    std::map<std::uint32_t, std::uint32_t> tableOverrides_;
    std::optional<std::size_t> truncation_;
};

}  // namespace docwriter
