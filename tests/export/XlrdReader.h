#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace kidora::test {

// Every cell of the first sheet as python3-xlrd reads it: the sheet name and
// per row a list of [ctype, value]; a JSON object with "skip" when python3 or
// xlrd is missing, "error" when xlrd refuses the file.
inline QJsonObject readWithXlrd(const QString &path)
{
    const char *script = R"(
import json, sys
try:
    import xlrd
except ImportError:
    print(json.dumps({"skip": "python3-xlrd is not installed"})); sys.exit(0)
try:
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
except Exception as e:
    print(json.dumps({"error": str(e)})); sys.exit(0)
sh = book.sheet_by_index(0)
rows = [[[c.ctype, c.value] for c in sh.row(r)] for r in range(sh.nrows)]
bold = [book.font_list[book.xf_list[sh.cell_xf_index(0, c)].font_index].weight >= 700 for c in range(sh.ncols)]
dates = []
for r in range(sh.nrows):
    for c in range(sh.ncols):
        if sh.cell_type(r, c) == xlrd.XL_CELL_DATE:
            dates.append(list(xlrd.xldate_as_tuple(sh.cell_value(r, c), book.datemode)))
widths = [sh.computed_column_width(c) for c in range(sh.ncols)]
print(json.dumps({"name": sh.name, "sheets": book.nsheets, "rows": rows, "headerBold": bold,
                  "dates": dates, "widths": widths}))
)";
    // Debian's interpreter first: python3-xlrd lives in its dist-packages,
    // which an interpreter of another origin on PATH does not see.
    QJsonObject result { { "skip", "python3 is not installed" } };
    for (const QString &python : { QStringLiteral("/usr/bin/python3"),
             QStandardPaths::findExecutable(QStringLiteral("python3")) }) {
        if (python.isEmpty() || !QFileInfo(python).isExecutable()) continue;
        QProcess p;
        p.start(python, { QStringLiteral("-c"), QString::fromLatin1(script), path });
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return { { "error", QString::fromLocal8Bit(p.readAllStandardError()) } };
        result = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        if (!result.contains(QStringLiteral("skip"))) break;
    }
    return result;
}

// The file converted to CSV (UTF-8) by LibreOffice headless; a null string
// with *skip set when LibreOffice is not installed.
inline QString convertWithLibreOffice(const QString &path, QString *skip)
{
    QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) soffice = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (soffice.isEmpty()) {
        *skip = QStringLiteral("LibreOffice (soffice) is not installed; "
                               "install libreoffice-calc-nogui to run this check");
        return {};
    }
    QTemporaryDir out;
    QProcess p;
    p.start(soffice,
        { QStringLiteral("-env:UserInstallation=file://") + out.path() + QStringLiteral("/profile"),
            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
            QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
            out.path(), path });
    if (!p.waitForFinished(180000)) return QStringLiteral("<LibreOffice did not finish>");
    QFile csv(
        QDir(out.path()).filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly))
        return QStringLiteral("<no CSV: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(csv.readAll());
}

} // namespace kidora::test
