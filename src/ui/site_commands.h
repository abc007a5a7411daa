#pragma once
// The window's part of the site archive: the archive opened at start-up
// (or why not, said once), the command column's site field and "Выбрать
// объект...", the site window's requests on the main window's tabs, the
// archive's settings, and after a read-all with no site chosen the offer
// to record the panel under a site.

#include "config/form_state.h"
#include "session/session.h"

#include <QObject>

namespace nodra::ui {

class ArchiveSettingsWindow;
class Commands;
class ComparisonWindow;
class MainWindow;
class Pages;
class SitesWindow;
class WindowView;

// What the command line says of the archive; empty and false: the installer's settings.
struct ArchiveChoice {
    QString database;  // --database URL|FILE
    bool off = false;  // --no-archive
    QString site;      // --site NAME
};

class SiteCommands : public QObject {
    Q_OBJECT
public:
    SiteCommands(session::Session& session, MainWindow& window, Pages& pages, WindowView& view, Commands& commands);

    // Opens the archive (the command line's choice over the installer's
    // settings) and makes the named site current; a problem is told once,
    // as soon as the event loop runs, and the window goes on without.
    void openArchive(const ArchiveChoice& choice);
    // The same, told at once (the tests, and the settings applied).
    QString openArchiveNow(const ArchiveChoice& choice);

    // After a read-all with no site current: asks once whether to record
    // the panel under the suggested site or a new one.
    void offerSite(const config::FormState& form);
    // The site field shows the current site.
    void showCurrentSite();
    // "Архив..." of the site window.
    void editArchiveSettings();

    SitesWindow* sitesWindow() const { return sites_; }
    ComparisonWindow* comparisonWindow() const { return comparison_; }

private:
    session::Session& session_;
    MainWindow& window_;
    Pages& pages_;
    WindowView& view_;
    ArchiveChoice choice_;
    SitesWindow* sites_;               // owned by the main window
    ArchiveSettingsWindow* settings_;  // owned by the main window
    ComparisonWindow* comparison_;     // two snapshots; owned by the main window
};

}  // namespace nodra::ui
