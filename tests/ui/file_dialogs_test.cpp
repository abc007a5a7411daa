// The program's file dialogs: their titles, folders, names and filters, and
// the chooser tests put in place of a modal dialog.

#include "test_registry.h"
#include "ui/file_dialogs.h"

#include <QCoreApplication>
#include <QTest>

using nodra::ui::FileDialog;
using Mode = FileDialog::Mode;

// These tests check that each dialog builder returns the expected FileDialog description, and that
// scoped choosers answer in place of the modal dialog, the innermost one first.
class FileDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialogs_data();
    void dialogs();
    void choosersNestAndGoBack();
};

// Each row pairs a builder's result with a FileDialog written out in full. Save dialogs carry a
// preset name and a default suffix and confirm overwriting; open dialogs leave both empty and set
// false.
void FileDialogsTest::dialogs_data()
{
    QTest::addColumn<FileDialog>("dialog");
    QTest::addColumn<FileDialog>("expected");
    const QString settings = QStringLiteral("Установки для Нодра 1/2 (*.cn2)");
    const QString codes = QStringLiteral("Коды (*.cd2)");
    const QString ini = QStringLiteral("Settings .ini (*.ini)");
    QTest::newRow("settings open") << nodra::ui::SettingsOpenDialog()
                                   << FileDialog{Mode::Open, QStringLiteral("Открытие установок"), {}, {}, settings, {}, false};
    QTest::newRow("settings save") << nodra::ui::SettingsSaveDialog()
                                   << FileDialog{Mode::Save, QStringLiteral("Сохранение установок"), {},
                                                 QStringLiteral("Nodra2Settings"), settings, QStringLiteral("cn2"), true};
    QTest::newRow("codes open") << nodra::ui::CodesOpenDialog()
                                << FileDialog{Mode::Open, QStringLiteral("Открытие кодов"), {}, {}, codes, {}, false};
    QTest::newRow("codes save") << nodra::ui::CodesSaveDialog()
                                << FileDialog{Mode::Save, QStringLiteral("Сохранение кодов"), {},
                                              QStringLiteral("Nodra2Codes"), codes, QStringLiteral("cd2"), true};
    // The communicator's files belong in the program's folder, and the titles say so.
    const QString program = QCoreApplication::applicationDirPath();
    // When the folder passed in is the program's own folder, the title is fixed text and the
    // folder is kept as given.
    QTest::newRow("communicator open")
        << nodra::ui::CommunicatorOpenDialog(program)
        << FileDialog{Mode::Open, QStringLiteral("Открытие конфигурации (должна находиться в папке с .ехе)"),
                      program, {}, ini, {}, false};
    QTest::newRow("communicator save")
        << nodra::ui::CommunicatorSaveDialog(program)
        << FileDialog{Mode::Save, QStringLiteral("Збереження конфігурації (повинна знаходитися в папці з .ехе)"),
                      program, {}, ini, QStringLiteral("ini"), true};
    // An installed program keeps them in the installer's data folder, named.
    const QString data = QStringLiteral("/home/installer/.local/share/nodra");
    // Any other folder is named in the title through %1 and is also the dialog's folder. So the
    // builders must tell the program's folder apart from the one passed in, and the open and save
    // titles differ in wording.
    QTest::newRow("communicator open, data folder")
        << nodra::ui::CommunicatorOpenDialog(data)
        << FileDialog{Mode::Open, QStringLiteral("Открытие конфигурации (должна находиться в папке %1)").arg(data),
                      data, {}, ini, {}, false};
    QTest::newRow("communicator save, data folder")
        << nodra::ui::CommunicatorSaveDialog(data)
        << FileDialog{Mode::Save, QStringLiteral("Збереження конфігурації (буде збережена в папці %1)").arg(data),
                      data, {}, ini, QStringLiteral("ini"), true};
    QTest::newRow("journal save") << nodra::ui::JournalSaveDialog()
                                  << FileDialog{Mode::Save, QStringLiteral("Сохранение журнала"), {},
                                                QStringLiteral("Nodra2Journal"), QStringLiteral("Журнал (*.csv)"),
                                                QStringLiteral("csv"), true};
}

void FileDialogsTest::dialogs()
{
    // The fields are compared one by one, so a failing row names the field that differs.
    QFETCH(FileDialog, dialog);
    QFETCH(FileDialog, expected);
    QCOMPARE(dialog.mode, expected.mode);
    QCOMPARE(dialog.title, expected.title);
    QCOMPARE(dialog.folder, expected.folder);
    QCOMPARE(dialog.presetName, expected.presetName);
    QCOMPARE(dialog.filter, expected.filter);
    QCOMPARE(dialog.defaultSuffix, expected.defaultSuffix);
    QCOMPARE(dialog.confirmOverwrite, expected.confirmOverwrite);
}

// While `second` lives it answers alone, with no file, so ChooseSettingsFileToOpen returns an
// empty optional and `first` is not called. After `second` leaves its scope, `first` answers
// again.
void FileDialogsTest::choosersNestAndGoBack()
{
    QList<FileDialog> outer;
    nodra::ui::ScopedFileChooser first([&outer](const FileDialog& dialog) {
        outer << dialog;
        return std::optional<QString>(QStringLiteral("outer"));
    });
    {
        nodra::ui::ScopedFileChooser second([](const FileDialog&) { return std::optional<QString>(); });
        QCOMPARE(nodra::ui::ChooseSettingsFileToOpen(nullptr), std::optional<QString>());
    }
    QCOMPARE(nodra::ui::ChooseSettingsFileToSave(nullptr), std::optional<QString>(QStringLiteral("outer")));
    QCOMPARE(nodra::ui::ChooseJournalFileToSave(nullptr), std::optional<QString>(QStringLiteral("outer")));
    // `outer` holds only the two later dialogs, in call order, which proves the settings-open
    // dialog shown under `second` never reached `first`.
    QCOMPARE(outer, (QList<FileDialog>{nodra::ui::SettingsSaveDialog(), nodra::ui::JournalSaveDialog()}));
}

NODRA_TEST(FileDialogsTest)
#include "file_dialogs_test.moc"
