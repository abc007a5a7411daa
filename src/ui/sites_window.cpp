/*
 * Builds and runs the site archive's dialog: a searchable site list on the left and, for the
 * selected site, tabs with its card, operation history, settings snapshots and filtered journal.
 * Selection drives the rest. listSites refills the list and calls showSite, which first offers to
 * keep unsaved card edits, then refills every tab and updates the buttons. Each archive error
 * passes through failed, which shows a given error once until shownError_ is cleared by a user
 * action or refresh. Opening, writing and comparing snapshots happen elsewhere: the window emits
 * signals carrying the loaded snapshot data. Choosing, renaming or deleting the current site
 * updates the session and emits currentSiteChanged.
 */
#include "ui/sites_window.h"

#include "codes/codes_file.h"
#include "config/settings_file.h"
#include "journal/event_table.h"
#include "session/site_snapshots.h"
#include "sites/site_views.h"
#include "ui/file_dialogs.h"
#include "ui/window_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace nodra::ui {

namespace {

constexpr int kListWidth = 360;
constexpr int kButtonMinWidth = 96;
// Item data roles. kIdRole holds a site's id in column 0 of the site list; in the snapshot list it
// holds the snapshot's id, source and time in columns 0, 1 and 2. kShaRole holds the snapshot's
// checksum in column 0.
constexpr int kIdRole = Qt::UserRole;
constexpr int kShaRole = Qt::UserRole + 1;
// Grey is for journal gap rows; red is for the result column of operations that did not succeed.
const QColor kGapColour(0x70, 0x70, 0x70);
const QColor kFailedColour(0xc0, 0x1c, 0x1c);

// No mnemonics on the buttons: no key of the window writes into the panel,
// so that a stray one never does; the fields' labels carry them.
QPushButton* Button(const QString& caption, const QString& name, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    // With autoDefault off, a focused button does not become the default. Which button Enter
    // presses stays with the focusChanged handler in the constructor.
    button->setAutoDefault(false);
    button->setMinimumWidth(kButtonMinWidth);
    return button;
}

QTreeWidget* List(const QString& name, const QString& accessible, const QStringList& headers, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessible);
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setUniformRowHeights(false);
    // Callers may turn this off again, as the site list does to stretch its name column instead.
    list->header()->setStretchLastSection(true);
    return list;
}

