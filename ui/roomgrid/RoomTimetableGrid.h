#pragma once

#include "schedule/RoomTimetable.h"

#include <QLabel>
#include <QPointer>
#include <QTableWidget>

namespace kidora {

class ClassClashMarks;
class QueryDataSet;

// One room's week: a column per day, a row per period, the day names and
// period numbers in fixed headers, the period times in empty cells and every
// class as one yellow cell over its periods. The grid only shows a RoomWeek;
// what goes where is computed in schedule/RoomTimetable.
//
// Cells are addressed as in the timetable: period row p and day column d
// count from 1 (cell(p, d) is the table's item(p - 1, d - 1)). Each item's
// text is the cell's text (so screen readers read it), its tool tip the same
// full text, and a class cell keeps the class key and class code in roles.
class RoomTimetableGrid : public QTableWidget
{
    Q_OBJECT
public:
    enum Role { ClassKeyRole = Qt::UserRole + 1, ClassCodeRole, ClashMarkRole };

    explicit RoomTimetableGrid(QWidget *parent = nullptr);

    // Builds the columns, rows, headers, period times and red marks. The
    // marks stay through every fill.
    void setHeaderFrom(const RoomHeader &header);
    void setHeaderFrom(const QStringList &days, const QVector<RoomPeriod> &periods);
    const RoomHeader &roomHeader() const { return header_; }

    // Puts every cell back to its period time, then draws the week's classes.
    void fill(const RoomWeek &week);
    const RoomWeek &week() const { return week_; }
    QString roomCode() const { return week_.kodeRuang; }

    QTableWidgetItem *cell(int period, int day) const { return item(period - 1, day - 1); }
    QString cellText(int period, int day) const;
    QString cellKey(int period, int day) const;
    int cellSpan(int period, int day) const { return rowSpan(period - 1, day - 1); }

    // The label below the grid that shows the selected cell's full text: on
    // the window colour for an empty period, on blue for a class. When it
    // shares the grid's parent outside a layout it follows the grid, 4 pixels
    // below its bottom edge.
    void setDetailLabel(QLabel *label);
    QLabel *detailLabel() const { return detailLabel_; }
    // Thirteen blanks on the window colour, as when the class row changes.
    void resetDetail();

    // When set, double-clicking a class moves this class data set to it.
    void setClassDataSet(QueryDataSet *qryKelas);

    // The term's stored clashes: a class that has one is framed in red, and
    // its tool tip and accessible description name the other class, the
    // kind and the periods. Followed as they are read again.
    void setClashMarks(ClassClashMarks *marks);

    // Day columns share the grid's width (never narrower than their natural
    // 72 pixels); off, they keep that width (the class page's grid).
    void setStretchColumns(bool stretch);

    // The size that shows every cell without scrolling.
    QSize contentSize() const;
    // (periods + 1) x 20 + 4: the tallest the class page lets the grid be.
    int maximumGridHeight() const;
    QSize sizeHint() const override;

signals:
    // A class cell was double-clicked (or Enter pressed on it).
    void classActivated(const QString &kodeKls, const QString &gridKey);
    void cellSelected(int period, int day, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activate(const QModelIndex &index);
    void showDetail(int row, int column);
    void setDetail(const QString &text);
    void placeDetailLabel();
    void resetCell(QTableWidgetItem *item, int period, int day) const;
    void applyClashMarks();

    RoomHeader header_;
    RoomWeek week_;
    QPointer<QLabel> detailLabel_;
    QPointer<QueryDataSet> classDataSet_;
    QPointer<ClassClashMarks> clashMarks_;
    QPointer<QWidget> corner_;
};

} // namespace kidora
