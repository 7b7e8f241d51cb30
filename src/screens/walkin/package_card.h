#pragma once

#include "kit/tappable.h"
#include "models/catalog.h"

#include <QImage>
#include <QWidget>

namespace vorn {

class IconButton;
class ThemedLabel;

// A catalog picture cropped to fill a rounded square; an empty square of the
// same size until (or unless) the picture arrives.
class CatalogThumb : public QWidget {
    Q_OBJECT
public:
    explicit CatalogThumb(int side, QWidget* parent = nullptr);
    void setImage(QImage image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

// One package: picture, badge, name, description, inclusions, price and the
// reference price; a pressed card selects its package.
class PackageCard : public Tappable {
    Q_OBJECT
public:
    explicit PackageCard(const CatalogPackage& package, QWidget* parent = nullptr);

    const CatalogPackage& package() const { return package_; }
    void setSelectedCard(bool selected);
    bool isSelectedCard() const { return selected_; }
    CatalogThumb* thumb() const { return thumb_; }
    // The reference price shown struck through; null when none is shown.
    ThemedLabel* compareAtLabel() const { return compareAt_; }
    QWidget* badge() const { return badge_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CatalogPackage package_;
    bool selected_ = false;
    CatalogThumb* thumb_ = nullptr;
    ThemedLabel* compareAt_ = nullptr;
    QWidget* badge_ = nullptr;
    ThemedLabel* check_;
};

// One add-on with its quantity: minus (off at 0), the count, plus.
class AddonRow : public QWidget {
    Q_OBJECT
public:
    explicit AddonRow(const CatalogAddon& addon, QWidget* parent = nullptr);

    const CatalogAddon& addon() const { return addon_; }
    void setQuantity(qint64 quantity);
    qint64 quantity() const { return quantity_; }
    CatalogThumb* thumb() const { return thumb_; }
    IconButton* fewerButton() const { return fewer_; }
    IconButton* moreButton() const { return more_; }

Q_SIGNALS:
    void changeRequested(qint64 addonId, qint64 delta);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CatalogAddon addon_;
    qint64 quantity_ = 0;
    CatalogThumb* thumb_ = nullptr;
    IconButton* fewer_;
    ThemedLabel* count_;
    IconButton* more_;
};

}  // namespace vorn
