// Which DirectX release the machine offers, and on which platform.
#pragma once

#include "platform/Win32.h"

// Here the display stand-in takes DirectX's place: when it can be created
// the answer is release 0x700 on platform 2 (a Windows NT newer than 4);
// otherwise version 0 and platform 0.
void GetDXVersion(DWORD* version, DWORD* platformId);
