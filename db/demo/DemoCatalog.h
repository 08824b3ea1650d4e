#pragma once

#include "db/demo/DemoRandom.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kidora::demo {

// The invented university of the full demo: faculties, programmes and the
// word lists its people and courses are named from. All names are made up
// from common Indonesian given names, family names and subject words.

struct FacultyDef
{
    const char *code; // FAK, one letter
    const char *shortName;
    const char *longName; // upper case, as the academic system keeps it
    const char *degree; // usual master's degree of its lecturers
};

struct ProgrammeDef
{
    const char *faculty;
    const char *name;
    const char *level; // S1, D3, S2, S3
};

const std::vector<FacultyDef> &facultyCatalog();
const std::vector<ProgrammeDef> &programmeCatalog();

// The subject a programme teaches, for course names: "Pendidikan Matematika"
// teaches "Matematika".
QString subjectOf(const QString &programmeName);

// Number of curriculum semesters and courses per semester of a level.
int semestersOf(const QString &level);
int coursesIn(const QString &level, int semester);

// A course name for the seq-th course of a curriculum semester; practical
// courses (laboratory, practice) come back with practical set.
QString courseName(
    const QString &subject, const QString &level, int semester, int seq, bool *practical);

QString personName(DemoRandom &random);
QString lecturerName(DemoRandom &random, const char *degree);

// A made-up staff number (NIP): birth date, appointment month, sex, sequence.
QString staffNumber(DemoRandom &random);

} // namespace kidora::demo
