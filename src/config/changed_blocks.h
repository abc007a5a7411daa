#pragma once
// A write that sends only what differs from the panel: which write units carry
// a change, and what the panel holds once some of them are written (to name,
// in words, what a write that broke has already changed).

#include "config/image.h"

#include <vector>

namespace nodra::config {

// True when writing this unit of `toWrite` would leave the panel, as `panel`
// was read from it, unchanged. A unit may send less than it reads (a
// shorter password or telephone number): the bytes after it stay as the
// panel holds them, so only the bytes sent are compared.
bool UnitUnchanged(const ConfigImage& panel, const ConfigImage& toWrite, const WriteUnit& unit);

// The write units of `toWrite` that change the panel, in the order a write
// makes them (the panel's speed and address still last).
std::vector<WriteUnit> ChangedWriteUnits(const ConfigImage& panel, const ConfigImage& toWrite);

// The panel's image once `units` of `toWrite` are written into it: their
// blocks take the written bytes, the rest of the panel's bytes after them
// stay as they were.
ConfigImage WithUnitsWritten(const ConfigImage& panel, const ConfigImage& toWrite, const std::vector<WriteUnit>& units);

}  // namespace nodra::config
