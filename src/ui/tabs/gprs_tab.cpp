/*
 * Builds the GPRS tab's widgets, binds each line edit to its gprs field rule, and converts between
 * the widgets and gprs::GprsState. load writes a state into the widgets as it stands, and state()
 * reads the widgets back as typed, together with the last progress given to showProgress. The four
 * buttons only emit signals, so reading, writing and file handling happen in whatever listens to
 * them. Typing or loading an object number rewrites the keep-alive message through
 * gprs::KeepAliveForObject, which is why load sets the object number before the message.
 */
#include "ui/tabs/gprs_tab.h"

#include "gprs/field_rules.h"
#include "ui/field_binding.h"
#include "ui/file_dialogs.h"
#include "ui/tabs/tab_builders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace nodra::ui {

namespace {

using gprs::GprsField;

// Set as the bar's Highlight colour, which the progress bar uses for its filled part.
const QColor kProgressGreen(0, 128, 0);

// Field widths in pixels, each for the longest text the field takes.
constexpr int kTwoDigitWidth = 32;
constexpr int kObjectWidth = 56;
constexpr int kPeriodWidth = 40;
constexpr int kLocalPortWidth = 64;
constexpr int kKeepAliveWidth = 104;
constexpr int kAlternativeWidth = 140;

const QString kServerHint = QStringLiteral("\"TCP\",\"198.51.100.20\",3035\n\"UDP\",\"gprs.example.net\",7779");

// A width of 0 leaves the field's width to its layout. Each field's input is governed by the rule
// BindField attaches for the given GprsField.
QLineEdit* makeField(QWidget* parent, const QString& name, GprsField rule, int width = 0, bool centred = false)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    BindField(field, gprs::FieldRuleOf(rule));
    if (width > 0)
        field->setFixedWidth(width);
    if (centred)
        field->setAlignment(Qt::AlignCenter);
    return field;
}

// Turns the zero-based index into the one-based caption: sim 0 gives "SIM1", sim 1 gives "SIM2".
QString simName(int sim)
{
    return QStringLiteral("SIM%1").arg(sim + 1);
}

}  // namespace

GprsTab::GprsTab(QWidget* parent)
    : QWidget(parent),
      ButtonRead(MakeButton(this, "ButtonRead", QStringLiteral("Прочитать GPRS с прибора"))),
      ButtonWrite(MakeButton(this, "ButtonWrite", QStringLiteral("Записать GPRS в прибор"))),
      PNGButton_Open(MakeButton(this, "PNGButton_Open", QStringLiteral("Открыть GPRS настройки"))),
      PNGButton_Save(MakeButton(this, "PNGButton_Save", QStringLiteral("Сохранить GPRS настройки"))),
      ProgressbarWrite(new QProgressBar(this))
{
    setObjectName(QStringLiteral("TabSheet1"));

    ProgressbarWrite->setObjectName(QStringLiteral("ProgressbarWrite"));
    ProgressbarWrite->setTextVisible(false);
    ProgressbarWrite->setAccessibleName(QStringLiteral("Ход обмена с коммуникатором"));
    // The palette is copied, changed and set back, so only the Highlight role of this one bar
    // differs from the tab's.
    QPalette bar = ProgressbarWrite->palette();
    bar.setColor(QPalette::Highlight, kProgressGreen);
    ProgressbarWrite->setPalette(bar);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonRead);
    buttons->addWidget(ButtonWrite);
    buttons->addStretch();
    buttons->addWidget(PNGButton_Open);
    buttons->addWidget(PNGButton_Save);

    auto* top = new QHBoxLayout;
    // Both groups get stretch factor 1, so they share the row's width equally; the SIM groups
    // below do the same.
    top->addWidget(buildObjectGroup(), 1);
    top->addWidget(buildKeepAliveGroup(), 1);
    auto* sims = new QHBoxLayout;
    for (int sim = 0; sim < gprs::kSimCount; ++sim)
        sims->addWidget(buildSimGroup(sim), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(top);
    layout->addLayout(sims);
    layout->addWidget(buildAlternativeNumber());
    // The stretch takes any spare height, keeping the progress bar at the bottom of the tab.
    layout->addStretch();
    layout->addWidget(ProgressbarWrite);

    // This connection can only be made here, after buildObjectGroup and buildKeepAliveGroup have
    // created both fields. From then on, every change to the object number, typed or loaded,
    // replaces the keep-alive message text.
    connect(AdvEdit_Object, &QLineEdit::textChanged, this,
            [this](const QString& object) { EDIT_Test->setText(gprs::KeepAliveForObject(object)); });
    connect(ButtonRead, &QPushButton::clicked, this, &GprsTab::readRequested);
    connect(ButtonWrite, &QPushButton::clicked, this, &GprsTab::writeRequested);
    HandOnChosenFile(PNGButton_Open, ChooseCommunicatorFileToOpen, this, &GprsTab::openRequested);
    HandOnChosenFile(PNGButton_Save, ChooseCommunicatorFileToSave, this, &GprsTab::saveRequested);

    // Loading a default-constructed state gives every field its starting text. It also runs
    // showProgress, so the bar has a valid range and progress_ is set before any exchange.
    load(gprs::GprsState{});
}

