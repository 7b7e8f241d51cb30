/*
 * Finds registrations by one substring scan over a joined text and maps each hit back to its place
 * in the list. index fills the list, the text, the start offsets and the first-of-id flags
 * together, so one position means the same registration in all of them. Both collecting queries
 * run on forEachMatch, which ends early when its callback returns false.
 */
#include "models/registration_search.h"

#include <QStringMatcher>

#include <algorithm>

namespace vorn {

void RegistrationSearchIndex::index(const QList<Registration>& list)
{
    if (indexes(list)) {
        return;
    }
    list_ = list;
    starts_.clear();
    starts_.reserve(static_cast<size_t>(list.size()));
    firstOfItsId_.clear();
    firstOfItsId_.reserve(static_cast<size_t>(list.size()));
    QSet<qint64> ids;
    ids.reserve(list.size());
    QString text;
    text.reserve(list.size() * 64);
    // A line break cannot be typed into the search field, so no term spans two
    // fields, nor two registrations.
    const QChar gap(u'\n');
    for (const Registration& r : list) {
        // Asked before the id is inserted, so the ids 5, 7, 5 give true, true, false.
        firstOfItsId_.push_back(!ids.contains(r.id));
        ids.insert(r.id);
        // Measured on the text already lowered, so a change of length in toLower cannot shift the
        // offsets that follow.
        starts_.push_back(text.size());
        QString fields = r.fullName();
        fields += gap;
        fields += r.code.value_or(QString());
        fields += gap;
        if (fields_.syncId) {
            fields += r.syncId.value_or(QString());
            fields += gap;
        }
        fields += r.email.value_or(QString());
        fields += gap;
        text += fields.toLower();
        if (fields_.phone) {
            // As stored: its digits and signs have no case to lower.
            text += r.phone.value_or(QString());
            text += gap;
        }
    }
    text_ = std::move(text);
}

void RegistrationSearchIndex::forEachMatch(const QString& term,
                                           const std::function<bool(qsizetype)>& found) const
{
    if (term.isEmpty() || term.contains(u'\n')) {
        return;
    }
    const QStringMatcher matcher(term);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = matcher.indexIn(QStringView(text_), from);
        if (at < 0) {
            return;
        }
        // The last start at or before the hit owns it: with starts 0, 40 and 90, a hit at 55 finds
        // 90 and gives position 1, as does a hit at exactly 40.
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), at);
        const qsizetype i = (next - starts_.begin()) - 1;
        if (!found(i)) {
            return;
        }
        // One match is enough for a registration: go on with the next one.
        if (next == starts_.end()) {
            return;
        }
        from = *next;
    }
}

QSet<qint64> RegistrationSearchIndex::matchingIds(const QString& term) const
{
    QSet<qint64> ids;
    forEachMatch(term, [&](qsizetype i) {
        ids.insert(list_[i].id);
        return true;
    });
    return ids;
}

QList<Registration> RegistrationSearchIndex::firstMatchesNotMadeOn(const QString& term,
                                                                   const QString& day,
                                                                   qsizetype most) const
{
    QList<Registration> found;
    forEachMatch(term, [&](qsizetype i) {
        // A match made on `day` is passed over without counting towards `most`.
        if (list_[i].createdDate() != day) {
            found.append(list_[i]);
        }
        return found.size() < most;
    });
    return found;
}

}  // namespace vorn
