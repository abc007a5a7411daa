// The communicator settings file: its rows, its number rules, and what a
// save keeps of a file made elsewhere.

#include "base/win1251.h"
#include "file_bytes.h"
#include "gprs/settings_file.h"
#include "gprs_fixture.h"
#include "recording_view.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace nodra;
using namespace nodra::gprs;

namespace {

QByteArray Lines(const QStringList& lines)
{
    return *nodra::base::EncodeWin1251(QString(lines.join(u"\r\n"_qs) + u"\r\n"_qs));
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file the tab's start values save to.
QByteArray StartValuesFile(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(u"start-values.ini"_qs);
    QFile::remove(path);
    if (!SaveCommunicatorSettings(path, GprsState()).isEmpty())
        return {};
    return ReadFile(path);
}

// A complete file whose first sections are `text`: the first section of a
// name counts, so they win over the start values' that follow.
QByteArray Completed(const QTemporaryDir& dir, const QByteArray& text)
{
    return text + StartValuesFile(dir);
}

// A state loaded from this file text, made complete.
GprsState Loaded(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(u"loaded.ini"_qs);
    WriteFile(path, Completed(dir, text));
    GprsState state;
    state.protocolIndex = 1;  // so that a default shows
    LoadCommunicatorSettings(path, state);
    return state;
}

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(dir.isValid()); }
    void startValuesFileIsByteExact();
    void everyFieldSurvivesSaveAndLoad();
    void awkwardTextsSurvive_data();
    void awkwardTextsSurvive();
    void numbers_data();
    void numbers();
    void fileEndingEarlyIsRefused();
    void valuesLoadAsTheyStand();
    void missingFileChangesNothing();
    void folderOfTheFiles_data();
    void folderOfTheFiles();
    void saveKeepsWhatItDoesNotName();
    void textsAreWindows1251();
    void textEditorsUtf8_data();
    void textEditorsUtf8();
    void failedSaveLeavesTheFile();
    void tooLargeFileIsRefused();
    void fileLiesInTheProgramFolder();
    void startupFileOnlyWhenThere();

private:
    QTemporaryDir dir;
};

// Rows in their order, one key each, CR LF as the Windows machines write.
void SettingsFileTest::startValuesFileIsByteExact()
{
    const QString path = dir.filePath(u"start.ini"_qs);
    QCOMPARE(SaveCommunicatorSettings(path, GprsState()), QString());
    const QString tcp = u"Text=\"TCP\",\"192.0.2.10\",7789"_qs;
    const QString udp = u"Text=\"UDP\",\"192.0.2.10\",7790"_qs;
    QCOMPARE(ReadFile(path),
             Lines({u"[CheckEnTst]"_qs, u"Checked=1"_qs, u"[sComboBox_ChProtocol]"_qs, u"ItemIndex=0"_qs,
                    u"[AdvEdit_Object]"_qs, u"Text=2222"_qs, u"[AdvEdit_TestPer]"_qs, u"Text=24"_qs,
                    u"[AdvEdit_TestHou]"_qs, u"Text=14"_qs, u"[AdvEdit_TestMin]"_qs, u"Text=17"_qs,
                    u"[sCheckBoxVerConn]"_qs, u"Checked=1"_qs, u"[EDIT_Test]"_qs, u"Text=5000 182222"_qs,
                    u"[AdvEditHeartHexSufix]"_qs, u"Text=14"_qs, u"[EDIT_TestPer]"_qs, u"Text=40"_qs,
                    u"[AdvEdit_POINT_1]"_qs, u"Text=internet"_qs, u"[AdvEdit_POINT_2]"_qs, u"Text=internet"_qs,
                    u"[AdvEditNomerAlter]"_qs, u"Text="_qs,
                    u"[AdvEdit_Sim1Serv1]"_qs, tcp, u"[AdvEdit_Sim1Serv2]"_qs, tcp, u"[AdvEdit_Sim1Serv3]"_qs, tcp,
                    u"[AdvEdit_LocalPortSim1Serv1]"_qs, u"Text=7789"_qs, u"[AdvEdit_LocalPortSim1Serv2]"_qs,
                    u"Text=7789"_qs, u"[AdvEdit_LocalPortSim1Serv3]"_qs, u"Text=7789"_qs,
                    u"[AdvEdit_Sim2Serv1]"_qs, udp, u"[AdvEdit_Sim2Serv2]"_qs, udp, u"[AdvEdit_Sim2Serv3]"_qs, udp,
                    u"[AdvEdit_LocalPortSim2Serv1]"_qs, u"Text=7790"_qs, u"[AdvEdit_LocalPortSim2Serv2]"_qs,
                    u"Text=7790"_qs, u"[AdvEdit_LocalPortSim2Serv3]"_qs, u"Text=7790"_qs}));
}

