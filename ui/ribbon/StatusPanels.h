#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

namespace kidora {

// A status bar of named text panels: a panel of width 0 takes the remaining
// width, others keep their width ("versi" 75 pixels wide at the right).
class StatusPanels : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusPanels(QWidget *parent = nullptr);

    QLabel *addPanel(const QString &name, int width = 0);
    QLabel *panel(const QString &name) const;
    void setPanelText(const QString &name, const QString &text);
    QString panelText(const QString &name) const;

private:
    QVector<QLabel *> panels_;
};

} // namespace kidora
