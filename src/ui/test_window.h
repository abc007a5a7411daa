#pragma once
// The hidden service window "Test": reads and writes raw bytes of the
// panel's parameter memory (EEPROM) and working memory (RAM) at an address
// typed by hand, and restarts the panel. Each button runs its exchange in
// core (link/service_commands.h) and shows what it returns.

#include "base/outcome.h"
#include "link/operation_view.h"
#include "link/panel_link.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace nodra::ui {

inline const QString kTestWindowCaption = QStringLiteral("Test");

class TestWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{528, 342};

    // `view` hears when an exchange begins and ends, so that the main window
    // starts nothing else meanwhile.
    TestWindow(link::PanelLink& link, link::OperationView& view, QWidget* parent = nullptr);

    // EEPROM: read count, address, data read; write address, data.
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    // RAM: the same.
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QPushButton* AdvGlowButton1;  // EEPROM "Читать"
    QPushButton* AdvGlowButton2;  // EEPROM "Записать"
    QPushButton* AdvGlowButton3;  // RAM "Читать"
    QPushButton* AdvGlowButton4;  // RAM "Записать"
    QPushButton* AdvGlowButton5;  // "Сброс Прибора"
    QPushButton* AdvGlowButton6;  // "Закрыть"

private:
    QGroupBox* makeGroup(const QString& title, QLineEdit** fields, QPushButton** read, QPushButton** write);
    // The data read, or an empty field when the read failed.
    void showRead(QLineEdit* target, const base::Result<QString>& read);

    link::PanelLink& link_;
    link::OperationView& view_;
};

}  // namespace nodra::ui
