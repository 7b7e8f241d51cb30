// The child of the kill test (tests/support/kill_test.h): opens the preference
// store on a file and runs one scenario's seeded burst, reporting on stdout.
//
//   vorn_kill_test_child <scenario> <preferences file> <seed> <steps> [--torn-writes]
//
// --torn-writes swaps the real preference store for one that rewrites its file
// in place, in two halves: the test's own proof that it notices a torn file.

#include "kill_test.h"
#include "platform/adapters/json_file_preferences.h"
#include "standalone_kill_scenario.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using namespace vorn;
using namespace vorn::test;

namespace {

// Every store under the kill test, by the name the test passes.
const std::map<QString, std::function<std::unique_ptr<KillTestScenario>()>> kScenarios = {
    {QStringLiteral("standalone"), [] { return std::make_unique<StandaloneKillScenario>(); }},
};

// The unsafe way to keep preferences: truncate the file and write it again.
class TornWritePreferences : public Preferences {
public:
    explicit TornWritePreferences(QString file) : file_(std::move(file))
    {
        QFile f(file_);
        if (!f.open(QIODevice::ReadOnly)) {
            return;
        }
        const auto root = nlohmann::ordered_json::parse(f.readAll().toStdString(), nullptr, false);
        if (!root.is_object()) {
            return;
        }
        for (const auto& [key, value] : root.items()) {
            if (value.is_string()) {
                values_.insert(QString::fromStdString(key),
                               QString::fromStdString(value.get<std::string>()));
            }
        }
    }

    bool contains(const QString& key) const override { return values_.contains(key); }
    std::optional<QString> text(const QString& key) const override
    {
        const auto it = values_.constFind(key);
        return it == values_.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    std::optional<bool> boolean(const QString&) const override { return std::nullopt; }
    std::optional<qint64> integer(const QString&) const override { return std::nullopt; }
    std::optional<double> real(const QString&) const override { return std::nullopt; }
    bool setText(const QString& key, const QString& value) override
    {
        values_.insert(key, value);
        return flush();
    }
    bool setBoolean(const QString&, bool) override { return false; }
    bool setInteger(const QString&, qint64) override { return false; }
    bool setReal(const QString&, double) override { return false; }
    bool remove(const QString& key) override
    {
        values_.remove(key);
        return flush();
    }

private:
    bool flush()
    {
        nlohmann::ordered_json root = nlohmann::ordered_json::object();
        for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
            root[it.key().toStdString()] = it.value().toStdString();
        }
        const QByteArray text = QByteArray::fromStdString(root.dump());
        QFile f(file_);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            return false;
        }
        const qsizetype half = text.size() / 2;
        f.write(text.left(half));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        f.write(text.mid(half));
        return true;
    }

    QString file_;
    QHash<QString, QString> values_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool seedOk = false;
    bool stepsOk = false;
    const quint32 seed = args.value(3).toUInt(&seedOk);
    const int steps = args.value(4).toInt(&stepsOk);
    const auto scenario = kScenarios.find(args.value(1));
    if (args.size() < 5 || scenario == kScenarios.end() || !seedOk || !stepsOk) {
        std::fprintf(stderr,
                     "usage: vorn_kill_test_child <scenario> <file> <seed> <steps> "
                     "[--torn-writes]\n");
        return 2;
    }
    std::unique_ptr<Preferences> preferences;
    if (args.contains(QStringLiteral("--torn-writes"))) {
        preferences = std::make_unique<TornWritePreferences>(args.at(2));
    } else {
        preferences = std::make_unique<JsonFilePreferences>(args.at(2));
    }
    KillTestReport report;
    scenario->second()->runBurst(*preferences, seed, steps, report);
    return 0;
}
