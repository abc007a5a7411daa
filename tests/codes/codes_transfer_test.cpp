// "Записать" of the "Коды" tab against the in-process panel: five pieces as
// typed, the restart, and what a failure or a cancellation leaves behind.

#include "codes/codes_transfer.h"
#include "config/defaults.h"
#include "link/port.h"
#include "link/transactions.h"
#include "panel_bench.h"
#include "test_registry.h"

#include <QTest>
#include <functional>

using namespace nodra;
using namespace nodra::codes;
using link::MessageKind;

namespace {

const QString kWriteFailed = QStringLiteral("Не удалось записать коды");

QString panelCodes(const sim::PanelSim& panel)
{
    // The count asked for is half the text length, yet the result is compared with a whole codes
    // text, so each unit read gives two hex digits.
    return panel.memory().read(sim::Area::Eeprom, config::block::kCodes, kCodesTextLength / 2);
}

// Row r holds a code of its own: "0001" to "0080", row 3 typed in lower case.
CodesState ownCodes()
{
    CodesState codes;
    for (int row = 1; row <= kRowCount; ++row)
        codes.cells[row - 1] = QStringLiteral("%1").arg(row, 4, 10, QLatin1Char('0'));
    // Row 3 in lower case shows whether codes go out as typed.
    codes.cells[2] = QStringLiteral("a1b2");
    return codes;
}

}  // namespace

using Setup = std::function<void(test::PanelBench&, CodesState&)>;
// Lets a std::function serve as a QTest data column.
Q_DECLARE_METATYPE(Setup)

class CodesTransferTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesFivePiecesAsTypedThenRestarts_data();
    void writesFivePiecesAsTypedThenRestarts();
    void failures_data();
    void failures();
};

void CodesTransferTest::writesFivePiecesAsTypedThenRestarts_data()
{
    QTest::addColumn<bool>("answered");  // the panel answers the restart
    QTest::addColumn<base::Outcome>("outcome");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("restart answered") << true << base::Outcome::Succeeded << int(MessageKind::Confirmation)
                                      << "Прибор перезагружен";
    // Every piece acknowledged: confirmed, the restart's silence said honestly.
    QTest::newRow("restart never answered: confirmed, said so") << false << base::Outcome::Succeeded
                                                                << int(MessageKind::Confirmation)
                                                                << "Прибор не ответил на команду перезапуска";
}

void CodesTransferTest::writesFivePiecesAsTypedThenRestarts()
{
    QFETCH(bool, answered);
    QFETCH(base::Outcome, outcome);
    QFETCH(int, kind);
    QFETCH(QString, message);
    test::PanelBench bench;
    // With this fault set, the panel leaves the restart frame unanswered.
    bench.panel.faults().noRestartAnswer = !answered;
    CodesState codes = ownCodes();
    codes.cells[79] = QStringLiteral("12");  // fewer than four characters: sent as 0000

    const CodesWriteResult result = WriteCodes(bench.link, bench.view, codes);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.data.pieces, 5);
    const QString sent = CodesTextFromGrid(codes.cells, CodeCase::AsTyped);
    // The text sent keeps a1b2 in lower case and ends with 0079 for row 79, then zeros for row 80.
    QVERIFY(sent.contains(QStringLiteral("a1b2")) && sent.endsWith(QStringLiteral("0079") + kZeroCode));
    QCOMPARE(result.data.codesText, sent);
    // Five write frames, then one restart frame, or kRestartTries of them when none is answered.
    QCOMPARE(bench.frames(), 5 + (answered ? 1 : link::kRestartTries));
    // Each piece is 64 hex digits, which is 16 rows or 32 bytes, so the addresses step by hex 20:
    // 0208, 0228 and so on.
    const char* addresses[] = {"0208", "0228", "0248", "0268", "0288"};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(bench.port.written()[k],
                 bench.link.buildFrame(QStringLiteral("02"), QLatin1String(addresses[k]) + sent.mid(64 * k, 64))
                     .toLatin1());
    // The sixth frame is command 08 with no data, the restart.
    QCOMPARE(bench.port.written()[5], bench.link.buildFrame(QStringLiteral("08"), QString()).toLatin1());
    // The panel holds the codes upper-cased, though they were sent as typed.
    QCOMPARE(panelCodes(bench.panel), sent.toUpper());
    QCOMPARE(bench.view.captions, QStringList{kCodesWriteCaption});
    QCOMPARE(bench.view.progress, QList<double>({0, 40, 60, 80, 100, 100}));
    QCOMPARE(bench.view.messages.size(), 1);
    QCOMPARE(int(bench.view.messages[0].kind), kind);
    QCOMPARE(bench.view.messages[0].headline, QStringLiteral("Коды успешно записаны"));
    QCOMPARE(bench.view.messages[0].message, message);
    // The port and the busy window are closed whether or not the restart was answered.
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
}

