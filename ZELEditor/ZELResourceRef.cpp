/*
 * Reads resource references from their records and supplies the equality and hash by which the
 * resource manager finds its entries. Both use the same fields, chosen by the kind, together with
 * the transparent colour and tolerance; a field added to one must be weighed for the other.
 */
#include "ZELResourceRef.h"

#include <cstring>

#include "TQFILE/TQFolderFile.h"
#include "ZELRecordReader.h"

namespace {

// Unsigned, so overflow simply wraps. From 0, the bytes 65 and 66 give 65 and then 66 + 130 = 196.
void FoldByte(uint32_t& hash, uint8_t byte) { hash = byte + 2 * hash; }

void FoldBytes(uint32_t& hash, const char* bytes, int32_t count) {
    for (int32_t i = 0; i < count; ++i) FoldByte(hash, uint8_t(bytes[i]));
}

void FoldNumber(uint32_t& hash, int32_t number) {
    const auto value = uint32_t(number);
    // Shifting takes the low byte first on every machine, whatever its byte order.
    for (int shift = 0; shift < 32; shift += 8) FoldByte(hash, uint8_t(value >> shift));
}

bool SameName(const TQString& a, const TQString& b) {
    // Compared byte by byte, so names that differ only in case are two resources, even when they
    // lead to the same file.
    return a.GetLength() == b.GetLength() &&
           std::memcmp(a.GetText(), b.GetText(), size_t(a.GetLength())) == 0;
}

}  // namespace

ZELResourceRef::ZELResourceRef(int32_t kind, const char* name, int32_t folder, int32_t index,
                               int32_t transparentColour, uint8_t tolerance)
    : Kind(kind), Name(name), Index(index), Folder(folder), TransparentColour(transparentColour),
      Tolerance(tolerance) {}

void ZELResourceRef::Read(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    // A record whose kind is lost is read as naming an external file.
    Kind = ReadFieldOr<int32_t>(reader, kExternalFile);
    Name.Assign("");
    // The kind decides which fields the record holds, so it must be known before the name, folder
    // and index are read.
    if (HasName()) ReadString(reader, Name);
    Folder = HasFolder() ? ReadFieldOr<int32_t>(reader, -1) : -1;
    Index = HasFolder() ? ReadFieldOr<int32_t>(reader, -1) : -1;
    TransparentColour = ReadFieldOr<int32_t>(reader, kOpaque);
    Tolerance = ReadFieldOr<uint8_t>(reader, 0);
    // A stored kNoResource is caught here as well.
    if (Kind != kExternalFile && Kind != kDocumentFolder && Kind != kContainerFolder) {
        // An external file without a name, which never loads.
        Kind = kExternalFile;
        Name.Assign("");
    }
}

bool ZELResourceRef::operator==(const ZELResourceRef& other) const {
    if (Kind != other.Kind || TransparentColour != other.TransparentColour ||
        Tolerance != other.Tolerance)
        return false;
    switch (Kind) {
        case kExternalFile: return SameName(Name, other.Name);
        case kDocumentFolder: return Folder == other.Folder;
        case kContainerFolder:
            return SameName(Name, other.Name) && Folder == other.Folder && Index == other.Index;
        default: return true;
    }
}

uint32_t ZELResourceRef::Hash() const {
    uint32_t hash = 0;
    if (HasName()) FoldBytes(hash, Name.GetText(), Name.GetLength());
    if (HasFolder()) FoldNumber(hash, Folder);
    // Equality ignores Index for document folders; hashing it for them would put equal references
    // into different buckets.
    if (Kind == kContainerFolder) FoldNumber(hash, Index);
    FoldNumber(hash, TransparentColour);
    FoldByte(hash, Tolerance);
    return hash;
}
