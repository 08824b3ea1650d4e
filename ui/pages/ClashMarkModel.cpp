/*
 * Passes the source model through unchanged except for the decoration, tooltip and
 * accessible-description roles of one named column. It answers those roles from a ClassClashMarks
 * set for rows whose class code is marked. Column positions are looked up by field name on first
 * use and forgotten whenever rows are reset or columns change.
 */
#include "ui/pages/ClashMarkModel.h"

#include "ui/ClassClashMarks.h"
#include "ui/grid/ModelFields.h"

#include <QColor>

namespace kidora {

ClashMarkModel::ClashMarkModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
    // -2 marks a column as not looked up; a field that is not found keeps its negative lookup
    // result cached until the next reset.
    const auto forget = [this] { codeColumn_ = markedColumn_ = -2; };
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    connect(this, &QAbstractItemModel::columnsInserted, this, forget);
    connect(this, &QAbstractItemModel::columnsRemoved, this, forget);
}

int ClashMarkModel::column(const QString &field, int *cache) const
{
    if (*cache == -2) *cache = fieldColumn(sourceModel(), field);
    return *cache;
}

QColor ClashMarkModel::markColour()
{
    return QColor(220, 0, 0);
}

void ClashMarkModel::setMarks(ClassClashMarks *marks)
{
    if (marks_) disconnect(marks_, nullptr, this, nullptr);
    marks_ = marks;
    if (marks_) connect(marks_, &ClassClashMarks::changed, this, &ClashMarkModel::marksChanged);
    // Called at once so views repaint the mark column for the new set, or for no set.
    marksChanged();
}

QString ClashMarkModel::codeAt(int row) const
{
    const int c = column(QStringLiteral("KODEKLS"), &codeColumn_);
    if (c < 0) return QString();
    return sourceModel()->index(row, c).data(Qt::EditRole).toString();
}

bool ClashMarkModel::isMarked(int row) const
{
    return marks_ && !marks_->marks().isEmpty() && marks_->marks().has(codeAt(row));
}

QVariant ClashMarkModel::data(const QModelIndex &index, int role) const
{
    const bool markRole = role == Qt::DecorationRole || role == Qt::ToolTipRole
        || role == Qt::AccessibleDescriptionRole;
    // The empty-set test comes before the column check, so no code lookup is done per cell while
    // there are no marks.
    if (!markRole || !index.isValid() || !marks_ || marks_->marks().isEmpty()
        || index.column() != column(markedField_, &markedColumn_))
        return QIdentityProxyModel::data(index, role);
    const QString code = codeAt(index.row());
    if (!marks_->marks().has(code)) return QIdentityProxyModel::data(index, role);
    if (role == Qt::DecorationRole) return markColour();
    if (role == Qt::ToolTipRole)
        return QStringLiteral("Bentrok: ") + marks_->marks().kindsText(code);
    return marks_->marks().describe(code);
}

void ClashMarkModel::marksChanged()
{
    emit marksRead();
    const int c = column(markedField_, &markedColumn_);
    if (c < 0 || rowCount() == 0) return;
    // Only the marked column and the three mark roles are announced, over every row.
    emit dataChanged(index(0, c), index(rowCount() - 1, c),
        { Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole });
}

} // namespace kidora
