#pragma once

#include <QWidget>

class QVBoxLayout;

namespace vorn {

class SectionHeader;
class ThemedLabel;
class ListPanel;

// An inset, grouped list section: an optional header (SectionHeader), the rows on
// a rounded panel (the palette's panel colour, radius 10) with hairlines between
// them, and an optional footer text. The section itself is transparent; its
// outer margin is 20 at the sides and 10 below, plus 20 above when it has no
// header. Rows are usually ListRows but may be any widget; hidden rows take no
// place and get no hairline.
class ThemedListSection : public QWidget {
    Q_OBJECT
public:
    explicit ThemedListSection(const QString& header = {}, const QString& footer = {},
                               QWidget* parent = nullptr);

    void setHeader(const QString& header);
    void setFooter(const QString& footer);

    // The section owns its rows.
    void addRow(QWidget* row);
    void insertRow(int index, QWidget* row);
    void removeRow(QWidget* row);  // deletes it
    void clear();
    int rowCount() const;
    QWidget* row(int index) const;

private:
    void updateMargins();

    QVBoxLayout* layout_;
    SectionHeader* header_;
    ListPanel* panel_;
    ThemedLabel* footer_;
};

}  // namespace vorn
