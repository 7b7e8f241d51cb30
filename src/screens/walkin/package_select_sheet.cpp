/*
 * Runs the package page around one choice_: input changes it, and render() then brings the widgets
 * in line. The catalog comes from AppState, whose changed signal also leads to render(); cards are
 * rebuilt only for a different catalog, add-on rows when the selected package differs from the one
 * last shown. Pictures load in detached coroutines into images_, keyed by URL, and go to whichever
 * cards and rows exist when they arrive. save() and loadImage() can outlive the page, so both
 * check a QPointer after waiting, before touching a member.
 */
#include "screens/walkin/package_select_sheet.h"

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/scroll_view.h"
#include "kit/section_header.h"
#include "kit/spinner.h"
#include "kit/themed_label.h"
#include "screens/walkin/package_card.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/catalog_images.h"
#include "services/connection.h"
#include "services/detached.h"
#include "kit/icon_button.h"
#include "widgets/queue_card.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The order matters: save() takes answer 1, the second action, as a yes.
QList<ModalAction> nudgeActions(const CatalogNudge& nudge)
{
    return {{QObject::tr("No Thanks"), ActionStyle::cancel},
            {nudgeAddLabel(nudge), ActionStyle::normal, true}};
}

// The page's own background: a pushed page covers what is beneath.
class PageBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), AppPalette::current().bg);
    }
};

}  // namespace

// Members are initialised in the order the header declares them. bar_ must stay ahead of skip_ and
// close_, which it creates, and list_ ahead of scroll_, which wraps it.
PackageSelectSheet::PackageSelectSheet(AppState& state, Registration registration,
                                       QWidget* parent)
    : Sheet(parent),
      state_(state),
      registration_(std::move(registration)),
      bar_(new NavigationBar(tr("Choose a Package"))),
      skip_(bar_->addLeadingText(tr("Skip"))),
      close_(bar_->addLeadingText(tr("Close"))),
      spinner_(new Spinner(28)),
      list_(new QWidget),
      scroll_(new ScrollView(list_)),
      cardsColumn_(new QVBoxLayout),
      addonsColumn_(new QVBoxLayout),
      errorLabel_(new ThemedLabel({}, TextRole::text, fonts::sized(14))),
      save_(new Button(QString()))
{
    auto* background = new PageBackground;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(background);
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);

    auto* column = new QVBoxLayout(list_);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto* name = new ThemedLabel(registration_.fullName(), TextRole::heading,
                                 fonts::sized(26, QFont::Bold));
    name->setWordWrap(true);
    column->addWidget(name);
    if (const QString code = shownCode(registration_); !code.isEmpty()) {
        column->addWidget(new ThemedLabel(code, TextRole::accent, fonts::sized(16, QFont::DemiBold)));
    }
    cardsColumn_->setSpacing(10);
    column->addLayout(cardsColumn_);
    addonsColumn_->setSpacing(8);
    column->addLayout(addonsColumn_);
    column->addStretch(1);

    // The spinner and the scroll view both take the stretch; render() shows exactly one of them,
    // depending on whether there is a catalog.
    layout->addWidget(spinner_, 1, Qt::AlignCenter);
    layout->addWidget(scroll_, 1);

    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(20, 8, 20, 16);
    footer->setSpacing(8);
    errorLabel_->setAlignment(Qt::AlignCenter);
    errorLabel_->setWordWrap(true);
    errorLabel_->setColor(systemColor(SystemColor::red));
    footer->addWidget(errorLabel_);
    footer->addWidget(save_);
    layout->addLayout(footer);

    connect(skip_, &QAbstractButton::clicked, this, [this] { detach(save(true), "skipping the package"); });
    connect(close_, &QAbstractButton::clicked, this, &Sheet::dismiss);
    connect(save_, &QAbstractButton::clicked, this, [this] { detach(save(false), "saving the package"); });
    connect(&state_, &AppState::changed, this, &PackageSelectSheet::render);
    // The label keeps the colour it was given, so it has to be set again when the palette changes.
    connect(&AppPalette::instance(), &AppPalette::changed, this,
            [this] { errorLabel_->setColor(systemColor(SystemColor::red)); });
    // The catalog may already be loaded, in which case no changed signal need follow to fill the
    // page.
    render();
}

QCoro::Task<std::optional<bool>> PackageSelectSheet::show(QWidget* context, AppState& state,
                                                          Registration registration)
{
    QCoro::Task<std::optional<bool>> shown =
        Navigator::present<bool>(context, new PackageSelectSheet(state, std::move(registration)));
    const std::optional<bool> result = co_await std::move(shown);
    co_return result;
}

// Returns null when no card has the id. buildCards() relies on that to notice that the chosen
// package has left the catalog.
PackageCard* PackageSelectSheet::cardFor(qint64 packageId) const
{
    for (PackageCard* c : cards_) {
        if (c->package().id == packageId) {
            return c;
        }
    }
    return nullptr;
}

AddonRow* PackageSelectSheet::addonRowFor(qint64 addonId) const
{
    for (AddonRow* r : addonRows_) {
        if (r->addon().id == addonId) {
            return r;
        }
    }
    return nullptr;
}