QWidget* GprsTab::buildObjectGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Объект"), this);
    AdvEdit_Object = makeField(group, QStringLiteral("AdvEdit_Object"), GprsField::ObjectNumber, kObjectWidth, true);
    SetHint(AdvEdit_Object, QStringLiteral("По данному номеру на пульте идентифицируется объєкт"), false);
    sComboBox_ChProtocol = new QComboBox(group);
    sComboBox_ChProtocol->setObjectName(QStringLiteral("sComboBox_ChProtocol"));
    sComboBox_ChProtocol->addItems(gprs::ProtocolItems());
    // The period, start hour and start minute share the TestNumber rule and the same two-digit
    // width.
    AdvEdit_TestPer = makeField(group, QStringLiteral("AdvEdit_TestPer"), GprsField::TestNumber, kTwoDigitWidth, true);
    SetHint(AdvEdit_TestPer, QStringLiteral("Период в часах 01...24"), false);
    AdvEdit_TestHou = makeField(group, QStringLiteral("AdvEdit_TestHou"), GprsField::TestNumber, kTwoDigitWidth, true);
    SetHint(AdvEdit_TestHou, QStringLiteral("Час начала"), true);
    AdvEdit_TestMin = makeField(group, QStringLiteral("AdvEdit_TestMin"), GprsField::TestNumber, kTwoDigitWidth, true);
    SetHint(AdvEdit_TestMin, QStringLiteral("Минута начала"), true);

    auto* object = new QHBoxLayout;
    object->addWidget(MakeBuddyLabel(QStringLiteral("Объект №"), AdvEdit_Object));
    object->addWidget(AdvEdit_Object);
    object->addSpacing(16);
    object->addWidget(MakeBuddyLabel(QStringLiteral("Протокол"), sComboBox_ChProtocol));
    object->addWidget(sComboBox_ChProtocol);
    object->addStretch();

    auto* tests = new QHBoxLayout;
    tests->addWidget(MakeBuddyLabel(QStringLiteral("Передача тестов сообщением:"), AdvEdit_TestPer));
    tests->addWidget(AdvEdit_TestPer);
    tests->addWidget(MakeBuddyLabel(QStringLiteral("в"), AdvEdit_TestHou));
    tests->addWidget(AdvEdit_TestHou);
    tests->addWidget(MakeBuddyLabel(QStringLiteral(":"), AdvEdit_TestMin));
    tests->addWidget(AdvEdit_TestMin);
    tests->addStretch();

    auto* layout = new QVBoxLayout(group);
    layout->addLayout(object);
    layout->addLayout(tests);
    return group;
}

