/*
 * Assembles the configurator. The constructor builds the main window, the pages and the view, runs
 * the session start-up, fills the connection controls and loads the start form. Only then does it
 * create Commands and SiteCommands, which need all of these. The port field, the link baud list,
 * the address field and the network-port menu are bound here, since they change the session's
 * connection rather than run panel operations. The command-line preselection is applied last, so
 * it overrides the defaults and installer settings set before it. Port choices and the network
 * allowance are written to InstallerSettings for later runs.
 */
#include "ui/configurator.h"

#include "codes/codes_file.h"
#include "config/field_rules.h"
#include "link/connection.h"
#include "ui/command_column.h"
#include "ui/commands.h"
#include "ui/field_binding.h"
#include "ui/installer_settings.h"
#include "ui/network_port_window.h"
#include "ui/site_commands.h"
#include "ui/tabs/codes_tab.h"
#include "ui/tabs/gprs_tab.h"
#include "ui/tabs/parameters_tab.h"
#include "ui/test_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>

namespace nodra::ui {

Configurator::Configurator(session::Session& session, const QString& programFolder,
                           const Preselection& preselection)
    : session_(session), window_(std::make_unique<MainWindow>())
{
    // The pages are built from the session image, and the view wraps the window and the parameters
    // tab, so both follow the window and precede anything that reports through the view.
    pages_ = std::make_unique<Pages>(*window_, session_.image());
    view_ = std::make_unique<WindowView>(*window_, *pages_->parameters);
    window_->setTestWindow(new TestWindow(session_.link(), *view_, window_.get()));

    // Start runs before the ports are listed and the start form is loaded, since both are read
    // from the session afterwards.
    session::Start(session_, programFolder, *view_);
    const InstallerSettings settings;
    // Named network ports and their allowance come from the installer settings; a preselected
    // timeout may replace the allowance later.
    session_.addNamedPorts(settings.networkPorts());
    session_.port().setNetworkAllowanceMs(settings.networkAllowanceMs());
    networkPortWindow_ = new NetworkPortWindow(window_.get());
    CommandColumn* column = window_->commandColumn();
    column->ComboBox2->addItems(link::LinkBaudEntries());
    column->ComboBox2->setCurrentIndex(link::kDefaultBaudIndex);
    // The list is filled before bindConnection, with the combo's signals blocked inside showPorts.
    showPorts();
    pages_->load(session_.startForm());
    pages_->gprs->load(session_.gprs());
    bindConnection();
    commands_ = new Commands(session_, *window_, *pages_, *view_, programFolder);
    // SiteCommands is handed Commands, so it must be built after it.
    siteCommands_ = new SiteCommands(session_, *window_, *pages_, *view_, *commands_);
    // The panel's exchanges run in the window's thread; between them the
    // window keeps drawing and the busy window's "Отмена" gets through.
    session_.link().setPump([] { QCoreApplication::processEvents(); });
    // Preselection runs after every binding and reuses selectPort, selectLinkBaud and
    // confirmAddress, as the controls do.
    preselect(preselection);
}

Configurator::~Configurator()
{
    // Closing the window takes the focus from the port field, which would
    // otherwise take its text as a port choice on a window half gone.
    if (window_)
        window_->commandColumn()->ComboBox1->lineEdit()->disconnect(this);
}

void Configurator::openWhenRunning(const QString& path)
{
    // A zero-delay timer defers the open until the event loop runs, so the window is up when the
    // operation reports.
    QTimer::singleShot(0, this, [this, path] {
        // The extension match ignores case, so an upper-case extension also opens as codes.
        if (path.endsWith(codes::kCodesExtension, Qt::CaseInsensitive)) {
            window_->pages()->setCurrentWidget(pages_->codes);
            commands_->openCodes(path);
        } else {
            commands_->openSettings(path);
        }
    });
}

void Configurator::showPorts()
{
    CommandColumn* column = window_->commandColumn();
    // Signals stay blocked while the list is refilled and its current entry set, so refilling does
    // not count as a port choice.
    const QSignalBlocker quiet(column->ComboBox1);
    column->showPorts(session_.ports(), session_.port().portName());
}

void Configurator::bindConnection()
{
    CommandColumn* column = window_->commandColumn();
    connect(column->AdvGlowButton1, &QPushButton::clicked, this, [this] {
        session_.refreshPorts(*view_);
        showPorts();
    });
    // A port chosen from the list, and a path typed into the field (Enter or
    // leaving it), become the port the next operation opens alike.
    connect(column->ComboBox1, &QComboBox::textActivated, this, &Configurator::choosePort);
    // editingFinished also fires when focus leaves the field, so a typed path is taken without
    // Enter.
    connect(column->ComboBox1->lineEdit(), &QLineEdit::editingFinished, this,
            [this, column] { choosePort(column->ComboBox1->currentText()); });
    // The port list's context menu: the network port's setting.
    column->ComboBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    column->ComboBox1->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    // One menu builder serves both the combo and its line edit, mapping the click point from
    // whichever widget raised it; the menu lives on the stack, and exec blocks until it closes.
    const auto portMenu = [this, column](QWidget* on, const QPoint& at) {
        QMenu menu;
        connect(menu.addAction(QStringLiteral("Сетевой порт...")), &QAction::triggered, this,
                &Configurator::editNetworkPort);
        menu.exec(on->mapToGlobal(at));
    };
    connect(column->ComboBox1, &QWidget::customContextMenuRequested, this,
            [column, portMenu](const QPoint& at) { portMenu(column->ComboBox1, at); });
    connect(column->ComboBox1->lineEdit(), &QWidget::customContextMenuRequested, this,
            [column, portMenu](const QPoint& at) { portMenu(column->ComboBox1->lineEdit(), at); });
    connect(column->ComboBox2, &QComboBox::activated, this,
            [this](int index) { session_.selectLinkBaud(index, *view_); });
    // The address field gets the address rule's key filters and selects its whole text on focus,
    // so a new address replaces the old as it is typed.
    BindField(column->Edit17, config::FieldRuleOf(config::SettingsField::Address));
    SelectAllOnFocus(column->Edit17);
    connect(column->Button2, &QPushButton::clicked, this, &Configurator::confirmAddress);
    connect(column->Edit17, &QLineEdit::returnPressed, this, &Configurator::confirmAddress);
    connect(pages_->parameters, &ParametersTab::addressConfirmed, this, &Configurator::confirmAddress);
    connect(pages_->parameters, &ParametersTab::panelBaudSelected, this, [this] {
        // The panel's own speed is a setting; choosing it only closes the port.
        if (session_.port().isOpen())
            session_.port().close();
    });
}

void Configurator::choosePort(const QString& text)
{
    // An emptied field goes back to the port in use.
    const QString name = text.trimmed();
    // A name equal to the current port only refreshes the list; pressing Enter again on the shown
    // port does not reselect it.
    if (!name.isEmpty() && name != session_.port().portName()) {
        session_.selectPort(name, *view_);
        // A network port's address is kept for the next runs.
        InstallerSettings().rememberPort(name);
    }
    // The list is redrawn in every case, so a cleared field shows the current port again.
    showPorts();
}

void Configurator::editNetworkPort()
{
    // The dialog starts from the port's allowance when it is above zero, otherwise from the
    // installer's saved value.
    networkPortWindow_->setAllowanceMs(session_.port().networkAllowanceMs() > 0 ? session_.port().networkAllowanceMs()
                                                                                : InstallerSettings().networkAllowanceMs());
    if (networkPortWindow_->exec() != QDialog::Accepted)
        return;
    // Only on acceptance does the new allowance go both to the port and to the installer settings.
    session_.port().setNetworkAllowanceMs(networkPortWindow_->allowanceMs());
    InstallerSettings().setNetworkAllowanceMs(networkPortWindow_->allowanceMs());
}

void Configurator::confirmAddress()
{
    QLineEdit* field = window_->commandColumn()->Edit17;
    // The field then shows whatever the session returns for the confirmed address, which may
    // differ from the typed text.
    field->setText(session_.confirmAddress(field->text()));
}

void Configurator::preselect(const Preselection& preselection)
{
    CommandColumn* column = window_->commandColumn();
    if (!preselection.port.isEmpty()) {
        // A preselected port goes through selectPort as a chosen one does, but is not remembered
        // in the installer settings.
        session_.selectPort(preselection.port, *view_);
        showPorts();
    }
    if (preselection.netTimeoutMs) {
        // The allowance is set for this run only; unlike editNetworkPort, nothing is saved.
        session_.port().setNetworkAllowanceMs(*preselection.netTimeoutMs);
    }
    if (preselection.baud) {
        // The speed is turned into a list index; the combo shows that index, and the session gets
        // the same one.
        const int index = link::BaudIndex(*preselection.baud);
        column->ComboBox2->setCurrentIndex(index);
        session_.selectLinkBaud(index, *view_);
    }
    if (!preselection.address.isEmpty()) {
        column->Edit17->setText(preselection.address);
        // The typed address is confirmed as if OK had been pressed.
        confirmAddress();
    }
}

}  // namespace nodra::ui
