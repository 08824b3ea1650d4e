/*
 * Lays out checkable buttons in an exclusive group inside a flow layout; each button's id is its
 * index in the order it was added. rangeChosen fires when a button becomes checked, unless
 * setCurrent is checking it. setCurrent raises the settingCurrent_ flag, so the change is mirrored
 * without being chosen again.
 */
#include "ui/roomgrid/RoomRangeBar.h"

#include "ui/grid/FlowLayout.h"

#include <QButtonGroup>
#include <QToolButton>

namespace kidora {

RoomRangeBar::RoomRangeBar(QWidget *parent)
    : QWidget(parent)
    , flow_(new FlowLayout(this, 3))
    , group_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("barRangeRuang"));
    setAccessibleName(QStringLiteral("Halaman ruang"));
    flow_->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    group_->setExclusive(true);
    // A range is chosen when its button goes down, whether by a click, the
    // keyboard or a screen reader's toggle (which does not click).
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // idToggled also fires for the button that goes up; only the one going down counts.
        if (checked && !settingCurrent_) emit rangeChosen(id);
    });
}

void RoomRangeBar::addRange(const QString &caption)
{
    auto *button = new QToolButton(this);
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setAccessibleName(QStringLiteral("Ruang ") + caption);
    button->setToolTip(QStringLiteral("Ruang ") + caption);
    // The id is the count before adding, so the first button gets 0, the second 1, and so on.
    group_->addButton(button, count());
    flow_->addWidget(button);
    // The first range is checked as soon as it is added, and because this goes through setCurrent
    // it emits no rangeChosen.
    if (count() == 1) setCurrent(0);
    // The parent layout is asked again for heightForWidth, as another button may wrap onto a new
    // line.
    updateGeometry();
}

int RoomRangeBar::count() const
{
    return int(group_->buttons().size());
}

QAbstractButton *RoomRangeBar::button(int index) const
{
    return group_->button(index);
}

void RoomRangeBar::setCurrent(int index)
{
    QAbstractButton *b = group_->button(index);
    // An index with no button leaves the checked one as it is.
    if (!b) return;
    settingCurrent_ = true;
    b->setChecked(true);
    settingCurrent_ = false;
}

int RoomRangeBar::current() const
{
    return group_->checkedId();
}

int RoomRangeBar::heightForWidth(int width) const
{
    return flow_->heightForWidth(width);
}

} // namespace kidora
