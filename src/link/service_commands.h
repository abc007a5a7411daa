#pragma once
// The two service buttons of the command column, "Сброс звука" and "Сброс
// прибора", each of which opens the port, sends its command up to three
// times and closes the port; and the raw memory exchanges of the hidden Test
// window and of nodra-cli, one transaction each on a port opened for it.
// No busy window.

#include "base/outcome.h"
#include "link/operation_view.h"
#include "link/panel_link.h"

#include <QString>

namespace nodra::link {

inline constexpr int kServiceTries = 3;  // single-try commands, repeated by the button

// "Сброс звука" (RzBmpButton5): "Звук сброшен (если он был)" or "Не удалось
// сбросить звук", with the port's reason when the port failed.
base::Done RunSoundReset(PanelLink& link, OperationView& view);
// "Сброс прибора" (RzBmpButton6): "Прибор сброшен" or "Не удалось сбросить
// прибор", likewise.
base::Done RunDeviceReset(PanelLink& link, OperationView& view);

enum class MemoryArea { Eeprom, Ram };

// The raw exchanges. The texts go into the frame as typed. Succeeded: a
// read's data is the reply's payload. Failed: the panel did not answer (the
// data is kFailed, "ERR", and nothing is shown, as the window shows
// nothing), or the port could not be used, which the view is told in a
// plain message with the port's own text (the data is empty).
base::Result<QString> ReadMemory(PanelLink& link, OperationView& view, MemoryArea area, const QString& count,
                                 const QString& address);
base::Result<QString> WriteMemory(PanelLink& link, OperationView& view, MemoryArea area, const QString& address,
                                  const QString& data);
// "Сброс Прибора" of the Test window: the restart (08), once.
base::Result<QString> RestartFromService(PanelLink& link, OperationView& view);

}  // namespace nodra::link
