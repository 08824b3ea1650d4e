#pragma once

#include "report/Expression.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace kidora::report {

// Positions and sizes are in report units: 1/96 inch, so an A4 page is about
// 794 x 1123 units. Templates, the page model and the named-object changes all
// use these units.
inline constexpr double kUnitsPerInch = 96.0;
inline constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;

// One object placed on a band.
struct ReportObject
{
    enum class Kind { Text, Line, Frame, Picture };
    Kind kind = Kind::Text;
    QString name;
    QRectF rect;
    bool visible = true;

    // Text: its lines, each may hold [expressions].
    QStringList lines;
    QFont font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false; // wrap long text inside the width (the band grows when it stretches)
    bool border = false; // a box around the text, for table cells
    QColor fill; // invalid: no background
    double penWidth = 1.0; // lines, frames and borders

    // Picture: the image read from the file named in the template.
    QImage image;
    QString imageFile;

    void setLines(const QStringList &newLines)
    {
        lines = newLines;
        compiled.reset();
    }
    // The compiled text, built on first use and dropped when the lines change.
    const CompiledText &text() const;

private:
    mutable std::shared_ptr<CompiledText> compiled;
};

// A statement that the report runs itself on the program's database.
struct ReportQuery
{
    QString name;
    QString sql;
    QVector<QPair<QString, QVariant>> params; // bound values, never pasted into sql
    bool active = false;

    void close() { active = false; }
    void setStatement(const QString &text, const QVector<QPair<QString, QVariant>> &values)
    {
        close();
        sql = text;
        params = values;
    }
};

struct ReportBand
{
    enum class Kind {
        PageHeader,
        Title,
        GroupHeader,
        MasterData,
        GroupFooter,
        Summary,
        PageFooter
    };
    Kind kind = Kind::MasterData;
    QString name;
    double height = 20;
    bool stretch = false; // grows to fit wrapped text
    QString field; // group bands: the field whose change starts a new group
    bool newPage = false; // group header: each group starts on a new page
    bool repeat = false; // group header: printed again at the top of a continued page
    QString outline; // group header: the outline entry text (may hold [expressions])
    QString dataSet; // master band: the bound data set or query by name
    QVector<ReportObject> objects;
};

struct ReportTemplate
{
    QString name;
    QString fileName;
    QSizeF pageSize { 210 * kUnitsPerMm, 297 * kUnitsPerMm };
    QMarginsF margins { 38, 38, 38, 38 };
    bool landscape = false;
    QVector<ReportQuery> queries;
    QVector<ReportBand> bands;

    ReportObject *findObject(const QString &objectName);
    ReportQuery *findQuery(const QString &queryName);
    const ReportBand *band(ReportBand::Kind kind) const;
    QVector<const ReportBand *> bandsOf(ReportBand::Kind kind) const;
    QString masterDataSet() const;
};

} // namespace kidora::report
