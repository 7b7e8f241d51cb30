#pragma once

#include "kit/sheet.h"
#include "screens/standalone/standalone_screen_model.h"

#include <QList>

namespace vorn {

class Button;
class ListPanel;
class ListRow;
class Pill;
class RenderScheduler;
class SheetBody;
class StandaloneStore;
class ThemedLabel;

// One guest's details and every action on the guest. It keeps no copy of the
// guest: it looks the id up in the store on every render and follows the
// store, so a status change shows at once and the sheet stays open; when the
// guest is gone it shows nothing until dismissed.
class EntryDetailSheet : public Sheet {
    Q_OBJECT
public:
    EntryDetailSheet(StandaloneStore& store, QString id, QWidget* parent = nullptr);

    const QString& id() const { return id_; }
    ThemedLabel* title() const { return title_; }
    Pill* statusPill() const { return status_; }
    const QList<ListRow*>& rows() const { return rows_; }
    Button* advanceButton() const { return advance_; }
    Button* moveBackButton() const { return moveBack_; }
    Button* editButton() const { return edit_; }
    Button* removeButton() const { return remove_; }
    Button* closeButton() const { return close_; }
    // False while the guest is gone.
    bool showsGuest() const;
    void flush();

private:
    void render();
    void setRows(const QList<EntryDetailRow>& rows);
    void openEditor();
    void removeGuest();

    StandaloneStore& store_;
    QString id_;
    RenderScheduler* renderer_;
    SheetBody* body_;
    ThemedLabel* title_;
    Pill* status_;
    ListPanel* panel_;
    QList<ListRow*> rows_;
    QList<EntryDetailRow> shownRows_;
    Button* advance_;
    Button* moveBack_;
    Button* edit_;
    Button* remove_;
    Button* close_;
};

}  // namespace vorn
