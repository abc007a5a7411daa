#pragma once
// What the communicator's operations and its settings file tell the
// installer, in one place.

#include "base/whole_file.h"

#include <QString>

namespace nodra::gprs {

// A file that lacks rows of the table (one that ends early, a half copy).
using base::kBadFileFormat;
inline const QString& kBadFormat = kBadFileFormat;

// Shown once when an exchange has failed all its tries, whether reading or writing.
inline const QString kExchangeFailedMessage = QStringLiteral(
    "Ошибка чтения !\r\n"
    "Необходимо проверить:\r\n"
    "- включение питания прибора;\r\n"
    "- кабель \"USB-адаптер\";\r\n"
    "- ввод 28-й функции.");
// The same when the port itself failed under the exchange. That is the
// adapter pulled out (or its driver gone) in practice, and the installer is
// told so in those words rather than in the system's ("Inappropriate ioctl
// for device").
inline const QString kAdapterGone = QStringLiteral("- USB-адаптер отключён или порт пропал во время обмена.");
inline const QString kReadDone = QStringLiteral("Прочитано успешно.");
inline const QString kWriteDone = QStringLiteral("Записано успешно.");
// When the installer stops a sequence (nodra-cli's Ctrl+C).
inline const QString kReadStopped = QStringLiteral("Чтение прервано.");
inline const QString kWriteStopped = QStringLiteral("Запись прервана. Часть настроек могла быть уже записана.");
inline const QString kUpdateFirmware = QStringLiteral("Необходимо обновить программное обеспечение ППКП!");
// The same, in Ukrainian, when the write's probe gets no answer.
inline const QString kUpdateFirmwareUk = QStringLiteral("Необхідно оновити програмне забезпечення ППКП!");
inline const QString kOpenDone = QStringLiteral("Открыто успешно.");
inline const QString kSaveDone = QStringLiteral("Сохранено успешно.");
inline const QString kMissingSections = QStringLiteral("В файле %1 нет разделов: %2");
// Opened, but some values are longer than the communicator takes.
inline const QString kOverlong =
    QStringLiteral("Длиннее, чем принимает прибор (показаны целиком, запись их не примет): %1");
// Before a write that would leave servers without an address.
inline const QString kEmptyServersQuestion =
    QStringLiteral("Не заполнены поля %1: коммуникатор не сможет связаться с этими серверами.\r\n"
                   "Записать настройки в прибор?");
inline const QString kWriteAnyway = QStringLiteral("Записать");
inline const QString kNotWindows1251 =
    QStringLiteral("Поле \"%1\" содержит символы, которых нет в кодировке Windows-1251");
// A value stands on one line of the file: a line break in it (read from a
// communicator that holds one) would cut the file there.
inline const QString kLineBreak =
    QStringLiteral("Поле \"%1\" содержит перевод строки, который нельзя сохранить в файле настроек");
inline const QString kReplyDataMessage = QStringLiteral("Неверные данные в ответе прибора: \"%1\"");
inline const QString kLengthMessage = QStringLiteral("Несоответствие количеству знаков в поле \"%1\"");
inline const QString kValueMessage = QStringLiteral("Недопустимое значение в поле \"%1\"");
inline const QString kCharacterMessage = QStringLiteral("Недопустимые символы в поле \"%1\"");

}  // namespace nodra::gprs
