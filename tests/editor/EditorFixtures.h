// Documents for the editor tests, written with the document writer.
#pragma once

#include <string>
#include <vector>

#include "TestFiles.h"
#include "docwriter/Document.h"
#include "docwriter/Record.h"

namespace editor_test {

// Adds sprite-set records (each a keyless sub-folder holding the set's name)
// to folder 5 of the container.
inline void AddSpriteSetRecords(docwriter::Container& container, const std::vector<std::string>& names) {
    docwriter::Folder* folder = container.FindFolder(docwriter::kSpriteSetsFolder);
    for (const std::string& name : names) folder->SubFolder().Data(docwriter::Record().String(name).Take());
}

inline std::string WriteDocument(const testing_support::TempDir& dir, const docwriter::Container& container,
                                 const std::string& name = "doc.scr") {
    std::string path = dir.File(name);
    testing_support::WriteBytes(path, container.Encode());
    return path;
}

}  // namespace editor_test
