#pragma once

#include <QIdentityProxyModel>
#include <QPointer>

namespace kidora {

class ClassClashMarks;

// The class list's rows with their stored clashes: a red mark at the start of
// a clashing class's row (the first column the list shows), the kinds and the
// other classes in its tooltip and accessible description. Everything else
// passes through unchanged.
class ClashMarkModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit ClashMarkModel(QObject *parent = nullptr);

    void setMarks(ClassClashMarks *marks);
    // The field whose cell wears the mark (the list's first shown column).
    void setMarkedField(const QString &field)
    {
        markedField_ = field;
        markedColumn_ = -2;
    }

    // Whether the class of a source row has a stored clash.
    bool isMarked(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QColor markColour();

signals:
    // The marks were read again.
    void marksRead();

private:
    QString codeAt(int row) const;
    int column(const QString &field, int *cache) const;
    void marksChanged();

    QPointer<ClassClashMarks> marks_;
    QString markedField_;
    // Columns found by name once per reset of the rows (-2: not looked up).
    mutable int codeColumn_ = -2;
    mutable int markedColumn_ = -2;
};

} // namespace kidora