void CodesTransferTest::failures_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<base::Outcome>("outcome");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("piecesInPanel");  // pieces of 16 rows that hold the new codes
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("message");
    using Outcome = base::Outcome;

    // Cancel is requested once two frames have gone out and is taken at the next pump, so pieces 1
    // and 2 are in the panel. The message has no headline.
    QTest::newRow("cancel after the second piece: rows 1-32 new, no restart")
        << Setup([](test::PanelBench& b, CodesState&) { b.cancelAfterFrames(2); }) << Outcome::Cancelled << 2 << 2
        << "" << kWriteFailed;
    // The panel stops answering after two frames: two pieces stay written, and five frames go out
    // in all.
    QTest::newRow("the third piece is not acknowledged")
        << Setup([](test::PanelBench& b, CodesState&) { b.panel.faults().silentAfter = 2; }) << Outcome::Failed << 5
        << 2 << "" << kWriteFailed;
    // Without a port nothing goes out. The headline is the write failure, and the message is the
    // port's own text.
    QTest::newRow("port missing: the port's text, nothing sent")
        << Setup([](test::PanelBench& b, CodesState&) { b.port.setPresent(false); }) << Outcome::Failed << 0 << 0
        << kWriteFailed << link::kPortMissing;
    // Row 5 is checked before anything is sent, and the message names it by its place in the grid.
    QTest::newRow("a cell that is not hex: nothing sent")
        << Setup([](test::PanelBench&, CodesState& c) { c.cells[4] = QStringLiteral("12G4"); }) << Outcome::Refused << 0
        << 0 << kWriteFailed << "Неверное значение \"12G4\" в поле \"Коды, Вход в меню пользователя 5\"";
    // The link is busy with another operation: nothing is sent and nothing is shown.
    QTest::newRow("another operation holds the link")
        << Setup([](test::PanelBench& b, CodesState&) { b.link.setOperationRunning(true); }) << Outcome::NotStarted
        << 0 << 0 << "" << "";
}

// The pieces written stay in the panel, the rest keeps the old codes; no
// restart; the port and the busy window are closed.
void CodesTransferTest::failures()
{
    QFETCH(Setup, setup);
    QFETCH(base::Outcome, outcome);
    QFETCH(int, frames);
    QFETCH(int, piecesInPanel);
    QFETCH(QString, headline);
    QFETCH(QString, message);
    test::PanelBench bench;
    CodesState codes = ownCodes();
    // The setup may change the bench or the codes before the panel's old contents are read.
    setup(bench, codes);
    const QString oldCodes = panelCodes(bench.panel);

    const CodesWriteResult result = WriteCodes(bench.link, bench.view, codes);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.data.pieces, piecesInPanel);
    QCOMPARE(bench.frames(), frames);
    for (const QByteArray& frame : bench.port.written())
        QCOMPARE(frame.mid(3, 2), QByteArray("02"));
    const QString sent = CodesTextFromGrid(codes.cells, CodeCase::AsTyped).toUpper();
    // The first 64 characters of each written piece are new; the rest keeps what the panel held.
    QCOMPARE(panelCodes(bench.panel), sent.left(64 * piecesInPanel) + oldCodes.mid(64 * piecesInPanel));
    if (message.isEmpty()) {
        QVERIFY(bench.view.messages.isEmpty());
    } else {
        QCOMPARE(bench.view.messages.size(), 1);
        QCOMPARE(bench.view.messages[0].kind, MessageKind::Error);
        QCOMPARE(bench.view.messages[0].headline, headline);
        QCOMPARE(bench.view.messages[0].message, message);
    }
    // What the image takes as block 0208: the codes as sent, or nothing.
    const bool sentNothing = outcome == base::Outcome::Refused || outcome == base::Outcome::NotStarted;
    // Only Refused and NotStarted return no text. Any other outcome returns the full as-typed
    // text, even the missing port with no frame sent.
    QCOMPARE(result.data.codesText, sentNothing ? QString() : CodesTextFromGrid(codes.cells, CodeCase::AsTyped));
    QVERIFY(!bench.port.isOpen());
    QVERIFY(!bench.view.busyShown);
    // A cancel request does not outlive the operation.
    QVERIFY(!bench.link.cancelToken().isRequested());
}

NODRA_TEST(CodesTransferTest)
#include "codes_transfer_test.moc"
