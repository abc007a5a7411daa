#include "link/port.h"
#include "test_registry.h"

#include <QTest>

using namespace nodra::link;

// Arrivals as "text@us" pieces, each character of a piece at the same moment.
struct Arrival {
    QByteArray text;
    qint64 atUs;
};
Q_DECLARE_METATYPE(QList<Arrival>)

class ReadRuleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeout_data();
    void timeout();
    void endOfRead_data();
    void endOfRead();
    void busyReader_data();
    void busyReader();
};

// The total time-out is 1 ms per character plus 1 ms at every speed, to the
// microsecond: a read where nothing comes ends there. Only the ":" has to
// come within it; a begun reply has its own line time (endOfRead).
void ReadRuleTest::timeout_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("baud");
    QTest::addColumn<qint64>("expectedUs");
    QTest::newRow("the search's probe at 9600: 21 ms") << 20 << 9600 << qint64(21000);
    QTest::newRow("the probe at 256000") << 20 << 256000 << qint64(21000);
    QTest::newRow("80 at 115200: 1 ms per character") << 80 << 115200 << qint64(81000);
    QTest::newRow("80 at 9600: no more") << 80 << 9600 << qint64(81000);
    QTest::newRow("150 at 9600") << 150 << 9600 << qint64(151000);
    QTest::newRow("400 at 115200") << 400 << 115200 << qint64(401000);
}

void ReadRuleTest::timeout()
{
    QFETCH(int, limit);
    QFETCH(int, baud);
    QFETCH(qint64, expectedUs);
    QCOMPARE(ReadTimeoutUs(limit), expectedUs);
    const ReadRule rule(limit, baud);
    QCOMPARE(rule.deadlineUs(), expectedUs);
}

void ReadRuleTest::endOfRead_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("baud");
    QTest::addColumn<QList<Arrival>>("arrivals");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<qint64>("deadlineUs");  // when the read ends (or ended) with what it has
    QTest::newRow("nothing arrives: total time-out")
        << 80 << 115200 << QList<Arrival>{} << QByteArray() << qint64(81000);
    QTest::newRow("noise then quiet: 1 ms gap ends it")
        << 80 << 115200 << QList<Arrival>{{"xy", 2000}, {"zz", 4000}} << QByteArray("xy") << qint64(3000);
    QTest::newRow("frame in two packets with a pause: read whole")
        << 80 << 115200 << QList<Arrival>{{":000001", 2000}, {"C1;", 18000}} << QByteArray(":000001C1;")
        << qint64(81000);
    QTest::newRow("ends at the first semicolon")
        << 80 << 115200 << QList<Arrival>{{":000001C1;:0000", 2000}} << QByteArray(":000001C1;") << qint64(81000);
    QTest::newRow("cut at the limit")
        << 6 << 115200 << QList<Arrival>{{":000001C1;", 2000}} << QByteArray(":00000") << qint64(34521);
    // Begun at 1 ms: 20 characters' line time (1737 us) and two packet gaps from there.
    QTest::newRow("a begun reply waits two packet gaps past its time-out")
        << 20 << 115200 << QList<Arrival>{{":0000", 1000}, {"01C1;", 30000}} << QByteArray(":000001C1;")
        << qint64(34737);
    QTest::newRow("a rest later than that is lost")
        << 20 << 115200 << QList<Arrival>{{":0000", 1000}, {"01C1;", 35000}} << QByteArray(":0000")
        << qint64(34737);
    // The clock at 9600: its time-out is 33 ms, the begun wait 8 ms + 33334 us + 32 ms.
    QTest::newRow("clock at 9600 split 30 ms apart")
        << 32 << 9600 << QList<Arrival>{{":00000301", 8000}, {"0A1B2C45;", 47000}} << QByteArray(":000003010A1B2C45;")
        << qint64(73334);
    QTest::newRow("noise before a frame keeps the time-out")
        << 20 << 115200 << QList<Arrival>{{"?", 500}} << QByteArray("?") << qint64(1500);
}

void ReadRuleTest::endOfRead()
{
    QFETCH(int, limit);
    QFETCH(int, baud);
    QFETCH(QList<Arrival>, arrivals);
    QFETCH(QByteArray, expected);
    QFETCH(qint64, deadlineUs);
    ReadRule rule(limit, baud);
    for (const Arrival& arrival : arrivals)
        for (char c : arrival.text)
            if (!rule.take(c, arrival.atUs))
                break;
    QCOMPARE(rule.text(), expected);
    QCOMPARE(rule.deadlineUs(), deadlineUs);
}

// A line for ReadUnderRule on a scripted clock: its waits wake when
// something arrives or their time is up, `lateUs` after that when the
// computer is busy with other work.
struct ScriptedLine {
    QList<Arrival> arrivals;
    qint64 lateUs = 0;
    qint64 nowUs = 0;
    qsizetype delivered = 0;

    QByteArray arrived()
    {
        QByteArray text;
        while (delivered < arrivals.size() && arrivals[delivered].atUs <= nowUs)
            text += arrivals[delivered++].text;
        return text;
    }
    void wait(qint64 us)
    {
        qint64 wake = nowUs + us;
        if (delivered < arrivals.size())
            wake = std::min(wake, std::max(nowUs, arrivals[delivered].atUs));
        nowUs = wake + lateUs;
    }
};

void ReadRuleTest::busyReader_data()
{
    QTest::addColumn<QList<Arrival>>("arrivals");
    QTest::addColumn<qint64>("lateUs");
    QTest::addColumn<QByteArray>("expected");
    const QList<Arrival> prompt = {{":0200030085;", 400}};
    QTest::newRow("a prompt reply") << prompt << qint64(0) << QByteArray(":0200030085;");
    QTest::newRow("a prompt reply looked at 14 ms late, past the time-out")
        << QList<Arrival>{{":0200030085;", 20000}} << qint64(14000) << QByteArray(":0200030085;");
    QTest::newRow("a reply after the time-out while the computer looked")
        << QList<Arrival>{{":0200030085;", 26000}} << qint64(0) << QByteArray();
    QTest::newRow("a reply after the time-out, looked at late")
        << QList<Arrival>{{":0200030085;", 40000}} << qint64(14000) << QByteArray();
    QTest::newRow("two packets within the begun wait, looked at late")
        << QList<Arrival>{{":0200", 1000}, {"030085;", 30000}} << qint64(30000) << QByteArray(":0200030085;");
    QTest::newRow("a second packet after the begun wait")
        << QList<Arrival>{{":0200", 1000}, {"030085;", 36000}} << qint64(0) << QByteArray(":0200");
}

// The probe (20 characters at 115200: 21 ms) read the way a real port reads:
// what came in time counts even when the program looked late.
void ReadRuleTest::busyReader()
{
    QFETCH(QList<Arrival>, arrivals);
    QFETCH(qint64, lateUs);
    QFETCH(QByteArray, expected);
    ScriptedLine line{arrivals, lateUs};
    ReadRule rule(20, 115200);
    QByteArray pending;
    ReadSteps steps;
    steps.arrived = [&] { return line.arrived(); };
    steps.wait = [&](qint64 us) { line.wait(us); };
    steps.nowUs = [&] { return line.nowUs; };
    QCOMPARE(ReadUnderRule(rule, pending, steps), expected);
}

NODRA_TEST(ReadRuleTest)
#include "read_rule_test.moc"
