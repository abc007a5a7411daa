#pragma once
// The text of a PDF file as pdftotext reads it, page by page, laid out as
// on paper.

#include <QString>
#include <QStringList>

namespace nodra::test {

// One text per page; empty when the file cannot be read.
QStringList PdfPageTexts(const QString& path);

// The cells of one table row stand on one line of the page, in this order.
bool HasRow(const QString& page, const QStringList& cells);

}  // namespace nodra::test
