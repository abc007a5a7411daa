/*
 * Tests RememberedPanels(), which turns an archive's sites into the line spots last met on one
 * serial port. Each spot pairs an address with a speed index; in these rows 9600 gives 0 and
 * 115200 gives 5. ListedSites fakes an archive that only answers a search for every site, and
 * Met() builds sites with a port, hex address, speed and change day. The table covers order by
 * change date, filtering by port, duplicates and unusable values. A second test covers the
 * kRememberedSpots limit, an empty port and a failing archive.
 */
#include "lost_archive.h"
#include "sites/remembered_panels.h"
#include "test_registry.h"

#include <QTest>

using namespace nodra;
using namespace nodra::sites;
using link::LineSpot;

namespace {

// An archive that only lists sites, or fails to; everything else is lost.
class ListedSites final : public test::LostArchive {
public:
    QList<Site> sites;
    QString failure;

    QString location() const override { return QStringLiteral("test"); }
    // Any non-empty search text, or a set failure, gives a failed result carrying failure or a
    // fixed text. An empty text returns sites without error.
    Stored<QList<Site>> searchSites(const QString& text) override
    {
        if (!text.isEmpty() || !failure.isEmpty())
            return Stored<QList<Site>>::failed(failure.isEmpty() ? QStringLiteral("only every site") : failure);
        return {sites, {}};
    }
};

// A site met on `port` at `address` (hex) and `speed`, changed on day `day` of 2026.
Site Met(const QString& port, const QString& address, int speed, int day)
{
    // The counter is shared by every call, so ids and names stay distinct across all rows.
    static qint64 id = 0;
    Site site;
    site.id = ++id;
    site.card.name = QStringLiteral("Объект %1").arg(site.id);
    site.card.port = port;
    site.card.panelAddress = address;
    site.card.panelSpeed = speed;
    // Day 0 is 1 January 2026 at noon UTC, so a larger day is a newer change.
    site.changed = QDateTime(QDate(2026, 1, 1).addDays(day), QTime(12, 0), Qt::UTC);
    return site;
}

const QString kUsb0 = QStringLiteral("/dev/ttyUSB0");
const QString kUsb1 = QStringLiteral("/dev/ttyUSB1");

}  // namespace

using Spots = QList<LineSpot>;
// Registering the list type lets QTest carry it in a data column.
Q_DECLARE_METATYPE(Spots)

class RememberedPanelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spots_data();
    void spots();
    void archiveThatFailsRemembersNothing();
};

void RememberedPanelsTest::spots_data()
{
    QTest::addColumn<QList<Site>>("sites");
    QTest::addColumn<Spots>("spots");

    QTest::newRow("no sites") << QList<Site>() << Spots();
    // Changed on days 3, 40 and 10, address 0C (12) comes first, then 00 (0) and 07 (7). Their
    // speeds 9600, 115200 and 57600 give indices 0, 5 and 4.
    QTest::newRow("newest first, whatever the order listed")
        << QList<Site>{Met(kUsb0, "07", 57600, 3), Met(kUsb0, "0C", 9600, 40), Met(kUsb0, "00", 115200, 10)}
        << Spots{{12, 0}, {0, 5}, {7, 4}};
    // Sites on ttyUSB1 and on an empty port are dropped, leaving 02 at 38400, index 2.
    QTest::newRow("only the sites met on this port")
        << QList<Site>{Met(kUsb1, "07", 57600, 50), Met(kUsb0, "02", 38400, 1), Met(QString(), "03", 9600, 60)}
        << Spots{{2, 2}};
    // Address 05 at 19200 is met on days 1 and 3. It appears once, at day 3's place ahead of 06.
    QTest::newRow("the same spot once, at its newest place")
        << QList<Site>{Met(kUsb0, "05", 19200, 1), Met(kUsb0, "06", 19200, 2), Met(kUsb0, "05", 19200, 3)}
        << Spots{{5, 1}, {6, 1}};
    // FF, an empty address, non-hex 1G, speed 0 and 4800 are all dropped. Only FE at 256000
    // remains, as 254 with index 6.
    QTest::newRow("no usable address or speed: left out")
        << QList<Site>{Met(kUsb0, "FF", 9600, 1), Met(kUsb0, "", 9600, 2), Met(kUsb0, "1G", 9600, 3),
                       Met(kUsb0, "04", 0, 4), Met(kUsb0, "04", 4800, 5), Met(kUsb0, "FE", 256000, 6)}
        << Spots{{254, 6}};
}

void RememberedPanelsTest::spots()
{
    QFETCH(QList<Site>, sites);
    QFETCH(Spots, spots);
    ListedSites archive;
    archive.sites = sites;
    QCOMPARE(RememberedPanels(archive, kUsb0).value, spots);
}

// A database that cannot be reached costs the search nothing but its
// memory, and says why; a port without a name has none.
void RememberedPanelsTest::archiveThatFailsRemembersNothing()
{
    ListedSites archive;
    // Forty sites, one per day, have hex addresses 00 to 27, so the newest is address 39.
    for (int day = 0; day < 40; ++day)
        archive.sites << Met(kUsb0, QStringLiteral("%1").arg(day, 2, 16, QLatin1Char('0')), 9600, day);
    // Many sites on one adapter: the newest few.
    const Spots newest = RememberedPanels(archive, kUsb0).value;
    QCOMPARE(newest.size(), kRememberedSpots);
    QCOMPARE(newest.first(), (LineSpot{39, 0}));
    QCOMPARE(newest.last(), (LineSpot{39 - kRememberedSpots + 1, 0}));
    // An empty port name gives no spots even though every site is on ttyUSB0.
    QVERIFY(RememberedPanels(archive, QString()).value.isEmpty());
    archive.failure = QStringLiteral("сервер недоступен");
    // With failure set, the spots are empty and the archive's text is passed on unchanged as the
    // error.
    const Stored<Spots> lost = RememberedPanels(archive, kUsb0);
    QVERIFY(lost.value.isEmpty());
    QCOMPARE(lost.error, archive.failure);
}

NODRA_TEST(RememberedPanelsTest)
#include "remembered_panels_test.moc"
