/*
 * Lets the user find a Core, connect to it by row or by typed address, and pair the device again.
 * Discovery results, the end of the scan window, typing and changes of AppState or the palette all
 * ask the scheduler for a render. That render computes a fresh view and brings the rows and
 * buttons in line with it. Connecting and pairing run as detached coroutines, which check that the
 * page or navigator still exists after each wait. Discovery is started by the constructor and
 * stopped by the destructor.
 */
#include "screens/settings/pages/connection_settings_page.h"

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/render_scheduler.h"
#include "kit/spinner.h"
#include "kit/text_field.h"
#include "kit/themed_list_section.h"
#include "platform/system_info.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>
#include <QTimer>

namespace vorn {

namespace {

// A section row is a widget, so the layout is wrapped in one. addLayout() makes the content a
// child of the holder's layout, which then owns it.
QWidget* padded(QLayout* content)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addLayout(content);
    return holder;
}

// The order matters: the dialog answers with an index, and requestNewPairing() takes 1 as consent.
QList<ModalAction> rePairActions()
{
    return {{QObject::tr("Cancel"), ActionStyle::cancel},
            {QObject::tr("Re-Pair"), ActionStyle::normal, true}};
}

}  // namespace

ConnectionSettingsPage::ConnectionSettingsPage(AppState& state, QWidget* parent)
    : SettingsPage(tr("Connection"), parent),
      state_(state),
      stateGuard_(&state),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      scanWindow_(new QTimer(this)),
      serverSection_(new ThemedListSection(tr("Server Connection"))),
      scanningRow_(new ListRow(tr("Scanning for servers..."))),
      noServersRow_(new ListRow(tr("No servers found"))),
      address_(new TextField(QStringLiteral("http://192.168.1.10:8585"))),
      discover_(new Button(tr("Discover"), Button::Kind::tinted)),
      connect_(new Button(tr("Connect"))),
      pairingSection_(new ThemedListSection(
          tr("Device Pairing"),
          tr("If this device's pairing was revoked, re-pair to reconnect. Pairing codes are "
             "generated on the Core computer under Devices."))),
      rePair_(new ListRow(tr("Re-Pair This Device")))
{
    bar()->addBackButton();

    scanningRow_->setInteractive(false);
    scanningRow_->setTrailingWidget(new Spinner(18));
    serverSection_->addRow(scanningRow_);

    noServersRow_->setSubtitle(tr("Check this app is allowed under Local Network"));
    noServersRow_->setAccessory(ListRow::Accessory::chevron);
    serverSection_->addRow(noServersRow_);
    connect(noServersRow_, &QAbstractButton::clicked, this, [this] {
        // The platform may offer no SystemInfo; the click then does nothing.
        if (SystemInfo* system = state_.platform().system) {
            openMacLocalNetworkSettings(*system);
        }
    });

    address_->setAccessibleName(tr("Server address"));
    address_->setClearButtonEnabled(true);
    // The new hints are added to those the field already has, so none of its own are lost.
    address_->setInputMethodHints(address_->inputMethodHints() | Qt::ImhUrlCharactersOnly |
                                  Qt::ImhNoAutoUppercase);
    auto* input = new QHBoxLayout;
    input->addWidget(address_);
    serverSection_->addRow(padded(input));
    // Return takes the address as typed; the button trims it.
    connect(address_, &QLineEdit::returnPressed, this, [this] {
        if (const std::optional<QString> url = typedServerUrl(address_->text(), false)) {
            detach(connectTo(*url), "connecting to a typed address");
        }
    });

    discover_->setIcon(icons::settingsInputAntenna);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(discover_, 1);
    buttons->addWidget(connect_, 1);
    serverSection_->addRow(padded(buttons));
    connect(discover_, &QAbstractButton::clicked, this, &ConnectionSettingsPage::startScan);
    connect(connect_, &QAbstractButton::clicked, this, [this] {
        if (const std::optional<QString> url = typedServerUrl(address_->text(), true)) {
            detach(connectTo(*url), "connecting to a typed address");
        }
    });
    // Whether Connect is enabled depends on the typed text, so each change asks for a render.
    connect(address_, &QLineEdit::textChanged, renderer_, &RenderScheduler::request);
    addSection(serverSection_);

    rePair_->setAccessory(ListRow::Accessory::chevron);
    pairingSection_->addRow(rePair_);
    connect(rePair_, &QAbstractButton::clicked, this,
            [this] { detach(requestNewPairing(), "re-pairing"); });
    addSection(pairingSection_);

    if (const std::optional<QString>& url = state_.serverUrl()) {
        address_->setText(*url);
    }
    scanWindow_->setSingleShot(true);
    // Ends the scanning state but leaves discovery running. If no Core was found by now, the next
    // render swaps the scanning row for the one that says none were found.
    connect(scanWindow_, &QTimer::timeout, this, [this] {
        scanning_ = false;
        renderer_->request();
    });
    connect(&state_.discovery(), &DiscoveryService::results, this,
            [this](const QList<DiscoveredServer>& servers) {
                servers_ = servers;
                renderer_->request();
            });
    renderer_->follow(&state_, &AppState::changed);
    renderer_->follow(&AppPalette::instance(), &AppPalette::changed);
    // Comes after the timer and the discovery signal are connected, and before render(), so the
    // first picture already shows the scan in progress.
    startScan();
    render();
}

