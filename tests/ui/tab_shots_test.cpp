// Pictures of the four tabs at the size of a tab page, for looking at the
// layout: written only when NODRA_SHOTS_DIR names a folder.

#include "journal/journal_list.h"
#include "test_registry.h"
#include "ui/tabs/codes_tab.h"
#include "ui/tabs/gprs_tab.h"
#include "ui/tabs/journal_tab.h"
#include "ui/tabs/parameters_tab.h"
#include "ui_fixture.h"

#include "config/defaults.h"

#include <QDir>
#include <QTest>

using namespace nodra;

class TabShotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void shots();

private:
    QString folder_;
};

// A skip in initTestCase would stay with the shared main and skip every
// class after this one too: the skip belongs to the test function.
void TabShotsTest::initTestCase()
{
    folder_ = qEnvironmentVariable("NODRA_SHOTS_DIR");
    if (folder_.isEmpty())
        return;
    test::ApplyProgramLook();
    QDir().mkpath(folder_);
}

namespace {

// A journal of a few dozen events of every colour, and one the panel does not know.
QList<journal::JournalRow> sampleRows()
{
    QString records;
    for (int i = 0; i < 40; ++i)
        records += QStringLiteral("%1").arg(i == 17 ? 0x54 : journal::kFirstEvent + (i * 7) % journal::kEventCount, 2,
                                            16, QLatin1Char('0'));
    records += QString(2 * journal::kRecordCount - records.size(), QLatin1Char('0'));
    return *journal::BuildJournalRows(QStringLiteral("28"), records);
}

void save(QWidget& tab, const QString& folder, const QString& name)
{
    tab.setFixedSize(test::kTabPageSize);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(tab.grab().save(QDir(folder).filePath(name)));
}

}  // namespace

void TabShotsTest::shots()
{
    if (folder_.isEmpty())
        QSKIP("NODRA_SHOTS_DIR is not set");
    const config::FormState form = config::Startup().form;
    ui::CodesTab codes;
    codes.loadForm(form);
    save(codes, folder_, QStringLiteral("codes.png"));
    ui::ParametersTab parameters;
    parameters.loadForm(form);
    save(parameters, folder_, QStringLiteral("parameters.png"));
    ui::JournalTab journal;
    journal.showRows(sampleRows());
    save(journal, folder_, QStringLiteral("journal.png"));
    ui::GprsTab gprs;
    gprs.showProgress({19, 7});
    save(gprs, folder_, QStringLiteral("gprs.png"));
}

NODRA_TEST(TabShotsTest)
#include "tab_shots_test.moc"
