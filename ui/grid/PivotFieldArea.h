#pragma once

#include <QFrame>
#include <QToolButton>

namespace kidora {

// A field of the pivot grid as a button: drag it to another area, or click it
// for a menu of the areas it can go to (the same without a mouse).
class PivotFieldButton : public QToolButton
{
    Q_OBJECT
public:
    static QString mimeType() { return QStringLiteral("application/x-kidora-pivot-field"); }

    PivotFieldButton(const QString &field, const QString &caption, QWidget *parent = nullptr);
    QString field() const { return field_; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString field_;
    QPoint pressedAt_;
};

// One area of the pivot grid (available fields, rows, columns or data): holds
// field buttons and takes fields dropped on it.
class PivotFieldArea : public QFrame
{
    Q_OBJECT
public:
    PivotFieldArea(const QString &name, Qt::Orientation orientation, QWidget *parent = nullptr);

    // (field, caption) pairs, in order.
    void setFields(const QVector<QPair<QString, QString>> &fields);
    QStringList fields() const;
    PivotFieldButton *button(const QString &field) const;

signals:
    void fieldDropped(const QString &field, int index);
    void fieldClicked(const QString &field, PivotFieldButton *button);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int dropIndex(const QPoint &pos) const;
    void setDropHighlight(bool on);

    QString name_;
    Qt::Orientation orientation_;
    QList<PivotFieldButton *> buttons_;
    bool highlight_ = false;
};

} // namespace kidora
