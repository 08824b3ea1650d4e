/*
 * Runs the node-sql-parser script over a batch of statement texts through Node.js.
 * `serverParserMissing` tells callers whether the check can run. `parseServerStatements` writes
 * the statements as a JSON array into a temporary file, runs `parse-statements.js` on that file,
 * and returns the exit code and the combined output.
 */
#include "tests/support/ServerParser.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kidora::test {

namespace {
QString sqlparseDir()
{
    // The `KIDORA_SOURCE_DIR` variable wins. Otherwise the folder is found relative to this source
    // file's path as recorded at build time.
    const QString source = qEnvironmentVariable("KIDORA_SOURCE_DIR");
    if (!source.isEmpty()) return source + QStringLiteral("/tests/sqlparse");
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../sqlparse");
}

QString nodeProgram()
{
    // Looks for "node" first and falls back to "nodejs".
    for (const char *name : { "node", "nodejs" }) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) return path;
    }
    return QString();
}
} // namespace

QString serverParserMissing()
{
    if (nodeProgram().isEmpty())
        return QStringLiteral("Node.js (node) is not installed; the T-SQL parser check is skipped");
    // A missing `package.json` inside `node_modules` is taken to mean the npm install has not been
    // run.
    if (!QFileInfo::exists(
            sqlparseDir() + QStringLiteral("/node_modules/node-sql-parser/package.json")))
        return QStringLiteral("node-sql-parser is missing: run npm ci --prefix tests/sqlparse "
                              "(scripts/install-deps.sh does); the T-SQL parser check is skipped");
    return QString();
}

ParseRun parseServerStatements(const QStringList &statements)
{
    ParseRun run;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("statements.json"));
    QFile json(file);
    if (!dir.isValid() || !json.open(QIODevice::WriteOnly)) {
        run.output = QStringLiteral("cannot write ") + file;
        return run;
    }
    json.write(QJsonDocument(QJsonArray::fromStringList(statements)).toJson());
    json.close();
    QProcess node;
    // Merged channels put the parser's stdout and stderr into one output for the test to show.
    node.setProcessChannelMode(QProcess::MergedChannels);
    node.start(nodeProgram(), { sqlparseDir() + QStringLiteral("/parse-statements.js"), file });
    // Waits at most 120 seconds. On timeout, `exitCode` keeps its default of -1 and the output
    // holds the error.
    if (!node.waitForFinished(120000)) {
        run.output = QStringLiteral("node did not finish: ") + node.errorString();
        node.kill();
        return run;
    }
    // A crashed process reports -1, the same as one that never finished.
    run.exitCode = node.exitStatus() == QProcess::NormalExit ? node.exitCode() : -1;
    run.output = QString::fromUtf8(node.readAll());
    return run;
}

} // namespace kidora::test
