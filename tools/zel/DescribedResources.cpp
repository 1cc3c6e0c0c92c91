/*
 * Loads the files a description lists as resources and puts each into its own folder of the
 * container. AddDescribedResources checks an element's keys, picks the layered or the plain path
 * by its format, and lets the matching parser read the file and convert it before the folder is
 * added. Errors from reading and converting are caught near their source and raised again on the
 * "file" node, so that the message points into the description. ParseImageRef stands apart and
 * builds the references that point at such folders.
 */
#include "DescribedResources.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "docwriter/BitmapFile.h"
#include "docwriter/FileIo.h"
#include "docwriter/LayeredFromFile.h"

namespace zel {

namespace {

// The names are matched exactly, in lower case. Fail ends the function for any other name, which
// is why no value is returned after it.
std::int32_t FormatOf(const JsonNode& node) {
    const std::string name = node.String();
    if (name == "dib") return docwriter::kFormatDib;
    if (name == "metafile") return docwriter::kFormatMetaFile;
    if (name == "wave") return docwriter::kFormatWave;
    if (name == "midi") return docwriter::kFormatMidi;
    if (name == "layered") return docwriter::kFormatLayeredImage;
    node.Fail("expected \"dib\", \"metafile\", \"wave\", \"midi\" or \"layered\"");
}

// A bitmap file (.bmp) or a packed DIB file (.dib), as the resource holds it.
std::vector<std::uint8_t> PackedDibOf(const JsonNode& file, const std::vector<std::uint8_t>& bytes) {
    try {
        return docwriter::PackedDibOfBitmap(bytes);
    } catch (const std::invalid_argument& error) {
        // Reported at the "file" node, since the exception alone does not tell which element named
        // the bad bitmap.
        file.Fail(error.what());
    }
}

bool EndsWithEmf(const std::string& path) {
    // A shorter path would make size() - 4 wrap around, and substr would throw.
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    // The cast matters for bytes above 127: tolower is undefined for a negative char other than
    // EOF.
    for (char& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".emf";
}

std::vector<std::uint8_t> ReadResourceFile(const JsonNode& file, const std::filesystem::path& baseDir) {
    // Joining with an absolute path drops baseDir, so absolute names in a description work as they
    // stand.
    const std::filesystem::path resolved = baseDir / file.String();
    try {
        return docwriter::ReadFile(resolved);
    } catch (const std::system_error& e) {
        file.Fail("cannot read " + resolved.string() + ": " + e.code().message());
    }
}

void ExpectResourceKeys(const JsonNode& node) {
    node.ExpectObject({"folder", "format", "file", "transparentColour", "enhanced"});
    // Child is asked for the key although it is absent, to have a node for that key on which to
    // fail.
    for (const char* key : {"folder", "format", "file"})
        if (!node.Has(key)) node.Child(key).Fail("missing");
}

// Works on its own copy of the path, so "Photo.JPG" is recognised while the caller keeps the
// original spelling.
bool IsJpegName(std::string path) {
    for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
    return path.ends_with(".jpg") || path.ends_with(".jpeg");
}

// A JPEG (.jpg, .jpeg) or bitmap file stored as a layered image; the
// transparent colour goes into the image info, as for a bitmap.
docwriter::LayeredResource ParseLayeredResource(const JsonNode& node, const std::filesystem::path& baseDir) {
    const JsonNode file = node.Child("file");
    const std::vector<std::uint8_t> bytes = ReadResourceFile(file, baseDir);
    docwriter::LayeredResource resource;
    // The extension alone chooses the decoder: a file not named as a JPEG is read as a bitmap.
    // Either decoder's invalid_argument becomes a failure at the file.
    try {
        resource.image = docwriter::EncodeLayeredImage(IsJpegName(file.String())
                                                           ? docwriter::LayeredImageOfJpeg(bytes)
                                                           : docwriter::LayeredImageOfBitmap(bytes));
    } catch (const std::invalid_argument& error) {
        file.Fail(error.what());
    }
    resource.imageInfo = docwriter::ImageInfo{node.IntegerOr<std::int32_t>("transparentColour", -1), 100, 2};
    return resource;
}

docwriter::StoredResource ParseResource(const JsonNode& node, const std::filesystem::path& baseDir) {
    docwriter::StoredResource resource;
    resource.format = FormatOf(node.Child("format"));
    const JsonNode file = node.Child("file");
    const std::string name = file.String();
    std::vector<std::uint8_t> bytes = ReadResourceFile(file, baseDir);
    // Only a bitmap is converted and given image info. Metafile, wave and midi files are stored
    // byte for byte as read.
    if (resource.format == docwriter::kFormatDib) {
        resource.bytes = PackedDibOf(file, bytes);
        resource.imageInfo = docwriter::ImageInfo{node.IntegerOr<std::int32_t>("transparentColour", -1), 100, 2};
    } else {
        resource.bytes = std::move(bytes);
        // An explicit "enhanced" wins; without it the file's extension decides, so "logo.EMF"
        // counts as enhanced and "logo.wmf" does not.
        if (resource.format == docwriter::kFormatMetaFile)
            resource.metaFileInfo = docwriter::MetaFileInfo{node.BooleanOr("enhanced", EndsWithEmf(name)), 1};
    }
    return resource;
}

}  // namespace

void AddDescribedResources(const JsonNode& resources, const std::filesystem::path& baseDir,
                           docwriter::Container& container) {
    for (const JsonNode& element : resources.Elements()) {
        ExpectResourceKeys(element);
        // Decided before parsing because the two parsers return different types, and the type
        // selects the AddResourceFolder overload.
        const bool layered = FormatOf(element.Child("format")) == docwriter::kFormatLayeredImage;
        // The fallback 0 does not stand in for a missing folder, as ExpectResourceKeys has already
        // failed in that case.
        const auto number = element.IntegerOr<std::uint32_t>("folder", 0);
        try {
            if (layered)
                docwriter::AddResourceFolder(container, number, ParseLayeredResource(element, baseDir));
            else
                docwriter::AddResourceFolder(container, number, ParseResource(element, baseDir));
        } catch (const std::invalid_argument&) {
            element.Child("folder").Fail("folder " + std::to_string(number) + " is written twice");
        }
    }
}

docwriter::ResourceRef ParseImageRef(const JsonNode& node) {
    node.ExpectObject({"folder", "transparentColour", "tolerance"});
    if (!node.Has("folder")) node.Child("folder").Fail("missing");
    docwriter::ResourceRef ref;
    ref.kind = docwriter::kResourceDocumentFolder;
    ref.folder = node.IntegerOr<std::int32_t>("folder", -1);
    ref.transparentColour = node.IntegerOr<std::int32_t>("transparentColour", -1);
    // Read as an 8-bit value, to fit the member it goes into; the default is 0.
    ref.tolerance = node.IntegerOr<std::uint8_t>("tolerance", 0);
    return ref;
}

}  // namespace zel
