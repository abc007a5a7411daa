// nodra-cli search beyond the sweep: the spots the site archive remembers
// on the port first, and the whole line with --all, against nodra-panel-sim
// on a pseudo-terminal.

#include "remembered_site.h"
#include "sim_process.h"
#include "test_registry.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra::test;

class SearchCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchRemembersWhereThePanelWas();
    void searchAllFindsBothPanelsOnOneBus();
    void unreachableArchiveIsSaidAndTheLineSwept();
};

// The archive remembers the panel at 012 and 57600 on this port: the
// search probes there first and is done in two frames (the sweep would
// take 89 probes to get there).
void SearchCliTest::searchRemembersWhereThePanelWas()
{
    QTemporaryDir data;
    const QString log = data.filePath(u"line.log"_qs);
    SimProcess sim({u"--address"_qs, u"12"_qs, u"--baud"_qs, u"57600"_qs, u"--log"_qs, log});
    QVERIFY(RememberSite(data.path(), u"Склад на Заводской"_qs, sim.terminal(), 12, 57600));
    const CliResult found = RunCli({u"search"_qs, u"--port"_qs, sim.terminal(), u"--data-dir"_qs, data.path()});
    QCOMPARE(found.exitCode, 0);
    QCOMPARE(found.out, u"Адрес прибора: 012, Скорость: 57600\n"_qs);
    QVERIFY2(found.err.contains(u"Попытка доступа к адресу: 012 | 57600   0%"_qs), qPrintable(found.err));
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const int frames = int(file.readAll().count("-> "));
    QVERIFY2(frames <= 10, qPrintable(QString::number(frames)));
    QCOMPARE(frames, 2);
}

// Two panels on one bus: the whole line is swept and both are listed, each
// answering a second probe.
void SearchCliTest::searchAllFindsBothPanelsOnOneBus()
{
#ifdef NODRA_SANITIZED_BUILD
    QSKIP("the sanitizers slow nodra-cli and the simulator past the search's probe time-out");
#endif
    SimProcess sim({u"--address"_qs, u"3"_qs, u"--baud"_qs, u"38400"_qs, u"--also-address"_qs, u"12"_qs});
    const CliResult all = RunCli({u"search"_qs, u"--all"_qs, u"--json"_qs, u"--port"_qs, sim.terminal()});
    QCOMPARE(all.exitCode, 0);
    const QJsonArray expected = {QJsonObject({{u"address"_qs, 3}, {u"baud"_qs, 38400}}),
                                 QJsonObject({{u"address"_qs, 12}, {u"baud"_qs, 38400}})};
    QCOMPARE(QJsonDocument::fromJson(all.out.toUtf8()).array(), expected);
    QVERIFY2(all.err.endsWith(u"Приборов на линии: 2\nАдрес прибора: 003, Скорость: 38400  \n"
                              u"Адрес прибора: 012, Скорость: 38400  \n"_qs),
             qPrintable(all.err.right(300)));
    QVERIFY(all.err.contains(u"| найдено: 1"_qs));
}

// A database that cannot be reached: the search says first that it asks
// the archive, then sweeps and finds the panel as without one, and says
// once, after its own message, that the archive did not answer.
void SearchCliTest::unreachableArchiveIsSaidAndTheLineSwept()
{
    QTemporaryDir data;
    SimProcess sim({u"--baud"_qs, u"57600"_qs});
    const CliResult found = RunCli({u"search"_qs, u"--port"_qs, sim.terminal(), u"--data-dir"_qs, data.path(),
                                    u"--database"_qs, u"postgresql://nodra@127.0.0.1:1/sites"_qs});
    QCOMPARE(found.exitCode, 0);
    QCOMPARE(found.out, u"Адрес прибора: 000, Скорость: 57600\n"_qs);
    QVERIFY2(found.err.startsWith(u"Поиск в архиве объектов..."_qs), qPrintable(found.err));
    const qsizetype foundAt = found.err.indexOf(u"\nАдрес прибора: 000, Скорость: 57600"_qs);
    const qsizetype notAskedAt =
        found.err.indexOf(u"\nАрхив объектов не ответил, прибор искали без него: "
                          "Не удалось подключиться к базе архива postgresql://nodra@127.0.0.1:1/sites: "_qs);
    QVERIFY2(foundAt > 0 && notAskedAt > foundAt, qPrintable(found.err));
    // One line, the last.
    QCOMPARE(found.err.mid(notAskedAt + 1).count(u'\n'), 1);
    QVERIFY(found.err.endsWith(u'\n'));
    QCOMPARE(found.err.count(u"Архив объектов не ответил"_qs), 1);
}

NODRA_TEST(SearchCliTest)
#include "search_cli_test.moc"
