#pragma once
// The command column on the left of the main window: port, connection,
// settings, service, file and program groups, top to bottom. It only shows
// the controls; the main window and the operations wire them.

#include <QFrame>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace nodra::ui {

class CommandColumn : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 113;

    explicit CommandColumn(QWidget* parent = nullptr);

    // Every control of the column except the menus, top to bottom; the Tab
    // key visits them in this order.
    QList<QWidget*> controls() const;
    // Off while a panel operation runs, so that no second one starts.
    void setCommandsEnabled(bool enabled);
    // Fills the port list. A device path longer than the field (the
    // /dev/serial/by-id/... names of USB adapters) is shown whole in the
    // drop-down and in the hint.
    void showPorts(const QStringList& ports, const QString& current);
    // The site field: the site's name, or `none` in grey ("Объект не
    // выбран"); the hint says more.
    void showSite(const QString& name, const QString& none, const QString& hint);

    // Port
    QPushButton* AdvGlowButton1;  // "Обновить порт"
    QComboBox* ComboBox1;         // port list
    // Connection
    QComboBox* ComboBox2;         // link baud list
    QLabel* AddressLabel;         // "Адрес прибора", buddy of Edit17
    QLineEdit* Edit17;            // device address, decimal
    QPushButton* Button2;         // "ОК"
    QPushButton* AdvGlowButton5;  // "Найти прибор"
    // Site
    QLineEdit* SiteField;       // the current site of the archive, read-only
    QPushButton* SitesButton;   // "Выбрать объект...", an icon beside the field
    // Settings
    QPushButton* AdvGlowButton18;  // "Прочитать все"
    QPushButton* AdvGlowButton19;  // "Записать все"
    QPushButton* CompareButton;    // "Сравнить с прибором"
    QPushButton* RestoreButton;    // "Вернуть прежние установки": the newest backup written back
    // Service
    QToolButton* RzBmpButton5;  // "Сброс звука"
    QToolButton* RzBmpButton6;  // "Сброс прибора"
    // File
    QPushButton* AdvGlowButton7;  // "Открыть"
    QPushButton* AdvGlowButton8;  // "Сохранить"
    // Program
    QToolButton* RzBmpButton1;  // "Справка"
    QToolButton* RzBmpButton4;  // "Печать"
    QToolButton* RzBmpButton3;  // "Выход"
    QToolButton* RzBmpButton2;  // "О программе"

    // The print button's menu and the help button's context menu.
    QMenu* PopupMenu1;
    QAction* printSettingsAction;  // "Печать установок"
    QAction* printCodesAction;     // "Печать кодов"
    QAction* printJournalAction;   // "Печать журнала"
    QMenu* PopupMenu2;
    QAction* manualAction;  // "Руководство"

Q_SIGNALS:
    // The help button or "Руководство".
    void helpRequested();
    void aboutRequested();
    void exitRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPrintMenu();
    void hintPortPath();
};

}  // namespace nodra::ui