// The keep-alive message is loaded after the object, whose rule rewrites it
// on the way, and wins.
void SettingsFileTest::everyFieldSurvivesSaveAndLoad()
{
    const QString path = dir.filePath(u"site.ini"_qs);
    const GprsState saved = test::EveryFieldChanged();
    QCOMPARE(SaveCommunicatorSettings(path, saved), QString());
    GprsState loaded;
    QCOMPARE(LoadCommunicatorSettings(path, loaded), LoadOutcome::Loaded);
    QCOMPARE(test::Fields(loaded), test::Fields(saved));
    QCOMPARE(loaded.keepAliveMessage, u"Объект 0457"_qs);
}

// Texts the format has no quoting for come back as they were typed.
void SettingsFileTest::awkwardTextsSurvive_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("server entry with quotes and commas") << "\"TCP\",\"10.0.0.1\",3035";
    QTest::newRow("enclosed in double quotes") << "\"internet\"";
    QTest::newRow("enclosed in single quotes") << "'internet'";
    QTest::newRow("a lone quote") << "\"";
    QTest::newRow("leading and trailing blanks") << "  internet ";
    QTest::newRow("equals sign and brackets") << "a=b [c]";
    QTest::newRow("semicolon first") << ";internet";
    QTest::newRow("backslashes") << "C:\\net\\";
    QTest::newRow("empty") << "";
}

void SettingsFileTest::awkwardTextsSurvive()
{
    QFETCH(QString, text);
    const QString path = dir.filePath(u"awkward.ini"_qs);
    GprsState saved;
    saved.accessPoints[0] = text;
    saved.servers[1][2].entry = text;
    QCOMPARE(SaveCommunicatorSettings(path, saved), QString());
    GprsState loaded;
    LoadCommunicatorSettings(path, loaded);
    QCOMPARE(loaded.accessPoints[0], text);
    QCOMPARE(loaded.servers[1][2].entry, text);
}

// Check boxes and the item index take any whole number, "0x" hex too; a
// value that is no whole number gives the default.
void SettingsFileTest::numbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("index");

    QTest::newRow("5") << "5" << true << kNoProtocol;
    QTest::newRow("abc: default") << "abc" << true << 0;
    QTest::newRow("0") << "0" << false << 0;
    QTest::newRow("1") << "1" << true << 1;
    QTest::newRow("0x1") << "0x1" << true << 1;
    QTest::newRow("0x0") << "0x0" << false << 0;
    QTest::newRow("0X10") << "0X10" << true << kNoProtocol;
    QTest::newRow("-1") << "-1" << true << kNoProtocol;
    QTest::newRow("blanks around 0") << " 0 " << false << 0;
    QTest::newRow("empty: default") << "" << true << 0;
    QTest::newRow("0x alone: default") << "0x" << true << 0;
    QTest::newRow("too large: default") << "99999999999" << true << 0;
}

void SettingsFileTest::numbers()
{
    QFETCH(QString, value);
    QFETCH(bool, checked);
    QFETCH(int, index);
    const GprsState state = Loaded(dir, Lines({u"[CheckEnTst]"_qs, u"Checked="_qs + value,
                                               u"[sCheckBoxVerConn]"_qs, u"checked="_qs + value,
                                               u"[SCOMBOBOX_CHPROTOCOL]"_qs, u"ItemIndex="_qs + value}));
    QCOMPARE(state.keepAliveEnabled, checked);
    QCOMPARE(state.checkConnection, checked);
    QCOMPARE(state.protocolIndex, index);
}

