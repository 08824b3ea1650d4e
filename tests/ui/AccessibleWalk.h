#pragma once

// Walks a widget's accessibility tree as a screen reader sees it and lists
// what such a user could not read or do: a control without a name, a label
// whose shown text its accessible name hides, a button with no action.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>

#include <functional>

namespace kidora::test {

inline QString describe(QAccessibleInterface *iface)
{
    const QObject *object = iface->object();
    const QObject *parent = object ? object->parent() : nullptr;
    return QStringLiteral("%1 '%2' (role %3) in %4 '%5'")
        .arg(object ? QString::fromLatin1(object->metaObject()->className())
                    : QStringLiteral("cell"),
            object ? object->objectName() : iface->text(QAccessible::Name))
        .arg(int(iface->role()))
        .arg(parent ? QString::fromLatin1(parent->metaObject()->className()) : QString(),
            parent ? parent->objectName() : QString());
}

// The text a label shows, as plain text.
inline QString shownText(const QLabel *label)
{
    QString text = label->text();
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    return text.remove(QLatin1Char('&')).simplified();
}

inline bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::List:
    case QAccessible::PageTabList:
    case QAccessible::ProgressBar:
        return true;
    default:
        return false;
    }
}

inline bool isButton(QAccessible::Role role)
{
    return role == QAccessible::PushButton || role == QAccessible::CheckBox
        || role == QAccessible::RadioButton || role == QAccessible::ButtonMenu
        || role == QAccessible::ButtonDropDown;
}

// Visits every shown node under root (a table's or list's first cells only:
// they all come from one model). Returns the problems found, one per line.
inline QStringList accessibilityProblems(QWidget *root)
{
    QStringList problems;
    std::function<void(QAccessibleInterface *)> visit = [&](QAccessibleInterface *iface) {
        if (!iface || !iface->isValid() || iface->state().invisible) return;
        const QAccessible::Role role = iface->role();
        const QString name = iface->text(QAccessible::Name).simplified();
        if (isControl(role) && name.isEmpty())
            problems << QStringLiteral("no name: ") + describe(iface);
        if (auto *label = qobject_cast<QLabel *>(iface->object())) {
            const QString text = shownText(label);
            if (!text.isEmpty() && !name.contains(text))
                problems << QStringLiteral("text '%1' hidden behind name '%2': ").arg(text, name)
                        + describe(iface);
        }
        if (isButton(role) && !iface->state().disabled) {
            QAccessibleActionInterface *actions = iface->actionInterface();
            if (!actions || actions->actionNames().isEmpty())
                problems << QStringLiteral("no action: ") + describe(iface);
        }
        const bool manyCells
            = role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List;
        const int children = manyCells ? qMin(iface->childCount(), 40) : iface->childCount();
        for (int i = 0; i < children; ++i)
            visit(iface->child(i));
    };
    visit(QAccessible::queryAccessibleInterface(root));
    return problems;
}

// The first node under root of that role and name, or null.
inline QAccessibleInterface *findAccessible(
    QWidget *root, QAccessible::Role role, const QString &name)
{
    std::function<QAccessibleInterface *(QAccessibleInterface *)> find
        = [&](QAccessibleInterface *iface) -> QAccessibleInterface * {
        if (!iface || iface->state().invisible) return nullptr;
        if (iface->role() == role && iface->text(QAccessible::Name) == name) return iface;
        if (iface->role() == QAccessible::Table || iface->role() == QAccessible::Tree)
            return nullptr;
        for (int i = 0; i < iface->childCount(); ++i)
            if (QAccessibleInterface *hit = find(iface->child(i))) return hit;
        return nullptr;
    };
    return find(QAccessible::queryAccessibleInterface(root));
}

} // namespace kidora::test
