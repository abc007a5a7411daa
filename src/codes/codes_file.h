#pragma once
// The codes file (.cd2): one line of the 80 report codes, 320 hex digits,
// ended by CR LF. "Открыть" and "Сохранить" of the "Коды" tab.

#include "base/outcome.h"
#include "codes/code_table.h"
#include "link/operation_view.h"

#include <QString>

namespace nodra::codes {

inline const QString kCodesExtension = QStringLiteral(".cd2");
inline const QString kCodesFileFilter = QStringLiteral("Коды (*.cd2)");
inline const QString kCodesDefaultName = QStringLiteral("Nodra2Codes");

// "Сохранить": the codes text of the grid (upper case) becomes the file's
// line; the extension is appended unless the name has it. "Коды успешно
// сохранены", or "Не удалось сохранить коды" with the system's reason and
// the old file as it was. The data is the codes text written, which then
// becomes block 0208.
base::Result<QString> SaveCodesFile(const QString& chosen, const CodesState& codes, link::OperationView& view);

// "Открыть": a first line of exactly 320 hex digits, turned to upper case,
// is the data, for block 0208 and the grid: "Коды успешно загружены". A file
// that cannot be opened: "Не удалось открыть файл"; any other first line, or
// a file larger than any real one: "Файл имеет неверный формат или
// поврежден" (refused).
base::Result<QString> LoadCodesFile(const QString& path, link::OperationView& view);

}  // namespace nodra::codes