// A file that ends early (a half copy) lacks sections or the key of its
// last one: opened, it would erase servers at the next write. Cut at every
// line, it is refused whole, the sections it lacks named, nothing changed.
void SettingsFileTest::fileEndingEarlyIsRefused()
{
    const QByteArray whole = StartValuesFile(dir);
    const QList<QByteArray> lines = whole.split('\n');
    const QString path = dir.filePath(u"cut.ini"_qs);
    const GprsState before = test::EveryFieldChanged();
    for (int kept = 0; kept < lines.size() - 2; ++kept) {  // the last piece is the empty one after the final LF
        QByteArray cut;
        for (int i = 0; i <= kept; ++i)
            cut += lines[i] + '\n';
        WriteFile(path, cut);
        GprsState state = before;
        QStringList missing;
        QCOMPARE(LoadCommunicatorSettings(path, state, &missing), LoadOutcome::Incomplete);
        QVERIFY(missing.contains(u"[AdvEdit_LocalPortSim2Serv3]"_qs));
        QCOMPARE(test::Fields(state), test::Fields(before));

        test::RecordingView view;
        QCOMPARE(OpenCommunicatorSettings(path, state, view).outcome, base::Outcome::Refused);
        QCOMPARE(view.plainMessages.size(), 1);
        QVERIFY2(view.plainMessages[0].startsWith(u"Файл имеет неверный формат или поврежден\r\nВ файле "_qs + path
                                                  + u" нет разделов: "_qs),
                 qPrintable(view.plainMessages[0]));
        QCOMPARE(test::Fields(state), test::Fields(before));
    }
    WriteFile(path, whole);
    GprsState state = before;
    QCOMPARE(LoadCommunicatorSettings(path, state), LoadOutcome::Loaded);
    QCOMPARE(test::Fields(state), test::Fields(GprsState()));
    // Cut after "[AdvEdit_Sim1Serv3]": that key and the nine sections after it.
    const int afterServer3 = int(lines.indexOf("[AdvEdit_Sim1Serv3]\r"));
    QByteArray cut;
    for (int i = 0; i <= afterServer3; ++i)
        cut += lines[i] + '\n';
    WriteFile(path, cut);
    QStringList missing;
    QCOMPARE(LoadCommunicatorSettings(path, state, &missing), LoadOutcome::Incomplete);
    QCOMPARE(missing.size(), 10);
    QCOMPARE(missing.first(), u"[AdvEdit_Sim1Serv3]"_qs);
    test::RecordingView view;
    OpenCommunicatorSettings(path, state, view);
    QVERIFY2(view.plainMessages[0].endsWith(u"[AdvEdit_Sim1Serv3], [AdvEdit_LocalPortSim1Serv1], "
                                            u"[AdvEdit_LocalPortSim1Serv2], [AdvEdit_LocalPortSim1Serv3], "
                                            u"[AdvEdit_Sim2Serv1] и ещё 5"_qs),
             qPrintable(view.plainMessages[0]));
}

// Values the tab's fields would not take come in as they stand (the tab
// shows them whole); those longer than the communicator takes are named
// after "Открыто успешно.".
void SettingsFileTest::valuesLoadAsTheyStand()
{
    const QString path = dir.filePath(u"long.ini"_qs);
    WriteFile(path, Completed(dir, Lines({u"[EDIT_Test]"_qs, u"Text=5000 1822223"_qs, u"[AdvEdit_TestPer]"_qs,
                                          u"Text=?"_qs, u"[AdvEdit_Sim2Serv1]"_qs,
                                          u"Text=\"TCP\",\"monitoring-station.example.net\",7789"_qs})));
    GprsState state;
    test::RecordingView view;
    QCOMPARE(OpenCommunicatorSettings(path, state, view).outcome, base::Outcome::Succeeded);
    QCOMPARE(state.keepAliveMessage, u"5000 1822223"_qs);
    QCOMPARE(state.testPeriodHours, u"?"_qs);
    QCOMPARE(view.plainMessages,
             QStringList{u"Открыто успешно.\r\nДлиннее, чем принимает прибор (показаны целиком, запись их не "
                         u"примет): Передачи для поддержки GPRS сессии (12 из 11 знаков), SIM2, сервер 1 "
                         u"(43 из 41 знаков)"_qs});

    // A file the tab's values fit: "Открыто успешно." alone.
    WriteFile(path, StartValuesFile(dir));
    view.plainMessages.clear();
    QCOMPARE(OpenCommunicatorSettings(path, state, view).outcome, base::Outcome::Succeeded);
    QCOMPARE(view.plainMessages, QStringList{u"Открыто успешно."_qs});
}

