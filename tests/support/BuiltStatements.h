#pragma once

#include "db/Statement.h"

#include <QString>
#include <QVector>

namespace kidora::test {

struct BuiltStatement
{
    QString what;
    Statement statement; // the server form, data-set placeholders filled in
};

// The statements the program's builders make, in the server's dialect, for
// the small demo institution's term and users: a user of the whole
// institution, of faculty D and of programme group D011 (one of them limited
// to general courses), the class page's lists, the store's clash functions and
// class code, the reports, the calendar export, the room timetable and the
// term's clash lists. The &WHRAND placeholders are filled as the term and
// curriculum change fills them.
QVector<BuiltStatement> builtStatements();

} // namespace kidora::test
