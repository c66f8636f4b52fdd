// <mmsystem.h> for programs built on varngl's Windows API layer: the
// multimedia timer calls (timeGetTime, timeBeginPeriod, ...). On Windows a
// program includes it after windows.h; here it brings windows.h with it.
#pragma once

#include "windows.h"
#include "winapi/multimedia.h"
