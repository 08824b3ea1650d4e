#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace kidora {

class FlowLayout;

// The rooms page's sub-page selector: one small button per range of fifty
// rooms ("1-50", "51-100", ...), wrapping onto further lines when the page is
// narrow, so every range stays in sight however many rooms there are (tabs
// would hide the last ones behind scroll arrows).
class RoomRangeBar : public QWidget
{
    Q_OBJECT
public:
    explicit RoomRangeBar(QWidget *parent = nullptr);

    void addRange(const QString &caption);
    int count() const;
    QAbstractButton *button(int index) const;
    void setCurrent(int index);
    int current() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void rangeChosen(int index);

private:
    FlowLayout *flow_;
    QButtonGroup *group_;
    bool settingCurrent_ = false; // a page shown elsewhere is mirrored, not chosen again
};

} // namespace kidora
