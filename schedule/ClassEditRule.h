#pragma once

#include <QString>

namespace kidora {

class Prompter;
class QueryDataSet;
class TdmData;

// The one place that refuses a change of a class or of its shared programmes
// when the edit rule says no (a read-only user, a term before the first open
// term, a curriculum that is not open for editing). Every path that writes a
// class goes through the data sets' guards, which ask this; the widgets only
// follow it. True when the change may go on; otherwise the user is told why.
bool classChangeAllowed(TdmData &dm);
QString classChangeRefusal();
// Why the edit rule refuses changes now, with the real reason: the read-only
// account, the closed term, the curriculum; "" when changes are allowed.
QString classChangeRefusal(const TdmData &dm);

// A class row that is being inserted or edited when the user moves on to
// another term or curriculum, or closes the window: the user chooses to store
// it, to drop it, or to stay on it. True when the row is settled (stored or
// dropped, or nothing was pending); false to stay, the row kept as typed.
bool settlePendingClassEdit(QueryDataSet &classes, Prompter &prompter);
QString pendingClassEditQuestion();

} // namespace kidora
