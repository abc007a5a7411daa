/*
 * Connects the site archive to the main window. The constructor creates the site, archive-settings
 * and comparison windows with the main window as their parent. It also wires the command column's
 * sites button, the settingsRead signal and the site window's requests to the session and the
 * tabs. openArchiveNow opens the archive from the command-line choice or the installer's settings
 * and makes the named site current; openArchive calls it and defers any problem message to the
 * event loop. showCurrentSite keeps the command column's site field in step with the session and
 * runs after each change of archive or site.
 */
#include "ui/site_commands.h"

#include "session/recording.h"
#include "session/site_snapshots.h"
#include "sites/location.h"
#include "sites/site_views.h"
#include "ui/archive_settings_window.h"
#include "ui/command_column.h"
#include "ui/commands.h"
#include "ui/comparison_window.h"
#include "ui/installer_settings.h"
#include "ui/main_window.h"
#include "ui/pages.h"
#include "ui/sites_window.h"
#include "ui/window_support.h"
#include "ui/window_view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace nodra::ui {

namespace {

const QString kArchiveNotOpened = QStringLiteral("Архив объектов не открыт");
// The message body: the problem on the first line, then the note that work goes on without the
// archive. openArchive and editArchiveSettings both use it under the kArchiveNotOpened title.
const QString kWorkGoesOn = QStringLiteral("%1\nРабота с прибором продолжается без архива.");

}  // namespace

SiteCommands::SiteCommands(session::Session& session, MainWindow& window, Pages& pages, WindowView& view,
                           Commands& commands)
    : QObject(&window),
      session_(session),
      window_(window),
      pages_(pages),
      view_(view),
      sites_(new SitesWindow(session, view, &window)),
      settings_(new ArchiveSettingsWindow(sites::DefaultArchiveFile(session.dataFolder()), &window)),
      comparison_(new ComparisonWindow(view, &window))
{
    CommandColumn* column = window_.commandColumn();
    connect(column->SitesButton, &QPushButton::clicked, sites_, &SitesWindow::showSites);
    connect(&commands, &Commands::settingsRead, this, &SiteCommands::offerSite);
    connect(sites_, &SitesWindow::currentSiteChanged, this, &SiteCommands::showCurrentSite);
    connect(sites_, &SitesWindow::archiveSettingsRequested, this, &SiteCommands::editArchiveSettings);
    connect(sites_, &SitesWindow::openSnapshotRequested, this, [this](const sites::SnapshotData& data) {
        config::FormState form = pages_.form();
        // The snapshot is loaded into a copy of the tabs' form. Only on success does that copy
        // reach the pages and the site window close, so a failed open leaves the tabs and the
        // window as they were.
        if (session::OpenSnapshot(session_, data, view_, form).succeeded()) {
            pages_.load(form);
            sites_->accept();
        }
    });
    // The write runs as from the main window: the site window out of the way, so
    // that the busy window's "Отмена" is not held behind a modal window.
    connect(sites_, &SitesWindow::writeSnapshotRequested, this, [this](const sites::SnapshotData& data) {
        sites_->accept();
        session::WriteSnapshot(session_, data, view_, pages_.form());
    });
    connect(sites_, &SitesWindow::compareRequested, this,
            [this](const sites::SnapshotData& first, const sites::SnapshotData& second, const QString& firstTitle,
                   const QString& secondTitle) {
                // The comparison runs against the current form. A failed comparison, or one with
                // no differences in its data, shows nothing.
                const session::ComparisonResult compared =
                    session::CompareSnapshots(first, second, pages_.form(), view_);
                if (!compared.succeeded() || compared.data.isEmpty())
                    return;
                comparison_->setSides(QStringLiteral("Сравнение снимков"), firstTitle, secondTitle);
                comparison_->showDifferences(compared.data);
            });
    // Fills the site field before any archive is opened. With no archive yet, it shows the off or
    // not-opened text.
    showCurrentSite();
}

void SiteCommands::openArchive(const ArchiveChoice& choice)
{
    const QString problem = openArchiveNow(choice);
    if (problem.isEmpty())
        return;
    // Said once the window is up; the window goes on without the archive
    // (or, for a site it does not have, without a site).
    const bool opened = session_.archive() != nullptr;
    // A zero-delay timer shows the message once the event loop runs, after the window is up. The
    // lambda holds its own copies of problem and opened.
    QTimer::singleShot(0, this, [this, problem, opened] {
        view_.showMessage(link::MessageKind::Error, opened ? QStringLiteral("Архив объектов") : kArchiveNotOpened,
                          opened ? problem : kWorkGoesOn.arg(problem));
    });
}