void SettingsFileTest::missingFileChangesNothing()
{
    GprsState state = test::EveryFieldChanged();
    QCOMPARE(LoadCommunicatorSettings(dir.filePath(u"none.ini"_qs), state), LoadOutcome::Unreadable);
    QCOMPARE(test::Fields(state), test::Fields(test::EveryFieldChanged()));
}

// An installed program (in a system folder, even run as root, who may write
// there) keeps the files in the installer's data folder; a portable copy in
// its own writable folder keeps them beside itself.
void SettingsFileTest::folderOfTheFiles_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("programFolderUsed");
    QTest::newRow("/usr/bin, root may write") << "/usr/bin" << true << false;
    QTest::newRow("/usr/local/bin") << "/usr/local/bin" << true << false;
    QTest::newRow("/bin") << "/bin" << true << false;
    QTest::newRow("portable copy at home") << "/home/installer/nodra" << true << true;
    QTest::newRow("portable copy in /opt") << "/opt/nodra" << true << true;
    QTest::newRow("a folder /usrx is no system folder") << "/usrx/nodra" << true << true;
    QTest::newRow("read-only copy") << "/media/cdrom/nodra" << false << false;
}

void SettingsFileTest::folderOfTheFiles()
{
    QFETCH(QString, program);
    QFETCH(bool, writable);
    QFETCH(bool, programFolderUsed);
    const QString user = u"/home/installer/.local/share/nodra"_qs;
    QCOMPARE(CommunicatorFolder(program, writable, user), programFolderUsed ? program : user);
}

// Keys are replaced where they stand, whatever the case of their names; new
// keys go to the end of their section, new sections to the end of the file;
// everything else stays as it was.
void SettingsFileTest::saveKeepsWhatItDoesNotName()
{
    const QString path = dir.filePath(u"kept.ini"_qs);
    QStringList before = {
        u"; made on the installer's laptop"_qs,
        u"[Объект]"_qs, u"Адрес=ул. Шевченко, 5"_qs, u""_qs,
        u"[checkentst]"_qs, u"CHECKED=0"_qs, u"Note=kept"_qs,
        u"[AdvEdit_Object]"_qs, u"Comment=first"_qs, u""_qs,
        u"[Installer]"_qs, u"Name=Петренко"_qs,
    };
    WriteFile(path, Lines(before));
    GprsState state;
    state.keepAliveEnabled = true;
    QCOMPARE(SaveCommunicatorSettings(path, state), QString());

    const QStringList after = nodra::base::DecodeWin1251(ReadFile(path)).split(u"\r\n"_qs);
    QCOMPARE(after.mid(0, 13), (QStringList{
                                   u"; made on the installer's laptop"_qs,
                                   u"[Объект]"_qs, u"Адрес=ул. Шевченко, 5"_qs, u""_qs,
                                   u"[checkentst]"_qs, u"Checked=1"_qs, u"Note=kept"_qs,
                                   u"[AdvEdit_Object]"_qs, u"Comment=first"_qs, u"Text=2222"_qs, u""_qs,
                                   u"[Installer]"_qs, u"Name=Петренко"_qs,
                               }));
    QCOMPARE(after.mid(13, 2), (QStringList{u"[sComboBox_ChProtocol]"_qs, u"ItemIndex=0"_qs}));
    QCOMPARE(after.size(), 13 + 2 * 23 + 1);  // the other 23 sections appended, then the last CR LF

    // Sections the table does not name stay byte for byte, whatever they
    // hold: a byte Windows-1251 has no letter for, a UTF-8 file's check mark.
    const QByteArray foreign = "[Installer]\r\nName=\x98\xC8\r\n";
    WriteFile(path, foreign + StartValuesFile(dir));
    QCOMPARE(SaveCommunicatorSettings(path, test::EveryFieldChanged()), QString());
    QVERIFY(ReadFile(path).startsWith(foreign));
    const QByteArray utf8 = "[Проверено]\nОтметка=\xE2\x9C\x93\n";
    WriteFile(path, utf8);
    QCOMPARE(SaveCommunicatorSettings(path, test::EveryFieldChanged()), QString());
    QVERIFY(ReadFile(path).startsWith(utf8));
    GprsState again;
    QCOMPARE(LoadCommunicatorSettings(path, again), LoadOutcome::Loaded);
    QCOMPARE(test::Fields(again), test::Fields(test::EveryFieldChanged()));
    // Saving the same values again leaves the file as it was, byte for byte.
    const QByteArray saved = ReadFile(path);
    QCOMPARE(SaveCommunicatorSettings(path, test::EveryFieldChanged()), QString());
    QCOMPARE(ReadFile(path), saved);
    // A file saved on a Linux machine keeps its line ends.
    WriteFile(path, "[Installer]\nName=x\n");
    QCOMPARE(SaveCommunicatorSettings(path, state), QString());
    QVERIFY(ReadFile(path).startsWith("[Installer]\nName=x\n[CheckEnTst]\nChecked=1\n"));
    QVERIFY(!ReadFile(path).contains('\r'));
}

