/*
 * Marks a drawing tree dirty, parents before children, and leaves the repainting to Update.
 */
#include "GfxLib/TQGfxPrimarySurface.h"

#include "GfxLib/TQGfxDrawContext.h"

void TQGfxPrimarySurface::RefreshTree(TQGfxDrawContext& root) {
    root.InvalidateAll();
    for (auto* node = root.GetChildren().GetFirst(); node != nullptr; node = node->next) RefreshTree(*node->value);
}
