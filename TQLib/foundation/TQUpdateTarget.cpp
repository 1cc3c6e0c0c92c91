/*
 * Ties an object's lifetime to the update list of the application that its thread had at
 * construction. The list pointer is never looked up again, so the list must outlive the target.
 */
#include "foundation/TQUpdateTarget.h"

#include "foundation/TQApp.h"
#include "foundation/TQUpdateTargetList.h"

namespace {

TQUpdateTargetList* ListOfCurrentApp() {
    TQApp* app = TQGetApp();
    return app ? app->GetUpdateTargets() : nullptr;
}

}  // namespace

TQUpdateTarget::TQUpdateTarget() : m_list(ListOfCurrentApp()) {
    if (m_list) m_list->SetUpdate(this, false, 0, false);
}

TQUpdateTarget::~TQUpdateTarget() {
    // Unlike the constructor, which clears only the normal list, this covers both lists.
    if (m_list) m_list->Remove(this);
}

void TQUpdateTarget::Update(uint32_t, bool&) {}

bool TQUpdateTarget::GetNextUpdateTime(uint32_t, uint32_t&) { return false; }

void TQUpdateTarget::SetUpdate(bool enable, uint32_t interval, bool fast) {
    if (m_list) m_list->SetUpdate(this, enable, interval, fast);
}
