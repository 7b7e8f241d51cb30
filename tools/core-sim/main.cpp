// vorn-core-sim: a stand-in VORN Registration Core and its watchdog, for demos and
// end-to-end tests. See --help.

#include "core_api.h"
#include "dns_sd_announcer.h"
#include "sim_devices.h"
#include "sim_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

using namespace vorn;
using namespace vorn::sim;

namespace {

// Set by the signal handlers and polled by a timer in main(), which turns it into a normal end of
// the event loop.
std::atomic<bool> quitRequested{false};

// The text --help prints above the option list. It is a raw string, so its line breaks and column
// alignment reach the terminal as they stand here.
const char* const description =
    R"(A stand-in VORN Registration Core and watchdog for demos and end-to-end tests.

It keeps an in-memory event for today (registrations in every stage, a schedule of
online bookings, a catalog, two themes, entitlements, operations blocks), answers
every path of the Core's REST interface on the Core port, and the watchdog's
/status and /relaunch on the watchdog port. Every /api path but /api/status,
/api/pair, /api/device/pin and the theme's logo and background needs the device
token that pairing with the printed 8-digit code hands out.

Control paths (from this computer only; on both ports, use the watchdog port while
the Core listener is stopped):
  GET  /sim/state                 what the simulator is doing
  GET  /sim/log[?since=N]         request log: method, path, token absent/valid/invalid, status,
                                   and what an operations POST sent (closures, texts)
  POST /sim/log/clear
  POST /sim/core/stop             stop the Core listener (the watchdog keeps running)
  POST /sim/core/start            start it again (so does the watchdog's /relaunch)
  POST /sim/cloud                 {"state": "offline", "message": "..."}
  POST /sim/faults                {"delay_ms": 3000, "status": 500, "drop": false,
                                   "path_prefix": "/api/queue", "count": 2}
  POST /sim/faults/clear
  POST /sim/lookup                {"delay_ms": 2500, "refusal": "..."}: the cloud lookup
                                   answers late, or refuses with that message; {} resets
  GET  /sim/devices               paired devices (never their tokens)
  POST /sim/devices/revoke        {"id": 1} or {"name": "Camera"} or {} for all
  POST /sim/operations            {"manager": true, "training": false,
                                   "minute_choices": [10, 20]} (null: left out)
  POST /sim/theme                 {"id": "candy-cane"}
  POST /sim/config/NAME           replace stations, sections, fields, entitlements or catalog
  POST /sim/reset                 {"seed": 7, "empty": false}: a new event
  GET  /sim/outbox                texts and block closures the Core "sent"
  POST /sim/flow                  {"slow": "preview"}: with --flow, another station (or
                                   "none") becomes the slow one from now on

A rehearsal of a busy day (--flow): guests arrive at a steady pace (checked in
straight away), and the elf, camera, preview and checkout each serve one guest at
a time in queue order, one of them slower than the others, so a line builds there.
Time runs --flow-speed simulated minutes per real second; the stations measure in
their own (real) time, so at the default speed a simulated three minutes take three
seconds on the board.

With curl, send a POST that has no body as  curl -d '' URL : the server waits for
a body length on every POST.)";

// Reads a decimal port into `port` and returns whether it was valid. Text that is no unsigned
// number, such as "" or "-1", fails in toUInt; 0 and 65536 fail the range check, which also makes
// the narrowing cast lossless. On failure `port` keeps its old value.
bool parsePort(const QString& text, quint16& port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value == 0 || value > 65535) {
        return false;
    }
    port = static_cast<quint16>(value);
    return true;
}

// Ends the program with exit code 2 after one line on stderr. std::exit does not unwind the stack,
// so the local objects of main() are not destroyed on this path. Since it never returns, the
// callers can go on below it as if their check had passed.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "vorn-core-sim: %s\n", message.toUtf8().constData());
    std::exit(2);
}

}  // namespace