// Cyrillic goes to the file as Windows-1251 bytes and comes back from them.
void SettingsFileTest::textsAreWindows1251()
{
    const QString path = dir.filePath(u"cyrillic.ini"_qs);
    GprsState state;
    state.servers[0][0].entry = u"\"TCP\",\"пульт.укр\",3035"_qs;
    QCOMPARE(SaveCommunicatorSettings(path, state), QString());
    QVERIFY(ReadFile(path).contains("Text=\"TCP\",\"\xEF\xF3\xEB\xFC\xF2.\xF3\xEA\xF0\",3035\r\n"));

    const GprsState loaded = Loaded(dir, "[AdvEdit_POINT_2]\r\nText=\xB2\xED\xF2\xE5\xF0\xED\xE5\xF2\r\n");
    QCOMPARE(loaded.accessPoints[1], u"Інтернет"_qs);
}

void SettingsFileTest::textEditorsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("accessPoint");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("UTF-8 from a Linux editor") << QByteArray("[AdvEdit_POINT_2]\nText=Інтернет\n") << u"Інтернет"_qs
                                               << true;
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF[AdvEdit_POINT_2]\r\nText=Інтернет\r\n") << u"Інтернет"_qs << true;
    QTest::newRow("Windows-1251 that is no UTF-8")
        << QByteArray("[AdvEdit_POINT_2]\r\nText=\xC8\xED\xF2\xE5\xF0\xED\xE5\xF2\r\n") << u"Интернет"_qs
        << false;
    QTest::newRow("plain ASCII") << QByteArray("[AdvEdit_POINT_2]\nText=internet\n") << u"internet"_qs << false;
}

// A file saved as UTF-8 (as a Linux text editor saves it) is read as UTF-8;
// anything else as Windows-1251. Saving writes in the file's own encoding.
void SettingsFileTest::textEditorsUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, accessPoint);
    const GprsState loaded = Loaded(dir, bytes);
    QCOMPARE(loaded.accessPoints[1], accessPoint);

    const QString path = dir.filePath(u"edited.ini"_qs);
    WriteFile(path, bytes);
    GprsState state;
    state.accessPoints[1] = accessPoint;
    state.accessPoints[0] = u"Київстар"_qs;  // a changed line, in the file's encoding
    QCOMPARE(SaveCommunicatorSettings(path, state), QString());
    QFETCH(bool, utf8);
    const auto encoded = [utf8](const QString& text) {
        return utf8 ? text.toUtf8() : *nodra::base::EncodeWin1251(text);
    };
    QVERIFY(ReadFile(path).contains(QByteArray(QByteArray("Text=") + encoded(accessPoint))));
    QVERIFY(ReadFile(path).contains(QByteArray(QByteArray("Text=") + encoded(u"Київстар"_qs))));
    GprsState again;
    QCOMPARE(LoadCommunicatorSettings(path, again), LoadOutcome::Loaded);
    QCOMPARE(again.accessPoints[1], accessPoint);
}

