/*
 * Holds the palette in force, hands it on to Qt and builds the fonts the app draws with. apply()
 * stores the new colours first, then restyles the application, and emits changed() last, so a
 * listener that reads current() already gets the new values. The text fonts all start from sized()
 * and differ in size, weight and letter spacing, while icon() uses a family of its own.
 */
#include "theme/app_theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace vorn {

AppPalette::AppPalette() = default;

AppPalette& AppPalette::instance()
{
    static AppPalette palette;
    return palette;
}

void AppPalette::apply(const Palette& p, bool dark)
{
    // The members start out as the built-in light palette, so without applied_ a first call with
    // that same palette would return here and Qt would never be styled.
    if (applied_ && p == palette_ && dark == dark_) {
        return;
    }
    applied_ = true;
    palette_ = p;
    dark_ = dark;

    // With no QApplication the cast gives null: the colours are still stored and changed() is
    // still emitted, only Qt's own style, palette and font are left alone.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            if (QString::compare(app->style()->name(), fusion->name(), Qt::CaseInsensitive) != 0) {
                // setStyle() takes ownership of the style object; when Fusion is already in use
                // the new object goes unused and has to be deleted here.
                QApplication::setStyle(fusion);
            } else {
                delete fusion;
            }
        }
        QPalette qp;
        qp.setColor(QPalette::Window, p.bg);
        qp.setColor(QPalette::WindowText, p.text);
        qp.setColor(QPalette::Base, p.bgSecondary);
        qp.setColor(QPalette::AlternateBase, p.panel);
        qp.setColor(QPalette::Text, p.text);
        qp.setColor(QPalette::PlaceholderText, p.textSecondary);
        qp.setColor(QPalette::Button, p.panel);
        qp.setColor(QPalette::ButtonText, p.accent);
        qp.setColor(QPalette::BrightText, p.heading);
        qp.setColor(QPalette::Highlight, p.accent);
        qp.setColor(QPalette::HighlightedText, Qt::white);
        qp.setColor(QPalette::Link, p.accent);
        qp.setColor(QPalette::ToolTipBase, p.panel);
        qp.setColor(QPalette::ToolTipText, p.text);
        qp.setColor(QPalette::Mid, p.separator);
        qp.setColor(QPalette::Midlight, p.separator);
        qp.setColor(QPalette::Light, p.panel);
        qp.setColor(QPalette::Dark, p.separator);
        // The alpha is 0x99 (153 of 255, 60%) in the dark look and 0x33 (51, 20%) in the light
        // one.
        qp.setColor(QPalette::Shadow, QColor(0, 0, 0, dark ? 0x99 : 0x33));
        // The calls above name no colour group and so set the role for all groups, Disabled
        // included. These overrides must come after them or they would be overwritten.
        qp.setColor(QPalette::Disabled, QPalette::Text, p.textSecondary);
        qp.setColor(QPalette::Disabled, QPalette::WindowText, p.textSecondary);
        qp.setColor(QPalette::Disabled, QPalette::ButtonText, p.textSecondary);
        QApplication::setPalette(qp);
        QApplication::setFont(fonts::body());
    }
    Q_EMIT changed();
}

namespace fonts {

namespace {
const QString kFamily = QStringLiteral("Inter");
}

QFont sized(double pixels, int weight)
{
    QFont f(kFamily);
    // Pixel sizes are whole numbers in QFont, so a fraction is rounded: 12.5 becomes 13.
    f.setPixelSize(qRound(pixels));
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

QFont body()
{
    QFont f = sized(17);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.41);
    return f;
}

QFont navigationTitle()
{
    QFont f = sized(17, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.41);
    return f;
}

QFont largeTitle()
{
    QFont f = sized(34, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.41);
    return f;
}

QFont tabLabel()
{
    QFont f = sized(10);
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.24);
    return f;
}

QFont picker()
{
    return sized(21);
}

QFont icon(double pixels)
{
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(qRound(pixels));
    return f;
}

}  // namespace fonts
}  // namespace vorn
