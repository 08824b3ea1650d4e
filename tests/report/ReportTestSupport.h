/*
 * Turns exported files back into plain text for comparison. pdfText runs the external pdftotext
 * program and returns what it prints. rtfText strips RTF markup with a small scanner that tracks
 * brace depth.
 */
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kidora::test {

// The text of a PDF as pdftotext reads it (poppler-utils), layout kept.
inline QString pdfText(const QString &pdf, int firstPage = 0, int lastPage = 0)
{
    // -f and -l are passed only for positive page numbers, so the defaults of 0 read the whole
    // document; "-" sends the text to standard output.
    QStringList args { QStringLiteral("-layout") };
    if (firstPage > 0) args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0) args << QStringLiteral("-l") << QString::number(lastPage);
    args << pdf << QStringLiteral("-");
    // If pdftotext cannot start or runs past 60 seconds, whatever it printed so far, possibly
    // nothing, is returned, and the caller sees missing text rather than an exception.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of an RTF document: control words and groups dropped, \u escapes
// read, \par and \page as line breaks. Fails (empty, ok false) on unbalanced braces.
inline QString rtfText(const QByteArray &rtf, bool *ok)
{
    QString out;
    int depth = 0;
    *ok = true;
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 0) *ok = false;
        } else if (c == '\\') {
            // A backslash at the very end reads as a zero byte, which is neither an escape nor a
            // letter, so the control word stays empty.
            const char n = i + 1 < rtf.size() ? rtf.at(i + 1) : 0;
            if (n == '\\' || n == '{' || n == '}') {
                out += QLatin1Char(n);
                ++i;
                continue;
            }
            // Reads the control word's letters, then an optional signed number, then one space
            // that belongs to the control word.
            int j = i + 1;
            while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf.at(j))))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            while (k < rtf.size()
                && (std::isdigit(static_cast<unsigned char>(rtf.at(k))) || rtf.at(k) == '-'))
                ++k;
            const int number = rtf.mid(j, k - j).toInt();
            if (k < rtf.size() && rtf.at(k) == ' ') ++k;
            if (word == "par" || word == "page" || word == "line")
                out += QLatin1Char('\n');
            else if (word == "tab")
                out += QLatin1Char('\t');
            else if (word == "u") {
                out += QChar(ushort(short(number)));
                if (k < rtf.size() && rtf.at(k) == '?') ++k;
            }
            // Resumes after the control word; other words such as \b or \fs24 are dropped together
            // with their number.
            i = k - 1;
        } else if (depth == 1 && c != '\n' && c != '\r') {
            out += QLatin1Char(c);
        }
    }
    // A group left open also fails the check.
    if (depth != 0) *ok = false;
    return out;
}

} // namespace kidora::test