ConnectionSettingsPage::~ConnectionSettingsPage()
{
    // Discovery runs while the page is open, and no longer.
    if (stateGuard_) {
        stateGuard_->discovery().stopDiscovery();
    }
}

void ConnectionSettingsPage::flush()
{
    renderer_->flush();
}

// Restarts discovery and opens a new scan window. A call during a running window is ignored, so
// the window is not prolonged.
void ConnectionSettingsPage::startScan()
{
    if (scanning_) {
        return;
    }
    DiscoveryService& discovery = state_.discovery();
    discovery.stopDiscovery();
    scanning_ = true;
    // Starts from the Cores the service already lists, so their rows need not wait for the next
    // results signal.
    servers_ = discovery.currentServers();
    discovery.startDiscovery();
    // Discovery goes on after the window; Cores found later still appear.
    scanWindow_->start(state_.timings().connectionScan);
    renderer_->request();
}

// The address is taken by value on purpose. A click on a row passes a string held inside view_,
// and a render during the wait replaces view_, which would leave a reference dangling.
QCoro::Task<> ConnectionSettingsPage::connectTo(QString address)
{
    QPointer self(this);
    co_await state_.setServerUrl(address);
    if (!self) {
        co_return;
    }
    address_->setText(address);
}

QCoro::Task<> ConnectionSettingsPage::requestNewPairing()
{
    QPointer self(this);
    const std::optional<int> choice = co_await Dialog::show(
        this, tr("Re-Pair This Device?"),
        tr("This device will forget its current pairing and ask for a new code. On the Core "
           "computer, open VORN Registration Core, go to Devices, and tap Generate Pairing "
           "Code."),
        rePairActions());
    // Cancel answers 0 and a dialog closed without a choice gives an empty optional; both differ
    // from 1 and leave the pairing alone.
    if (!self || choice != 1) {
        co_return;
    }
    // Looked up before the wait, while the page is certain to exist. Afterwards only this guarded
    // pointer is used, so the page itself may be gone by then.
    const QPointer<Navigator> navigator = Navigator::of(this);
    co_await state_.requestNewPairing();
    // The first screen then asks for a new code once the Core refuses the device.
    if (navigator) {
        navigator->popToBase();
    }
}

void ConnectionSettingsPage::render()
{
    // Stored in a member because renderServers() reads it next and the row clicks read it later.
    view_ = connectionPageView(state_, servers_, scanning_);
    renderServers();
    scanningRow_->setVisible(view_.scanningRow);
    noServersRow_->setVisible(view_.noServersRow);
    serverSection_->setFooter(view_.footer);
    discover_->setIconSpinning(scanning_);
    discover_->setEnabled(!scanning_);
    // Uses the same rule as the button's click, so Connect is enabled exactly when a click would
    // have an address to use.
    connect_->setEnabled(typedServerUrl(address_->text(), true).has_value());
    pairingSection_->setVisible(view_.pairingSection);
}

void ConnectionSettingsPage::renderServers()
{
    // Rows are kept and refilled in place, so a listed Core that stays keeps its
    // row (and the keyboard focus on it).
    while (serverRows_.size() > view_.servers.size()) {
        serverSection_->removeRow(serverRows_.takeLast());
    }
    while (serverRows_.size() < view_.servers.size()) {
        auto* row = new ListRow;
        const qsizetype index = serverRows_.size();
        // The row captures its position, not a server, and looks the server up when clicked, so it
        // follows whatever the row was last filled with. The bounds check covers a position the
        // current view no longer has.
        connect(row, &QAbstractButton::clicked, this, [this, index] {
            if (index < view_.servers.size()) {
                detach(connectTo(view_.servers[index].baseUrl), "connecting to a listed Core");
            }
        });
        // Inserting at the server's own index keeps these rows above the scanning row, the address
        // field and the buttons, which were added to the section earlier.
        serverSection_->insertRow(static_cast<int>(index), row);
        serverRows_.append(row);
    }
    const QColor blue = systemColor(SystemColor::blue);
    // The two loops above have made both lists equally long, so the index is valid in each.
    for (qsizetype i = 0; i < serverRows_.size(); ++i) {
        ListRow* row = serverRows_[i];
        const ServerRowView& server = view_.servers[i];
        row->setTitle(server.name);
        row->setAccessibleName(server.name);
        row->setSubtitle(server.address);
        row->setAccessory(server.current ? ListRow::Accessory::checkmark
                                         : ListRow::Accessory::none);
        row->setAccessoryColor(blue);
        row->setAccessibleDescription(server.current ? tr("Selected") + QStringLiteral(". ") +
                                                           server.address
                                                     : server.address);
    }
}

}  // namespace vorn
