#pragma once
// "Архив объектов": where the site archive lives (an SQLite file on this
// computer, or a PostgreSQL server a team shares) and whether the work is
// recorded at all. Opened from the site window; applied by opening the
// archive again, kept between runs.

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace nodra::ui {

inline const QString kArchiveSettingsCaption = QStringLiteral("Архив объектов");

class ArchiveSettingsWindow : public QDialog {
    Q_OBJECT
public:
    // `defaultFile` is shown as the field's placeholder: the file used when it is empty.
    explicit ArchiveSettingsWindow(const QString& defaultFile, QWidget* parent = nullptr);

    QString location() const;
    bool archiveOn() const;
    void setSettings(const QString& location, bool on);

    QCheckBox* ArchiveOnCheck;  // "Архив включён"
    QLineEdit* LocationEdit;    // the file or postgresql://...
};

}  // namespace nodra::ui
