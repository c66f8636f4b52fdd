// The Windows API layer, by area: the multimedia timer calls (winmm) that
// programs of this kind time themselves with. Not included by winapi.h, as
// windows.h leaves mmsystem.h out of a lean build; programs include
// <mmsystem.h>, which includes this.
#pragma once

#include "kernel.h"

VARNGL_BEGIN_DECLS

typedef UINT MMRESULT;

typedef struct timecaps_tag {
  UINT wPeriodMin;  // milliseconds
  UINT wPeriodMax;
} TIMECAPS, *LPTIMECAPS;

#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97  // TIMERR_BASE + 1

// Multimedia time (platform/system/multimedia_time.cpp)
DWORD WINAPI timeGetTime(void);
MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);
MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size);

VARNGL_END_DECLS
