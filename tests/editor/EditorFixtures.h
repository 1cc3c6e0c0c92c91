// Documents for the editor tests, written with the document writer.
#pragma once

#include <string>
#include <vector>

#include "TestFiles.h"
#include "docwriter/Document.h"
#include "docwriter/Record.h"
#include "docwriter/SpriteSets.h"

namespace editor_test {

// Adds sprite-set records (each named, with a behaviour record and no
// actors) to folder 5 of the container.
inline void AddSpriteSetRecords(docwriter::Container& container, const std::vector<std::string>& names) {
    docwriter::Folder* folder = container.FindFolder(docwriter::kSpriteSetsFolder);
    for (const std::string& name : names) {
        docwriter::SpriteSet set;
        set.name = name;
        docwriter::AddSpriteSet(*folder, set);
    }
}

inline std::string WriteDocument(const testing_support::TempDir& dir, const docwriter::Container& container,
                                 const std::string& name = "doc.scr") {
    std::string path = dir.File(name);
    testing_support::WriteBytes(path, container.Encode());
    return path;
}

}  // namespace editor_test
