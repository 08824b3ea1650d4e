#include "ui/ribbon/RibbonButton.h"

#include <QAction>

namespace kidora {

void RibbonButton::checkStateSet()
{
    QAction *action = defaultAction();
    // The action itself setting the button brings both to the same state; only
    // a change made on the button alone differs, and it is taken as a click.
    if (action && action->isCheckable() && action->isEnabled()
        && isChecked() != action->isChecked()) {
        action->trigger();
        return;
    }
    QToolButton::checkStateSet();
}

} // namespace kidora
