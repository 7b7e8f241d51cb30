#pragma once

#include <QString>

#include <optional>

namespace vorn {

class Clock;

// The client of the Core's REST interface for one base URL and device token.
class ApiService {
public:
    ApiService(QString baseUrl, std::optional<QString> token, const Clock& clock);
    virtual ~ApiService();

    ApiService(const ApiService&) = delete;
    ApiService& operator=(const ApiService&) = delete;

    const QString& baseUrl() const { return baseUrl_; }
    const std::optional<QString>& token() const { return token_; }
    void setToken(std::optional<QString> token) { token_ = std::move(token); }

    // The device's local date as "YYYY-MM-DD".
    QString todayDateString() const;

protected:
    const Clock& clock_;

private:
    QString baseUrl_;
    std::optional<QString> token_;
};

}  // namespace vorn