void SettingsFileTest::failedSaveLeavesTheFile()
{
    const QString path = dir.filePath(u"refused.ini"_qs);
    WriteFile(path, "[Installer]\r\nName=x\r\n");
    // Fields named as the tab shows them, with what is wrong in them.
    GprsState state;
    state.alternativeNumber = u"A380✓"_qs;
    QCOMPARE(SaveCommunicatorSettings(path, state),
             u"Поле \"Номер аварийной передачи в стандартном протоколе Contact ID\" содержит символы, которых "
             u"нет в кодировке Windows-1251"_qs);
    QCOMPARE(ReadFile(path), QByteArray("[Installer]\r\nName=x\r\n"));
    for (const QString& lineBreak : {u"\n"_qs, u"\r"_qs}) {
        state = GprsState();
        state.servers[0][0].entry = u"\"TCP\",\"10.0.0.1\""_qs + lineBreak + u",3035"_qs;
        QCOMPARE(SaveCommunicatorSettings(path, state),
                 u"Поле \"SIM1, сервер 1\" содержит перевод строки, который нельзя сохранить в файле настроек"_qs);
        QCOMPARE(ReadFile(path), QByteArray("[Installer]\r\nName=x\r\n"));
    }

    // A full disk: before, the file was emptied and "Сохранено успешно." shown.
    {
        const test::FileSizeLimit full(10);
        QVERIFY(SaveCommunicatorSettings(path, GprsState()).startsWith(u"Unable to write to "_qs + path + u": "_qs));
    }
    QCOMPARE(ReadFile(path), QByteArray("[Installer]\r\nName=x\r\n"));

    const QString nowhere = dir.filePath(u"no-such-folder/site.ini"_qs);
    QVERIFY(SaveCommunicatorSettings(nowhere, GprsState()).startsWith(u"Unable to write to "_qs + nowhere + u": "_qs));
}

// A file larger than any real one (100 MB of line ends took 5 GB) is
// refused before it is read and changes nothing.
void SettingsFileTest::tooLargeFileIsRefused()
{
    const QString path = dir.filePath(u"huge.ini"_qs);
    const QByteArray huge = "[AdvEdit_Object]\r\nText=0457\r\n" + QByteArray(1024 * 1024, '\n');
    WriteFile(path, huge);
    GprsState state;
    state.objectNumber = u"1234"_qs;
    const GprsState before = state;
    QCOMPARE(LoadCommunicatorSettings(path, state), LoadOutcome::TooLarge);
    QVERIFY(state == before);
    QVERIFY(SaveCommunicatorSettings(path, state).startsWith(u"Unable to write to "_qs + path));
    QCOMPARE(ReadFile(path), huge);
}

// Only the name of the file the installer picks is used, in the program's folder.
void SettingsFileTest::fileLiesInTheProgramFolder()
{
    QCOMPARE(CommunicatorFilePath(u"/opt/nodra"_qs, u"/home/installer/my.ini"_qs), u"/opt/nodra/my.ini"_qs);
    QCOMPARE(CommunicatorFilePath(u"/opt/nodra"_qs, kStartupFileName), u"/opt/nodra/dUzuzo.ini"_qs);
}

// Without the start-up file the tab keeps its start values, not the defaults
// of missing keys.
void SettingsFileTest::startupFileOnlyWhenThere()
{
    QTemporaryDir folder;
    GprsState state;
    QVERIFY(!LoadStartupCommunicatorSettings(folder.path(), state));
    QCOMPARE(test::Fields(state), test::Fields(GprsState()));
    // A damaged one (ending early) leaves the start values whole.
    WriteFile(folder.filePath(u"dUzuzo.ini"_qs), Lines({u"[AdvEdit_Object]"_qs, u"Text=0457"_qs}));
    QVERIFY(!LoadStartupCommunicatorSettings(folder.path(), state));
    QCOMPARE(test::Fields(state), test::Fields(GprsState()));
    WriteFile(folder.filePath(u"dUzuzo.ini"_qs), Completed(dir, Lines({u"[AdvEdit_Object]"_qs, u"Text=0457"_qs})));
    QVERIFY(LoadStartupCommunicatorSettings(folder.path(), state));
    QCOMPARE(state.objectNumber, u"0457"_qs);
    QCOMPARE(state.keepAliveMessage, GprsState().keepAliveMessage);  // the file's own, which wins
}

NODRA_TEST(SettingsFileTest)
#include "settings_file_test.moc"
