// An application registered for the test's thread while it lives.
#pragma once

#include "foundation/TQApp.h"
#include "foundation/TQUpdateTargetList.h"

class TestApp : public TQApp {
public:
    TestApp() { TQRegisterApp(this); }
    ~TestApp() override { TQRegisterApp(nullptr); }

    HINSTANCE GetInstance() override { return nullptr; }
    TQUpdateTargetList* GetUpdateTargets() override { return &targets; }
    TQSoundObserver* GetSoundObserver() override { return nullptr; }

    TQUpdateTargetList targets;
};
