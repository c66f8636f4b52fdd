// The frame just drawn, read back from the GL and written as NAME.ppm into
// the working folder, for the browser tests to compare (tests/web/).
#pragma once

// False when it could not be read or written.
bool WriteFrame(const char* name, int width, int height);
