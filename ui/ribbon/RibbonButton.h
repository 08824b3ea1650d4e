#pragma once

#include <QToolButton>

namespace kidora {

// A ribbon button that answers being checked from outside its action the way
// it answers a click. A screen reader toggles a checkable button rather than
// clicking it; a plain tool button would then only copy the new state to its
// action, so a page button would look down without showing its page.
class RibbonButton : public QToolButton
{
    Q_OBJECT
public:
    using QToolButton::QToolButton;

protected:
    void checkStateSet() override;
};

} // namespace kidora
