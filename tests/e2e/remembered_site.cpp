/*
 * Adds one site to the archive of a data folder: the folder is parsed into a location, the archive
 * opened and a site card created, each step's error string printed as a warning with false
 * returned.
 */
#include "remembered_site.h"

#include "sites/sql_archive.h"

#include <QtGlobal>

namespace nodra::test {

bool RememberSite(const QString& dataFolder, const QString& name, const QString& port, int address, qint32 baud)
{
    const auto location = sites::ParseArchiveLocation(QString(), dataFolder);
    if (const auto* problem = std::get_if<QString>(&location)) {
        qWarning("%s", qPrintable(*problem));
        return false;
    }
    auto opened = sites::OpenArchive(std::get<sites::ArchiveLocation>(location));
    if (const auto* problem = std::get_if<QString>(&opened)) {
        qWarning("%s", qPrintable(*problem));
        return false;
    }
    sites::SiteCard card;
    card.name = name;
    card.port = port;
    // Two uppercase hex digits, zero-padded: address 12 gives "0C".
    card.panelAddress = QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
    card.panelSpeed = baud;
    const sites::Stored<qint64> created = std::get<std::unique_ptr<sites::SiteArchive>>(opened)->createSite(card);
    if (!created.ok())
        qWarning("%s", qPrintable(created.error));
    return created.ok();
}

}  // namespace nodra::test
