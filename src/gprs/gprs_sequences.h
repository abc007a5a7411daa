#pragma once
// The "GPRS" tab's two buttons: read every communicator setting from the
// panel into the tab's state, and write the state into the panel. Each runs
// its exchanges in a fixed order, stops at the first that fails, and tells
// the installer the outcome in the plain message box. A port that cannot be
// opened (missing, busy) is an error that reaches the caller; one that fails
// under an exchange (unplugged) ends the sequence with the failure message.

#include "gprs/communicator_link.h"
#include "gprs/gprs_state.h"

#include <QString>

namespace nodra::gprs {

// Progress bar maxima the two sequences set.
inline constexpr int kReadProgressMaximum = 19;
inline constexpr int kWriteProgressMaximum = 22;

inline const QString kReadDone = QStringLiteral("Прочитано успешно.");
inline const QString kWriteDone = QStringLiteral("Записано успешно.");
// When the installer stops a sequence (nodra-cli's Ctrl+C).
inline const QString kReadStopped = QStringLiteral("Чтение прервано.");
inline const QString kWriteStopped = QStringLiteral("Запись прервана. Часть настроек могла быть уже записана.");
inline const QString kUpdateFirmware = QStringLiteral("Необходимо обновить программное обеспечение ППКП!");
// The same, in Ukrainian, when the write's probe gets no answer.
inline const QString kUpdateFirmwareUk = QStringLiteral("Необхідно оновити програмне забезпечення ППКП!");

enum class Outcome {
    Done,     // every exchange made, success shown
    Failed,   // an exchange failed, a reply made no sense or it was stopped; the message is shown
    Refused,  // a field cannot be written; its message is shown, nothing sent
};

// "Прочитать GPRS с прибора". The fields keep what they had got when it stops.
Outcome ReadCommunicatorSettings(CommunicatorLink& link, const QString& portName, GprsState& state);
// "Записать GPRS в прибор". What was written before a failure stays written.
Outcome WriteCommunicatorSettings(CommunicatorLink& link, const QString& portName, const GprsState& state);

}  // namespace nodra::gprs
