/*
 * Reads and edits INI text while leaving the bytes of untouched lines as they came. fromBytes
 * keeps each line twice: its raw bytes with their line end, and its decoded text; setValue
 * rewrites or inserts decoded lines and drops their raw bytes; toBytes writes raw lines back
 * verbatim and encodes only the changed ones, in UTF-8 or Windows-1251 as detected on reading.
 * Section and key names match without regard to case, and lookups take the first matching section
 * and key.
 */
#include "gprs/ini_document.h"

#include "base/win1251.h"

#include <QStringDecoder>
#include <algorithm>

namespace nodra::gprs {

namespace {

// What a text editor may put before the first line of a UTF-8 file.
constexpr QByteArrayView kUtf8Mark = "\xEF\xBB\xBF";

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool Enclosed(const QString& text)
{
    // A lone quote is not enclosed, nor are mismatched quotes: "'a'" is, "\"a'" is not.
    return text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front();
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString ProfileValue(const QString& raw)
{
    const QString value = TrimBlanks(raw);
    // One pair of quotes is stripped after trimming, so ` "x y" ` reads as `x y` with its inner
    // blank.
    return Enclosed(value) ? value.mid(1, value.size() - 2) : value;
}

QString ProfileWritten(const QString& value)
{
    // Quotes what reading would otherwise alter: ` a` is written `" a"` and reads back as ` a`;
    // `"a"` is written `""a""` and reads back as `"a"`.
    if (Enclosed(value) || TrimBlanks(value) != value)
        return u'"' + value + u'"';
    return value;
}

namespace {

// Whether a file's text is UTF-8: valid UTF-8 that is not plain ASCII, a
// byte-order mark at its start aside. A text that ends inside a character
// is not (a decoder that waits for more would take it, dropping the end).
bool IsUtf8Text(QByteArrayView text)
{
    // Plain ASCII goes the Windows-1251 way, which reads those bytes the same.
    if (std::all_of(text.begin(), text.end(), [](char c) { return quint8(c) < 0x80; }))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(text);
    return !decoded.isNull() && !utf8.hasError();
}

QString Decoded(QByteArrayView bytes, bool utf8)
{
    if (!utf8)
        return base::DecodeWin1251(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder(bytes);
}

}  // namespace

QString DecodeIniText(const QByteArray& bytes)
{
    QByteArrayView text(bytes);
    // The mark is dropped before detection so it does not decide the encoding; unlike fromBytes,
    // nothing remembers it.
    if (text.startsWith(kUtf8Mark))
        text = text.sliced(kUtf8Mark.size());
    return Decoded(text, IsUtf8Text(text));
}

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument document;
    QByteArrayView text(bytes);
    if (text.startsWith(kUtf8Mark)) {
        document.mark_ = kUtf8Mark.toByteArray();
        text = text.sliced(kUtf8Mark.size());
    }
    // An empty text keeps the document's default encoding and line end.
    if (text.isEmpty())
        return document;
    document.utf8_ = IsUtf8Text(text);
    // New lines end in "\n" only when the text has line feeds and no "\r\n" anywhere.
    if (text.contains('\n') && !text.contains("\r\n"))
        document.lineEnd_ = QStringLiteral("\n");
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf('\n', from);
        const bool ended = end >= 0;
        if (!ended)
            end = text.size();
        QByteArrayView line = text.sliced(from, end - from);
        // Kept with its line end; a last line without one gets one when written.
        document.raw_ << (ended ? text.sliced(from, end + 1 - from) : line).toByteArray();
        // The "\r" is dropped from the decoded text only; the raw bytes keep it.
        if (line.endsWith('\r'))
            line.chop(1);
        document.lines_ << Decoded(line, document.utf8_);
        // A text ending in "\n" adds no empty last line: "a\nb\n" gives two lines.
        from = end + 1;
    }
    return document;
}

std::optional<QByteArray> IniDocument::toBytes() const
{
    QByteArray bytes = mark_;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (raw_[i]) {
            bytes += *raw_[i];
            if (!raw_[i]->endsWith('\n'))
                bytes += lineEnd_.toLatin1();
            continue;
        }
        // A changed line that Windows-1251 cannot encode makes the whole output fail.
        const QString line = lines_[i] + lineEnd_;
        if (utf8_) {
            bytes += line.toUtf8();
        } else {
            const auto encoded = base::EncodeWin1251(line);
            if (!encoded)
                return std::nullopt;
            bytes += *encoded;
        }
    }
    return bytes;
}

QStringList IniDocument::sections() const
{
    QStringList names;
    for (const QString& line : lines_)
        if (const auto name = sectionName(line))
            names << *name;
    return names;
}

std::optional<QString> IniDocument::sectionName(const QString& line)
{
    const QString text = TrimBlanks(line);
    if (!text.startsWith(u'['))
        return std::nullopt;
    // The name is what lies between "[" and the first "]", trimmed; anything after "]" is ignored,
    // so "[ Main ] ; x" names "Main".
    const qsizetype close = text.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return TrimBlanks(text.mid(1, close - 1));
}

std::optional<IniDocument::KeyLine> IniDocument::keyLine(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    // Split at the first "=", so a value may hold more; lines starting with ";" are comments even
    // with an "=". The value stays untrimmed until ProfileValue.
    if (equals < 0 || TrimBlanks(line).startsWith(u';'))
        return std::nullopt;
    return KeyLine{TrimBlanks(line.left(equals)), line.mid(equals + 1)};
}

// The range excludes the header line; a later section of the same name is never seen.
std::optional<std::pair<qsizetype, qsizetype>> IniDocument::sectionRange(const QString& section) const
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (!name || !SameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end]))
            ++end;
        return std::pair(i + 1, end);
    }
    return std::nullopt;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const auto range = sectionRange(section);
    if (!range)
        return std::nullopt;
    for (qsizetype i = range->first; i < range->second; ++i)
        if (const auto line = keyLine(lines_[i]); line && SameName(line->key, key))
            return ProfileValue(line->value);
    return std::nullopt;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString written = key + u'=' + ProfileWritten(value);
    const auto range = sectionRange(section);
    if (!range) {
        // A missing section is appended at the end with the key as its only line.
        lines_ << u'[' + section + u']' << written;
        raw_ << std::nullopt << std::nullopt;
        return;
    }
    // New keys go after the last key line, so trailing blank or comment lines stay last; a section
    // without keys gets it right after its header.
    qsizetype lastKey = range->first - 1;  // the section line itself
    for (qsizetype i = range->first; i < range->second; ++i) {
        const auto line = keyLine(lines_[i]);
        if (!line)
            continue;
        if (SameName(line->key, key)) {
            // An identical line keeps its raw bytes; one differing only in key case or spacing is
            // rewritten in the given form.
            if (lines_[i] != written) {
                lines_[i] = written;
                raw_[i] = std::nullopt;
            }
            return;
        }
        lastKey = i;
    }
    lines_.insert(lastKey + 1, written);
    raw_.insert(lastKey + 1, std::nullopt);
}

}  // namespace nodra::gprs
