#include "ui/widgets/PopupEscape.h"

#include <QApplication>
#include <QKeyEvent>

namespace kidora {

PopupEscape::PopupEscape(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool PopupEscape::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Accepted: no shortcut takes the key, the open list gets it.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kidora
