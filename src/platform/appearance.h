#pragma once

#include <QObject>

namespace vorn {

// The system's light/dark setting and its changes.
class Appearance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isDark() const = 0;

Q_SIGNALS:
    void changed();
};

}  // namespace vorn
