#pragma once

#include <QScrollArea>
#include <QVector>

namespace kidora {

class RoomBox;

// One sub-page of the rooms page ("1-50", "51-100", ...): a vertically
// scrolling column of up to fifty room boxes. Boxes that come into view get
// their grids built; the others stay empty frames of the right size.
class RoomSubPage : public QScrollArea
{
    Q_OBJECT
public:
    explicit RoomSubPage(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return caption_; }
    // Places the box at its position on the page (1..50): 4 pixels from the
    // left, (box height + 4) x (position - 1) + 4 from the top.
    void addBox(RoomBox *box, int position);
    const QVector<RoomBox *> &boxes() const { return boxes_; }
    // Scrolls so that the box's top edge is 4 pixels below the page's top.
    void scrollToBox(RoomBox *box);
    // Builds the grids of the boxes in view (and of the next one below).
    void buildVisibleGrids();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Boxes as wide as the page shows, so the day columns use the room there is.
    void fitBoxesToWidth();

    QString caption_;
    QWidget *content_;
    QVector<RoomBox *> boxes_;
};

} // namespace kidora
