/*
 * Runs avahi-publish as a child process for as long as the service is to be announced, and turns
 * its output and its end into lines on the terminal. start() wires the signal handlers and then
 * launches the child; the handlers gather its text in output_ and read the reason for an exit from
 * there. stop(), which the destructor also calls, ends the child and frees process_, whose
 * presence marks an announcement as started.
 */
#include "dns_sd_announcer.h"

#include <QProcess>

#include <cstdio>

namespace vorn::sim {

namespace {

void say(const QString& line)
{
    std::printf("DNS-SD: %s\n", line.toUtf8().constData());
    // Flushed per line, so the text shows at once even when stdout is a pipe.
    std::fflush(stdout);
}

}  // namespace

DnsSdAnnouncer::DnsSdAnnouncer(QString name, quint16 port) : name_(std::move(name)), port_(port) {}

DnsSdAnnouncer::~DnsSdAnnouncer()
{
    stop();
}

void DnsSdAnnouncer::start()
{
    // process_ stays set after the child has ended by itself, so another attempt needs stop()
    // first.
    if (process_) {
        return;
    }
    output_.clear();
    process_ = std::make_unique<QProcess>();
    QProcess* process = process_.get();
    process->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(process, &QProcess::readyRead, process, [this, process] {
        const QString text = QString::fromUtf8(process->readAll());
        output_ += text;
        if (text.contains(QStringLiteral("Established under name"))) {
            say(QStringLiteral("announced as \"%1\" (%2, port %3)")
                    .arg(name_, QLatin1String(serviceType))
                    .arg(port_));
        }
    });
    QObject::connect(
        process, &QProcess::errorOccurred, process, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                say(
                    QStringLiteral("not announced: avahi-publish is not installed (Debian package "
                                   "avahi-utils). Stations can still connect by address."));
            }
        });
    QObject::connect(
        process, &QProcess::finished, process, [this, process](int, QProcess::ExitStatus) {
            output_ += QString::fromUtf8(process->readAll());
            // The last line of the merged output serves as the reason: "a\nb\n" is trimmed and
            // gives "b".
            const QString why = output_.trimmed().section(u'\n', -1).trimmed();
            if (why.contains(QStringLiteral("Daemon not running"), Qt::CaseInsensitive)) {
                say(
                    QStringLiteral("not announced: no Avahi daemon is running on this computer. "
                                   "Stations can still connect by address."));
            } else {
                say(QStringLiteral("not announced: avahi-publish stopped (%1). Stations can still "
                                   "connect by address.")
                        .arg(why.isEmpty() ? QStringLiteral("no reason given") : why));
            }
        });
    process->start(
        QStringLiteral("avahi-publish"),
        {QStringLiteral("-s"), name_, QLatin1String(serviceType), QString::number(port_)});
}

void DnsSdAnnouncer::stop()
{
    if (!process_) {
        return;
    }
    // The handlers go first, or the ending forced below would be reported as "not announced".
    process_->disconnect();
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        // Blocks for about four seconds at most: two after terminate(), two more after kill().
        if (!process_->waitForFinished(2000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
        say(QStringLiteral("announcement of \"%1\" withdrawn").arg(name_));
    }
    process_.reset();
}

}  // namespace vorn::sim