QLineEdit* Field(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

QLabel* Value(const QString& name, QWidget* parent)
{
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    // Read-only values the user can still select and copy.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

// A label with a mnemonic, whose field a screen reader names by it.
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// The window flags keep the title bar and the close button only.
SitesWindow::SitesWindow(session::Session& session, link::OperationView& view, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), session_(session), view_(view)
{
    setObjectName(QStringLiteral("SitesWindow"));
    setWindowTitle(kSitesCaption);
    resize(kClientSize);

    // The list of sites.
    SearchEdit = Field(QStringLiteral("SearchEdit"), this);
    SearchEdit->setPlaceholderText(QStringLiteral("Название, адрес, номер объекта, код прибора"));
    SearchEdit->setClearButtonEnabled(true);
    auto* searchLabel = Caption(QStringLiteral("&Поиск:"), SearchEdit, this);
    SiteList = List(QStringLiteral("SiteList"), QStringLiteral("Объекты"),
                    {QStringLiteral("Объект"), QStringLiteral("Адрес"), QStringLiteral("№ объекта"),
                     QStringLiteral("Код прибора")},
                    this);
    // The name takes what the other columns leave: no sideways scrolling.
    SiteList->header()->setStretchLastSection(false);
    SiteList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    SiteList->setColumnWidth(1, 105);
    SiteList->setColumnWidth(2, 62);
    SiteList->setColumnWidth(3, 72);
    NewSiteButton = Button(QStringLiteral("Новый объект"), QStringLiteral("NewSiteButton"),
                           QStringLiteral("Добавить объект в архив"), this);
    DeleteSiteButton = Button(QStringLiteral("Удалить объект"), QStringLiteral("DeleteSiteButton"),
                              QStringLiteral("Удалить объект со всей его историей, снимками и журналом"), this);

    // The card.
    auto* card = new QWidget;
    NameEdit = Field(QStringLiteral("NameEdit"), card);
    AddressEdit = Field(QStringLiteral("AddressEdit"), card);
    CustomerEdit = Field(QStringLiteral("CustomerEdit"), card);
    ContactsEdit = Field(QStringLiteral("ContactsEdit"), card);
    NotesEdit = new QPlainTextEdit(card);
    NotesEdit->setObjectName(QStringLiteral("NotesEdit"));
    // Tab moves the focus out of the notes instead of typing a tab character, so the window's tab
    // order still runs through it.
    NotesEdit->setTabChangesFocus(true);
    auto* fields = new QFormLayout;
    fields->addRow(Caption(QStringLiteral("Н&азвание:"), NameEdit, card), NameEdit);
    fields->addRow(Caption(QStringLiteral("А&дрес:"), AddressEdit, card), AddressEdit);
    fields->addRow(Caption(QStringLiteral("&Заказчик:"), CustomerEdit, card), CustomerEdit);
    fields->addRow(Caption(QStringLiteral("&Контакты:"), ContactsEdit, card), ContactsEdit);
    fields->addRow(Caption(QStringLiteral("П&римечания:"), NotesEdit, card), NotesEdit);
    // Read-only labels for the values kept on the card from the last panel read. showCard fills
    // them.
    auto* panel = new QGroupBox(QStringLiteral("Прибор при последнем чтении"), card);
    PanelAddressValue = Value(QStringLiteral("PanelAddressValue"), panel);
    PanelSpeedValue = Value(QStringLiteral("PanelSpeedValue"), panel);
    PortValue = Value(QStringLiteral("PortValue"), panel);
    ObjectNumberValue = Value(QStringLiteral("ObjectNumberValue"), panel);
    DeviceCodeValue = Value(QStringLiteral("DeviceCodeValue"), panel);
    auto* panelRows = new QFormLayout(panel);
    panelRows->addRow(Caption(QStringLiteral("Адрес прибора:"), PanelAddressValue, panel), PanelAddressValue);
    panelRows->addRow(Caption(QStringLiteral("Скорость:"), PanelSpeedValue, panel), PanelSpeedValue);
    panelRows->addRow(Caption(QStringLiteral("Порт:"), PortValue, panel), PortValue);
    panelRows->addRow(Caption(QStringLiteral("Номер объекта:"), ObjectNumberValue, panel), ObjectNumberValue);
    panelRows->addRow(Caption(QStringLiteral("Код прибора:"), DeviceCodeValue, panel), DeviceCodeValue);
    SaveCardButton = Button(QStringLiteral("Сохранить"), QStringLiteral("SaveCardButton"),
                            QStringLiteral("Сохранить карточку объекта"), card);
    auto* cardButtons = new QHBoxLayout;
    cardButtons->addStretch(1);
    cardButtons->addWidget(SaveCardButton);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->addLayout(fields, 1);
    cardLayout->addWidget(panel);
    cardLayout->addLayout(cardButtons);

    // The history.
    // The settings a write changed under its line, one a line.
    HistoryList =
        List(QStringLiteral("HistoryList"), QStringLiteral("История"),
             {QStringLiteral("Время"), QStringLiteral("Кто"), QStringLiteral("Что"), QStringLiteral("Результат")},
             this);
    // List turns the root decoration off; the history needs it back, because each operation row
    // carries its changed settings as child lines.
    HistoryList->setRootIsDecorated(true);
    HistoryList->setColumnWidth(0, 115);
    HistoryList->setColumnWidth(1, 130);
    HistoryList->setColumnWidth(2, 160);

    // The snapshots.
    auto* snapshots = new QWidget;
    SnapshotList =
        List(QStringLiteral("SnapshotList"), QStringLiteral("Снимки установок"),
             {QStringLiteral("Время"), QStringLiteral("Откуда"), QStringLiteral("Контрольная сумма")}, snapshots);
    // Extended selection lets two snapshots be selected at once, which is what Compare needs.
    SnapshotList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SnapshotList->setColumnWidth(0, 110);
    SnapshotList->setColumnWidth(1, 180);
    auto* snapshotHint = new QLabel(QStringLiteral("Выделите два снимка (Ctrl+щелчок), чтобы сравнить их."), snapshots);
    snapshotHint->setWordWrap(true);
    CompareButton = Button(QStringLiteral("Сравнить"), QStringLiteral("CompareSnapshotsButton"),
                           QStringLiteral("Сравнить два выделенных снимка по установкам"), snapshots);
    OpenSnapshotButton =
        Button(QStringLiteral("Открыть в окне"), QStringLiteral("OpenSnapshotButton"),
               QStringLiteral("Загрузить установки снимка во вкладки, как «Открыть» загружает файл"), snapshots);
    WriteSnapshotButton = Button(QStringLiteral("Записать в прибор"), QStringLiteral("WriteSnapshotButton"),
                                 QStringLiteral("Записать установки снимка в прибор (безопасная запись)"), snapshots);
    SaveSnapshotButton = Button(QStringLiteral("Сохранить как..."), QStringLiteral("SaveSnapshotButton"),
                                QStringLiteral("Сохранить снимок в файл установок, кодов или GPRS"), snapshots);
    // Each menu entry calls saveSnapshot with its file extension, which picks the file type to
    // save.
    auto* saveMenu = new QMenu(SaveSnapshotButton);
    connect(saveMenu->addAction(QStringLiteral("Установки (*.cn2)...")), &QAction::triggered, this,
            [this] { saveSnapshot(config::kSettingsExtension); });
    connect(saveMenu->addAction(QStringLiteral("Коды (*.cd2)...")), &QAction::triggered, this,
            [this] { saveSnapshot(codes::kCodesExtension); });
    connect(saveMenu->addAction(QStringLiteral("Установки GPRS (*.ini)...")), &QAction::triggered, this,
            [this] { saveSnapshot(QStringLiteral(".ini")); });
    SaveSnapshotButton->setMenu(saveMenu);
    auto* snapshotButtons = new QHBoxLayout;
    snapshotButtons->addWidget(CompareButton);
    snapshotButtons->addWidget(OpenSnapshotButton);
    snapshotButtons->addWidget(WriteSnapshotButton);
    snapshotButtons->addStretch(1);
    snapshotButtons->addWidget(SaveSnapshotButton);
    auto* snapshotLayout = new QVBoxLayout(snapshots);
    snapshotLayout->addWidget(SnapshotList, 1);
    snapshotLayout->addWidget(snapshotHint);
    snapshotLayout->addLayout(snapshotButtons);

    // The journal archive.
    auto* journal = new QWidget;
    KindList = new QComboBox(journal);
    KindList->setObjectName(QStringLiteral("KindList"));
    KindList->addItem(QStringLiteral("Все события"));
    // Index 0, "all events", has no data; showJournal applies a kind filter only above index 0.
    // Each other item carries int(kind) as its data.
    for (const sites::EventKind kind : sites::EventKinds())
        KindList->addItem(sites::EventKindWords(kind), int(kind));
    LoopList = new QComboBox(journal);
    LoopList->setObjectName(QStringLiteral("LoopList"));
    // The item data is the loop number, with 0 meaning every loop; showJournal passes it straight
    // into the filter.
    LoopList->addItem(QStringLiteral("Все"), 0);
    for (int loop = 1; loop <= 4; ++loop)
        LoopList->addItem(QStringLiteral("ШС %1").arg(loop), loop);
    TextEdit = Field(QStringLiteral("TextEdit"), journal);
    TextEdit->setPlaceholderText(QStringLiteral("часть названия события"));
    TextEdit->setClearButtonEnabled(true);
    PeriodCheck = new QCheckBox(QStringLiteral("Период с"), journal);
    PeriodCheck->setObjectName(QStringLiteral("PeriodCheck"));
    // The period defaults to the last month up to today. Both date fields stay disabled until
    // PeriodCheck is ticked.
    FromEdit = new QDateEdit(QDate::currentDate().addMonths(-1), journal);
    FromEdit->setObjectName(QStringLiteral("FromEdit"));
    FromEdit->setAccessibleName(QStringLiteral("Период с"));
    ToEdit = new QDateEdit(QDate::currentDate(), journal);
    ToEdit->setObjectName(QStringLiteral("ToEdit"));
    ToEdit->setAccessibleName(QStringLiteral("Период по"));
    for (QDateEdit* date : {FromEdit, ToEdit}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        date->setEnabled(false);
    }
    JournalList =
        List(QStringLiteral("JournalArchiveList"), QStringLiteral("Журнал объекта"),
             {QStringLiteral("Код"), QStringLiteral("Событие"), QStringLiteral("Между чтениями журнала")}, journal);
    JournalList->setColumnWidth(0, 40);
    JournalList->setColumnWidth(1, 250);
    SaveJournalButton = Button(QStringLiteral("Сохранить CSV..."), QStringLiteral("SaveJournalButton"),
                               QStringLiteral("Сохранить показанные события в файл CSV"), journal);
    auto* filters = new QHBoxLayout;
    filters->addWidget(Caption(QStringLiteral("&Вид:"), KindList, journal));
    filters->addWidget(KindList);
    filters->addWidget(Caption(QStringLiteral("&Шлейф:"), LoopList, journal));
    filters->addWidget(LoopList);
    filters->addWidget(Caption(QStringLiteral("&Текст:"), TextEdit, journal));
    filters->addWidget(TextEdit, 1);
    auto* period = new QHBoxLayout;
    period->addWidget(PeriodCheck);
    period->addWidget(FromEdit);
    period->addWidget(new QLabel(QStringLiteral("по"), journal));
    period->addWidget(ToEdit);
    period->addStretch(1);
    period->addWidget(SaveJournalButton);
    auto* journalLayout = new QVBoxLayout(journal);
    journalLayout->addLayout(filters);
    journalLayout->addLayout(period);
    journalLayout->addWidget(JournalList, 1);

    SiteTabs = new QTabWidget(this);
    SiteTabs->setObjectName(QStringLiteral("SiteTabs"));
    SiteTabs->addTab(card, QStringLiteral("Карточка"));
    SiteTabs->addTab(HistoryList, QStringLiteral("История"));
    SiteTabs->addTab(snapshots, QStringLiteral("Снимки"));
    SiteTabs->addTab(journal, QStringLiteral("Журнал"));

    ArchiveLabel = new QLabel(this);
    ArchiveLabel->setObjectName(QStringLiteral("ArchiveLabel"));
    ArchiveLabel->setWordWrap(true);
    ArchiveButton = Button(QStringLiteral("Архив..."), QStringLiteral("ArchiveButton"),
                           QStringLiteral("Где хранится архив объектов, включён ли он"), this);
    ChooseButton = Button(QStringLiteral("Выбрать"), QStringLiteral("ChooseButton"),
                          QStringLiteral("Записывать работу с прибором в выделенный объект"), this);
    // Choose is the default button at first. The focusChanged handler switches the default between
    // it and Save.
    ChooseButton->setDefault(true);
    CloseButton = Button(QStringLiteral("Закрыть"), QStringLiteral("CloseButton"), QString(), this);

    auto* left = new QVBoxLayout;
    auto* search = new QHBoxLayout;
    search->addWidget(searchLabel);
    search->addWidget(SearchEdit, 1);
    left->addLayout(search);
    left->addWidget(SiteList, 1);
    auto* siteButtons = new QHBoxLayout;
    siteButtons->addWidget(NewSiteButton);
    siteButtons->addWidget(DeleteSiteButton);
    siteButtons->addStretch(1);
    left->addLayout(siteButtons);
    auto* leftWidget = new QWidget(this);
    leftWidget->setLayout(left);
    // The fixed width keeps the list's column widths stable; the tabs take whatever room is left.
    leftWidget->setFixedWidth(kListWidth);
    left->setContentsMargins(0, 0, 0, 0);

    auto* middle = new QHBoxLayout;
    middle->addWidget(leftWidget);
    middle->addWidget(SiteTabs, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ArchiveButton);
    bottom->addWidget(ArchiveLabel, 1);
    bottom->addWidget(ChooseButton);
    bottom->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    const QList<QWidget*> order{SearchEdit,     SiteList,      NewSiteButton, DeleteSiteButton, SiteTabs,
                                NameEdit,       AddressEdit,   CustomerEdit,  ContactsEdit,     NotesEdit,
                                SaveCardButton, ArchiveButton, ChooseButton,  CloseButton};
    // Chains each widget to the next in the list, so Tab walks them in this order.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Enter in the card saves it; elsewhere it chooses the site. The card's
    // edits are never lost to a window that closes on Enter.
    connect(qApp, &QApplication::focusChanged, this, [this, card](QWidget*, QWidget* now) {
        // Only focus changes inside this window count. NotesEdit is treated as outside the card,
        // so while it has focus Choose stays the default.
        if (!now || now->window() != this)
            return;
        const bool inCard = card->isAncestorOf(now) && now != NotesEdit;
        SaveCardButton->setDefault(inCard);
        ChooseButton->setDefault(!inCard);
    });
    connect(SearchEdit, &QLineEdit::textChanged, this, &SitesWindow::listSites);
    // A change of selection refreshes every tab. Activating a row (double-click or Enter) chooses
    // that site at once.
    connect(SiteList, &QTreeWidget::itemSelectionChanged, this, &SitesWindow::showSite);
    connect(SiteList, &QTreeWidget::itemActivated, this, &SitesWindow::chooseSite);
    connect(SnapshotList, &QTreeWidget::itemSelectionChanged, this, &SitesWindow::updateButtons);
    connect(SaveCardButton, &QPushButton::clicked, this, &SitesWindow::saveCard);
    connect(NewSiteButton, &QPushButton::clicked, this, &SitesWindow::newSite);
    connect(DeleteSiteButton, &QPushButton::clicked, this, &SitesWindow::deleteSite);
    connect(ChooseButton, &QPushButton::clicked, this, &SitesWindow::chooseSite);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ArchiveButton, &QPushButton::clicked, this, &SitesWindow::archiveSettingsRequested);
    connect(CompareButton, &QPushButton::clicked, this, &SitesWindow::compareSnapshots);
    connect(OpenSnapshotButton, &QPushButton::clicked, this, [this] {
        // Acts only with exactly one snapshot selected and only if its data loads. A load error is
        // reported through failed, and nothing is emitted.
        const auto chosen = selectedSnapshots();
        if (chosen.size() == 1)
            if (const auto data = snapshotData(chosen.first().id))
                Q_EMIT openSnapshotRequested(*data);
    });
    connect(WriteSnapshotButton, &QPushButton::clicked, this, [this] {
        const auto chosen = selectedSnapshots();
        if (chosen.size() == 1)
            if (const auto data = snapshotData(chosen.first().id))
                Q_EMIT writeSnapshotRequested(*data);
    });
    connect(SaveJournalButton, &QPushButton::clicked, this, &SitesWindow::saveJournal);
    // Any change of the journal filters reloads the journal from the archive.
    connect(KindList, &QComboBox::currentIndexChanged, this, &SitesWindow::showJournal);
    connect(LoopList, &QComboBox::currentIndexChanged, this, &SitesWindow::showJournal);
    connect(TextEdit, &QLineEdit::textChanged, this, &SitesWindow::showJournal);
    connect(PeriodCheck, &QCheckBox::toggled, this, [this](bool on) {
        FromEdit->setEnabled(on);
        ToEdit->setEnabled(on);
        showJournal();
    });
    connect(FromEdit, &QDateEdit::dateChanged, this, &SitesWindow::showJournal);
    connect(ToEdit, &QDateEdit::dateChanged, this, &SitesWindow::showJournal);
    // Sets the buttons for the empty window; refresh fills it later.
    updateButtons();
}

bool SitesWindow::failed(const QString& error)
{
    // An empty error means success. Any other error returns true, so the caller stops filling.
    if (error.isEmpty())
        return false;
    // A database gone away fails every list the window fills: said once.
    if (error != shownError_)
        view_.showMessage(link::MessageKind::Error, QStringLiteral("Архив объектов"), error);
    // Remembered until a user action or refresh clears it, so the same error from the following
    // list fills raises no second message.
    shownError_ = error;
    return true;
}

void SitesWindow::refresh()
{
    // Cleared so an error still present is shown again on each refresh.
    shownError_.clear();
    sites::SiteArchive* archive = session_.archive();
    // Three cases: the archive's location, the archive switched off (no problem recorded), or why
    // it failed to open. The tooltip repeats the text, which may be cut off.
    ArchiveLabel->setText(archive ? QStringLiteral("Архив: %1").arg(archive->location())
                              : session_.archiveProblem().isEmpty()
                              ? QStringLiteral("Архив объектов выключен.")
                              : QStringLiteral("Архив объектов не открыт: %1").arg(session_.archiveProblem()));
    ArchiveLabel->setToolTip(ArchiveLabel->text());
    listSites();
    // After listing, the session's current site is selected, so the window opens on it when it
    // matches the search.
    if (session_.currentSite())
        selectSite(session_.currentSite()->id);
}

void SitesWindow::showSites()
{
    // Refreshes, centres over the parent, puts the cursor in the search field and runs the dialog
    // modally.
    refresh();
    CenterOver(this, parentWidget());
    SearchEdit->setFocus();
    exec();
}

void SitesWindow::listSites()
{
    // The selection is read before the clear so it can be restored once the rows are rebuilt.
    const std::optional<sites::Site> before = selectedSite();
    SiteList->clear();
    if (sites::SiteArchive* archive = session_.archive()) {
        const auto found = archive->searchSites(SearchEdit->text());
        if (!failed(found.error)) {
            for (const sites::Site& site : found.value) {
                auto* row = new QTreeWidgetItem(SiteList, sites::SiteRowTexts(site));
                // The id goes in kIdRole so selectedSite and selectSite can find the site again.
                // The tooltips repeat the cells so cut-off texts can be read.
                row->setData(0, kIdRole, site.id);
                for (int column = 0; column < row->columnCount(); ++column)
                    row->setToolTip(column, row->text(column));
            }
        }
    }
    if (before)
        selectSite(before->id);
    // When the earlier site is gone or there was none, the first row becomes current, so a
    // non-empty list always shows a site.
    if (!SiteList->currentItem() && SiteList->topLevelItemCount() > 0)
        SiteList->setCurrentItem(SiteList->topLevelItem(0));
    showSite();
}

std::optional<sites::Site> SitesWindow::selectedSite() const
{
    sites::SiteArchive* archive = session_.archive();
    const QTreeWidgetItem* row = SiteList->currentItem();
    // A site counts only when the current row is also selected. The site is read again from the
    // archive by id, so the result reflects stored data. A lookup error gives nullopt here and
    // raises no message.
    if (!archive || !row || !row->isSelected())
        return std::nullopt;
    const auto site = archive->site(row->data(0, kIdRole).toLongLong());
    return site.ok() ? site.value : std::nullopt;
}

void SitesWindow::selectSite(qint64 id)
{
    // A linear scan; when no row has the id, the current row stays as it was.
    for (int i = 0; i < SiteList->topLevelItemCount(); ++i)
        if (SiteList->topLevelItem(i)->data(0, kIdRole).toLongLong() == id)
            SiteList->setCurrentItem(SiteList->topLevelItem(i));
}

void SitesWindow::showSite()
{
    // Runs before the card is replaced, so unsaved edits to the site shown until now can still be
    // saved.
    keepCardEdits();
    const std::optional<sites::Site> site = selectedSite();
    showCard(site);
    // 0 stands for "no site". showHistory and showSnapshots then only clear their lists.
    showHistory(site ? site->id : 0);
    showSnapshots(site ? site->id : 0);
    showJournal();
    updateButtons();
}

void SitesWindow::showCard(const std::optional<sites::Site>& site)
{
    const sites::SiteCard card = site ? site->card : sites::SiteCard{};
    // shownSite_ and shownCard_ record what the editors were filled with. editedCard and
    // keepCardEdits compare against them to detect edits.
    shownSite_ = site ? site->id : 0;
    shownCard_ = card;
    NameEdit->setText(card.name);
    AddressEdit->setText(card.address);
    CustomerEdit->setText(card.customer);
    ContactsEdit->setText(card.contacts);
    NotesEdit->setPlainText(card.notes);
    // "не читался" appears only when a site is shown. With no site the panel values are blank.
    const QString none = site ? QStringLiteral("не читался") : QString();
    // The stored address is hexadecimal text, shown as a three-digit decimal: "1F" becomes 31 and
    // is shown as "031".
    PanelAddressValue->setText(
        card.panelAddress.isEmpty()
            ? none
            : QStringLiteral("%1").arg(card.panelAddress.toInt(nullptr, 16), 3, 10, QLatin1Char('0')));
    // A speed of zero or less means the site's panel was never read.
    PanelSpeedValue->setText(card.panelSpeed > 0 ? QStringLiteral("%1 бод").arg(card.panelSpeed) : none);
    PortValue->setText(card.port.isEmpty() ? none : card.port);
    ObjectNumberValue->setText(card.objectNumber.isEmpty() ? none : card.objectNumber);
    DeviceCodeValue->setText(card.deviceCode.isEmpty() ? none : card.deviceCode);
}

void SitesWindow::showHistory(qint64 site)
{
    HistoryList->clear();
    if (!site || !session_.archive())
        return;
    const auto operations = session_.archive()->operations(site);
    if (failed(operations.error))
        return;
    // Newest first: what was done last is what the installer looks for.
    for (auto operation = operations.value.crbegin(); operation != operations.value.crend(); ++operation) {
        const QStringList texts = sites::OperationRowTexts(*operation);
        // Only the first four texts fill the columns. The tooltip is the operation's message when
        // it has one, else the cell's own text.
        auto* row = new QTreeWidgetItem(HistoryList, texts.mid(0, 4));
        for (int column = 0; column < row->columnCount(); ++column)
            row->setToolTip(column, operation->message.isEmpty() ? row->text(column) : operation->message);
        if (operation->result != sites::OperationResult::Succeeded)
            row->setForeground(3, kFailedColour);
        // Each changed setting becomes a child line spanning the row, shown expanded.
        for (const QString& change : operation->changes) {
            auto* line = new QTreeWidgetItem(row, {change});
            line->setFirstColumnSpanned(true);
            line->setToolTip(0, change);
        }
        row->setExpanded(true);
    }
}

void SitesWindow::showSnapshots(qint64 site)
{
    SnapshotList->clear();
    if (!site || !session_.archive())
        return;
    const auto snapshots = session_.archive()->snapshots(site);
    if (failed(snapshots.error))
        return;
    for (const sites::SnapshotInfo& snapshot : snapshots.value) {
        auto* row = new QTreeWidgetItem(SnapshotList, sites::SnapshotRowTexts(snapshot));
        // The snapshot's id, source, time and checksum are kept in the row. selectedSnapshots can
        // then rebuild each SnapshotInfo without asking the archive.
        row->setData(0, kIdRole, snapshot.id);
        row->setData(1, kIdRole, int(snapshot.source));
        row->setData(2, kIdRole, snapshot.time);
        row->setData(0, kShaRole, snapshot.sha256);
        row->setToolTip(2, snapshot.sha256);
    }
}

QList<sites::SnapshotInfo> SitesWindow::selectedSnapshots() const
{
    // Rebuilt from the selected rows in list order, top to bottom, from the data showSnapshots
    // stored in them.
    QList<sites::SnapshotInfo> chosen;
    for (int i = 0; i < SnapshotList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = SnapshotList->topLevelItem(i);
        if (!row->isSelected())
            continue;
        sites::SnapshotInfo info;
        info.id = row->data(0, kIdRole).toLongLong();
        info.source = sites::SnapshotSource(row->data(1, kIdRole).toInt());
        info.time = row->data(2, kIdRole).toDateTime();
        info.sha256 = row->data(0, kShaRole).toString();
        chosen << info;
    }
    return chosen;
}

void SitesWindow::showJournal()
{
    JournalList->clear();
    // journal_ is cleared with the list, so the CSV save never writes events of another site or of
    // earlier filters.
    journal_.clear();
    const std::optional<sites::Site> site = selectedSite();
    // A site from selectedSite implies an open archive, which the journal call below relies on.
    if (!site)
        return;
    sites::JournalFilter filter;
    if (KindList->currentIndex() > 0)
        filter.kind = sites::EventKind(KindList->currentData().toInt());
    filter.loop = LoopList->currentData().toInt();
    filter.text = TextEdit->text().trimmed();
    if (PeriodCheck->isChecked()) {
        // The period covers whole days: from 01.03 to 05.03 runs from the start of 01.03 to the
        // end of 05.03.
        filter.from = FromEdit->date().startOfDay();
        filter.to = ToEdit->date().endOfDay();
    }
    const auto events = session_.archive()->journal(site->id, filter);
    if (failed(events.error))
        return;
    // journal_ keeps the archive's order, while the list shows it reversed.
    journal_ = events.value;
    // Newest first, as the journal tab lists them.
    for (auto event = journal_.crbegin(); event != journal_.crend(); ++event) {
        const QStringList texts = sites::ArchivedEventRowTexts(*event);
        if (event->gap != sites::GapReason::None) {
            // A gap is no event: its reason across the whole line.
            auto* row = new QTreeWidgetItem(JournalList, {texts[1]});
            row->setFirstColumnSpanned(true);
            QFont italic = row->font(0);
            italic.setItalic(true);
            row->setFont(0, italic);
            row->setForeground(0, kGapColour);
            row->setToolTip(0, QStringLiteral("%1\n%2").arg(texts[1], texts[2]));
            continue;
        }
        auto* row = new QTreeWidgetItem(JournalList, texts);
        // Only known event codes get their colour. Others keep the list's default colour.
        if (journal::IsKnownEvent(event->event)) {
            const journal::Rgb colour = journal::EventColour(event->event);
            row->setForeground(1, QColor(colour.red, colour.green, colour.blue));
        }
        row->setToolTip(1, row->text(1));
    }
}

void SitesWindow::updateButtons()
{
    const bool archive = session_.archive() != nullptr;
    // A site counts as chosen only with an open archive and a current, selected row. Snapshot
    // selection counts only then.
    const bool site = archive && SiteList->currentItem() && SiteList->currentItem()->isSelected();
    const int snapshots = site ? int(selectedSnapshots().size()) : 0;
    NewSiteButton->setEnabled(archive);
    DeleteSiteButton->setEnabled(site);
    SaveCardButton->setEnabled(site);
    ChooseButton->setEnabled(site);
    // Compare needs exactly two selected snapshots; open, write and save need exactly one.
    CompareButton->setEnabled(snapshots == 2);
    OpenSnapshotButton->setEnabled(snapshots == 1);
    WriteSnapshotButton->setEnabled(snapshots == 1);
    SaveSnapshotButton->setEnabled(snapshots == 1);
    SaveJournalButton->setEnabled(site);
}

void SitesWindow::saveCard()
{
    // Cleared so a failure that repeats the last error is still shown for this action.
    shownError_.clear();
    if (!shownSite_)
        return;
    // The list is rebuilt so a renamed site shows its new name; the selection is restored there.
    if (storeCard(shownSite_, editedCard()))
        listSites();
}

sites::SiteCard SitesWindow::editedCard() const
{
    // Built from shownCard_, so card fields without an editor, such as the panel values, carry
    // over. Every edited field is trimmed except the notes.
    sites::SiteCard card = shownCard_;
    card.name = NameEdit->text().trimmed();
    card.address = AddressEdit->text().trimmed();
    card.customer = CustomerEdit->text().trimmed();
    card.contacts = ContactsEdit->text().trimmed();
    card.notes = NotesEdit->toPlainText();
    return card;
}

bool SitesWindow::storeCard(qint64 id, const sites::SiteCard& card)
{
    // Expects an open archive. On failure, shownCard_ and the session stay unchanged.
    if (failed(session_.archive()->updateSite(id, card).error))
        return false;
    // Updating shownCard_ makes the stored card the baseline, so the same edits are not offered
    // for saving again.
    if (id == shownSite_)
        shownCard_ = card;
    // When the edited site is the current one, the session gets the freshly read site, and
    // currentSiteChanged lets the site field show the new name.
    if (session_.currentSite() && session_.currentSite()->id == id) {
        const auto site = session_.archive()->site(id);
        if (site.ok() && site.value) {
            session_.setCurrentSite(site.value);
            Q_EMIT currentSiteChanged();
        }
    }
    return true;
}

void SitesWindow::keepCardEdits()
{
    // Nothing to ask with no site shown, no archive, or editors that match the card as shown.
    if (!shownSite_ || !session_.archive() || editedCard() == shownCard_)
        return;
    const qint64 id = shownSite_;
    const sites::SiteCard card = editedCard();
    shownSite_ = 0;  // asked once
    const link::Question question{link::MessageKind::Confirmation,
                                  QStringLiteral("Карточка объекта"),
                                  QStringLiteral("Карточка объекта «%1» изменена. Сохранить изменения?")
                                      .arg(shownCard_.name),
                                  QString(),
                                  QStringLiteral("Сохранить"),
                                  QStringLiteral("Не сохранять"),
                                  true};
    // When the user declines, the edits are dropped, because the caller goes on to replace or
    // close the card.
    if (view_.ask(question))
        storeCard(id, card);
}

void SitesWindow::done(int result)
{
    // Every way of closing, whether Close, Escape or choosing, passes here, so card edits are
    // offered for saving before the window goes.
    keepCardEdits();
    QDialog::done(result);
}

void SitesWindow::newSite()
{
    shownError_.clear();
    sites::SiteArchive* archive = session_.archive();
    if (!archive)
        return;
    // A new site is made through the same offer-and-accept path as a panel read, with the
    // unnamed-site name and no device code or object number.
    const auto offer = sites::OfferSite(*archive, sites::kUnnamedSite, {}, {});
    if (failed(offer.error))
        return;
    const auto created = sites::AcceptOffer(*archive, offer.value);
    if (failed(created.error))
        return;
    // The search is cleared so the new site is sure to be listed. Then it is selected, and its
    // name is selected in the card for typing over.
    SearchEdit->clear();
    listSites();
    selectSite(created.value.id);
    SiteTabs->setCurrentIndex(0);
    NameEdit->setFocus();
    NameEdit->selectAll();
}

void SitesWindow::deleteSite()
{
    shownError_.clear();
    const std::optional<sites::Site> site = selectedSite();
    if (!site)
        return;
    const link::Question question{
        link::MessageKind::Confirmation,
        QStringLiteral("Удалить объект"),
        QStringLiteral("Удалить объект «%1» из архива вместе со всей его историей, снимками установок и журналом? "
                       "Вернуть их будет нельзя.")
            .arg(site->card.name),
        QString(),
        QStringLiteral("Удалить объект"),
        QStringLiteral("Не удалять"),
        false};
    if (!view_.ask(question))
        return;
    // The site goes together with its history, snapshots and journal.
    if (failed(session_.archive()->deleteSiteWithEverything(site->id).error))
        return;
    // Zeroed so the showSite called by listSites does not offer to save the deleted card.
    shownSite_ = 0;  // its card is gone with it
    // When the deleted site was current, the session is left without one and the site field is
    // told.
    if (session_.currentSite() && session_.currentSite()->id == site->id) {
        session_.setCurrentSite(std::nullopt);
        Q_EMIT currentSiteChanged();
    }
    listSites();
}

void SitesWindow::chooseSite()
{
    // Edits are offered for saving first, so selectedSite then reads the site with any saved card.
    keepCardEdits();
    const std::optional<sites::Site> site = selectedSite();
    if (!site)
        return;
    session_.setCurrentSite(site);
    Q_EMIT currentSiteChanged();
    accept();
}

std::optional<sites::SnapshotData> SitesWindow::snapshotData(qint64 id)
{
    // Expects an open archive. A load error is reported through failed and gives nullopt.
    const auto data = session_.archive()->snapshotData(id);
    if (failed(data.error))
        return std::nullopt;
    return data.value;
}

void SitesWindow::compareSnapshots()
{
    shownError_.clear();
    QList<sites::SnapshotInfo> chosen = selectedSnapshots();
    if (chosen.size() != 2)
        return;
    // The older one first: what changed since then.
    std::reverse(chosen.begin(), chosen.end());
    const auto first = snapshotData(chosen[0].id);
    // The second snapshot is read only when the first loaded, so one failure stops the comparison
    // with one message.
    const auto second = first ? snapshotData(chosen[1].id) : std::nullopt;
    if (first && second)
        Q_EMIT compareRequested(*first, *second, sites::SnapshotTitle(chosen[0]), sites::SnapshotTitle(chosen[1]));
}

void SitesWindow::saveSnapshot(const QString& extension)
{
    shownError_.clear();
    const auto chosen = selectedSnapshots();
    if (chosen.size() != 1)
        return;
    const auto data = snapshotData(chosen.first().id);
    if (!data)
        return;
    // A cancelled file dialog gives no path, and nothing is saved.
    if (const auto path = ChooseSnapshotFileToSave(this, extension))
        session::SaveSnapshotAs(*data, *path, view_);
}

void SitesWindow::saveJournal()
{
    // Writes journal_, the entries the current filters returned, gap entries included.
    if (const auto path = ChooseSiteJournalFileToSave(this))
        session::SaveSiteJournalCsv(*path, journal_, view_);
}

}  // namespace nodra::ui
