/*
 * Builds the labels, buttons, columns and text fields in the colours of the dark card, and paints
 * the line naming what the app is connected to. The start_look helpers return widgets without a
 * parent, so the caller must put them into a layout or otherwise own them. GlassField styles
 * itself on creation and again at each palette change; ConnectedLine repaints when its target
 * changes.
 */
#include "screens/start/start_look.h"

#include "kit/button.h"
#include "kit/kit_style.h"
#include "kit/themed_label.h"
#include "screens/start/start_screen_model.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

namespace start_look {

ThemedLabel* whiteLabel(const QString& text, const QFont& font, const QColor& color)
{
    auto* label = new ThemedLabel(text, TextRole::text, font);
    label->setColor(color);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

Button* linkButton(const QString& text)
{
    auto* button = new Button(text, Button::Kind::plain);
    button->setTint(link);
    return button;
}

QColor primaryTint(const QColor& phaseColor)
{
    // The match is exact: pass the value of startPhaseColor() itself, since a lightened or faded
    // copy of the scanning colour would come back unchanged.
    return phaseColor == startPhaseColor(StartPhase::scanning) ? QColor(0x25, 0x63, 0xEB)
                                                               : phaseColor;
}

QWidget* column(QList<QWidget*> parts, int spacing, Qt::Alignment align)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* part : parts) {
        // The layout already belongs to `box`, so each part becomes its child and is deleted with
        // it. With the default empty alignment a part fills the column's width.
        layout->addWidget(part, 0, align);
    }
    return box;
}

}  // namespace start_look

GlassField::GlassField(const QString& placeholder, InputKind kind, QString extraStyle)
    : TextField(placeholder, kind), extraStyle_(std::move(extraStyle))
{
    glaze();
    // After the kit's own restyle, which follows the palette.
    connect(&AppPalette::instance(), &AppPalette::changed, this, [this] { glaze(); });
}

void GlassField::glaze()
{
    // extraStyle_ lands inside the first rule, so it must hold plain declarations such as the
    // pairing field's password character, not a selector of its own.
    setStyleSheet(QStringLiteral(
                      "QLineEdit { background-color: rgba(255, 255, 255, 0.10); color: white;"
                      " border: 1px solid rgba(255, 255, 255, 0.16); border-radius: 12px;"
                      " padding: 0 14px; selection-background-color: #2563EB; %1 }"
                      "QLineEdit:focus { border: 1px solid #38BDF8; }"
                      "QLineEdit:disabled { color: rgba(255, 255, 255, 0.45); }")
                      .arg(extraStyle_));
    // The sheet above names no placeholder colour, so it is set through the palette: white at 0x73
    // of 255, about 45 %.
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 0x73));
    setPalette(pal);
}

ConnectedLine::ConnectedLine(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ConnectedLine::setTarget(const QString& target)
{
    if (target != target_) {
        target_ = target;
        setAccessibleName(tr("Connected") + QStringLiteral(" ") + target_);
        update();
    }
}

void ConnectedLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green = startPhaseColor(StartPhase::pickStation);
    p.setPen(green);
    p.setFont(fonts::icon(20));
    p.drawText(QRect(0, 0, 22, height()), Qt::AlignCenter, QString(QChar(icons::checkCircle)));
    const QFont word = fonts::sized(15, QFont::DemiBold);
    const QString connected = tr("Connected");
    p.setFont(word);
    p.drawText(QRect(28, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, connected);
    // The name starts 8 pixels after the word. If "Connected" measures 80 pixels, `left` is 116,
    // and a 300-pixel line gives the name 184 before it is elided.
    const int left = 28 + kit::textWidth(word, connected) + 8;
    const QFont name = fonts::sized(15);
    p.setFont(name);
    p.setPen(start_look::secondary);
    p.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(name).elidedText(target_, Qt::ElideRight, width() - left));
}

}  // namespace vorn
