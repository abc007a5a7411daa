// Any journal pointer and records as the panel's replies carry them: the
// first two characters are the pointer, the rest the records.

#include "fuzz_support.h"
#include "journal/journal_list.h"

using namespace nodra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(fuzz::Bytes(data, size));
    const auto rows = journal::BuildJournalRows(text.left(2), text.mid(2));
    if (!rows)
        return 0;
    fuzz::Require(rows->size() <= 256, "no more rows than records");
    for (qsizetype i = 0; i < rows->size(); ++i) {
        const journal::JournalRow& row = (*rows)[i];
        fuzz::Require(row.event >= 0 && row.event <= 255, "an event is one byte");
        fuzz::Require(row.number >= 1 && row.number <= 256, "rows are numbered 1 to 256");
    }
    return 0;
}
