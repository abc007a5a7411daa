#pragma once
// The programs' command lines: each program keeps its options as a table of
// rows (names, value, meaning, what it sets), parsed by QCommandLineParser
// and described in the program's help page from the same rows, so that an
// option is one row. Options stand anywhere on the line; "--" ends them;
// -h/--help, --version and Qt's standard options (-platform, -style, ...)
// are rows like the others where a program takes them.

#include "base/help_page.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <span>

namespace nodra::base {

template <class Options>
struct Option {
    const char* names;    // without dashes, blank-separated: "h help" is -h and --help
    const char* value;    // what the value is called in the help ("NAME"); "" for a flag
    const char* meaning;  // for the help page (UTF-8)
    // Puts the value into the options; what is wrong with it, empty when nothing.
    QString (*apply)(Options& options, const QString& value);
    const char* group = "";  // rows of one group are described together (the simulator's faults)
};

// What the parser needs of a row.
struct OptionForm {
    QStringList names;
    bool takesValue = false;
};

// Whether the line may carry the options QGuiApplication takes itself; they
// stay in argv for it and are otherwise ignored here.
enum class QtOptions { No, Accepted };

struct ParsedLine {
    QList<bool> given;          // per option, in the order of the table
    QList<QStringList> values;  // per option, its values in the order given
    QStringList positional;     // everything else, in order (everything after "--")
    QString problem;            // a usage problem, in the installer's words; empty when none
};

// `arguments` without the program's name.
ParsedLine ParseLine(const QList<OptionForm>& forms, const QStringList& arguments, QtOptions qt);

// The help page's item for Qt's standard options.
void DescribeQtOptions(HelpSection& section);

// "-h, --help", "--port NAME".
QString OptionTerm(const char* names, const char* value);

// Parses `arguments` (without the program's name) by `table` into `options`:
// each row's value put in by its apply, in table order. Returns the
// positional arguments; `problem` is set when the line cannot be used.
template <class Options>
QStringList ApplyOptions(std::span<const Option<Options>> table, const QStringList& arguments, Options& options,
                         QString& problem, QtOptions qt = QtOptions::No)
{
    QList<OptionForm> forms;
    for (const Option<Options>& row : table)
        forms.append({QString::fromLatin1(row.names).split(QLatin1Char(' '), Qt::SkipEmptyParts), *row.value != 0});
    ParsedLine line = ParseLine(forms, arguments, qt);
    problem = line.problem;
    for (qsizetype i = 0; i < forms.size() && problem.isEmpty(); ++i) {
        if (!line.given[i])
            continue;
        const QStringList values = forms[i].takesValue ? line.values[i] : QStringList{QString()};
        for (const QString& value : values) {
            problem = table[size_t(i)].apply(options, value);
            if (!problem.isEmpty())
                break;
        }
    }
    return line.positional;
}

// The rows of `group` as items of a help section.
template <class Options>
void DescribeOptions(HelpSection& section, std::span<const Option<Options>> table, const char* group = "")
{
    for (const Option<Options>& row : table)
        if (QLatin1String(row.group) == QLatin1String(group))
            section.item(OptionTerm(row.names, row.value), QString::fromUtf8(row.meaning));
}

}  // namespace nodra::base
