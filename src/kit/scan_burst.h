#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace vorn {

// Recognises a USB barcode scanner, which types like a keyboard: printable
// characters with gaps far shorter than a person manages, ended by Return. It
// listens while `window` is the active window and either no text input has focus
// or `field` has; keys meant for any other input are never looked at.
//
// Nothing is held back while the burst arrives (a burst cannot be told from
// typing before its end), so a burst into `field` types there; when its Return
// shows it was a scan, the field's text is put back to what it was before the
// burst, the Return is swallowed and `scanned` is emitted with the characters.
// Anything slower, shorter, or not ended by Return is ordinary typing.
//
// It lives as long as `field` (its parent).
class ScanBurst : public QObject {
    Q_OBJECT
public:
    // Scanners send a key every few milliseconds; people rarely go under 60.
    static constexpr qint64 maxGapMs = 35;
    static constexpr int minLength = 4;

    ScanBurst(QWidget* window, QLineEdit* field);
    ~ScanBurst() override;

    // Milliseconds from any fixed start; tests move it by hand.
    void setClock(std::function<qint64()> now);

Q_SIGNALS:
    void scanned(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listensTo(QWidget* target) const;
    bool handleKey(QWidget* target, QKeyEvent* event);
    void reset();

    QPointer<QWidget> window_;
    QPointer<QLineEdit> field_;
    QElapsedTimer elapsed_;
    std::function<qint64()> now_;

    QString burst_;
    qint64 lastKeyAt_ = 0;
    QPointer<QWidget> burstTarget_;
    bool intoField_ = false;
    QString fieldBefore_;
    int cursorBefore_ = 0;
};

}  // namespace vorn
