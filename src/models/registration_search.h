#pragma once

#include "models/registration.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

namespace vorn {

// The searched fields of every registration of a list in lower case, made once per
// list and laid end to end in one text: a search of all days then runs one string
// search over that text instead of lower-casing and searching the fields of tens of
// thousands of registrations one by one on every keystroke.
//
// The fields are the full name, code and e-mail in lower case and, as chosen, the
// phone as stored and the sync id: by default those of Registration::matchesQuery.
class RegistrationSearchIndex {
public:
    struct Fields {
        bool phone = true;
        bool syncId = false;
    };

    RegistrationSearchIndex() = default;
    explicit RegistrationSearchIndex(Fields fields) : fields_(fields) {}

    // Indexes `list` unless it is the list indexed last (the same shared data).
    void index(const QList<Registration>& list);
    // Whether `list` is the list indexed (the same shared data).
    bool indexes(const QList<Registration>& list) const
    {
        return list.constData() == list_.constData() && list.size() == list_.size();
    }
    const QList<Registration>& list() const { return list_; }
    // Calls `found` with the position in the list of each registration that
    // matches `term` (lower case, not empty), in the list's order, until it
    // returns false. A term with a line break matches nothing: none can be typed,
    // and it would match across two fields.
    void forEachMatch(const QString& term, const std::function<bool(qsizetype)>& found) const;
    // The ids of the indexed registrations that match `term`.
    QSet<qint64> matchingIds(const QString& term) const;
    // The first `most` registrations that match `term` and were not made on `day`
    // ("YYYY-MM-DD"), in the list's order: earlier visits of a guest searched today.
    QList<Registration> firstMatchesNotMadeOn(const QString& term, const QString& day,
                                              qsizetype most) const;
    // Whether the registration at `position` is the first of its id in the list.
    bool isFirstOfItsId(qsizetype position) const
    {
        return firstOfItsId_[static_cast<std::size_t>(position)];
    }

private:
    Fields fields_{};
    QList<Registration> list_;       // held, so that its data stays the one compared
    QString text_;                   // each registration's fields, each ended by a line break
    std::vector<qsizetype> starts_;  // where each registration's fields begin in text_
    std::vector<bool> firstOfItsId_;
};

}  // namespace vorn
