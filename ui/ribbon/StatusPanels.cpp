#include "ui/ribbon/StatusPanels.h"

#include <QLabel>

namespace kidora {

StatusPanels::StatusPanels(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

QLabel *StatusPanels::addPanel(const QString &name, int width)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    // The panel's name is its description: a label with an accessible name
    // would read only that name, never the text it shows.
    label->setAccessibleDescription(name);
    label->setContentsMargins(4, 0, 4, 0);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (width > 0) {
        label->setFixedWidth(width);
        addPermanentWidget(label);
    } else {
        addWidget(label, 1);
    }
    panels_ << label;
    return label;
}

QLabel *StatusPanels::panel(const QString &name) const
{
    for (QLabel *label : panels_)
        if (label->objectName() == name) return label;
    return nullptr;
}

void StatusPanels::setPanelText(const QString &name, const QString &text)
{
    if (QLabel *label = panel(name)) label->setText(text);
}

QString StatusPanels::panelText(const QString &name) const
{
    const QLabel *label = panel(name);
    return label ? label->text() : QString();
}

} // namespace kidora
