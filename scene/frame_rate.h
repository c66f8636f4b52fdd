// The frame-rate title, updated once a second.
#pragma once

void UpdateFrameRate();
