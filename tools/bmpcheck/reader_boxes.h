// The reader's message boxes in bmpcheck: the message becomes part of the
// line about the file, so the box keeps its text instead of showing it.
#pragma once

#include <string>

// The text of the last box the reader asked for, without its line break;
// empty when there was none. Forgotten once taken.
std::string TakeReaderMessage();
