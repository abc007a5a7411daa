// Settings files without a window: the file "Сохранить" writes right after
// start-up, a file opened and saved again, and a file shown in words.

#include "app/cli/cli.h"
#include "app/cli/json_output.h"

#include "base/printable.h"
#include "config/defaults.h"
#include "config/settings_file.h"
#include "config/settings_words.h"
#include "session/operations.h"

namespace nodra::cli {

namespace {

// A tab's name, then its lines indented two blanks for each caption above them.
// Written out once at the end, not line by line: some 200 lines.
void PrintSettingsWords(QTextStream& out, const QList<config::SettingLine>& lines)
{
    QString tab;
    for (const config::SettingLine& line : lines) {
        if (line.tab != tab) {
            tab = line.tab;
            out << tab << '\n';
        }
        // The values are the file's or the panel's texts: no control
        // character of theirs reaches the terminal.
        out << QString(2 * line.captions.size(), QLatin1Char(' ')) << base::EscapeControls(line.captions.last());
        if (!line.value.isEmpty())
            out << QStringLiteral(": ") << base::EscapeControls(line.value);
        out << '\n';
    }
    out.flush();
}

}  // namespace

bool NeedOut(Context& context, const QString& extension)
{
    if (!context.options().out.isEmpty())
        return true;
    context.err() << QStringLiteral("nodra-cli: нужен параметр --out FILE") << extension << Qt::endl;
    return false;
}

std::optional<int> OpenInStartedWindow(Context& context, const QString& path, config::FormState& form)
{
    const CliView::FileScope file(context.view(), path);
    const base::Done opened = session::OpenSettings(context.session(), path, context.view(), form);
    if (opened.succeeded())
        return std::nullopt;
    return InputExit(opened.outcome);
}

int RunDefaults(Context& context)
{
    if (!NeedOut(context, config::kSettingsExtension))
        return kUsage;
    const config::FormState& form = context.session().startForm();
    const CliView::FileScope file(context.view(), context.options().out);
    return ExitFor(session::SaveSettings(context.session(), context.options().out, context.view(), form).outcome);
}

int RunResave(Context& context)
{
    if (!NeedOut(context, config::kSettingsExtension))
        return kUsage;
    config::FormState form = context.session().startForm();
    if (const auto status = OpenInStartedWindow(context, context.args()[0], form))
        return *status;
    const CliView::FileScope file(context.view(), context.options().out);
    return ExitFor(session::SaveSettings(context.session(), context.options().out, context.view(), form).outcome);
}

int RunShow(Context& context)
{
    config::FormState form = context.session().startForm();
    if (const auto status = OpenInStartedWindow(context, context.args()[0], form))
        return *status;
    const config::SettingsWords words = config::DescribeSettings(form, context.session().image());
    if (context.options().json)
        context.out() << SettingsJson(context.args()[0], words.lines);
    else
        PrintSettingsWords(context.out(), words.lines);
    return words.error ? kUsage : kSuccess;
}

}  // namespace nodra::cli