QWidget* GprsTab::buildKeepAliveGroup()
{
    const QString title = QStringLiteral("Передачи для поддержки GPRS сессии");
    auto* group = new QGroupBox(title, this);
    CheckEnTst = new QCheckBox(group);
    CheckEnTst->setObjectName(QStringLiteral("CheckEnTst"));
    // The check box has no text of its own, so the group title serves as its accessible name.
    CheckEnTst->setAccessibleName(title);
    EDIT_Test = makeField(group, QStringLiteral("EDIT_Test"), GprsField::KeepAliveMessage, kKeepAliveWidth);
    SetHint(EDIT_Test, QStringLiteral("Тестовое сообщение"), true);
    AdvEditHeartHexSufix =
        makeField(group, QStringLiteral("AdvEditHeartHexSufix"), GprsField::KeepAliveSuffix, kTwoDigitWidth, true);
    SetHint(AdvEditHeartHexSufix, QStringLiteral("Suffix in HEX"), true);
    EDIT_TestPer = makeField(group, QStringLiteral("EDIT_TestPer"), GprsField::KeepAlivePeriod, kPeriodWidth, true);
    sCheckBoxVerConn = new QCheckBox(QStringLiteral("Проверять соединение"), group);
    sCheckBoxVerConn->setObjectName(QStringLiteral("sCheckBoxVerConn"));

    auto* message = new QHBoxLayout;
    message->addWidget(CheckEnTst);
    message->addWidget(EDIT_Test);
    message->addWidget(MakeBuddyLabel(QStringLiteral("$"), AdvEditHeartHexSufix));
    message->addWidget(AdvEditHeartHexSufix);
    message->addSpacing(8);
    message->addWidget(MakeBuddyLabel(QStringLiteral("Период"), EDIT_TestPer));
    message->addWidget(EDIT_TestPer);
    // The label gives the period's unit: a period of 12 means 12 × 5 = 60 seconds.
    message->addWidget(new QLabel(QStringLiteral("*5 сек"), group));
    message->addStretch();

    auto* layout = new QVBoxLayout(group);
    layout->addLayout(message);
    layout->addWidget(sCheckBoxVerConn);
    return group;
}

QWidget* GprsTab::buildSimGroup(int sim)
{
    auto* group = new QGroupBox(simName(sim), this);
    // A reference into accessPoints_, so assigning point stores the new field in the tab's array.
    QLineEdit*& point = accessPoints_[sim];
    point = makeField(group, QStringLiteral("AdvEdit_POINT_%1").arg(sim + 1), GprsField::AccessPoint);

    auto* grid = new QGridLayout(group);
    // Layout rows: row 0 holds the access point caption across both columns and row 1 its field.
    // Row 2 holds the two column captions, and server n (zero-based) sits on row 3 + n.
    grid->addWidget(MakeBuddyLabel(QStringLiteral("Точка доступа"), point), 0, 0, 1, 2);
    grid->addWidget(point, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("\"Протокол\", \"Адресс\", Порт сервера"), group), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Локальный порт"), group), 2, 1);
    for (int server = 0; server < gprs::kServersPerSim; ++server) {
        // Example: sim 0 and server 1 give "Sim1Serv2", so the fields are named AdvEdit_Sim1Serv2
        // and AdvEdit_LocalPortSim1Serv2, with accessible name "SIM1, сервер 2".
        const QString suffix = QStringLiteral("Sim%1Serv%2").arg(sim + 1).arg(server + 1);
        const QString name = QStringLiteral("%1, сервер %2").arg(simName(sim)).arg(server + 1);
        ServerFields& fields = servers_[sim][server];
        fields.entry = makeField(group, QStringLiteral("AdvEdit_") + suffix, GprsField::ServerEntry);
        fields.entry->setToolTip(kServerHint);
        // The server fields share the column captions and have no buddy label of their own, so
        // each gets its own accessible name.
        fields.entry->setAccessibleName(name);
        fields.localPort =
            makeField(group, QStringLiteral("AdvEdit_LocalPort") + suffix, GprsField::LocalPort, kLocalPortWidth, true);
        fields.localPort->setAccessibleName(name + QStringLiteral(", локальный порт"));
        grid->addWidget(fields.entry, 3 + server, 0);
        grid->addWidget(fields.localPort, 3 + server, 1, Qt::AlignHCenter);
    }
    // Column 0 takes all the extra width; the local port column stays as wide as its fixed-width
    // fields.
    grid->setColumnStretch(0, 1);
    return group;
}

