#include "ui/grid/ModelFields.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace kidora;

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// The prepared keys used for sorting must order every pair of values exactly as
// the plain comparison does, across the kinds a grid column can hold.
TEST(CellSortKey, OrdersEveryPairAsThePlainComparison)
{
    const QList<QVariant> values = { QVariant(), QVariant(QString()), QVariant(QString("")),
        QVariant(0), QVariant(7), QVariant(-3), QVariant(2.5), QVariant(true),
        QVariant(qlonglong(9000000000)), QVariant(QString("9")), QVariant(QString("10")),
        QVariant(QString("007")), QVariant(QString("0")), QVariant(QString("abc")),
        QVariant(QString("ABC")), QVariant(QString("Abd")), QVariant(QString("D0101")),
        QVariant(QString("d0101")), QVariant(QString("12a")), QVariant(QString(" 1")),
        QVariant(QDate(2026, 1, 2)), QVariant(QDateTime(QDate(2025, 12, 31), QTime(8, 0))),
        QVariant(QString("2026-01-01")) };
    for (const QVariant &a : values) {
        for (const QVariant &b : values) {
            EXPECT_EQ(sign(compareSortKeys(CellSortKey(a), CellSortKey(b))),
                sign(compareCellValues(a, b)))
                << a.toString().toStdString() << " vs " << b.toString().toStdString();
        }
    }
}
