#pragma once

#include "screens/settings/pages/connection_page_model.h"
#include "screens/settings/settings_page.h"

#include <QCoroTask>
#include <QPointer>

class QTimer;

namespace vorn {

class AppState;
class Button;
class ListRow;
class RenderScheduler;
class TextField;
class ThemedListSection;

// "Connection": the Core this station works with. It lists the Cores found on the
// network while it is open (scanning anew on "Discover"), takes an address typed
// by hand, and re-pairs the device. Every choice goes to AppState; a wrong
// address shows as the state's error under the list.
class ConnectionSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit ConnectionSettingsPage(AppState& state, QWidget* parent = nullptr);
    ~ConnectionSettingsPage() override;

    const ConnectionPageView& view() const { return view_; }
    bool isScanning() const { return scanning_; }
    // The rows of the listed Cores, in order.
    const QList<ListRow*>& serverRows() const { return serverRows_; }
    ListRow* scanningRow() const { return scanningRow_; }
    ListRow* noServersRow() const { return noServersRow_; }
    TextField* addressField() const { return address_; }
    Button* discoverButton() const { return discover_; }
    Button* connectButton() const { return connect_; }
    ThemedListSection* serverSection() const { return serverSection_; }
    ThemedListSection* pairingSection() const { return pairingSection_; }
    ListRow* rePairRow() const { return rePair_; }
    void flush();

    void startScan();
    // Connects to the address and shows it in the input.
    QCoro::Task<> connectTo(QString address);
    // Asks first; then forgets the pairing and goes back to the first screen.
    QCoro::Task<> requestNewPairing();

private:
    void render();
    void renderServers();

    AppState& state_;
    QPointer<AppState> stateGuard_;
    RenderScheduler* renderer_;
    QTimer* scanWindow_;
    bool scanning_ = false;
    QList<DiscoveredServer> servers_;
    ConnectionPageView view_;

    ThemedListSection* serverSection_;
    QList<ListRow*> serverRows_;
    ListRow* scanningRow_;
    ListRow* noServersRow_;
    TextField* address_;
    Button* discover_;
    Button* connect_;
    ThemedListSection* pairingSection_;
    ListRow* rePair_;
};

}  // namespace vorn