// Works in a fixed order: read and check the options, build the clock, devices, API and server on
// top of each other, start listening, print what a user needs to connect, then run the event loop
// until a signal asks for the end. Bad options are refused before anything listens. Returns the
// event loop's result; fail() exits with 2 instead.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vorn-core-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(description));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption listenOption(
        QStringLiteral("listen"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
        QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Core port (default 8585)."),
                                        QStringLiteral("N"), QStringLiteral("8585"));
    const QCommandLineOption watchdogOption(
        QStringLiteral("watchdog-port"),
        QStringLiteral("Watchdog port (default 8586; stations always ask 8586)."),
        QStringLiteral("N"), QStringLiteral("8586"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the event's data (default 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption emptyOption(
        QStringLiteral("empty"),
        QStringLiteral("Start with no registrations or bookings (configuration only)."));
    const QCommandLineOption crowdOption(
        QStringLiteral("registrations"),
        QStringLiteral("For load trials: N more guests today, half of them waiting for the "
                       "camera, the rest in the other stages (default 0)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption seasonOption(
        QStringLiteral("season"),
        QStringLiteral("For load trials: N registrations on the 60 earlier days (default 0)."),
        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption codeOption(
        QStringLiteral("pairing-code"),
        QStringLiteral("The 8-digit pairing code (default: a random one, printed)."),
        QStringLiteral("CODE"));
    const QCommandLineOption noPairingOption(
        QStringLiteral("no-pairing"),
        QStringLiteral("Accept every device, with or without a token."));
    const QCommandLineOption pinOption(
        QStringLiteral("pin"), QStringLiteral("The station PIN (default: a random one, printed)."),
        QStringLiteral("PIN"));
    const QCommandLineOption cloudOption(
        QStringLiteral("cloud"),
        QStringLiteral("Cloud state in /api/status: connected, reconnecting, offline, paused, "
                       "not_set_up, none (no cloud block) or any other text (default connected)."),
        QStringLiteral("STATE"), QStringLiteral("connected"));
    const QCommandLineOption nameOption(
        QStringLiteral("name"),
        QStringLiteral("DNS-SD service name (default \"VORN Core Simulator\")."),
        QStringLiteral("NAME"), QStringLiteral("VORN Core Simulator"));
    const QCommandLineOption noAnnounceOption(QStringLiteral("no-announce"),
                                              QStringLiteral("Do not announce by DNS-SD."));
    const QCommandLineOption relaunchOption(
        QStringLiteral("relaunch-delay"),
        QStringLiteral("How long a relaunched Core stays down, in ms (default 1000)."),
        QStringLiteral("MS"), QStringLiteral("1000"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
                                           QStringLiteral("Print every request."));
    const QCommandLineOption flowOption(
        QStringLiteral("flow"),
        QStringLiteral("Rehearse a busy day: guests arrive and move through the stations by "
                       "themselves, one station slower than the rest."));
    const QCommandLineOption flowArrivalsOption(
        QStringLiteral("flow-arrivals"),
        QStringLiteral("With --flow: guests arriving per simulated hour (default 30)."),
        QStringLiteral("N"), QStringLiteral("30"));
    const QCommandLineOption flowServiceOption(
        QStringLiteral("flow-service"),
        QStringLiteral("With --flow: simulated minutes each station takes for one guest "
                       "(default 1.5)."),
        QStringLiteral("MIN"), QStringLiteral("1.5"));
    const QCommandLineOption flowSlowOption(
        QStringLiteral("flow-slow"),
        QStringLiteral("With --flow: the slow station: elf, camera, preview, checkout or none "
                       "(default camera)."),
        QStringLiteral("STATION"), QStringLiteral("camera"));
    const QCommandLineOption flowSlowFactorOption(
        QStringLiteral("flow-slow-factor"),
        QStringLiteral("With --flow: how many times longer the slow station takes (default 2.5)."),
        QStringLiteral("F"), QStringLiteral("2.5"));
    const QCommandLineOption flowSpeedOption(
        QStringLiteral("flow-speed"),
        QStringLiteral("With --flow: simulated minutes per real second (default 1)."),
        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({listenOption, portOption, watchdogOption, seedOption, emptyOption,
                       crowdOption, seasonOption, codeOption, noPairingOption, pinOption, cloudOption, nameOption,
                       noAnnounceOption, relaunchOption, verboseOption, flowOption,
                       flowArrivalsOption, flowServiceOption, flowSlowOption, flowSlowFactorOption,
                       flowSpeedOption});
    // Handles --help and --version itself and exits on them, as it does on an unknown option, so
    // the code below sees only options declared above.
    parser.process(app);

    ServerOptions options;
    options.address = parser.value(listenOption);
    if (QHostAddress(options.address).isNull()) {
        fail(QStringLiteral("--listen needs an IP address, not \"%1\"").arg(options.address));
    }
    if (!parsePort(parser.value(portOption), options.corePort) ||
        !parsePort(parser.value(watchdogOption), options.watchdogPort)) {
        fail(QStringLiteral("ports are numbers from 1 to 65535"));
    }
    // One flag serves the number options below; each conversion overwrites it, so it has to be
    // tested before the next one.
    bool ok = false;
    const uint seed = parser.value(seedOption).toUInt(&ok);
    if (!ok) {
        fail(QStringLiteral("--seed needs a whole number"));
    }
    // toInt accepts a sign and fails on text outside the range of int, so negative counts need the
    // separate test. 0 is allowed and is the default.
    const int crowd = parser.value(crowdOption).toInt(&ok);
    if (!ok || crowd < 0) {
        fail(QStringLiteral("--registrations needs a whole number"));
    }
    const int season = parser.value(seasonOption).toInt(&ok);
    if (!ok || season < 0) {
        fail(QStringLiteral("--season needs a whole number"));
    }
    // 0 is valid here too and gives a relaunch without a pause.
    const int delay = parser.value(relaunchOption).toInt(&ok);
    if (!ok || delay < 0) {
        fail(QStringLiteral("--relaunch-delay needs a number of milliseconds"));
    }
    options.relaunchDelay = std::chrono::milliseconds(delay);

    // Stays empty without --flow. In that case the other --flow-... options are neither read nor
    // checked, so a bad value in them goes unnoticed.
    std::optional<FlowOptions> flow;
    if (parser.isSet(flowOption)) {
        FlowOptions f;
        const auto positive = [&](const QCommandLineOption& option, const char* name) {
            bool good = false;
            const double value = parser.value(option).toDouble(&good);
            if (!good || !(value > 0) || value > 1e6) {
                fail(QStringLiteral("--%1 needs a number above 0").arg(QLatin1String(name)));
            }
            return value;
        };
        // With the defaults, 30 guests an hour is one every 2 simulated minutes. A station at 1.5
        // minutes keeps up with that, while the slow one takes 1.5 x 2.5 = 3.75 minutes, so its
        // line grows.
        f.arrivalsPerHour = positive(flowArrivalsOption, "flow-arrivals");
        f.serviceMinutes = positive(flowServiceOption, "flow-service");
        f.slowFactor = positive(flowSlowFactorOption, "flow-slow-factor");
        f.speed = positive(flowSpeedOption, "flow-speed");
        // Trimmed and lowered before the check, so " Camera" counts as "camera".
        f.slowStation = parser.value(flowSlowOption).trimmed().toLower();
        if (!FlowOptions::knownStation(f.slowStation)) {
            fail(QStringLiteral("--flow-slow needs elf, camera, preview, checkout or none"));
        }
        // From here on an empty name means that no station is slow; the banner below relies on
        // this. The word is replaced only after the check, which has to see it as typed.
        if (f.slowStation == u"none") {
            f.slowStation.clear();
        }
        flow = f;
    }
    options.verbose = parser.isSet(verboseOption);

    // A given code and a random one pass the same check. Unlike the PIN, the code is not trimmed,
    // so it has to be typed without surrounding blanks.
    const QString code =
        parser.isSet(codeOption) ? parser.value(codeOption) : DeviceRegistry::randomDigits(8);
    if (!DeviceRegistry::isPairingCode(code)) {
        fail(QStringLiteral("--pairing-code needs exactly 8 digits"));
    }
    const QString pin = parser.isSet(pinOption) ? parser.value(pinOption).trimmed()
                                                : DeviceRegistry::randomDigits(4);
    // Tested after trimming, so a PIN made of blanks alone is refused as well.
    if (pin.isEmpty()) {
        fail(QStringLiteral("--pin needs a PIN"));
    }
    const bool pairing = !parser.isSet(noPairingOption);

    // CoreApi keeps references to the clock and the registry. Both are declared before it, so they
    // are destroyed after it; keep this order when adding objects.
    const Clock clock;
    DeviceRegistry devices(clock, code, pin, pairing);
    CoreApi api(clock, devices, SeedOptions{.seed = seed, .empty = parser.isSet(emptyOption), .crowd = crowd, .season = season});
    api.setCloud(parser.value(cloudOption), QString());
    // Called even without --flow: the empty optional then leaves the event standing still.
    api.setFlow(flow);
    SimServer server(api, options);
    // Stays null with --no-announce. The callback below holds a reference to this pointer, not a
    // copy, so the variable has to exist for as long as a queued call can run.
    std::unique_ptr<DnsSdAnnouncer> announcer;
    if (!parser.isSet(noAnnounceOption)) {
        announcer = std::make_unique<DnsSdAnnouncer>(parser.value(nameOption), options.corePort);
        // Announced while the Core listens; a Core that is down is not announced.
        server.setCoreListeningChanged([&app, &announcer](bool up) {
            // Posts the work to the thread of `app`, so the announcer's QProcess is created, used
            // and ended in one thread, whichever thread reports the change. Posted calls wait for
            // the event loop: a change reported during server.start() is acted on only once exec()
            // runs, after the banner is printed.
            QMetaObject::invokeMethod(
                &app,
                [&announcer, up] {
                    if (up) {
                        announcer->start();
                    } else {
                        announcer->stop();
                    }
                },
                Qt::QueuedConnection);
        });
    }
    QString error;
    // Comes after the callback is set, so that a report made while starting already reaches the
    // announcer.
    if (!server.start(&error)) {
        fail(error);
    }

    // The server is running by now and requests may come in, so the event is read inside
    // withCore(). Only copies leave it: two counts and one address, no references into the event.
    const auto [today, bookings, bookedEmail] = server.withCore([](CoreApi& core) {
        QString email;
        for (const Booking& b : core.event().bookings()) {
            // Takes the first booking that is not cancelled, has no registration yet and carries
            // an e-mail, since a walk-in can still meet that one. If there is none, the address
            // stays empty and the "Try" line is left out.
            if (!b.registrationId && !b.cancelled && !b.email.isEmpty()) {
                email = b.email;
                break;
            }
        }
        return std::tuple(core.event().todaysRecords().size(), core.event().bookings().size(),
                          email);
    });
    std::printf("VORN Core simulator %s\n", VORN_VERSION);
    std::printf("  Core:          %s\n", server.coreUrl().toUtf8().constData());
    std::printf("  Watchdog:      %s  (/status, /relaunch; control paths under /sim/)\n",
                server.watchdogUrl().toUtf8().constData());
    if (pairing) {
        std::printf("  Pairing code:  %s\n", code.toUtf8().constData());
    } else {
        std::printf("  Pairing:       off: every device is accepted\n");
    }
    std::printf("  Station PIN:   %s\n", pin.toUtf8().constData());
    std::printf(
        "  Event:         seed %u, %zu registrations today, %zu online bookings, cloud %s\n", seed,
        today, bookings, parser.value(cloudOption).toUtf8().constData());
    if (!bookedEmail.isEmpty()) {
        std::printf("  Try:           a walk-in with the e-mail %s meets that guest's booking\n",
                    bookedEmail.toUtf8().constData());
    }
    // %.4g drops trailing zeros, so the defaults print as 30, 1.5, 2.5 and 1. With no slow station
    // the factor is shown as 1, whatever --flow-slow-factor said.
    if (flow) {
        std::printf("  Flow:          %.4g guests an hour, %.4g min a station, %s %.4g times "
                    "slower, %.4g simulated min per second\n",
                    flow->arrivalsPerHour, flow->serviceMinutes,
                    flow->slowStation.isEmpty() ? "no station"
                                                : flow->slowStation.toUtf8().constData(),
                    flow->slowStation.isEmpty() ? 1.0 : flow->slowFactor, flow->speed);
    }
    if (QHostAddress(options.address).isLoopback()) {
        std::printf(
            "  Note:          listening on a loopback address: only this computer can "
            "connect (--listen 0.0.0.0 serves the network)\n");
    }
    // A stdout that is not a terminal is usually buffered in blocks. Without the flush, a script
    // reading the pairing code through a pipe could wait for it until the program ends.
    std::fflush(stdout);

    // The handlers only store a flag, because a signal can interrupt any code and
    // QCoreApplication::quit() is not meant to be called from there.
    std::signal(SIGINT, [](int) { quitRequested = true; });
    std::signal(SIGTERM, [](int) { quitRequested = true; });
    QTimer quitCheck;
    // Runs in the event loop, where quit() is allowed. If the flag was set before exec() began,
    // the first timeout still finds it, so an early signal is not lost.
    QObject::connect(&quitCheck, &QTimer::timeout, &app, [] {
        if (quitRequested) {
            QCoreApplication::quit();
        }
    });
    // Checked every 100 ms, which is about the longest an idle program takes to notice Ctrl+C.
    quitCheck.start(100);

    const int result = QCoreApplication::exec();
    // The server stops first, so no requests are served while the announcement is withdrawn.
    server.stop();
    // The destructor ends avahi-publish. It is done directly here because exec() has returned, so
    // a queued report that the Core went down would no longer be run.
    announcer.reset();
    std::printf("vorn-core-sim: stopped\n");
    return result;
}