QString SiteCommands::openArchiveNow(const ArchiveChoice& choice)
{
    choice_ = choice;
    const InstallerSettings settings;
    // An empty database in the choice falls back to the installer's location. The archive is off
    // if either the command line or the installer's settings turn it off.
    const QString database = choice.database.isEmpty() ? settings.archiveLocation() : choice.database;
    const bool off = choice.off || !settings.archiveOn();
    // Cleared first, so a failed open or a missing site leaves no site from the previous archive
    // current.
    session_.setCurrentSite(std::nullopt);
    QString problem = session::OpenSessionArchive(session_, database, off);
    // The site is looked up only when the archive opened without a problem and a name was given.
    // The lookup ends one of three ways: a lookup error, no such site, or the site made current.
    if (problem.isEmpty() && !choice.site.isEmpty() && session_.archive()) {
        const auto found = session_.archive()->findSite(choice.site);
        if (!found.ok())
            problem = found.error;
        else if (!found.value)
            problem = QStringLiteral("Объекта «%1» нет в архиве: работа с прибором записывается без объекта, "
                                     "его можно выбрать кнопкой «Выбрать объект...»")
                          .arg(choice.site);
        else
            session_.setCurrentSite(found.value);
    }
    // Refreshed whatever the outcome, so the field matches the archive and site now held.
    showCurrentSite();
    return problem;
}

void SiteCommands::showCurrentSite()
{
    CommandColumn* column = window_.commandColumn();
    // No archive: an empty archiveProblem means it is switched off; otherwise it failed to open,
    // and the reason is shown.
    if (!session_.archive()) {
        const QString why = session_.archiveProblem().isEmpty()
            ? QStringLiteral("Архив объектов выключен")
            : QStringLiteral("Архив объектов не открыт: %1").arg(session_.archiveProblem());
        column->showSite(QString(), sites::kArchiveOff, why);
        return;
    }
    if (const auto& site = session_.currentSite()) {
        column->showSite(site->card.name, sites::kNoSiteChosen,
                         QStringLiteral("Работа с прибором записывается в объект «%1»").arg(site->card.name));
        return;
    }
    column->showSite(QString(), sites::kNoSiteChosen,
                     QStringLiteral("Объект не выбран: работа с прибором в архив не записывается"));
}

void SiteCommands::offerSite(const config::FormState& form)
{
    sites::SiteArchive* archive = session_.archive();
    // No offer without an archive, or while a site is already current.
    if (!archive || session_.currentSite())
        return;
    // The offer is built from the form's object text, device code and object number. The yes
    // button names either the existing site it suggests or a new one.
    const auto offer = sites::OfferSite(*archive, form.parameters.objectText, session::DeviceCodeOf(form),
                                        session::ObjectNumberOf(form));
    if (!offer.ok()) {
        view_.showMessage(link::MessageKind::Error, QString(), session::kNotArchived.arg(offer.error));
        return;
    }
    const link::Question question{link::MessageKind::Confirmation,
                                  QStringLiteral("Архив объектов"),
                                  offer.value.question,
                                  QString(),
                                  offer.value.existing ? QStringLiteral("Да, этот объект")
                                                       : QStringLiteral("Да, создать объект"),
                                  QStringLiteral("Нет"),
                                  true};
    if (!view_.ask(question))
        return;
    // Accepting yields the site, which becomes current. The read-all just done is then recorded
    // under it, so the settings that prompted the offer still reach the archive.
    const auto accepted = sites::AcceptOffer(*archive, offer.value);
    if (!accepted.ok()) {
        view_.showMessage(link::MessageKind::Error, QString(), session::kNotArchived.arg(accepted.error));
        return;
    }
    session_.setCurrentSite(accepted.value);
    const QString problem = session::RecordReadAll(session_, form);
    // The site field is updated before any recording problem is shown.
    showCurrentSite();
    if (!problem.isEmpty())
        view_.showMessage(link::MessageKind::Error, QString(), problem);
}

void SiteCommands::editArchiveSettings()
{
    const InstallerSettings settings;
    // The dialog starts from the stored settings and is centred over the site window when that is
    // showing, else over the main window.
    settings_->setSettings(settings.archiveLocation(), settings.archiveOn());
    CenterOver(settings_, sites_->isVisible() ? static_cast<QWidget*>(sites_) : &window_);
    if (settings_->exec() != QDialog::Accepted)
        return;
    // Only an accepted dialog writes the settings back.
    InstallerSettings stored;
    stored.setArchiveLocation(settings_->location());
    stored.setArchiveOn(settings_->archiveOn());
    // Applied at once: the archive opened again from the settings (the
    // command line's choice no longer holds), the site chosen again.
    if (const QString problem = openArchiveNow({}); !problem.isEmpty())
        view_.showMessage(link::MessageKind::Error, kArchiveNotOpened, kWorkGoesOn.arg(problem));
    // An open site window relists its sites against the archive just reopened.
    if (sites_->isVisible())
        sites_->refresh();
}

}  // namespace nodra::ui
