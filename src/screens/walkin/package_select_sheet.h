#pragma once

#include "kit/sheet.h"
#include "models/registration.h"
#include "screens/walkin/package_select_model.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>

#include <optional>

class QVBoxLayout;

namespace vorn {

class AddonRow;
class AppState;
class Button;
class NavigationBar;
class PackageCard;
class SectionHeader;
class Spinner;
class ThemedLabel;

// The page on which a package of the catalog and its add-ons are chosen for a
// registration and saved to the Core, with at most one upsell question before
// saving. Only a successful save or "Skip" closes it; when saving fails and the
// event does not allow skipping, "Close" appears so staff are never held on it.
class PackageSelectSheet : public Sheet {
    Q_OBJECT
public:
    PackageSelectSheet(AppState& state, Registration registration, QWidget* parent = nullptr);

    // Pushes the page over everything: true once saved or skipped, none when
    // left by "Close".
    static QCoro::Task<std::optional<bool>> show(QWidget* context, AppState& state,
                                                 Registration registration);

    const PackageChoice& choice() const { return choice_; }
    bool isSaving() const { return saving_; }
    const std::optional<QString>& error() const { return error_; }

    NavigationBar* navigationBar() const { return bar_; }
    Button* skipButton() const { return skip_; }
    Button* closeButton() const { return close_; }
    Button* saveButton() const { return save_; }
    ThemedLabel* errorLabel() const { return errorLabel_; }
    PackageCard* cardFor(qint64 packageId) const;
    AddonRow* addonRowFor(qint64 addonId) const;
    const QList<AddonRow*>& addonRows() const { return addonRows_; }

    // The save button (skip false) and "Skip" (skip true).
    QCoro::Task<> save(bool skip);
    void selectPackage(qint64 packageId);
    void changeQuantity(qint64 addonId, qint64 delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void buildCards(const CatalogData& catalog);
    void buildAddons(const CatalogData& catalog);
    void wantImage(const std::optional<QString>& url);
    QCoro::Task<> loadImage(QString url);
    void applyImages();

    AppState& state_;
    Registration registration_;
    PackageChoice choice_;
    bool saving_ = false;
    bool failed_ = false;  // a save failed on this page
    std::optional<QString> error_;

    NavigationBar* bar_;
    Button* skip_;
    Button* close_;
    Spinner* spinner_;
    QWidget* list_;
    QWidget* scroll_;
    QVBoxLayout* cardsColumn_;
    QVBoxLayout* addonsColumn_;
    ThemedLabel* errorLabel_;
    Button* save_;
    std::optional<CatalogData> shownCatalog_;
    std::optional<qint64> shownPackage_;
    QList<PackageCard*> cards_;
    QList<AddonRow*> addonRows_;
    QHash<QString, QImage> images_;
    QSet<QString> fetching_;
};

}  // namespace vorn
