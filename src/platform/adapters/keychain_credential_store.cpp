#include "platform/adapters/keychain_credential_store.h"

#include <qt6keychain/keychain.h>
#include <QCoroSignal>

#include <memory>

namespace vorn {

namespace {

struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};

template <typename JobType>
std::unique_ptr<JobType, LaterDeleter> makeJob(const QString& key)
{
    std::unique_ptr<JobType, LaterDeleter> job(new JobType(KeychainCredentialStore::serviceName));
    // The job is read after it finishes, so it must not delete itself then.
    job->setAutoDelete(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits for it; the error code says how it went. The wait begins
// before the start, as a job that fails at once finishes inside start().
QCoro::Task<QKeychain::Error> run(QKeychain::Job* job)
{
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
    co_return job->error();
}

}  // namespace

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    const auto job = makeJob<QKeychain::ReadPasswordJob>(key);
    if (co_await run(job.get()) != QKeychain::NoError) {
        co_return std::nullopt;
    }
    co_return job->textData();
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString value)
{
    const auto job = makeJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(value);
    co_await run(job.get());
}

QCoro::Task<> KeychainCredentialStore::remove(QString key)
{
    const auto job = makeJob<QKeychain::DeletePasswordJob>(key);
    co_await run(job.get());
}

}  // namespace vorn
