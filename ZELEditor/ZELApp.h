// The product layer's application: what library code of the product reaches
// through TQGetApp besides the maker's services.
#pragma once

#include "foundation/TQApp.h"

class ZELScreenSaver;
class ZELResourceManager;

class ZELApp : public TQApp {
public:
    ~ZELApp() override = default;
    // The loaded document, or null.
    virtual ZELScreenSaver* GetScreenSaver() = 0;
    virtual ZELResourceManager* GetResourceManager() = 0;
};

// The application of the calling thread when it is a ZELApp, else null.
ZELApp* ZELGetApp();
