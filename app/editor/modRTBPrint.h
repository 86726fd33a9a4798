#pragma once

#include "editor/modRTB.h"

class frmPreview;

// The printing half of modRTB: PrintRTF and PreviewRTF (declared in modRTB.h) are defined in
// PrintRTF.cpp and PreviewRTF.cpp. Margins are twips from the paper's edges; the preview's
// printer setting is the orientation (1 portrait, 2 landscape) used to measure the paper.
// Both report their own failures, a missing printer among them, and return.
namespace modRTB {

// The preview window while it is open (null otherwise).
frmPreview* CurrentPreview();
// Each preview window makes itself the current one.
void SetCurrentPreview(frmPreview* window);

} // namespace modRTB
