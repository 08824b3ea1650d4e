#pragma once

#include <QObject>
#include <QVector>

class QHeaderView;
class QTreeView;

namespace kidora {

// What a column of a list asks for: the width of its widest text (natural)
// and the least it may be given (its caption, usually).
struct ColumnWant
{
    int natural = 0;
    int least = 0;
};

// The widths of columns sharing `available` pixels, left to right. The last
// column is given only its least: its view stretches it over what is left.
// When the others add up to more than there is, the widest are cut to one
// common width, the largest that lets every column fit; narrower ones keep
// theirs and none gets less than its least.
QVector<int> shareColumnWidths(QVector<ColumnWant> columns, int available);

// Fits the shown sections of a header to `available` pixels as above; `wants`
// lists the shown sections in visual order. The header's last section should
// stretch (stretchLastSection).
void applyColumnWidths(QHeaderView *header, const QVector<int> &sections,
    const QVector<ColumnWant> &wants, int available);

// Keeps the columns of a list (a tree view) sized to their texts within the
// list's width, the last one stretching: refits when the list's width or its
// rows change (once the changes of a refill are all in) and on refit().
class ContentColumnFitter : public QObject
{
public:
    explicit ContentColumnFitter(QTreeView *view);
    void refit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refitLater();

    QTreeView *view_;
    bool pending_ = false;
};

} // namespace kidora
