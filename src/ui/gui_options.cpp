#include "ui/gui_options.h"

namespace nodra::ui {

namespace {

struct Option {
    const char* name;
    const char* value;  // empty: the option takes none
    const char* meaning;
    void (*apply)(GuiOptions&, const QString&);
};

const Option kOptions[] = {
    {"--screenshots", "DIR", "render the main window with each tab in front and every other window to PNG files in DIR, "
                             "offscreen, then exit",
     [](GuiOptions& o, const QString& v) { o.screenshotsDir = v; }},
    {"--help", "", "show this text", [](GuiOptions& o, const QString&) { o.help = true; }},
};

const Option* Find(const QString& name)
{
    for (const Option& option : kOptions)
        if (name == QLatin1String(option.name))
            return &option;
    return nullptr;
}

}  // namespace

GuiCommandLine ParseGuiCommandLine(const QStringList& arguments)
{
    GuiCommandLine line;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = eq > 0 ? arg.left(eq) : arg;
        const Option* option = Find(name);
        if (!option) {
            line.problem = QStringLiteral("неизвестный параметр %1").arg(arg);
            return line;
        }
        QString value;
        if (*option->value) {
            if (eq > 0) {
                value = arg.mid(eq + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            }
            if (value.isEmpty()) {
                line.problem = QStringLiteral("параметру %1 нужно значение").arg(name);
                return line;
            }
        } else if (eq > 0) {
            line.problem = QStringLiteral("параметр %1 не принимает значения").arg(name);
            return line;
        }
        option->apply(line.options, value);
    }
    return line;
}

QString GuiUsage()
{
    QString text = QStringLiteral("usage: nodra-configurator [OPTIONS]\noptions:\n");
    for (const Option& option : kOptions) {
        const QString head = QLatin1String(option.name) + (*option.value ? QLatin1String(" ") : QLatin1String())
                             + QLatin1String(option.value);
        text += QStringLiteral("  %1\n      %2\n").arg(head, QLatin1String(option.meaning));
    }
    return text;
}

}  // namespace nodra::ui
