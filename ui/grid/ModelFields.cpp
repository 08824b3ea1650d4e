/*
 * Maps field names to model columns and back, loads every pending row of a model, and orders cell
 * values for sorting. A DataSetModel is asked directly; any other model is searched through its
 * horizontal header. compareCellValues classifies both values on each call. CellSortKey classifies
 * a value once, so compareSortKeys can reuse that work across many comparisons. Both treat empty
 * text as null and sort nulls first, then choose, in that order, a numeric, date, all-digit or
 * text comparison.
 */
#include "ui/grid/ModelFields.h"

#include "db/DataSetModel.h"
#include "db/QueryDataSet.h"

#include <QAbstractItemModel>
#include <QDateTime>

namespace kidora {

int fieldColumn(const QAbstractItemModel *model, const QString &field)
{
    if (!model || field.isEmpty()) return -1;
    if (auto *dataSetModel = qobject_cast<const DataSetModel *>(model))
        return dataSetModel->column(field);
    const int columns = model->columnCount();
    // All columns are searched by FieldNameRole before any by display text, so a caption that
    // equals another column's field name cannot shadow it; case is ignored.
    for (int role : { FieldNameRole, int(Qt::DisplayRole) }) {
        for (int c = 0; c < columns; ++c) {
            if (model->headerData(c, Qt::Horizontal, role)
                    .toString()
                    .compare(field, Qt::CaseInsensitive)
                == 0)
                return c;
        }
    }
    return -1;
}

QString fieldName(const QAbstractItemModel *model, int column)
{
    if (!model || column < 0) return {};
    if (auto *dataSetModel = qobject_cast<const DataSetModel *>(model))
        return dataSetModel->dataSet() ? dataSetModel->dataSet()->fieldNames().value(column)
                                       : QString();
    // A column without a FieldNameRole header falls back to its displayed caption.
    const QString named = model->headerData(column, Qt::Horizontal, FieldNameRole).toString();
    return named.isEmpty() ? model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                           : named;
}

void fetchAllRows(QAbstractItemModel *model)
{
    if (!model) return;
    // Repeats until the model reports nothing more to fetch, so a lazily fetching model has all of
    // its rows loaded afterwards.
    while (model->canFetchMore({}))
        model->fetchMore({});
}

namespace {

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool allDigits(const QString &s)
{
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

int compareDigits(const QString &a, const QString &b)
{
    // Leading zeros do not change the number; then the longer is the larger.
    int i = 0, j = 0;
    // Stops one short of the end, so "000" keeps its last zero and compares as "0".
    while (i < a.size() - 1 && a.at(i) == QLatin1Char('0'))
        ++i;
    while (j < b.size() - 1 && b.at(j) == QLatin1Char('0'))
        ++j;
    const int la = a.size() - i, lb = b.size() - j;
    if (la != lb) return la < lb ? -1 : 1;
    const int c = QStringView(a).mid(i).compare(QStringView(b).mid(j));
    // Equal numbers are ordered by their leading zeros, e.g. "7" before "007" (1 - 3 = -2).
    return c != 0 ? c : (a.size() - b.size());
}

} // namespace

int compareCellValues(const QVariant &a, const QVariant &b)
{
    // An empty string counts as null, so it sorts among the nulls, before every other value.
    const bool nullA = a.isNull() || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool nullB = b.isNull() || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (nullA || nullB) return nullA == nullB ? 0 : (nullA ? -1 : 1);
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Chosen by a's type; b is converted to a date-time as well.
    if (a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QString x = a.toString(), y = b.toString();
    if (allDigits(x) && allDigits(y)) return compareDigits(x, y);
    const int c = x.compare(y, Qt::CaseInsensitive);
    // Case is ignored first and decides only ties, so "ab" and "AB" stay apart but sort next to
    // each other.
    return c != 0 ? c : x.compare(y);
}

CellSortKey::CellSortKey(const QVariant &value)
    : value_(value)
{
    const bool isText = value.typeId() == QMetaType::QString;
    // The text is read before the null test, so an empty string becomes null here too.
    if (!value.isNull() && isText) text_ = value.toString();
    null_ = value.isNull() || (isText && text_.isEmpty());
    if (null_) return;
    numeric_ = isNumeric(value);
    if (numeric_) number_ = value.toDouble();
    date_ = value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
    // Non-text values, numbers and dates included, keep their string form for the digit and text
    // comparisons.
    if (!isText) text_ = value.toString();
    digits_ = allDigits(text_);
}

int compareSortKeys(const CellSortKey &a, const CellSortKey &b)
{
    if (a.null_ || b.null_) return a.null_ == b.null_ ? 0 : (a.null_ ? -1 : 1);
    if (a.numeric_ && b.numeric_)
        return a.number_ < b.number_ ? -1 : (a.number_ > b.number_ ? 1 : 0);
    // Dates go back to compareCellValues, which converts the other side to a date-time.
    if (a.date_ || b.date_) return compareCellValues(a.value_, b.value_);
    if (a.digits_ && b.digits_) return compareDigits(a.text_, b.text_);
    const int c = a.text_.compare(b.text_, Qt::CaseInsensitive);
    return c != 0 ? c : a.text_.compare(b.text_);
}

} // namespace kidora
