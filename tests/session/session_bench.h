#pragma once
// What the session's tests of writes and of recording start from: a
// simulated panel on an in-process line, the session holding the image of
// a window that has just started, its backups in a folder of their own,
// and a form that a write sends without findings.

#include "config/defaults.h"
#include "panel_bench.h"

#include <QTemporaryDir>

namespace nodra::test {

// A form the checks before a write have nothing to say about (users' codes
// of their own, an object number), with report codes of its own.
inline config::FormState SoundForm()
{
    config::FormState form = config::Startup().form;
    const char* codes[] = {"418273", "905126", "337901", "680254", "512938", "774610"};
    for (int u = 0; u < config::kUserCount; ++u)
        form.users.users[size_t(u)].password = QString::fromLatin1(codes[u]);
    for (config::TelephoneSettings& phone : form.numbers.telephones)
        phone.objectNumber = QStringLiteral("1234");
    form.codes.cells[0] = QStringLiteral("1A2B");
    return form;
}

struct SessionBench {
    PanelBench bench;
    QTemporaryDir data;

    SessionBench()
    {
        bench.session.image() = config::Startup().image;
        bench.session.setDataFolder(data.path());
    }
    QByteArray panelMemory() { return bench.panel.memory().area(sim::Area::Eeprom); }
};

}  // namespace nodra::test
