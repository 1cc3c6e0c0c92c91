// The player's string table.
#pragma once

enum : unsigned {
    IDS_NOT_VALID_SCR = 110,
    IDS_CAPTION = 117,
    IDS_NO_DIRECTX = 5013,
    IDS_NT4_SERVICE_PACK = 5014,
};

// Installs the texts, so that LoadString finds them.
void ZELInstallStringTable();
