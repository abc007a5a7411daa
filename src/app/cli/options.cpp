#include "app/cli/cli.h"

#include "base/whole_file.h"
#include "config/safe_write.h"
#include "link/connection.h"

namespace nodra::cli {

Context::Context(const Options& options, QStringList args, bool onFiles)
    : options_(options), args_(std::move(args)), out_(stdout), err_(stderr)
{
    port_.setNetworkAllowanceMs(options_.netTimeoutMs);
    // No communicator start-up file: the commands start from the tab's own values.
    session::Start(session_, QString(), view_, onFiles ? session::PortList::Skipped : session::PortList::Listed);
    session_.link().setDeviceAddress(options_.deviceAddress);
    if (!options_.dataDir.isEmpty())
        session_.setDataFolder(options_.dataDir);
    // A question of a write that nobody is there to answer: the findings
    // go on with --accept-warnings, everything else takes the safe side.
    view_.answerQuestion(config::kWriteAnyway, options_.acceptWarnings,
                         QStringLiteral("Ничего не записано: чтобы записать так, добавьте --accept-warnings"));
    view_.answerQuestion(config::kWriteWithoutComparing, false,
                         QStringLiteral("Ничего не записано: чтобы записать все установки без сравнения, "
                                        "добавьте --full"));
    view_.answerQuestion(config::kRestorePrevious, false,
                         QStringLiteral("Чтобы вернуть прежние установки: nodra-cli restore --last%1")
                             .arg(options_.dataDir.isEmpty() ? QString()
                                                             : QStringLiteral(" --data-dir ") + options_.dataDir));
}

bool Context::preparePort()
{
    QString name = options_.port;
    if (name.isEmpty()) {
        const QStringList ports = port_.listPorts();
        if (ports.isEmpty()) {
            err_ << QStringLiteral("Com-порт не найден") << Qt::endl;
            return false;
        }
        name = ports.first();
    }
    port_.setPortName(name);
    port_.setBaudRate(options_.baud);
    return true;
}

bool Context::openPort()
{
    if (!preparePort())
        return false;
    try {
        port_.open();
    } catch (const link::PortError& error) {
        err_ << error.message() << Qt::endl;
        return false;
    }
    return true;
}

int ExitFor(base::Outcome outcome)
{
    switch (outcome) {
    case base::Outcome::Succeeded: return kSuccess;
    case base::Outcome::Refused: return kUsage;
    default: return kFailed;
    }
}

int InputExit(base::Outcome outcome)
{
    return outcome == base::Outcome::Succeeded ? kSuccess : kUsage;
}

bool CanCreate(Context& context, const QString& path)
{
    const auto reason = base::CannotSave(path);
    if (!reason)
        return true;
    context.err() << QStringLiteral("Не удалось создать файл ") << *reason << Qt::endl;
    return false;
}

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            line.positional << arg;
            continue;
        }
        QString name = arg, value;
        bool inlineValue = false;
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
            inlineValue = true;
        }
        static const std::pair<const char*, bool Options::*> flags[] = {
            {"--panel", &Options::panel},
            {"--defaults", &Options::defaults},
            {"--verify", &Options::verify},
            {"--full", &Options::full},
            {"--accept-warnings", &Options::acceptWarnings},
            {"--last", &Options::last},
            {"--allow-empty-servers", &Options::allowEmptyServers},
            {"--help", &Options::help},
            {"--man", &Options::man},
        };
        if (const auto flag = std::find_if(std::begin(flags), std::end(flags),
                                           [&](const auto& f) { return name == QLatin1String(f.first); });
            flag != std::end(flags)) {
            if (inlineValue) {
                line.problem = QStringLiteral("параметр %1 не принимает значения").arg(name);
                return line;
            }
            line.options.*(flag->second) = true;
            continue;
        }
        static const QStringList withValue = {
            QStringLiteral("--port"), QStringLiteral("--baud"), QStringLiteral("--address"), QStringLiteral("--net-timeout"),
            QStringLiteral("--out"), QStringLiteral("--csv"), QStringLiteral("--pdf"), QStringLiteral("--data-dir"),
        };
        if (!withValue.contains(name)) {
            line.problem = QStringLiteral("неизвестный параметр %1").arg(arg);
            return line;
        }
        if (!inlineValue) {
            if (i + 1 >= arguments.size()) {
                line.problem = QStringLiteral("параметру %1 нужно значение").arg(name);
                return line;
            }
            value = arguments[++i];
        }
        if (name == QLatin1String("--port")) {
            line.options.port = value;
        } else if (name == QLatin1String("--baud")) {
            bool ok = false;
            line.options.baud = value.toInt(&ok);
            if (!ok || link::BaudIndex(line.options.baud) < 0) {
                line.problem = QStringLiteral("скорость %1 не поддерживается (9600, 19200, 38400, 56000, "
                                              "57600, 115200, 256000)")
                                   .arg(value);
                return line;
            }
        } else if (name == QLatin1String("--net-timeout")) {
            bool ok = false;
            line.options.netTimeoutMs = value.toInt(&ok);
            if (!ok || line.options.netTimeoutMs < link::kMinNetworkAllowanceMs
                || line.options.netTimeoutMs > link::kMaxNetworkAllowanceMs) {
                line.problem = QStringLiteral("--net-timeout %1: нужно число миллисекунд от %2 до %3")
                                   .arg(value)
                                   .arg(link::kMinNetworkAllowanceMs)
                                   .arg(link::kMaxNetworkAllowanceMs);
                return line;
            }
        } else if (name == QLatin1String("--address")) {
            const auto address = link::DeviceAddressFromField(value);
            if (!address) {
                line.problem = QStringLiteral("адрес прибора %1: нужно десятичное число 000-254").arg(value);
                return line;
            }
            line.options.deviceAddress = *address;
            line.options.addressGiven = true;
        } else if (name == QLatin1String("--out")) {
            line.options.out = value;
        } else if (name == QLatin1String("--csv")) {
            line.options.csv = value;
        } else if (name == QLatin1String("--pdf")) {
            line.options.pdf = value;
        } else if (name == QLatin1String("--data-dir")) {
            line.options.dataDir = value;
        }
    }
    return line;
}

}  // namespace nodra::cli
