#pragma once
// The two service buttons of the command column: "Сброс звука" and "Сброс
// прибора". Each opens the port, sends its command up to three times and
// closes the port; no busy window.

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

}  // namespace nodra::link
