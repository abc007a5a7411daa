/*
 * Reads and writes the GPRS tab's values as an INI file, one section per field holding one key. A
 * single table built once in Rows() drives all of it: each row gives its section, its kind (which
 * picks the key and how the value is read and written) and accessors into GprsState. Loading, the
 * overlong check and saving walk that table in the same order. A load first checks that every
 * row's key is present and changes the state only when all are. Opening and start-up load into a
 * copy and assign it back only on success. Saving reads an existing file into an IniDocument so
 * that the rest of it is kept, sets the rows' keys, and hands the bytes to base::SaveWholeFile.
 */
#include "gprs/settings_file.h"

#include "base/whole_file.h"
#include "base/win1251.h"
#include "gprs/field_rules.h"
#include "gprs/ini_document.h"
#include "gprs/messages.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace nodra::gprs {

namespace {

// %1 is the path, or the reason that base::SaveWholeFile returns.
const QString kWriteFailed = QStringLiteral("Unable to write to %1");
// A list of fields in a message: the first few, then how many more.
constexpr int kFieldsNamed = 5;

// The default of most texts when their key is missing.
const QString kUnknown = QStringLiteral("?");

// The object number is a text whose loading runs the object's change rule.
enum class Kind { Check, Index, Text, Object };

// One row of the file. The order is the order of writing and of loading.
struct Row {
    // Also shown in brackets in the list of missing sections.
    const char* section;
    // Chooses the key through KeyOf, and how Written and Load treat the value.
    Kind kind;
    std::function<QString&(GprsState&)> text;  // Text and Object rows
    std::function<bool&(GprsState&)> check;    // Check rows
    QString missing;                           // Text and Object rows: the value of a missing key
    QString caption;                           // the field as the installer finds it on the tab
    std::optional<GprsField> field;            // Text and Object rows: how long a text the communicator takes
};

// A Text row has no check accessor. Its rule lets OverlongFields measure it.
Row TextRow(const char* section, std::function<QString&(GprsState&)> field, const QString& missing,
            const QString& caption, GprsField rule)
{
    return {section, Kind::Text, std::move(field), {}, missing, caption, rule};
}

// No missing value and no rule, so OverlongFields skips check rows.
Row CheckRow(const char* section, std::function<bool&(GprsState&)> field, const QString& caption)
{
    return {section, Kind::Check, {}, std::move(field), {}, caption, std::nullopt};
}

QString ServerCaption(int sim, int server)
{
    // From zero-based to one-based: sim 0, server 1 gives "SIM1, сервер 2".
    return QStringLiteral("SIM%1, сервер %2").arg(sim + 1).arg(server + 1);
}

const QList<Row>& Rows()
{
    // Built once, on the first call, as a function-local static. The lambdas capture only indices,
    // so every caller shares the table with its own GprsState.
    static const QList<Row> rows = [] {
        QList<Row> r = {
            CheckRow("CheckEnTst", [](GprsState& s) -> bool& { return s.keepAliveEnabled; },
                     QStringLiteral("Передачи для поддержки GPRS сессии (флажок)")),
            {"sComboBox_ChProtocol", Kind::Index, {}, {}, {}, QStringLiteral("Протокол"), std::nullopt},
            {"AdvEdit_Object", Kind::Object, [](GprsState& s) -> QString& { return s.objectNumber; }, {},
             QStringLiteral("0000"), QStringLiteral("Объект №"), GprsField::ObjectNumber},
            TextRow("AdvEdit_TestPer", [](GprsState& s) -> QString& { return s.testPeriodHours; }, kUnknown,
                    QStringLiteral("Передача тестов сообщением"), GprsField::TestNumber),
            TextRow("AdvEdit_TestHou", [](GprsState& s) -> QString& { return s.testStartHour; }, kUnknown,
                    QStringLiteral("Час начала"), GprsField::TestNumber),
            TextRow("AdvEdit_TestMin", [](GprsState& s) -> QString& { return s.testStartMinute; }, kUnknown,
                    QStringLiteral("Минута начала"), GprsField::TestNumber),
            CheckRow("sCheckBoxVerConn", [](GprsState& s) -> bool& { return s.checkConnection; },
                     QStringLiteral("Проверять соединение")),
            TextRow("EDIT_Test", [](GprsState& s) -> QString& { return s.keepAliveMessage; }, kUnknown,
                    QStringLiteral("Передачи для поддержки GPRS сессии"), GprsField::KeepAliveMessage),
            TextRow("AdvEditHeartHexSufix", [](GprsState& s) -> QString& { return s.keepAliveSuffix; },
                    QStringLiteral("14"), QStringLiteral("Suffix in HEX"), GprsField::KeepAliveSuffix),
            TextRow("EDIT_TestPer", [](GprsState& s) -> QString& { return s.keepAlivePeriod; }, kUnknown,
                    QStringLiteral("Период (*5 сек)"), GprsField::KeepAlivePeriod),
            TextRow("AdvEdit_POINT_1", [](GprsState& s) -> QString& { return s.accessPoints[0]; }, kUnknown,
                    QStringLiteral("Точка доступа 1"), GprsField::AccessPoint),
            TextRow("AdvEdit_POINT_2", [](GprsState& s) -> QString& { return s.accessPoints[1]; }, kUnknown,
                    QStringLiteral("Точка доступа 2"), GprsField::AccessPoint),
            TextRow("AdvEditNomerAlter", [](GprsState& s) -> QString& { return s.alternativeNumber; }, kUnknown,
                    QStringLiteral("Номер аварийной передачи в стандартном протоколе Contact ID"),
                    GprsField::AlternativeNumber),
        };
        // Per SIM card: the three server entries, then the three local ports.
        static const char* const kSections[kSimCount][2][kServersPerSim] = {
            {{"AdvEdit_Sim1Serv1", "AdvEdit_Sim1Serv2", "AdvEdit_Sim1Serv3"},
             {"AdvEdit_LocalPortSim1Serv1", "AdvEdit_LocalPortSim1Serv2", "AdvEdit_LocalPortSim1Serv3"}},
            {{"AdvEdit_Sim2Serv1", "AdvEdit_Sim2Serv2", "AdvEdit_Sim2Serv3"},
             {"AdvEdit_LocalPortSim2Serv1", "AdvEdit_LocalPortSim2Serv2", "AdvEdit_LocalPortSim2Serv3"}},
        };
        // The server rows follow the fixed rows. For each SIM come its entries and then its ports,
        // so SIM1's rows precede SIM2's in both the file and the load.
        for (int sim = 0; sim < kSimCount; ++sim) {
            for (int n = 0; n < kServersPerSim; ++n)
                r << TextRow(kSections[sim][0][n],
                             [sim, n](GprsState& s) -> QString& { return s.servers[size_t(sim)][size_t(n)].entry; }, {},
                             ServerCaption(sim, n), GprsField::ServerEntry);
            for (int n = 0; n < kServersPerSim; ++n)
                r << TextRow(kSections[sim][1][n],
                             [sim, n](GprsState& s) -> QString& { return s.servers[size_t(sim)][size_t(n)].localPort; }, {},
                             QStringLiteral("Локальный порт ") + ServerCaption(sim, n), GprsField::LocalPort);
        }
        return r;
    }();
    return rows;
}

QString KeyOf(Kind kind)
{
    switch (kind) {
    case Kind::Check: return QStringLiteral("Checked");
    case Kind::Index: return QStringLiteral("ItemIndex");
    case Kind::Text:
    case Kind::Object: return QStringLiteral("Text");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// A whole number as the profile functions read one: decimal with an
// optional sign, or "0x" and hex digits.
std::optional<int> ProfileInteger(const QString& text)
{
    bool ok = false;
    int value = 0;
    // Only text longer than "0x" is taken as hex, so "0x" alone goes to the decimal branch and
    // fails there: "0x1F" gives 31.
    if (text.size() > 2 && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(2);
        // A sign after "0x" is refused explicitly, so "0x-1" gives nothing.
        const bool plain = !digits.startsWith(u'+') && !digits.startsWith(u'-');
        value = int(digits.toUInt(&ok, 16));
        ok = ok && plain;
    } else {
        value = text.toInt(&ok, 10);
    }
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Check rows give "1" or "0", the index row its decimal number, and text rows the text as it
// stands. The state is non-const because the accessors return mutable references, which is why
// callers pass a copy.
QString Written(const Row& row, GprsState& state)
{
    switch (row.kind) {
    case Kind::Check: return row.check(state) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Index: return QString::number(state.protocolIndex);
    case Kind::Text:
    case Kind::Object: return row.text(state);
    }
    return {};
}

void Load(const Row& row, const std::optional<QString>& value, GprsState& state)
{
    // Parsed for every kind, but only Check and Index rows use the number.
    const auto number = value ? ProfileInteger(*value) : std::nullopt;
    switch (row.kind) {
    case Kind::Check:
        // "0" clears the box and any other whole number sets it. A value that is no whole number,
        // or a missing key, sets it too.
        row.check(state) = number ? *number != 0 : true;
        return;
    case Kind::Index: {
        // A value that is no number selects item 0.
        const int index = number.value_or(0);
        // The list is selection only: an index it does not have selects nothing.
        state.protocolIndex = index >= 0 && index < ProtocolItems().size() ? index : kNoProtocol;
        return;
    }
    case Kind::Text:
        // The value as IniDocument reads it, trimmed and unquoted. A missing key gives the row's
        // default, "?" for most.
        row.text(state) = value.value_or(row.missing);
        return;
    case Kind::Object:
        // setObjectNumber applies the object's change rule. The keep-alive message row comes later
        // in the table, so its loaded value overrides whatever that rule set.
        state.setObjectNumber(value.value_or(row.missing));
        return;
    }
}

// "A, B, C и ещё 4": the first few names of a list.
QString NamedFields(const QStringList& names)
{
    // With seven names, the first five are quoted and " и ещё 2" follows.
    QStringList shown = names.mid(0, kFieldsNamed);
    QString text = u'"' + shown.join(QStringLiteral("\", \"")) + u'"';
    if (names.size() > kFieldsNamed)
        text += QStringLiteral(" и ещё %1").arg(names.size() - kFieldsNamed);
    return text;
}

}  // namespace

LoadOutcome LoadCommunicatorSettings(const QString& path, GprsState& state, QStringList* missing)
{
    const base::InputFile input = base::ReadInputFile(path);
    if (input.status == base::InputFile::Status::TooLarge)
        return LoadOutcome::TooLarge;
    if (input.status != base::InputFile::Status::Read)
        return LoadOutcome::Unreadable;
    const IniDocument document = IniDocument::fromBytes(input.bytes);
    // A file that ends early (a half-copied one) lacks the rows after the
    // cut; loaded, it would give empty servers that a write then sends.
    QStringList lacking;
    // Every row is checked before any value is set, so an incomplete file leaves the state
    // untouched. Section and key names match without regard to case.
    for (const Row& row : Rows())
        if (!document.value(QLatin1String(row.section), KeyOf(row.kind)))
            lacking << QLatin1Char('[') + QLatin1String(row.section) + QLatin1Char(']');
    if (!lacking.isEmpty()) {
        // Filled only for an incomplete file, and only when the caller asked for the list.
        if (missing)
            *missing = lacking;
        return LoadOutcome::Incomplete;
    }
    // The second pass runs in table order. The object row must load before the keep-alive message
    // for that message to win.
    for (const Row& row : Rows())
        Load(row, document.value(QLatin1String(row.section), KeyOf(row.kind)), state);
    return LoadOutcome::Loaded;
}

QStringList OverlongFields(const GprsState& state)
{
    QStringList fields;
    // A copy, because row.text hands out a mutable reference.
    GprsState values = state;
    for (const Row& row : Rows()) {
        if (!row.field)
            continue;
        const int limit = FieldRuleOf(*row.field).maxLength;
        const qsizetype length = row.text(values).size();
        // A limit of zero or less means no limit. A text of 25 characters against a limit of 22
        // gives "caption (25 из 22 знаков)".
        if (limit > 0 && length > limit)
            fields << QStringLiteral("%1 (%2 из %3 знаков)").arg(row.caption).arg(length).arg(limit);
    }
    return fields;
}

QStringList EmptyServerEntries(const GprsState& state)
{
    QStringList fields;
    for (int sim = 0; sim < kSimCount; ++sim)
        for (int server = 0; server < kServersPerSim; ++server)
            if (state.servers[size_t(sim)][size_t(server)].entry.trimmed().isEmpty())
                fields << ServerCaption(sim, server);
    return fields;
}

QString EmptyServersQuestion(const QStringList& captions)
{
    return kEmptyServersQuestion.arg(NamedFields(captions));
}

namespace {

// The 25 keys into the document; the message when a field cannot be written.
QString SetValues(IniDocument& document, const GprsState& state)
{
    // Stops at the first field that cannot be written. Rows already set stay in the document, but
    // the callers drop it then.
    GprsState values = state;
    for (const Row& row : Rows()) {
        const QString text = Written(row, values);
        // A line break would split the value's line in the file, so it is refused before the
        // encoding check.
        if (text.contains(u'\n') || text.contains(u'\r'))
            return kLineBreak.arg(row.caption);
        // A character that Windows-1251 cannot hold is caught here with the field's caption,
        // instead of only in toBytes with no field named.
        if (!base::EncodeWin1251(text))
            return kNotWindows1251.arg(row.caption);
        document.setValue(QLatin1String(row.section), KeyOf(row.kind), text);
    }
    return {};
}

}  // namespace

std::optional<QByteArray> CommunicatorSettingsBytes(const GprsState& state)
{
    // A fresh document, so the bytes hold just the rows' sections, appended in table order.
    IniDocument document;
    // The reason is dropped; the caller only learns that there are no bytes.
    if (!SetValues(document, state).isEmpty())
        return std::nullopt;
    return document.toBytes();
}

QString SaveCommunicatorSettings(const QString& path, const GprsState& state)
{
    IniDocument document;
    // Without a file the document starts empty. With one, its untouched lines go back byte for
    // byte.
    if (QFileInfo::exists(path)) {
        const base::InputFile existing = base::ReadInputFile(path);
        if (existing.status == base::InputFile::Status::TooLarge)
            return kWriteFailed.arg(path) + QStringLiteral(": ") + base::kFileTooLarge;
        if (existing.status != base::InputFile::Status::Read)
            return kWriteFailed.arg(path);
        document = IniDocument::fromBytes(existing.bytes);
    }
    if (const QString problem = SetValues(document, state); !problem.isEmpty())
        return problem;
    const auto bytes = document.toBytes();
    // toBytes gives nothing when a changed line has no Windows-1251 byte. Here that gets only the
    // general message.
    if (!bytes)
        return kWriteFailed.arg(path);
    // The reason returned by SaveWholeFile fills the message in place of the path.
    if (const auto reason = base::SaveWholeFile(path, *bytes))
        return kWriteFailed.arg(*reason);
    return {};
}

base::Done OpenCommunicatorSettings(const QString& path, GprsState& state, link::OperationView& view)
{
    // Loading into a copy means a refused or unreadable file changes nothing in the tab.
    GprsState loaded = state;
    QStringList missing;
    switch (LoadCommunicatorSettings(path, loaded, &missing)) {
    case LoadOutcome::Loaded: break;
    case LoadOutcome::Unreadable:
        view.showPlainMessage(QStringLiteral("Не удалось открыть файл %1").arg(path));
        return {base::Outcome::Failed};
    case LoadOutcome::TooLarge:
        view.showPlainMessage(QStringLiteral("%1: %2").arg(path, base::kFileTooLarge));
        return {base::Outcome::Refused};
    case LoadOutcome::Incomplete:
        // At most five sections are named: with seven missing, five are listed and then " и ещё
        // 2".
        view.showPlainMessage(kBadFormat + QStringLiteral("\r\n")
                              + kMissingSections.arg(path, missing.mid(0, kFieldsNamed).join(QStringLiteral(", ")))
                              + (missing.size() > kFieldsNamed
                                     ? QStringLiteral(" и ещё %1").arg(missing.size() - kFieldsNamed)
                                     : QString()));
        return {base::Outcome::Refused};
    }
    // Assigned only after a full load.
    state = loaded;
    // Shown whole: the installer sees what the file holds, and a write
    // refuses what the communicator cannot take.
    const QStringList overlong = OverlongFields(loaded);
    // Overlong values are only reported. They stay whole in the state.
    view.showPlainMessage(overlong.isEmpty() ? kOpenDone
                                             : kOpenDone + QStringLiteral("\r\n") + kOverlong.arg(overlong.join(
                                                                                           QStringLiteral(", "))));
    return {base::Outcome::Succeeded};
}

base::Done SaveCommunicatorSettingsFile(const QString& path, const GprsState& state, link::OperationView& view)
{
    if (const QString problem = SaveCommunicatorSettings(path, state); !problem.isEmpty()) {
        view.showPlainMessage(problem);
        return {base::Outcome::Failed};
    }
    view.showPlainMessage(kSaveDone);
    return {base::Outcome::Succeeded};
}

bool LoadStartupCommunicatorSettings(const QString& programFolder, GprsState& state)
{
    // A damaged start-up file leaves the tab's start values whole.
    const QString path = CommunicatorFilePath(programFolder, kStartupFileName);
    GprsState loaded = state;
    // No file, or any outcome but Loaded, returns false and leaves the start values as they were.
    if (!QFileInfo(path).isFile() || LoadCommunicatorSettings(path, loaded) != LoadOutcome::Loaded)
        return false;
    state = loaded;
    return true;
}

bool IsSystemFolder(const QString& folder)
{
    // cleanPath makes "/usr/../home" become "/home", which is no system folder, and "/usr/bin/"
    // become "/usr/bin", which is one.
    const QString path = QDir::cleanPath(folder);
    for (const QLatin1String system : {QLatin1String("/usr"), QLatin1String("/bin"), QLatin1String("/sbin"),
                                       QLatin1String("/lib"), QLatin1String("/lib32"), QLatin1String("/lib64"),
                                       QLatin1String("/libx32"), QLatin1String("/etc"), QLatin1String("/var"),
                                       QLatin1String("/boot"), QLatin1String("/snap")})
        if (path == system || path.startsWith(system + QLatin1Char('/')))
            return true;
    return false;
}

QString CommunicatorOpenTitle(const QString& folder, bool programFolder)
{
    // Native separators are only for display in the title.
    return programFolder ? kOpenTitle : kOpenTitleIn.arg(QDir::toNativeSeparators(folder));
}

QString CommunicatorSaveTitle(const QString& folder, bool programFolder)
{
    return programFolder ? kSaveTitle : kSaveTitleIn.arg(QDir::toNativeSeparators(folder));
}

QString CommunicatorFolder(const QString& programFolder, bool programFolderWritable, const QString& userFolder)
{
    // A writable /usr/bin is still refused, so userFolder is returned.
    return programFolderWritable && !IsSystemFolder(programFolder) ? programFolder : userFolder;
}

QString CommunicatorFilePath(const QString& programFolder, const QString& chosen)
{
    // Only the chosen file's name is kept: "/home/a/x.ini" with program folder "/opt/p" gives
    // "/opt/p/x.ini".
    return QDir(programFolder).filePath(QFileInfo(chosen).fileName());
}

}  // namespace nodra::gprs
