#pragma once

#include <QString>

namespace kidora {

// Appends one entry to a text log: the line "dd/MM/yyyy hh:mm:ss -> " + text,
// then a line of 100 "-". Line breaks are CR LF (the text's own breaks are
// written as CR LF too). The folder is created with its parents; earlier
// entries stay where they are because the file is only appended to.
void WriteLog(const QString &fileName, const QString &text);

} // namespace kidora
