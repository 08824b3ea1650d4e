/*
 * Builds the teaching-load report's title line and signature block for the term context's faculty.
 * The signer's title is chosen by whether the first letter of the faculty or programme code marks
 * the graduate school or a regional campus; otherwise a dean's deputy signs. Which
 * scanned-signature picture shows depends on the faculty code's first letter.
 */
#include "schedule/ReportSignature.h"

#include "schedule/InstitutionRules.h"

namespace kidora::reports {

namespace {

QChar firstLetter(const QString &code)
{
    // An empty code gives a null QChar, which equals neither 'L' nor 'P', so both signature
    // pictures stay hidden.
    return code.isEmpty() ? QChar() : code.at(0);
}

} // namespace

QString signatureDateLine()
{
    // The bracketed part is left as text for the report engine to fill in when it prints.
    return QStringLiteral("Kalvira, [FormatDateTime('d mmmm yyyy', <Date>)]");
}

TeachingLoadLayout teachingLoadLayout(const TermContext &c, double picture1X)
{
    TeachingLoadLayout layout;
    layout.titleFirstLine = QStringLiteral("BEBAN MENGAJAR DOSEN ") + c.NamaFak3;
    layout.signatureLines << signatureDateLine();
    const QChar fak = firstLetter(c.KodeFak);
    // The faculty's or the programme's first letter names the school.
    auto either = [&](bool (*rule)(const QString &)) {
        return rule(c.KodeFak.left(1)) || rule(c.KodePst.left(1));
    };
    if (either(rules::isGraduateSchool)) {
        // The graduate school signs with its director's deputy; its scanned
        // signature sits beside the institution's picture.
        layout.signatureX -= 75;
        layout.signaturePX = picture1X - 75;
        layout.signatureLines << QStringLiteral(
            "a.n. Direktur") << QStringLiteral("Wakil Direktur Bidang Akademik dan Kemahasiswaan,");
    } else if (either(rules::isRegionalCampus)) {
        layout.signatureLines << QStringLiteral("a.n. Direktur")
                              << QStringLiteral("Wakill Direktur ") + c.NamaFak3
                + QStringLiteral(" ZOB,");
    } else {
        layout.signatureLines << QStringLiteral("a.n. Dekan")
                              << QStringLiteral("Wakil Dekan I ") + c.NamaFak3
                + QStringLiteral(" ZOB,");
    }
    // The four empty lines leave room for the handwritten signature between the title and the
    // signer's name and NIP.
    layout.signatureLines << QString() << QString() << QString() << QString() << c.NamaPD1
                          << QStringLiteral("NIP. ") + c.NipPD1;
    // At most one picture shows; a faculty code starting with any other letter shows neither.
    layout.signatureLVisible = fak == QLatin1Char('L');
    layout.signaturePVisible = fak == QLatin1Char('P');
    return layout;
}

} // namespace kidora::reports
