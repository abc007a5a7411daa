#include "journal/journal_csv.h"

#include "base/whole_file.h"
#include "journal/messages.h"

namespace nodra::journal {

namespace {

// A spreadsheet set up for Russian takes ";" between fields (the comma is
// its decimal sign) and reads UTF-8 only after a byte-order mark.
constexpr QChar kSeparator = u';';
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// One field of a line, quoted when it has to be.
QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char('"')) && !text.contains(kSeparator) && !text.contains(QLatin1Char(','))
        && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

}  // namespace

QString JournalCsv(const QList<JournalRow>& rows)
{
    QString csv = QStringLiteral("№;Событие\n");
    for (const JournalRow& row : rows)
        csv += QString::number(row.number) + kSeparator + CsvField(row.name) + QLatin1Char('\n');
    return csv;
}

base::Done SaveJournalCsv(const QString& path, const QList<JournalRow>& rows, link::OperationView& view)
{
    if (const auto reason = base::SaveWholeFile(path, QByteArray(kUtf8Mark) + JournalCsv(rows).toUtf8())) {
        view.showMessage(link::MessageKind::Error, kCsvNotSaved, *reason);
        return {base::Outcome::Failed};
    }
    view.showMessage(link::MessageKind::Confirmation, QString(), kCsvSaved);
    return {base::Outcome::Succeeded};
}

}  // namespace nodra::journal
