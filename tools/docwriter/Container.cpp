/*
 * Collects numbered folders and lays them out as a document: identifier, magic, version, table
 * count, offset table, then the folder bodies. The setters only store values, and
 * Container::Encode combines them without changing the container, so it can be called again after
 * further edits. Overrides replace single numbers in the output while the rest is still computed
 * from the real content, which allows deliberately inconsistent documents.
 */
#include "docwriter/Container.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace docwriter {

namespace {

// Guards against a folder number that would ask for a gigantic table by
// accident; a huge count is still possible through OverrideCount.
constexpr std::uint32_t kMaxTableLength = 1u << 20;

// Throws instead of letting a size above 0xFFFFFFFF wrap to a small number; `what` names the value
// in the message.
std::uint32_t CheckedU32(std::size_t size, const char* what) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error(std::string(what) + " does not fit 32 bits");
    return static_cast<std::uint32_t>(size);
}

}  // namespace

Folder::Folder(std::uint32_t number) : number_(number), key_(Key(number)) {}

Folder& Folder::OverrideKey(std::vector<std::uint8_t> key) {
    // Only the stored key bytes change. number_ stays as it was, so the folder keeps its table
    // slot and FindFolder still finds it by the old number.
    key_ = std::move(key);
    return *this;
}

Folder& Folder::OverrideSize(std::uint32_t size) {
    sizeOverride_ = size;
    return *this;
}

void Folder::Encode(ByteWriter& out) const {
    // The content is built apart because its size has to be written before it. That size covers
    // the key and the items but not its own four bytes.
    ByteWriter content;
    content.Append(key_);
    EncodeItems(content);
    // The argument of value_or is evaluated even when an override is set, so content too large for
    // 32 bits throws in either case.
    out.U32(sizeOverride_.value_or(CheckedU32(content.Size(), "folder size")));
    out.Append(content.Bytes());
}

Container::Container(const Guid& identifier) : identifier_(identifier) {}

Container& Container::SetIdentifier(const Guid& identifier) {
    identifier_ = identifier;
    return *this;
}

Container& Container::SetMagic(const Magic& magic) {
    magic_ = magic;
    return *this;
}

Container& Container::SetVersion(std::uint32_t version) {
    version_ = version;
    return *this;
}

Folder& Container::AddFolder(std::uint32_t number) {
    if (FindFolder(number))
        throw std::invalid_argument("folder " + std::to_string(number) + " added twice");
    // The highest number accepted is 1048575, which also keeps Number() + 1 in TableLength from
    // overflowing.
    if (number >= kMaxTableLength)
        throw std::length_error("folder number " + std::to_string(number) + " is too large");
    return folders_.emplace_back(number);
}

Folder* Container::FindFolder(std::uint32_t number) {
    auto found = std::find_if(folders_.begin(), folders_.end(),
                              [number](const Folder& f) { return f.Number() == number; });
    return found == folders_.end() ? nullptr : &*found;
}

Container& Container::ExtendTable(std::uint32_t length) {
    if (length > kMaxTableLength) throw std::length_error("folder table too long");
    // The minimum only grows; a shorter length given later has no effect.
    minimumTableLength_ = std::max(minimumTableLength_, length);
    return *this;
}

Container& Container::OverrideCount(std::uint32_t count) {
    countOverride_ = count;
    return *this;
}

Container& Container::OverrideTableEntry(std::uint32_t index, std::uint32_t value) {
    ExtendTable(index + 1);
    tableOverrides_[index] = value;
    return *this;
}

Container& Container::Truncate(std::size_t length) {
    truncation_ = length;
    return *this;
}

std::uint32_t Container::TableLength() const {
    std::uint32_t length = minimumTableLength_;
    // The highest number sets the length, not the count of folders: folders 0 and 5 need six
    // entries, and the four between them stay kAbsentFolder.
    for (const Folder& folder : folders_) length = std::max(length, folder.Number() + 1);
    return length;
}

std::vector<std::uint32_t> Container::Table(
    const std::map<std::uint32_t, std::uint32_t>& offsets) const {
    std::vector<std::uint32_t> table(TableLength(), kAbsentFolder);
    for (const auto& [number, offset] : offsets) table[number] = offset;
    // Applied after the real offsets so that an override wins over them.
    for (const auto& [index, value] : tableOverrides_) table[index] = value;
    return table;
}

std::vector<std::uint8_t> Container::Encode() const {
    // Folder offsets count from the end of the table, so the body can be
    // laid out before the table's length is known.
    ByteWriter body;
    std::map<std::uint32_t, std::uint32_t> offsets;
    for (const Folder& folder : folders_) {
        // Taken before the folder is encoded, so it is where the folder's size field starts. The
        // first folder gets 0; if its content is 20 bytes, the next one gets 24. Bodies follow the
        // order of folders_, not of their numbers.
        offsets[folder.Number()] = CheckedU32(body.Size(), "folder offset");
        folder.Encode(body);
    }
    std::vector<std::uint32_t> table = Table(offsets);

    ByteWriter out;
    out.WriteGuid(identifier_).Append(magic_).U32(version_);
    // An overridden count does not alter how many entries the loop below writes.
    out.U32(countOverride_.value_or(static_cast<std::uint32_t>(table.size())));
    for (std::uint32_t entry : table) out.U32(entry);
    out.Append(body.Bytes());

    std::vector<std::uint8_t> bytes = out.Take();
    // Cutting comes last, so the sizes and offsets still describe the whole document. A length
    // beyond the end adds nothing.
    if (truncation_ && *truncation_ < bytes.size()) bytes.resize(*truncation_);
    return bytes;
}

}  // namespace docwriter
