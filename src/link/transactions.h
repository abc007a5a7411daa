#pragma once
// The panel's command set, one routine per command. Each sends one request at
// the current device address and waits for the reply, trying again where the
// command allows it. None opens or closes the port: the operation does.
//
//   routine       code tries pumps     token  open?  limit checksum  port errors
//   ReadEeprom    01   3     each try  yes    yes    80    yes       caught: ERR
//   WriteEeprom   02   3     each try  yes    yes    100   yes       caught: false
//   ReadRam       03   3     each try  yes    yes    given yes       caught: ERR
//   ProbeRam      03   1     once      no     yes    given yes       caught: ERR
//   WriteRam      04   1     once      no     no     100   no        to the caller
//   ResetSound    05   1     once      no     no     100   no        to the caller
//   ResetDevice   07   1     once      no     no     100   no        to the caller
//   RestartPanel  08   6     never     no     yes    100   yes       caught: false
//
// A read's reply counts only when its data is exactly the bytes asked for, in
// hex digits. The tries of one request follow one another without a pause: a
// reply that comes late for one try is a reply to the same request, and the
// next try takes it. A transaction that failed, or took its reply only after
// several tries, may have left a reply on its way: the line is left to
// settle (PanelLink::oweQuiet) before the next request goes out, so that the
// late reply is never taken for another request's. A clean exchange waits
// for nothing, and neither does an operation that ends after a failure.

#include "link/panel_link.h"

#include <QString>

namespace nodra::link {

namespace command {
inline const QString kReadEeprom = QStringLiteral("01");
inline const QString kWriteEeprom = QStringLiteral("02");
inline const QString kReadRam = QStringLiteral("03");
inline const QString kWriteRam = QStringLiteral("04");
inline const QString kResetSound = QStringLiteral("05");
inline const QString kResetDevice = QStringLiteral("07");
inline const QString kRestart = QStringLiteral("08");
}  // namespace command

inline constexpr int kTries = 3;         // the three-try routines
inline constexpr int kRestartTries = 6;  // a restarting panel may miss a few frames
inline constexpr int kReadEepromLimit = 80;   // fits 35 data bytes; read-all reads 32
inline constexpr int kWriteLimit = 100;       // acknowledgements are ten characters
// Read limits the callers of ReadRam / ProbeRam use.
inline constexpr int kRamPointerLimit = 32;   // journal pointer, clock
inline constexpr int kRamBlockLimit = 150;    // 32-byte journal blocks, Test window
inline constexpr int kProbeLimit = 20;        // device search: one byte

// The sound reset's fixed payload.
inline const QString kResetSoundPayload = QStringLiteral("20");

QString ReadEeprom(PanelLink& link, const QString& count, const QString& address);
bool WriteEeprom(PanelLink& link, const QString& address, const QString& data);
QString ReadRam(PanelLink& link, const QString& count, const QString& address, int limit);
// What follows a probe that drew no valid reply: the line settles before the
// next request, unless the caller drops the late input itself before it
// sends again (the search, which changes the speed and drops what came in
// at the old one; a late reply after that is a reply to the next probe, and
// the search asks twice before it believes one).
enum class AfterMiss { Settle, DropInput };
QString ProbeRam(PanelLink& link, const QString& count, const QString& address, int limit,
                 AfterMiss afterMiss = AfterMiss::Settle);
bool WriteRam(PanelLink& link, const QString& address, const QString& data);
bool ResetSound(PanelLink& link);
bool ResetDevice(PanelLink& link);
bool RestartPanel(PanelLink& link);

// The second line after a write that restarts the panel, when the restart
// was answered and when no try of it was.
inline const QString kRestartedText = QStringLiteral("Прибор перезагружен");
inline const QString kRestartUnansweredText = QStringLiteral("Прибор не ответил на команду перезапуска");

}  // namespace nodra::link
