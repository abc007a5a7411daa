/*
 * Turns option rows into a QCommandLineParser, parses the arguments and reports, for each row in
 * order, whether it was given and with which values, plus the positional arguments. A line that
 * fails to parse yields only a problem text, rewritten from Qt's English. When Qt options are
 * accepted, QGuiApplication's own options are registered too, so that they are not refused.
 * OptionTerm and DescribeQtOptions build help-page terms for the same options.
 */
#include "base/command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace nodra::base {

namespace {

// QGuiApplication's own options: taken off the line by the application,
// here only recognised so that they are not refused.
constexpr const char* kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                           "qmljsdebugger", "qwindowgeometry", "geometry", "qwindowicon",
                                           "icon", "qwindowtitle", "title", "session", "display", "name",
                                           "style", "stylesheet"};
// These take no value; every name in the list above takes one.
constexpr const char* kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The option as the user typed it, for the message.
QString AsTyped(const QString& name, const QStringList& arguments)
{
    // Strips every leading dash and compares the part before '=' with the name, returning the
    // argument as typed without its value: for name "port", "-port=COM3" gives "-port". The scan
    // stops at "--" because later words are positional. With no match, a one-letter name gets one
    // dash and a longer name two.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        QString bare = argument;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (bare.section(QLatin1Char('='), 0, 0) == name && argument.startsWith(QLatin1Char('-')))
            return argument.section(QLatin1Char('='), 0, 0);
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// QCommandLineParser says what is wrong in English; the programs speak Russian.
QString Problem(const QCommandLineParser& parser, const QStringList& arguments)
{
    // Unknown options are checked first, and only the first of them is reported.
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("неизвестный параметр %1").arg(AsTyped(parser.unknownOptionNames().first(), arguments));
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'"));
    static const QRegularExpression unexpected(QStringLiteral("^Unexpected value after '(.*)'"));
    QString error = parser.errorText();
    // The error text is matched on Qt's English wording; a message of any other wording is
    // returned unchanged at the end.
    if (const auto match = missing.match(error); match.hasMatch())
        return QStringLiteral("параметру %1 нужно значение").arg(match.captured(1));
    if (const auto match = unexpected.match(error); match.hasMatch())
        return QStringLiteral("параметр %1 не принимает значения").arg(match.captured(1).section(QLatin1Char('='), 0, 0));
    return error;
}

}  // namespace

ParsedLine ParseLine(const QList<OptionForm>& forms, const QStringList& arguments, QtOptions qt)
{
    QCommandLineParser parser;
    // -platform and the like are words after one dash, not letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionForm& form : forms)
        parser.addOption(QCommandLineOption(form.names, QString(), form.takesValue ? QStringLiteral("value") : QString()));
    if (qt == QtOptions::Accepted) {
        for (const char* name : kQtValueOptions)
            parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
        for (const char* name : kQtFlags)
            parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    }
    ParsedLine line;
    // parse() expects the program's name first, so a placeholder is put in front. parse() rather
    // than process() leaves --help and --version to the rows.
    if (!parser.parse(QStringList{QStringLiteral("program")} + arguments)) {
        line.problem = Problem(parser, arguments);
        return line;
    }
    for (const OptionForm& form : forms) {
        // Looking an option up by its first name covers all its aliases. values() lists every
        // occurrence in order: "--site a --site b" gives ["a", "b"].
        line.given.append(parser.isSet(form.names.first()));
        line.values.append(form.takesValue ? parser.values(form.names.first()) : QStringList{});
    }
    line.positional = parser.positionalArguments();
    return line;
}

void DescribeQtOptions(HelpSection& section)
{
    section.item(QStringLiteral("-platform NAME, -style NAME, ..."),
                 QStringLiteral("Qt's standard options for every Qt program, such as -platform offscreen or "
                                "-style fusion, and -reverse for right-to-left layout"));
}

// `value` must not be null; an empty string marks a flag. "h help" with "" gives "-h, --help", and
// "port" with "NAME" gives "--port NAME".
QString OptionTerm(const char* names, const char* value)
{
    QStringList terms;
    for (const QString& name : QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        terms << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString term = terms.join(QStringLiteral(", "));
    if (*value)
        term += QLatin1Char(' ') + QLatin1String(value);
    return term;
}

}  // namespace nodra::base
