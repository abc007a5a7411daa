#pragma once
// Every setting of the tabs in words, as the installer reads them on the
// tabs: the tab, the captions from the tab down to the setting, and the
// value as the tab shows it ("Охранный тип", "1 мин. 20 сек.", the telephone
// number, a report code under its event's name), never as hex. The loops'
// extended settings are read from the image as the loop window would show
// them. `nodra-cli show` prints this list; the comparisons are made on it.

#include "base/conversion_error.h"
#include "config/form_state.h"
#include "config/image.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace nodra::config {

enum class WordsKind {
    Heading,  // a caption over the lines below it ("Пользователь 1"); no value of its own
    Setting,  // a value the installer sets and a write sends; the comparisons look at these
    Reading,  // what the panel reports (firmware, operating time, a loop's current): shown, never compared
};

struct SettingLine {
    QString tab;           // "Шлейфы"
    QStringList captions;  // from the tab down to this line: {"ШС 1", "Дополнительно", "Ток обрыва"}
    QString value;         // in words; empty for a heading, an empty field, or a reading that says it all
    WordsKind kind = WordsKind::Setting;

    // The captions joined: "ШС 1, Дополнительно, Ток обрыва".
    QString caption() const;

    friend bool operator==(const SettingLine&, const SettingLine&) = default;
};

struct SettingsWords {
    QList<SettingLine> lines;  // tab by tab, in the order of the tabs and their controls
    // Why something could not be put in words: a loop whose extended
    // settings the loop window cannot load (its line then carries this
    // message as its value), or an image the tabs cannot show.
    std::optional<base::ConversionError> error;
};

// What the tabs show (`form`), with the loops' extended settings from `image`.
SettingsWords DescribeSettings(const FormState& form, const ConfigImage& image);

// An image as the tabs would show it once decoded over `shown` (what they
// show now: the choices the image leaves open stay as they are there).
// Nothing but the error when the image cannot be decoded.
SettingsWords DescribeImage(const ConfigImage& image, const FormState& shown);

}  // namespace nodra::config
