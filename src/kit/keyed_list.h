#pragma once

#include "kit/row_stack.h"

#include <QHash>
#include <QList>

#include <type_traits>
#include <vector>

namespace vorn {

// A vertical list of rows keyed by a stable id (qint64 or QString). setItems()
// brings the rows in line with a list of items:
//   - a key that stays keeps its row widget; only `update` is called on it
//   - new keys get a row from `create`; rows of keys that left are deleted
//   - rows are reordered in place, never recreated
// so focus, hover and scroll position survive. When the keys and their order
// are unchanged and `update` reports no change, no widget is touched (no move,
// no relayout, no repaint). Duplicate keys after the first are ignored.
//
//   list->setItems(registrations,
//       [](const Registration& r) { return r.id; },
//       [this](const Registration& r) { return new QueueCard(r); },
//       [](QueueCard* card, const Registration& r) { return card->setRegistration(r); });
//
// `update` returns true when it changed the row (the row then gets measured
// again); rows compare the record they hold and return false when it is equal.
// Put the list in a ScrollView to scroll it, or in a layout as a plain column.
template <typename Key>
class KeyedList : public RowStack {
public:
    explicit KeyedList(QWidget* parent = nullptr) : RowStack(parent) {}

    template <typename Item, typename KeyOf, typename Create, typename Update>
    void setItems(const QList<Item>& items, KeyOf keyOf, Create create, Update update);

    // The row shown for `key`, or null.
    QWidget* rowFor(const Key& key) const { return byKey_.value(key); }
    const std::vector<Key>& keys() const { return keys_; }

private:
    std::vector<Key> keys_;
    QHash<Key, QWidget*> byKey_;
};

template <typename Key>
template <typename Item, typename KeyOf, typename Create, typename Update>
void KeyedList<Key>::setItems(const QList<Item>& items, KeyOf keyOf, Create create, Update update)
{
    using Row = std::remove_pointer_t<std::invoke_result_t<Create&, const Item&>>;
    static_assert(std::is_base_of_v<QWidget, Row>, "create must return a widget pointer");
    static_assert(std::is_same_v<std::invoke_result_t<Update&, Row*, const Item&>, bool>,
                  "update must say whether it changed the row");

    std::vector<Key> keys;
    keys.reserve(static_cast<size_t>(items.size()));
    for (const Item& item : items) {
        keys.push_back(keyOf(item));
    }

    // The usual poll: the same rows in the same order.
    if (keys == keys_) {
        std::vector<int> changed;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (update(static_cast<Row*>(rows()[static_cast<size_t>(i)]), items[i])) {
                changed.push_back(static_cast<int>(i));
            }
        }
        if (!changed.empty()) {
            rowsChanged(changed);
        }
        return;
    }

    QHash<Key, QWidget*> next;
    next.reserve(items.size());
    std::vector<Key> nextKeys;
    std::vector<QWidget*> order;
    std::vector<bool> fresh;
    std::vector<bool> remeasure;
    nextKeys.reserve(keys.size());
    order.reserve(keys.size());
    fresh.reserve(keys.size());
    remeasure.reserve(keys.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Key& key = keys[static_cast<size_t>(i)];
        if (next.contains(key)) {
            continue;
        }
        QWidget* row = nullptr;
        bool isNew = false;
        bool changed = false;
        if (const auto found = byKey_.constFind(key); found != byKey_.constEnd()) {
            row = found.value();
            byKey_.erase(found);
            changed = update(static_cast<Row*>(row), items[i]);
        } else {
            row = create(items[i]);
            isNew = true;
        }
        next.insert(key, row);
        nextKeys.push_back(key);
        order.push_back(row);
        fresh.push_back(isNew);
        remeasure.push_back(changed);
    }
    // What is left belongs to keys that are gone.
    dropRows(std::vector<QWidget*>(byKey_.cbegin(), byKey_.cend()));
    byKey_ = std::move(next);
    keys_ = std::move(nextKeys);
    replaceRows(std::move(order), fresh, remeasure);
}

}  // namespace vorn
