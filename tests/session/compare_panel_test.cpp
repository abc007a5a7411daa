// "Сравнить с прибором": the panel read into an image of its own and
// compared with what the tabs show, in words, without touching what the
// program holds.

#include "codes/code_table.h"
#include "config/defaults.h"
#include "panel_bench.h"
#include "session/operations.h"
#include "test_registry.h"

#include <QTest>

using namespace nodra;

namespace {

// A panel whose parameter memory holds what write-all would send for `form`.
void PanelHolds(test::PanelBench& bench, const config::FormState& form)
{
    config::ConfigImage image = bench.session.image();
    QVERIFY(config::EncodeForm(form, image).ok());
    for (const config::WriteUnit& unit : config::WriteUnits()) {
        QString data = config::WriteUnitData(image, unit);
        bench.panel.memory().writeHex(sim::Area::Eeprom, unit.address, data);
    }
}

QStringList Rows(const QList<config::SettingDifference>& differences)
{
    QStringList rows;
    for (const config::SettingDifference& d : differences)
        rows << QStringList{d.tab, d.caption, d.first, d.second}.join(u" | "_qs);
    return rows;
}

}  // namespace

class ComparePanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void fourDifferencesInWords();
    void equalSettingsAreSaidSo();
    void aFieldThatCannotBeEncodedSendsNothing();
    void aPanelTheTabsCannotShowIsNamed();

private:
    std::unique_ptr<test::PanelBench> bench_;
    config::FormState form_;
};

void ComparePanelTest::init()
{
    bench_ = std::make_unique<test::PanelBench>();
    bench_->session.image() = config::Startup().image;
    form_ = config::Startup().form;
    PanelHolds(*bench_, form_);
}

// The panel differs from the window in a loop's type, a delay, a telephone
// number and a report code: exactly those four, the panel's value first;
// the program's image, its device address and the form stay as they were.
void ComparePanelTest::fourDifferencesInWords()
{
    sim::PanelMemory& memory = bench_->panel.memory();
    memory.writeHex(sim::Area::Eeprom, 0x0370, u"03"_qs);          // loop 2: intrusion
    memory.writeHex(sim::Area::Eeprom, 0x0392, u"53"_qs);          // loop 4: exit after 1 мин. 40 сек.
    memory.writeHex(sim::Area::Eeprom, 0x0086, u"0809010F"_qs);    // number 2: 891
    memory.writeHex(sim::Area::Eeprom, 0x0208 + 2 * 50, u"3331"_qs);  // row 51, "Открытие корпуса прибора"
    const config::ConfigImage before = bench_->session.image();
    const QString address = bench_->link.deviceAddress();

    const session::ComparisonResult compared = session::ComparePanel(bench_->session, bench_->view, form_);
    QCOMPARE(compared.outcome, base::Outcome::Succeeded);
    QCOMPARE(Rows(compared.data), (QStringList{
                                      u"Шлейфы | ШС 2, Тип | Охранный тип | Пожарный тип"_qs,
                                      u"Шлейфы | ШС 4, Выход из помещения | 1 мин. 40 сек. | 1 мин."_qs,
                                      u"Номера | Второй номер телефона, Номер телефона | 891 | 124"_qs,
                                      u"Коды | Открытие корпуса прибора | 3331 | 1426"_qs,
                                  }));
    QVERIFY(bench_->view.messages.isEmpty());
    QCOMPARE(bench_->view.captions, QStringList{session::kCompareCaption});
    QVERIFY(bench_->session.image() == before);
    QCOMPARE(bench_->link.deviceAddress(), address);
    QVERIFY(!bench_->port.isOpen());
    QCOMPARE(bench_->view.begun, 1);
    QCOMPARE(bench_->view.ended, 1);
}

void ComparePanelTest::equalSettingsAreSaidSo()
{
    const session::ComparisonResult compared = session::ComparePanel(bench_->session, bench_->view, form_);
    QCOMPARE(compared.outcome, base::Outcome::Succeeded);
    QVERIFY(compared.data.isEmpty());
    QCOMPARE(bench_->view.messages.size(), 1);
    QCOMPARE(bench_->view.messages[0].kind, link::MessageKind::Confirmation);
    QCOMPARE(bench_->view.messages[0].message, session::kSettingsEqual);
}

void ComparePanelTest::aFieldThatCannotBeEncodedSendsNothing()
{
    form_.numbers.numberPause.clear();
    const session::ComparisonResult compared = session::ComparePanel(bench_->session, bench_->view, form_);
    QCOMPARE(compared.outcome, base::Outcome::Refused);
    QCOMPARE(bench_->frames(), 0);
    QCOMPARE(bench_->view.messages.size(), 1);
    QCOMPARE(bench_->view.messages[0].headline, session::kCompareFailed);
    QVERIFY(bench_->view.messages[0].message.contains(u"Пауза"_qs, Qt::CaseInsensitive));
}

// A test time of 24:00 in the panel cannot be shown: said, and nothing listed.
void ComparePanelTest::aPanelTheTabsCannotShowIsNamed()
{
    bench_->panel.memory().writeHex(sim::Area::Eeprom, 0x00A0, u"181800"_qs);
    const session::ComparisonResult compared = session::ComparePanel(bench_->session, bench_->view, form_);
    QCOMPARE(compared.outcome, base::Outcome::Failed);
    QVERIFY(compared.data.isEmpty());
    QCOMPARE(bench_->view.messages.size(), 1);
    QCOMPARE(bench_->view.messages[0].kind, link::MessageKind::Error);
    QCOMPARE(bench_->view.messages[0].headline, session::kCompareFailed);
    QVERIFY(bench_->view.messages[0].message.contains(u"00A0"_qs));
}

NODRA_TEST(ComparePanelTest)
#include "compare_panel_test.moc"
