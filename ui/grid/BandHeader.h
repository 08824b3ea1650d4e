#pragma once

#include <QStringList>
#include <QVector>
#include <QWidget>

namespace kidora {

class GroupProxyModel;
class GroupTreeView;

// A row of band captions above a grid's column header. Each band spans the
// columns of its fields and follows them as they are resized or scrolled.
class BandHeader : public QWidget
{
    Q_OBJECT
public:
    struct Band
    {
        QString caption;
        QStringList fields;
        bool resizable = true;
    };

    BandHeader(GroupTreeView *tree, GroupProxyModel *proxy, QWidget *parent = nullptr);

    void setBands(const QVector<Band> &bands);
    const QVector<Band> &bands() const { return bands_; }
    // Where a band is drawn, in this widget's coordinates (empty when none of
    // its fields is shown).
    QRect bandRect(int band) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyResizeModes();

    GroupTreeView *tree_;
    GroupProxyModel *proxy_;
    QVector<Band> bands_;
};

} // namespace kidora
