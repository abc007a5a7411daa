// Settings compared setting by setting in the words of the tabs: two
// settings files, a file and the panel, a file and the factory defaults.

#include "app/cli/cli.h"
#include "app/cli/json_output.h"

#include "base/printable.h"
#include "config/settings_comparison.h"
#include "session/operations.h"

#include <variant>

namespace nodra::cli {

namespace {

// How the other sides are named in the list; a file by its name as typed.
const QString kPanelSide = QStringLiteral("прибор");
const QString kDefaultsSide = QStringLiteral("заводские");

// One side of the comparison: its name in the list and its settings in words.
struct Side {
    QString name;
    QList<config::SettingLine> lines;
};

// A settings file as a window that has just started shows it after "Открыть";
// the exit status when it cannot be opened or put in words.
std::variant<Side, int> FileSide(Context& context, const QString& path)
{
    config::FormState form = context.session().startForm();
    if (const auto status = OpenInStartedWindow(context, path, form))
        return *status;
    config::SettingsWords words = config::DescribeSettings(form, context.session().image());
    if (words.error) {
        context.view().showMessage(link::MessageKind::Error, QString(), words.error->message());
        return kUsage;
    }
    return Side{path, std::move(words.lines)};
}

// The differences on standard output; status 1 when there are any.
int Print(Context& context, const QList<config::SettingDifference>& differences, const QString& first,
          const QString& second)
{
    if (context.options().json)
        context.out() << DifferencesJson(differences, first, second);
    if (differences.isEmpty())
        return kSuccess;
    if (!context.options().json)
        context.out() << PrintableComparison(differences, first, second);
    return kFailed;
}

// The file as "Открыть" shows it against the panel, which is read as
// "Сравнить с прибором" reads it. As write does, the panel is looked for at
// the file's address unless --address names another.
int DiffWithPanel(Context& context, const QString& path)
{
    config::FormState form = context.session().startForm();
    if (const auto status = OpenForThePanel(context, path, form))
        return *status;
    session::ComparisonResult compared = session::ComparePanel(context.session(), context.view(), form);
    if (!compared.succeeded())
        return ExitFor(compared.outcome);
    for (config::SettingDifference& difference : compared.data)
        std::swap(difference.first, difference.second);
    return Print(context, compared.data, path, kPanelSide);
}

}  // namespace

QString PrintableComparison(QList<config::SettingDifference> differences, const QString& firstName,
                            const QString& secondName)
{
    for (config::SettingDifference& difference : differences)
        for (QString* text : {&difference.tab, &difference.caption, &difference.first, &difference.second})
            *text = base::EscapeControls(*text);
    return config::ComparisonText(differences, base::EscapeControls(firstName), base::EscapeControls(secondName));
}

int RunDiff(Context& context)
{
    const Options& options = context.options();
    const QStringList& files = context.args();
    if (files.size() + int(options.panel) + int(options.defaults) != 2) {
        context.err() << QStringLiteral("nodra-cli: сравнить можно два файла, файл и прибор (--panel) или "
                                        "файл и заводские установки (--defaults)")
                      << Qt::endl;
        return kUsage;
    }
    if (options.panel)
        return DiffWithPanel(context, files[0]);

    // Taken before a file replaces it: the image a window starts with.
    const config::ConfigImage startImage = context.session().image();
    auto first = FileSide(context, files[0]);
    if (const int* status = std::get_if<int>(&first))
        return *status;
    auto second = options.defaults ? std::variant<Side, int>(Side{
                                         kDefaultsSide,
                                         config::DescribeSettings(context.session().startForm(), startImage).lines})
                                   : FileSide(context, files[1]);
    if (const int* status = std::get_if<int>(&second))
        return *status;
    const Side& a = std::get<Side>(first);
    const Side& b = std::get<Side>(second);
    const QList<config::SettingDifference> differences = config::CompareWords(a.lines, b.lines);
    if (differences.isEmpty())
        context.view().showMessage(link::MessageKind::Confirmation, QString(), session::kSettingsEqual);
    return Print(context, differences, a.name, b.name);
}

}  // namespace nodra::cli
