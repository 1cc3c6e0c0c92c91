// What the fuzz targets that play a whole document share: the application
// the scene finds, serving the document and its resources, and the input
// loaded from memory as that document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "MemoryDocument.h"
#include "ZELApp.h"
#include "ZELResourceManager.h"
#include "ZELScreenSaver.h"
#include "foundation/TQUpdateTargetList.h"

namespace fuzz_support {

class DocumentApp : public ZELApp {
public:
    DocumentApp() { TQRegisterApp(this); }
    ~DocumentApp() override { TQRegisterApp(nullptr); }
    DocumentApp(const DocumentApp&) = delete;
    DocumentApp& operator=(const DocumentApp&) = delete;

    HINSTANCE GetInstance() override { return nullptr; }
    TQUpdateTargetList* GetUpdateTargets() override { return &m_targets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }
    ZELScreenSaver* GetScreenSaver() override { return m_document; }
    ZELResourceManager* GetResourceManager() override { return &m_resources; }
    void Use(ZELScreenSaver* document, const std::string& path) {
        m_document = document;
        m_resources.SetDocumentFile(path.c_str(), 0, -1);
    }

private:
    TQUpdateTargetList m_targets;
    ZELResourceManager m_resources;
    ZELScreenSaver* m_document = nullptr;
};

// Loads the input as a document and hands it to `play` while the
// application serves it; an input that does not load is done with. The
// application lets go of the document before the document goes.
template <typename Play>
int PlayLoadedDocument(const uint8_t* data, size_t size, Play&& play) {
    MemoryDocument file(data, size);
    if (!file.IsOpen()) return 0;
    DocumentApp app;
    ZELScreenSaver document("", "");
    if (document.Load(file.Path().c_str(), 0, -1) != 0) return 0;
    app.Use(&document, file.Path());
    play(document);
    app.Use(nullptr, file.Path());
    return 0;
}

}  // namespace fuzz_support
