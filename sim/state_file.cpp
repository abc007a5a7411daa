/*
 * Saves and loads the simulated panel's memory as text lines of the form "area address hex".
 * LoadState writes each line's bytes into the named area, then puts the stored bus address and
 * speed into effect. StateText writes each area in 32-byte rows, leaving out rows that are
 * entirely the area's erased byte. The load returns an empty string on success.
 */
#include "sim/state_file.h"

#include "base/hex.h"
#include "base/whole_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace nodra::sim {

namespace {

struct AreaName {
    Area area;
    const char* name;
    // The byte an untouched area holds. A row made only of it is not saved.
    char erased;
};

constexpr AreaName kAreas[] = {
    {Area::Eeprom, "eeprom", char(0xFF)},
    {Area::Ram, "ram", 0},
    {Area::Communicator, "communicator", char(0xFF)},
};

constexpr int kRow = 32;

}  // namespace

QString LoadState(PanelSim& panel, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    // Captures the area name, a four-digit hex address and zero or more whole hex byte pairs.
    static const QRegularExpression line(
        QStringLiteral("^\\s*(\\w+)\\s+([0-9A-Fa-f]{4})\\s+((?:[0-9A-Fa-f]{2})*)\\s*$"));
    int number = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString text = in.readLine();
        ++number;
        // Blank lines and # lines are skipped but still counted, so error messages give the file's
        // real line number.
        if (text.trimmed().isEmpty() || text.trimmed().startsWith(QLatin1Char('#')))
            continue;
        const auto match = line.match(text);
        const AreaName* area = nullptr;
        for (const AreaName& candidate : kAreas)
            if (match.hasMatch() && match.captured(1) == QLatin1String(candidate.name))
                area = &candidate;
        // The first bad line stops the load. Lines before it are already in memory, and the stored
        // network settings are not applied.
        if (!area)
            return QStringLiteral("%1:%2: expected \"eeprom|ram|communicator ADDR HEX\"").arg(path).arg(number);
        panel.memory().writeHex(area->area, match.captured(2).toInt(nullptr, 16), match.captured(3));
    }
    // Runs only after every line is loaded, so an address or speed read from the file's EEPROM
    // bytes takes effect.
    panel.applyStoredNetworkSettings();
    return {};
}

QString StateText(const PanelMemory& memory)
{
    QString text = QStringLiteral("# nodra-panel-sim memory\n");
    for (const AreaName& area : kAreas) {
        const QByteArray& bytes = memory.area(area.area);
        const QByteArray erased(kRow, area.erased);
        for (int address = 0; address < kMemorySize; address += kRow) {
            if (bytes.mid(address, kRow) == erased)
                continue;
            // The row at address 64 is written as "0040".
            const QString at = base::HexDigits(quint32(address), 4);
            text += QStringLiteral("%1 %2 %3\n").arg(QLatin1String(area.name), at, memory.read(area.area, address, kRow));
        }
    }
    return text;
}

bool SaveState(const PanelMemory& memory, const QString& path)
{
    // Returns true exactly when SaveWholeFile's result is false or empty.
    return !base::SaveWholeFile(path, StateText(memory).toLatin1());
}

}  // namespace nodra::sim
