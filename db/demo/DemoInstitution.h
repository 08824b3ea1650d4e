#pragma once

#include <QString>
#include <QVector>

#include <functional>

namespace kidora {

class Database;

// The demo institution: an invented university with Indonesian-looking names,
// generated from a seed into an empty embedded database (schema included).
//
//  - Small: a test fixture of three faculties (D, G, P) with named cases that
//    tests refer to through demo::fixture (DemoFixture.h).
//  - Full: the scale of a large university (about 9,000 classes in the current
//    and the previous term, 570 rooms, 2,000 lecturers, 40,000 students with
//    enrolments) for the benchmarks and for trying the editor.
//
// The same seed gives the same rows on any machine. The academic calendar is
// laid around the build date, so that one of its rows always contains today.
enum class DemoSize { Small, Full };

// Builds the schema and the data in one transaction; on failure nothing is
// kept and *error says why. progress, when given, is called with 0..100.
bool buildDemoDatabase(Database &db, DemoSize size, quint64 seed, QString *error = nullptr,
    std::function<void(int percent)> progress = {});

inline constexpr quint64 kDefaultDemoSeed = 20260401;

// The demo users (the same in both sizes) with their demo passwords. These
// accounts exist only in demo databases.
//
//   User       Group  Password       What it shows
//   ADMIN      ZOB    admin123       whole institution, every day and room
//   FAKD       D      fakd123        faculty D (rooms of D and shared rooms; Sabtu/Minggu hidden)
//   FAKG       G      fakg123        regional campus G (general-course rule does not apply)
//   FAKP       P      fakp123        faculty P (teaching-load question on new classes)
//   PRODI      D011   prodi123       programme user of D0111 Matematika
//   PRODILAMA  D019   prodilama123   programme without a current row: empty faculty
//   BACA       D      baca123        read-only user of faculty D
//   UMUM       D      umum123        general courses only, faculty D
//   NONAKTIF   D      nonaktif123    inactive account: login refused with [3]
//   OPR039     D      opr039demo     general-course coordinator
//   PULV002    D      pulv002demo    general-course coordinator
//   PULV024    P      pulv024demo    general-course coordinator
//   LAMA       D      lama123        older row whose SANDI is still plain text
struct DemoUser
{
    QString id;
    QString name;
    QString group;
    QString password;
    QString shows;
    bool active = true;
    bool readOnly = false;
    bool generalOnly = false;
    bool plainText = false; // SANDI stored as the password itself
};

QVector<DemoUser> demoUsers();

} // namespace kidora
