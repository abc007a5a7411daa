#pragma once
// A site in the archive of a data folder, last met on a port at an address
// and speed: what nodra-cli's search remembers there.

#include <QString>

namespace nodra::test {

// Creates the archive in `dataFolder` (sites.sqlite) when there is none and
// adds the site; false, with a warning, when that cannot be done.
bool RememberSite(const QString& dataFolder, const QString& name, const QString& port, int address, qint32 baud);

}  // namespace nodra::test
