#pragma once

// Announces the simulated Core by DNS-SD ("_vorn-reg._tcp") through the Avahi
// daemon, by running avahi-publish as a child process with an argument list. When
// there is no daemon, or no avahi-publish, it says so plainly on the terminal.

#include <QString>

#include <memory>

class QProcess;

namespace vorn::sim {

class DnsSdAnnouncer {
public:
    static constexpr const char* serviceType = "_vorn-reg._tcp";

    DnsSdAnnouncer(QString name, quint16 port);
    ~DnsSdAnnouncer();
    DnsSdAnnouncer(const DnsSdAnnouncer&) = delete;
    DnsSdAnnouncer& operator=(const DnsSdAnnouncer&) = delete;

    // Starts announcing (nothing when already announcing). Reports on stdout.
    void start();
    // Withdraws the announcement, as a Core that went down does.
    void stop();

private:
    QString name_;
    quint16 port_;
    std::unique_ptr<QProcess> process_;
    QString output_;
};

}  // namespace vorn::sim
