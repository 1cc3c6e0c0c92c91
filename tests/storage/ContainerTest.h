// Opens containers written by the fixture helper, in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContainerBytes.h"
#include "CountingFile.h"
#include "TQFILE/TQFileException.h"
#include "TQFILE/ZELFile.h"

// Keeps one container per test. Load() must succeed before the folder and read helpers are used,
// as they go straight to m_container.
class ContainerTest : public ::testing::Test {
protected:
    // Opens `bytes` as a document container; false when it does not open.
    bool Load(const fixture::Bytes& bytes) {
        // The container takes ownership, so m_file is valid only until the container is closed or
        // replaced by another Load().
        m_file = new CountingFile("doc.scr", bytes.data);
        m_container = std::make_unique<ZELCompileFile>(m_file);
        return m_container->Open(false, false);
    }

    void OpenFolder(uint32_t number, bool buffered = true) {
        m_container->OpenFolder(&number, 4, false, buffered, true);
    }
    // Makes the same call as OpenFolder(); the key is looked up among sub-folders because a folder
    // is already open.
    void OpenSub(uint32_t key, bool buffered = true) {
        m_container->OpenFolder(&key, 4, false, buffered, true);
    }
    // A null key of length 0 asks for the next keyless sub-folder.
    void OpenNextSub(bool buffered = true) {
        m_container->OpenFolder(nullptr, 0, false, buffered, true);
    }

    uint32_t ReadU32() {
        uint32_t value = 0;
        m_container->Read(&value, 4);
        return value;
    }
    std::string ReadText(uint32_t count) {
        std::string text(count, '\0');
        m_container->Read(text.data(), count);
        return text;
    }
    uint32_t DataSize() {
        uint32_t size = 12345;
        m_container->GetDataSize(size);
        return size;
    }

    CountingFile* m_file = nullptr;  // owned by the container
    std::unique_ptr<ZELCompileFile> m_container;
};
