#pragma once
// The settings file (.cn2): the image on disk, 68 lines ending in CR LF: the
// marker, the 66 blocks of the file in ascending address order, the marker.
// Also "Сохранить" as an operation on the image and the form state, with the
// outcome it shows ("Открыть", which also moves the link to the file's
// address, is the session's).

#include "base/outcome.h"
#include "base/whole_file.h"
#include "config/codec.h"
#include "config/form_state.h"
#include "config/image.h"
#include "config/messages.h"
#include "link/operation_view.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace nodra::config {

inline const QString kSettingsMarker = QStringLiteral("Q!E@L#O$M");
inline const QString kSettingsExtension = QStringLiteral(".cn2");
inline const QString kSettingsFileFilter = QStringLiteral("Установки для Нодра 1/2 (*.cn2)");
inline const QString kSettingsDefaultName = QStringLiteral("Nodra2Settings");

// The file's bytes for the image as it stands.
QByteArray SettingsFileBytes(const ConfigImage& image);

// Writes the image to exactly this path: "Установки успешно сохранены". A
// file that cannot be written completely is left as it was: "Не удалось
// сохранить установки" and the system's reason.
base::Done WriteSettingsFile(const QString& path, const ConfigImage& image, link::OperationView& view);

// Reads a file into the image. The file is read into a copy first: a file
// that cannot be opened ("Файл не найден") or is rejected ("Файл имеет
// неверный формат или поврежден": a marker line wrong or missing, a block
// line that is not hex digits two per byte, a block whose length would put
// the panel's memory out of place, named on the second line, or a file
// larger than any real one) changes nothing. The seven blocks the file does
// not carry keep their texts. Nothing on success, else what the installer
// is told.
std::optional<base::FileProblem> ReadSettingsFile(const QString& path, ConfigImage& image);

// "Сохранить": encodes the form into the image, then writes the chosen name
// with its extension. A field that cannot be encoded is refused, named, and
// nothing is written.
base::Done SaveSettings(const QString& chosen, const FormState& form, ConfigImage& image,
                        link::OperationView& view);

}  // namespace nodra::config
