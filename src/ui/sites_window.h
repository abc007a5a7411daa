#pragma once
// "Объекты": the sites of the archive with a search field, the chosen
// site's card, its history, its snapshots and its journal archive. What it
// does with a snapshot in the main window ("Открыть в окне", "Записать в
// прибор", "Сравнить") it asks for by signal; the texts it shows come from
// sites/site_views.h.

#include "session/session.h"
#include "sites/archive.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace nodra::ui {

inline const QString kSitesCaption = QStringLiteral("Объекты");

class SitesWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{900, 560};

    SitesWindow(session::Session& session, link::OperationView& view, QWidget* parent = nullptr);

    // The sites again from the archive (the session's, or none), the
    // current site selected.
    void refresh();
    // Shows the window modally over its parent, the search field in front.
    void showSites();

    // The site selected in the list; none when there is none.
    std::optional<sites::Site> selectedSite() const;
    void selectSite(qint64 id);
    // The snapshots selected, newest first.
    QList<sites::SnapshotInfo> selectedSnapshots() const;

    session::Session& session() const { return session_; }

    // The buttons' handlers, reachable for the tests.
    void saveCard();
    void newSite();
    void deleteSite();
    void chooseSite();
    void compareSnapshots();
    void showJournal();
    // Closing asks first about a card edited but not saved.
    void done(int result) override;

    QLineEdit* SearchEdit;
    QTreeWidget* SiteList;
    QTabWidget* SiteTabs;
    QLineEdit* NameEdit;
    QLineEdit* AddressEdit;
    QLineEdit* CustomerEdit;
    QLineEdit* ContactsEdit;
    QPlainTextEdit* NotesEdit;
    QLabel* PanelAddressValue;
    QLabel* PanelSpeedValue;
    QLabel* PortValue;
    QLabel* ObjectNumberValue;
    QLabel* DeviceCodeValue;
    QPushButton* SaveCardButton;    // "Сохранить"
    QPushButton* NewSiteButton;     // "Новый объект"
    QPushButton* DeleteSiteButton;  // "Удалить объект"
    QTreeWidget* HistoryList;
    QTreeWidget* SnapshotList;
    QPushButton* CompareButton;        // "Сравнить"
    QPushButton* OpenSnapshotButton;   // "Открыть в окне"
    QPushButton* WriteSnapshotButton;  // "Записать в прибор"
    QPushButton* SaveSnapshotButton;   // "Сохранить как..."
    QComboBox* KindList;
    QComboBox* LoopList;
    QLineEdit* TextEdit;
    QCheckBox* PeriodCheck;
    QDateEdit* FromEdit;
    QDateEdit* ToEdit;
    QTreeWidget* JournalList;
    QPushButton* SaveJournalButton;  // "Сохранить CSV..."
    QLabel* ArchiveLabel;
    QPushButton* ArchiveButton;  // "Архив..."
    QPushButton* ChooseButton;   // "Выбрать"
    QPushButton* CloseButton;    // "Закрыть"

Q_SIGNALS:
    void openSnapshotRequested(const sites::SnapshotData& data);
    void writeSnapshotRequested(const sites::SnapshotData& data);
    void compareRequested(const sites::SnapshotData& first, const sites::SnapshotData& second,
                          const QString& firstTitle, const QString& secondTitle);
    void archiveSettingsRequested();
    // The current site changed (chosen, renamed or deleted).
    void currentSiteChanged();

private:
    void listSites();
    void showSite();
    void showCard(const std::optional<sites::Site>& site);
    void showHistory(qint64 site);
    void showSnapshots(qint64 site);
    void updateButtons();
    // The selected snapshot's bytes; none (and why, told) when they cannot be had.
    std::optional<sites::SnapshotData> snapshotData(qint64 id);
    void saveSnapshot(const QString& extension);
    void saveJournal();
    // The card as its fields show it now.
    sites::SiteCard editedCard() const;
    bool storeCard(qint64 id, const sites::SiteCard& card);
    // A card edited but not saved, before the window shows another or
    // closes: kept when the installer says so ("Сохранить", the default).
    void keepCardEdits();
    // A failure of the archive, told once in the message window.
    bool failed(const QString& error);

    session::Session& session_;
    link::OperationView& view_;
    QList<sites::ArchivedEvent> journal_;  // what the journal list shows
    QString shownError_;
    qint64 shownSite_ = 0;       // the site whose card the fields show
    sites::SiteCard shownCard_;  // ... as the archive holds it                   // the archive's failure last told
};

}  // namespace nodra::ui