QWidget* GprsTab::buildAlternativeNumber()
{
    auto* group = new QGroupBox(this);
    AdvEditNomerAlter =
        makeField(group, QStringLiteral("AdvEditNomerAlter"), GprsField::AlternativeNumber, kAlternativeWidth);
    SetHint(AdvEditNomerAlter, QStringLiteral("\"A\" приравнивается к \"+\" при вводе номера в международном формате"),
            false);
    auto* explanation = new QLabel(QStringLiteral("(если введенный, после окончания попыток соединения в режиме GPRS \n"
                                                  "проводятся три попытки дозвона после случайной паузы от 0 до 60 секунд в\n"
                                                  "протоколе Contact ID)"),
                                   group);
    // The PlaceholderText role draws the explanation in the palette's dimmer text colour.
    explanation->setForegroundRole(QPalette::PlaceholderText);

    auto* number = new QHBoxLayout;
    number->addWidget(MakeBuddyLabel(QStringLiteral("Номер аварийной передачи в стандартном протоколе Contact ID"),
                                     AdvEditNomerAlter));
    number->addWidget(AdvEditNomerAlter);
    number->addStretch();
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(number);
    layout->addWidget(explanation);
    return group;
}

void GprsTab::load(const gprs::GprsState& state)
{
    // What a file or the communicator holds is shown as it stands, also
    // where it breaks a field's rules: a write refuses it with the field
    // named, rather than the tab changing it unseen.
    SetTextAsIs(AdvEdit_Object, state.objectNumber);
    sComboBox_ChProtocol->setCurrentIndex(state.protocolIndex);
    SetTextAsIs(AdvEdit_TestPer, state.testPeriodHours);
    SetTextAsIs(AdvEdit_TestHou, state.testStartHour);
    SetTextAsIs(AdvEdit_TestMin, state.testStartMinute);
    sCheckBoxVerConn->setChecked(state.checkConnection);
    CheckEnTst->setChecked(state.keepAliveEnabled);
    // This line must stay after the object number. Setting the object number runs the handler that
    // overwrites this field, so moving the message above it would show the derived message instead
    // of the stored one.
    SetTextAsIs(EDIT_Test, state.keepAliveMessage);
    SetTextAsIs(AdvEditHeartHexSufix, state.keepAliveSuffix);
    SetTextAsIs(EDIT_TestPer, state.keepAlivePeriod);
    for (int sim = 0; sim < gprs::kSimCount; ++sim) {
        SetTextAsIs(accessPoints_[sim], state.accessPoints[sim]);
        for (int server = 0; server < gprs::kServersPerSim; ++server) {
            SetTextAsIs(servers_[sim][server].entry, state.servers[sim][server].entry);
            SetTextAsIs(servers_[sim][server].localPort, state.servers[sim][server].localPort);
        }
    }
    SetTextAsIs(AdvEditNomerAlter, state.alternativeNumber);
    // The progress goes through showProgress rather than straight to the bar, so the range guard
    // applies and progress_ keeps the unclamped value.
    showProgress(state.progress);
}

gprs::GprsState GprsTab::state() const
{
    gprs::GprsState state;
    // Texts are read as displayed, with no validation. A field that breaks its rule is passed on
    // unchanged for the write to refuse.
    state.objectNumber = AdvEdit_Object->text();
    state.protocolIndex = sComboBox_ChProtocol->currentIndex();
    state.testPeriodHours = AdvEdit_TestPer->text();
    state.testStartHour = AdvEdit_TestHou->text();
    state.testStartMinute = AdvEdit_TestMin->text();
    state.checkConnection = sCheckBoxVerConn->isChecked();
    state.keepAliveEnabled = CheckEnTst->isChecked();
    state.keepAliveMessage = EDIT_Test->text();
    state.keepAliveSuffix = AdvEditHeartHexSufix->text();
    state.keepAlivePeriod = EDIT_TestPer->text();
    for (int sim = 0; sim < gprs::kSimCount; ++sim) {
        state.accessPoints[sim] = accessPoints_[sim]->text();
        for (int server = 0; server < gprs::kServersPerSim; ++server)
            state.servers[sim][server] = {servers_[sim][server].entry->text(), servers_[sim][server].localPort->text()};
    }
    state.alternativeNumber = AdvEditNomerAlter->text();
    // This is the progress as last given to showProgress, not the bar's clamped value.
    state.progress = progress_;
    return state;
}

void GprsTab::showProgress(const gprs::GprsProgress& progress)
{
    progress_ = progress;
    // A maximum of 0 would turn the bar into a busy indicator.
    const int maximum = std::max(progress.maximum, 1);
    ProgressbarWrite->setRange(0, maximum);
    // Example: with maximum 10, position 13 shows 10, a full bar, and position -2 shows 0.
    ProgressbarWrite->setValue(std::clamp(progress.position, 0, maximum));
}

}  // namespace nodra::ui
