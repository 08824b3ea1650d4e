/*
 * Holds the edit rule's refusal texts and the question for a class row still being edited.
 * classChangeRefusal(dm) picks the reason in a fixed order, classChangeAllowed shows that reason
 * as a warning, and settlePendingClassEdit asks the user what to do with an open edit before
 * moving on.
 */
#include "schedule/ClassEditRule.h"

#include "core/Prompter.h"
#include "db/Database.h"
#include "schedule/DataModule.h"
#include "schedule/TermFilters.h"

namespace kidora {

QString classChangeRefusal()
{
    return QStringLiteral("Data kelas tidak dapat diubah pada Tahun-Smt dan Kurikulum ini.");
}

QString classChangeRefusal(const TdmData &dm)
{
    if (dm.classEditAllowed()) return {};
    // A read-only session is named before any stored refusal; a stored refusal text, when there is
    // one, wins over the general sentence.
    if (dm.session().readOnly) return readOnlyRefusal();
    return dm.classEditRefusal().isEmpty() ? classChangeRefusal() : dm.classEditRefusal();
}

bool classChangeAllowed(TdmData &dm)
{
    if (dm.classEditAllowed()) return true;
    dm.database().prompter()->warning(classChangeRefusal(dm));
    return false;
}

QString pendingClassEditQuestion()
{
    return QStringLiteral("Kelas yang sedang diubah belum disimpan.\r\n"
                          "Simpan sekarang?\r\n\r\n"
                          "Ya: simpan, Tidak: buang perubahan, Batal: kembali ke kelas itu.");
}

bool settlePendingClassEdit(QueryDataSet &classes, Prompter &prompter)
{
    if (!classes.isEditing()) return true;
    switch (prompter.askYesNoCancel(pendingClassEditQuestion())) {
    case Prompter::Answer::Yes:
        // A refused or failed store has said why; the row stays as typed.
        return classes.post();
    case Prompter::Answer::No:
        classes.cancel();
        return true;
    case Prompter::Answer::Cancel:
        // Cancel falls through to false, so the row stays as typed and the user stays on it.
        break;
    }
    return false;
}

} // namespace kidora
