#pragma once
// A program's help laid out as a manual page: named sections of paragraphs,
// items (a term and what it means) and literal lines. Both programs print it
// for --help and give it as roff for --man, which the build installs as
// their man pages.

#include <QList>
#include <QString>

namespace nodra::base {

struct HelpBlock {
    enum class Kind { Paragraph, Item, Literal };
    Kind kind = Kind::Paragraph;
    QString term;  // an item's term: "--port NAME"
    QString text;  // a paragraph, what an item means, or one literal line
};

struct HelpSection {
    QString title;  // "OPTIONS"
    QList<HelpBlock> blocks;

    HelpSection& paragraph(const QString& text);
    HelpSection& item(const QString& term, const QString& text);
    HelpSection& literal(const QString& line);
};

struct HelpPage {
    QString name;     // "nodra-cli"
    QString summary;  // what the program is, for NAME
    QString version;  // "1.3.1"
    QList<HelpSection> sections;

    HelpSection& section(const QString& title);
};

// The page as text the way man shows it: titles at the margin, text seven
// blanks in, an item's meaning fourteen, wrapped at 80 columns.
QString HelpText(const HelpPage& page);

// The page in the man page format (roff, section 1).
QString ManPage(const HelpPage& page);

}  // namespace nodra::base
