#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QVector>

#include <functional>

class QLineEdit;

namespace kidora {

// A column header with a filter row under the captions: one line edit per
// column, kept under its column while columns are resized or scrolled. The
// tree lays the header out from its size hint, so showing the filter row only
// makes the header taller; nothing else of the view moves by hand.
//
// The line edits are children of the first widget above the view that is not
// an item view (the grid's frame), laid over the header's filter strip: an
// item view shows screen readers only its cells, so boxes inside it could not
// be found there.
class FilterHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit FilterHeader(QWidget *parent = nullptr);
    ~FilterHeader() override;

    void setFilterVisible(bool visible);
    bool isFilterVisible() const { return filterVisible_; }
    // The line edit of a logical column (null when the filter row is hidden or
    // the column does not exist).
    QLineEdit *editor(int logicalIndex) const;
    void clearFilters();

    // Draws a section's captions itself (false: the usual caption) over the
    // given number of text lines (a banded grid's records on two lines).
    using CaptionPainter = std::function<bool(QPainter *, const QRect &, int logicalIndex)>;
    void setCaptionPainter(CaptionPainter painter, int lines);

    void setModel(QAbstractItemModel *model) override;
    QSize sizeHint() const override;

signals:
    void filterChanged(int logicalIndex, const QString &text);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void updateGeometries() override;
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildEditors();
    void placeEditors();
    void updateEditorNames();
    QWidget *editorHost() const;
    void watchPath(QWidget *host);
    int filterHeight() const;

    bool filterVisible_ = false;
    CaptionPainter captionPainter_;
    int captionLines_ = 1;
    QVector<QPointer<QLineEdit>> editors_;
    QVector<QPointer<QWidget>> watched_; // widgets whose moves shift the boxes
};

} // namespace kidora
