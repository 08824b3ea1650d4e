#pragma once

#include <QString>
#include <QStringList>

namespace kidora {

class Database;

// The embedded database's tables, triggers, views and indexes, created from
// the scripts shipped as resources under ":/sql/sqlite/" (run in name order).
//
// createSchema runs every script on an empty SQLite database. It runs inside
// one transaction: its own, or the caller's when one is already open (the
// demo generator builds schema and data in a single transaction). On failure
// nothing is left behind and *error names the script and SQLite's message.
bool createSchema(Database &db, QString *error = nullptr);

// True when the schedule tables are there (the file was built before).
bool schemaExists(Database &db);

// Brings a database built by an earlier version up to date on open: a view
// whose text differs from the views script is created anew, and the index
// and history scripts create only what is missing, so running them again
// adds what was introduced since the file was built and changes nothing else;
// a column added to an existing table since (KELASHIST.KELOMPOK) is added.
bool upgradeSchema(Database &db, QString *error = nullptr);

// The resource paths of the scripts, in the order they are run.
QStringList schemaScripts();

} // namespace kidora
