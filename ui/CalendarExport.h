#pragma once

#include <QString>

class QWidget;

namespace kidora {

class Prompter;
class TdmData;
class TdmLookUp;
struct CalendarChoice;

// "Eksport Kalender...": the choice dialog, a save-file dialog proposing
// "kidora-<kode>-<term>.ics", then the export and its message.
void runCalendarExport(QWidget *parent, TdmData &dm, TdmLookUp &lookup, const QString &termText,
    const QString &thnKur);

// The export once the choice and the file are known: reads the term's classes,
// writes the file and tells the user how many classes it holds (or that it is
// empty). Failures are told through the prompter; false then.
bool writeCalendarFile(TdmData &dm, const CalendarChoice &choice, const QString &termText,
    const QString &path, Prompter &prompter);

} // namespace kidora
