#include "ui/gui_options.h"

#include "link/connection.h"

namespace nodra::ui {

namespace {

struct Option {
    const char* name;
    const char* value;  // empty: the option takes none
    const char* meaning;
    QString (*apply)(GuiOptions&, const QString&);  // what is wrong with the value; empty when nothing
};

const Option kOptions[] = {
    {"--port", "NAME", "the serial port to select (a device path such as /dev/ttyUSB0, or a simulated panel's "
                       "terminal; added to the list when the system does not list it)",
     [](GuiOptions& o, const QString& v) {
         o.port = v;
         return QString();
     }},
    {"--baud", "N", "the line speed to select: 9600, 19200, 38400, 56000, 57600, 115200 or 256000",
     [](GuiOptions& o, const QString& v) {
         bool ok = false;
         const qint32 baud = v.toInt(&ok);
         if (!ok || link::BaudIndex(baud) < 0)
             return QStringLiteral("скорость %1 не из списка").arg(v);
         o.baud = baud;
         return QString();
     }},
    {"--address", "DDD", "the panel's address to select, decimal 000 to 254",
     [](GuiOptions& o, const QString& v) {
         if (!link::DeviceAddressFromField(v))
             return QStringLiteral("адрес %1: нужно число от 000 до 254").arg(v);
         o.address = v;
         return QString();
     }},
    {"--screenshots", "DIR", "render the main window with each tab in front and every other window to PNG files in DIR, "
                             "offscreen, then exit",
     [](GuiOptions& o, const QString& v) {
         o.screenshotsDir = v;
         return QString();
     }},
    {"--help", "", "show this text", [](GuiOptions& o, const QString&) {
         o.help = true;
         return QString();
     }},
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
        line.problem = option->apply(line.options, value);
        if (!line.problem.isEmpty())
            return line;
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
