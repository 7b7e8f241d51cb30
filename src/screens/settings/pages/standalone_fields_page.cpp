/*
 * Switches the optional fields of the walk-in form on and off. The store owns the flags: a switch
 * writes its flag there and starts a save, and render() copies the flags back into the rows when
 * the store reports a change.
 */
#include "screens/settings/pages/standalone_fields_page.h"

#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/render_scheduler.h"
#include "kit/switch_row.h"
#include "kit/themed_list_section.h"
#include "services/detached.h"

namespace vorn {

StandaloneFieldsPage::StandaloneFieldsPage(StandaloneStore& store, QWidget* parent)
    : SettingsPage(tr("Walk-In Fields"), parent),
      store_(store),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      section_(new ThemedListSection(tr("Fields on the Add Walk-In form"),
                                     tr("Name is always required. Everything stays on this "
                                        "device."))),
      name_(new ListRow(tr("Name")))
{
    bar()->addBackButton();
    name_->setValue(tr("Always on"));
    // The name has no flag in this page, so its row is just information and does not react to
    // clicks.
    name_->setInteractive(false);
    section_->addRow(name_);
    email_ = addSwitch(tr("Email"), &StandaloneFields::email);
    phone_ = addSwitch(tr("Phone"), &StandaloneFields::phone);
    groupSize_ = addSwitch(tr("Group Size"), &StandaloneFields::groupSize);
    notes_ = addSwitch(tr("Notes"), &StandaloneFields::notes);
    addSection(section_);

    renderer_->follow(&store_, &StandaloneStore::changed);
    render();
}

// The member pointer tells the shared handler which flag to write, for example
// &StandaloneFields::email. Rows are appended to section_ at once, so the order of the calls is
// the order on the page.
SwitchRow* StandaloneFieldsPage::addSwitch(const QString& title, bool StandaloneFields::*flag)
{
    auto* row = new SwitchRow(title);
    section_->addRow(row);
    connect(row, &SwitchRow::switched, this, [this, flag](bool on) {
        // Set the flag before saving: saveFields() takes no argument and works from the store's
        // own fields.
        store_.fields().*flag = on;
        detach(store_.saveFields(), "saving the walk-in form fields");
    });
    return row;
}

void StandaloneFieldsPage::flush()
{
    renderer_->flush();
}

void StandaloneFieldsPage::render()
{
    const StandaloneFields& fields = store_.fields();
    email_->setOn(fields.email);
    phone_->setOn(fields.phone);
    groupSize_->setOn(fields.groupSize);
    notes_->setOn(fields.notes);
}

}  // namespace vorn
