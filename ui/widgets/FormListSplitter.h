#pragma once

#include <QSplitter>

#include <functional>

class QScrollArea;

namespace kidora {

// A form above a list, split by a handle the user may drag. Until the user
// drags it, the list keeps at least the height it asks for (say twelve rows)
// and the form takes what is left, up to what it wants; a form cut short
// scrolls, and the field that takes the focus is scrolled into sight. Bars
// above and below the form (a selector, the row buttons) stay in sight.
class FormListSplitter : public QSplitter
{
    Q_OBJECT
public:
    FormListSplitter(QWidget *form, QWidget *list, QWidget *parent = nullptr);

    // The least height, in pixels, of the list's pane as laid out now.
    void setListLeast(std::function<int()> least) { listLeast_ = std::move(least); }
    QScrollArea *formArea() const { return formArea_; }
    void addAboveForm(QWidget *bar);
    void addBelowForm(QWidget *bar);
    // Shares the height again as above (also after every resize, until the
    // user has moved the handle).
    void rebalance();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *formPane_;
    QScrollArea *formArea_;
    std::function<int()> listLeast_;
    bool movedByUser_ = false;
};

} // namespace kidora