void PackageSelectSheet::selectPackage(qint64 packageId)
{
    const std::optional<CatalogData>& catalog = state_.catalog();
    // Clicks during a save are ignored, so they cannot switch the package while another one is
    // being sent.
    if (!catalog || saving_) {
        return;
    }
    for (const CatalogPackage& p : catalog->packages) {
        if (p.id == packageId) {
            choice_.select(p);
            render();
            return;
        }
    }
}

void PackageSelectSheet::changeQuantity(qint64 addonId, qint64 delta)
{
    choice_.change(addonId, delta);
    render();
}

// Safe to repeat, since the rebuilding steps run only on a difference. The order counts:
// buildCards() can drop or refresh the selection, so the selected id is read after it, and rows
// are rebuilt before their quantities are set.
void PackageSelectSheet::render()
{
    const std::optional<CatalogData>& catalog = state_.catalog();
    spinner_->setVisible(!catalog);
    scroll_->setVisible(catalog.has_value());
    const bool offersSkip = skipOffered(catalog);
    skip_->setVisible(offersSkip);
    skip_->setEnabled(!saving_);
    close_->setVisible(!offersSkip && failed_);
    close_->setEnabled(!saving_);
    // AppState can signal changes that leave the catalog as it was; comparing by value keeps the
    // existing cards then.
    if (catalog && catalog != shownCatalog_) {
        shownCatalog_ = catalog;
        buildCards(*catalog);
        // Makes the check below rebuild the add-on rows even if the same package is still
        // selected, since its add-ons may differ in the new catalog.
        shownPackage_.reset();
    }
    const std::optional<qint64> selectedId =
        choice_.selected ? std::optional(choice_.selected->id) : std::nullopt;
    if (catalog && selectedId != shownPackage_) {
        shownPackage_ = selectedId;
        buildAddons(*catalog);
    }
    for (PackageCard* c : cards_) {
        // With nothing selected the optional equals no id, so every card is shown unselected.
        c->setSelectedCard(selectedId == c->package().id);
    }
    for (AddonRow* r : addonRows_) {
        r->setQuantity(choice_.quantity(r->addon().id));
    }
    errorLabel_->setVisible(error_.has_value());
    errorLabel_->setText(error_.value_or(QString()));
    save_->setText(saveButtonText(catalog.value_or(CatalogData{}), choice_));
    save_->setBusy(saving_);
    save_->setEnabled(choice_.selected.has_value() && !saving_);
}

void PackageSelectSheet::buildCards(const CatalogData& catalog)
{
    for (PackageCard* c : cards_) {
        // Hiding frees the card's place in the layout at once, while deleteLater() waits for the
        // event loop, so a card whose click is still being handled is not destroyed under it.
        c->hide();
        c->deleteLater();
    }
    cards_.clear();
    for (const CatalogPackage& p : catalog.packages) {
        auto* card = new PackageCard(p);
        cards_.append(card);
        cardsColumn_->addWidget(card);
        // The id is captured by value because p refers into a catalog that may be replaced before
        // the click.
        connect(card, &QAbstractButton::clicked, this, [this, id = p.id] { selectPackage(id); });
        wantImage(p.imageUrl);
    }
    // A package no longer offered is no longer chosen.
    if (choice_.selected && !cardFor(choice_.selected->id)) {
        // The package and its quantities go, but nudged is carried over so the question is not
        // asked a second time.
        choice_ = PackageChoice{std::nullopt, {}, choice_.nudged};
    } else if (choice_.selected) {
        // Takes the new catalog's copy, so the total uses current prices. Assigning directly, not
        // through select(), leaves the quantities alone.
        choice_.selected = cardFor(choice_.selected->id)->package();
    }
    applyImages();
}

void PackageSelectSheet::buildAddons(const CatalogData& catalog)
{
    QLayoutItem* item = nullptr;
    // Walks the layout rather than addonRows_ because the section headers must go too. takeAt()
    // hands over the layout item, and deleting that does not delete its widget, hence the separate
    // deleteLater().
    while ((item = addonsColumn_->takeAt(0)) != nullptr) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    addonRows_.clear();
    const auto addSection = [&](const QString& title, const QList<CatalogAddon>& addons) {
        // An empty section gets no header either.
        if (addons.isEmpty()) {
            return;
        }
        addonsColumn_->addWidget(new SectionHeader(title));
        for (const CatalogAddon& a : addons) {
            auto* row = new AddonRow(a);
            addonRows_.append(row);
            addonsColumn_->addWidget(row);
            connect(row, &AddonRow::changeRequested, this, &PackageSelectSheet::changeQuantity);
            wantImage(a.imageUrl);
        }
    };
    addSection(tr("Add-Ons"), suggestedAddons(choice_));
    addSection(tr("You may also like"), alsoLikeAddons(catalog, choice_));
    // The new rows start without pictures; those already in images_ are handed over here.
    applyImages();
    // Tab goes from the cards to the add-ons, then to the save button.
    QWidget* previous = cards_.isEmpty() ? nullptr : cards_.last();
    for (AddonRow* r : addonRows_) {
        for (QWidget* w : {static_cast<QWidget*>(r->fewerButton()), static_cast<QWidget*>(r->moreButton())}) {
            if (previous) {
                // setTabOrder() needs both widgets in the same window, so this runs after the rows
                // were added to the layout.
                setTabOrder(previous, w);
            }
            previous = w;
        }
    }
    if (previous) {
        setTabOrder(previous, save_);
    }
}

