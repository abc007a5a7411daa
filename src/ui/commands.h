#pragma once
// Every command of the window bound to its operation: the command column's
// panel and file buttons, the tabs' buttons and the print menu. Each handler
// hands the operation what the window shows and loads back what it changed;
// what the operation does and says is its own.

#include "reports/print_table.h"
#include "session/session.h"

#include <QObject>

namespace nodra::ui {

class ComparisonWindow;
class MainWindow;
class Pages;
class WindowView;

class Commands : public QObject {
    Q_OBJECT
public:
    Commands(session::Session& session, MainWindow& window, Pages& pages, WindowView& view,
             const QString& programFolder);

    // The buttons' handlers, reachable for the tests.
    void search();
    void readAll();
    void writeAll();
    void restorePrevious();
    void compareWithPanel();
    void openSettings(const QString& path);
    // "Открыть" of the "Коды" tab.
    void openCodes(const QString& path);
    void saveSettings(const QString& chosen);
    void printSettings();

Q_SIGNALS:
    // "Прочитать все" succeeded and the tabs show `form` (the site archive's offer follows it).
    void settingsRead(const config::FormState& form);

private:
    void bindCommandColumn();
    void bindCodes();
    void bindClock();
    void bindJournal();
    void bindCommunicator();
    // A change of the form state that spans tabs ("Стандартные", "Обнулить").
    template <class Change>
    void changeForm(Change change);

    session::Session& session_;
    MainWindow& window_;
    Pages& pages_;
    WindowView& view_;
    QString programFolder_;
    // The rows the last printout of the codes or the journal copied.
    reports::PrintTable printTable_;
    ComparisonWindow* comparison_;  // owned by the main window
};

}  // namespace nodra::ui
