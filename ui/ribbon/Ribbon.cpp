/*
 * Builds the ribbon as a tab widget of fixed-height pages, each a row of RibbonGroups, each
 * followed by a vertical separator. tab finds a page by its exact title or makes it, and addGroup
 * inserts into that page's row ahead of a closing stretch, so groups line up from the left.
 * Lookups by caption or object name search all child widgets, so they reach items on every tab.
 * The application button is made on the first setApplicationAction and sits in the tab bar's
 * top-left corner.
 */
#include "ui/ribbon/Ribbon.h"

#include "ui/ribbon/RibbonGroup.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

namespace kidora {

namespace {
// Every tab page is fixed to this height; with the ribbon's fixed vertical size policy the ribbon
// never stretches.
constexpr int kPageHeight = 92;
}

Ribbon::Ribbon(QWidget *parent)
    : QWidget(parent)
    , tabs_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("ribbon"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    tabs_->setDocumentMode(true);
    tabs_->setUsesScrollButtons(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget *Ribbon::tab(const QString &title)
{
    // Titles are compared exactly and the first match wins, so this method never makes a second
    // tab of the same title.
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabText(i) == title) return tabs_->widget(i);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ribbonTab_%1").arg(title));
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    // darker(101) makes the page one percent darker than the Base colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::Base).darker(101));
    page->setPalette(pal);
    page->setFixedHeight(kPageHeight);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    // The stretch must stay the row's last item; addGroup counts on it.
    row->addStretch(1);
    tabs_->addTab(page, title);
    return page;
}

RibbonGroup *Ribbon::addGroup(const QString &tabTitle, const QString &caption)
{
    QWidget *page = tab(tabTitle);
    // The cast holds because every page made by tab has a QHBoxLayout.
    auto *row = static_cast<QHBoxLayout *>(page->layout());
    auto *group = new RibbonGroup(caption, page);
    // Groups stand apart by a thin line on their right.
    auto *line = new QFrame(page);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // A new page holds only the stretch (count 1), so its first group goes to 0 and its line to 1;
    // the next group then lands at 2.
    const int at = row->count() - 1; // before the closing stretch
    row->insertWidget(at, group);
    row->insertWidget(at + 1, line);
    return group;
}

RibbonGroup *Ribbon::group(const QString &caption) const
{
    // Searches every tab and returns the first group with that caption in findChildren order.
    const auto groups = findChildren<RibbonGroup *>();
    for (RibbonGroup *g : groups)
        if (g->caption() == caption) return g;
    return nullptr;
}

QStringList Ribbon::groupCaptions(const QString &tabTitle) const
{
    QStringList out;
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->tabText(i) != tabTitle) continue;
        QLayout *row = tabs_->widget(i)->layout();
        // Walks the row in layout order; separators and the stretch fail the cast and are skipped.
        for (int j = 0; j < row->count(); ++j)
            if (auto *g = qobject_cast<RibbonGroup *>(row->itemAt(j)->widget()))
                out << g->caption();
    }
    return out;
}

void Ribbon::setApplicationAction(QAction *action)
{
    // The button is made once; later calls only swap its action and names.
    if (!appButton_) {
        appButton_ = new QToolButton(this);
        appButton_->setObjectName(QStringLiteral("ribbonApplicationButton"));
        appButton_->setAutoRaise(false);
        QFont font = appButton_->font();
        font.setBold(true);
        appButton_->setFont(font);
        tabs_->setCornerWidget(appButton_, Qt::TopLeftCorner);
    }
    appButton_->setDefaultAction(action);
    // Copies the text so removing '&' leaves the action's own text untouched.
    appButton_->setAccessibleName(QString(action->text()).remove(QLatin1Char('&')));
    action->setToolTip(actionToolTip(action));
}

QWidget *Ribbon::item(const QString &name) const
{
    // An empty name returns nullptr, since findChild with an empty name would match any widget.
    return name.isEmpty() ? nullptr : findChild<QWidget *>(name);
}

QToolButton *Ribbon::button(const QString &name) const
{
    return qobject_cast<QToolButton *>(item(name));
}

QComboBox *Ribbon::comboBox(const QString &name) const
{
    return qobject_cast<QComboBox *>(item(name));
}

} // namespace kidora