void PackageSelectSheet::wantImage(const std::optional<QString>& url)
{
    // One fetch per URL, even when several cards share it. A finished URL stays in images_
    // whatever came back, a null image included, and is not asked for again on this page.
    if (!url || url->isEmpty() || images_.contains(*url) || fetching_.contains(*url)) {
        return;
    }
    // Marked before the load starts: without a session loadImage() can finish without suspending,
    // and a mark set afterwards would never be removed.
    fetching_.insert(*url);
    detach(loadImage(*url), "a catalog picture");
}

// The URL is taken by value because the coroutine can run on after the caller's reference is gone.
QCoro::Task<> PackageSelectSheet::loadImage(QString url)
{
    const QPointer self(this);
    const std::optional<CoreSession> session =
        state_.api() ? state_.connection().coreSession() : std::nullopt;
    QImage image;
    if (session) {
        QCoro::Task<QImage> fetched = fetchCatalogImage(*session, url, state_.timings().requestLimit);
        image = co_await std::move(fetched);
    }
    if (!self) {
        co_return;
    }
    fetching_.remove(url);
    images_.insert(url, image);
    // Goes over the current cards and rows, since those that asked for the picture may have been
    // rebuilt meanwhile.
    applyImages();
}

void PackageSelectSheet::applyImages()
{
    for (PackageCard* c : cards_) {
        if (c->thumb() && c->package().imageUrl) {
            // value() gives a null image for a URL that has not arrived, which leaves the square
            // empty.
            c->thumb()->setImage(images_.value(*c->package().imageUrl));
        }
    }
    for (AddonRow* r : addonRows_) {
        if (r->thumb() && r->addon().imageUrl) {
            r->thumb()->setImage(images_.value(*r->addon().imageUrl));
        }
    }
}

// Works in stages: perhaps one upsell question, then the request, then either closing the page or
// showing an error. Each wait lets other events in, so the page and saving_ are checked again
// where they matter.
QCoro::Task<> PackageSelectSheet::save(bool skip)
{
    if (saving_ || (!skip && !choice_.selected)) {
        co_return;
    }
    const QPointer self(this);
    if (!skip) {
        if (const std::optional<CatalogNudge> nudge = nudgeToAsk(state_.catalog(), choice_)) {
            // Set before the dialog opens, so neither a refusal nor another press while it is open
            // brings the question up again.
            choice_.nudged = true;
            QCoro::Task<std::optional<int>> asking = Dialog::show(
                this, nudge->addon.name, nudgeQuestion(*nudge), nudgeActions(*nudge));
            const std::optional<int> answer = co_await std::move(asking);
            if (!self) {
                co_return;
            }
            // "No Thanks" (0) and a dialog closed without an answer both go on to save without the
            // add-on.
            if (answer == 1) {
                choice_.change(nudge->addon.id, 1);
            }
        }
    }
    // Another call may have started saving while the question was open; this one then stops
    // instead of sending a second request.
    if (saving_) {
        co_return;
    }
    saving_ = true;
    error_.reset();
    render();
    // The local shared_ptr keeps the backend alive across the wait, even if AppState lets go of
    // it.
    const std::shared_ptr<Backend> api = state_.api();
    const qint64 id = registration_.id;
    // These stay empty for "Skip", so a package selected on the page is not sent with it.
    std::optional<qint64> packageId;
    AddonQuantities quantities;
    if (!skip && choice_.selected) {
        packageId = choice_.selected->id;
        quantities = choice_.quantities;
    }
    bool saved = false;
    // Without a backend saved stays false, and the page reports it like a failed request.
    if (api) {
        try {
            saved = co_await api->setCatalogSelection(id, packageId, quantities);
        } catch (const std::exception&) {
            // Reported below like a refusal.
        }
    }
    if (!self) {
        co_return;
    }
    if (saved) {
        // saving_ is left true, so no further save can start while the page closes.
        finish<bool>(true);
        co_return;
    }
    saving_ = false;
    // Never reset on this page, so "Close" stays available during later attempts wherever "Skip"
    // is not offered. The choice is kept for another try.
    failed_ = true;
    error_ = packageSaveFailed;
    render();
}

void PackageSelectSheet::keyPressEvent(QKeyEvent* event)
{
    // Only a save, "Skip" or "Close" leaves the page; Escape does what "Close" does
    // once it is offered.
    if (event->key() == Qt::Key_Escape) {
        if (close_->isVisible() && !saving_) {
            dismiss();
        }
        // Accepted even when nothing happens, so Escape goes no further than this page.
        event->accept();
        return;
    }
    Sheet::keyPressEvent(event);
}

}  // namespace vorn
