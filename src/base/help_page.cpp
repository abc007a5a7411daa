/*
 * Collects help as sections of blocks through chained calls, then renders the page in two ways.
 * HelpText wraps words at 80 columns with man's indents. ManPage writes roff: .TH, .SH per
 * section, .PP for paragraphs, .TP for items, and a no-fill indented block for a run of literal
 * lines. Both walk the sections and blocks in order; only ManPage escapes text.
 */
#include "base/help_page.h"

#include <QStringList>

namespace nodra::base {

namespace {

constexpr int kWidth = 80;        // a terminal's line
constexpr int kTextIndent = 7;    // where man puts a section's text
constexpr int kItemIndent = 14;   // ... and what an item means

// Words filled into lines of at most kWidth columns, each `indent` blanks in.
QString Fill(const QString& text, int indent)
{
    const QString margin(indent, QLatin1Char(' '));
    QString filled;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // At indent 7 with a 70-character line and a 5-character word, 7+70+1+5=83 exceeds 80, so
        // the line is flushed first. A word wider than the page still gets a line of its own,
        // since the check needs a non-empty line.
        if (!line.isEmpty() && indent + line.size() + 1 + word.size() > kWidth) {
            filled += margin + line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        filled += margin + line + QLatin1Char('\n');
    return filled;
}

// roff takes text as it stands but for a backslash, and a line that starts
// with a dot or an apostrophe, which it would read as a request.
QString Roff(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    // A hyphen is escaped so that roff prints a minus sign, as option dashes need.
    escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // The zero-width \& in front stops a leading dot or apostrophe from being read as a request.
    if (escaped.startsWith(QLatin1Char('.')) || escaped.startsWith(QLatin1Char('\'')))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

}  // namespace

HelpSection& HelpSection::paragraph(const QString& text)
{
    blocks.append({HelpBlock::Kind::Paragraph, QString(), text});
    return *this;
}

HelpSection& HelpSection::item(const QString& term, const QString& text)
{
    blocks.append({HelpBlock::Kind::Item, term, text});
    return *this;
}

HelpSection& HelpSection::literal(const QString& line)
{
    blocks.append({HelpBlock::Kind::Literal, QString(), line});
    return *this;
}

HelpSection& HelpPage::section(const QString& title)
{
    sections.append({title, {}});
    // The returned reference points into `sections`, and a later call may move the list, so fill
    // one section before starting the next.
    return sections.last();
}

QString HelpText(const HelpPage& page)
{
    // NAME is built from the page's name and summary, ahead of the listed sections.
    QString text = QStringLiteral("NAME\n") + Fill(page.name + QStringLiteral(" - ") + page.summary, kTextIndent);
    for (const HelpSection& section : page.sections) {
        text += QLatin1Char('\n') + section.title + QLatin1Char('\n');
        // `previous` starts as Paragraph so that a section's first literal is not taken as
        // continuing a run. `first` keeps a blank line from following the title.
        HelpBlock::Kind previous = HelpBlock::Kind::Paragraph;
        bool first = true;
        for (const HelpBlock& block : section.blocks) {
            // A blank line between paragraphs and items, none inside a run of literal lines.
            if (!first && !(block.kind == HelpBlock::Kind::Literal && previous == HelpBlock::Kind::Literal))
                text += QLatin1Char('\n');
            first = false;
            previous = block.kind;
            switch (block.kind) {
            case HelpBlock::Kind::Paragraph: text += Fill(block.text, kTextIndent); break;
            case HelpBlock::Kind::Item:
                text += QString(kTextIndent, QLatin1Char(' ')) + block.term + QLatin1Char('\n');
                text += Fill(block.text, kItemIndent);
                break;
            case HelpBlock::Kind::Literal:
                // Literal lines are not filled, so their own spacing survives.
                text += QString(kTextIndent, QLatin1Char(' ')) + block.text + QLatin1Char('\n');
                break;
            }
        }
    }
    return text;
}

QString ManPage(const HelpPage& page)
{
    // Upper-cased title, section 1, empty date, the name and version as the source, and "User
    // Commands" as the manual.
    QString roff = QStringLiteral(".TH %1 1 \"\" \"%2 %3\" \"User Commands\"\n")
                       .arg(page.name.toUpper(), page.name, page.version);
    roff += QStringLiteral(".SH NAME\n") + Roff(page.name) + QStringLiteral(" \\- ") + Roff(page.summary) + QLatin1Char('\n');
    for (const HelpSection& section : page.sections) {
        roff += QStringLiteral(".SH ") + section.title + QLatin1Char('\n');
        bool inLiteral = false;
        for (const HelpBlock& block : section.blocks) {
            // A literal run opens no-fill and an indent, so both must be closed before any other
            // block and at the section's end, or they would spill into the following text.
            if (inLiteral && block.kind != HelpBlock::Kind::Literal) {
                roff += QStringLiteral(".RE\n.fi\n");
                inLiteral = false;
            }
            switch (block.kind) {
            case HelpBlock::Kind::Paragraph: roff += QStringLiteral(".PP\n") + Roff(block.text) + QLatin1Char('\n'); break;
            case HelpBlock::Kind::Item:
                roff += QStringLiteral(".TP\n.B ") + Roff(block.term) + QLatin1Char('\n') + Roff(block.text) + QLatin1Char('\n');
                break;
            case HelpBlock::Kind::Literal:
                if (!inLiteral)
                    roff += QStringLiteral(".PP\n.nf\n.RS\n");
                inLiteral = true;
                roff += Roff(block.text) + QLatin1Char('\n');
                break;
            }
        }
        if (inLiteral)
            roff += QStringLiteral(".RE\n.fi\n");
    }
    return roff;
}

}  // namespace nodra::base
