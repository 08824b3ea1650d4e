#pragma once

#include <sqlite3.h>

// The display-text functions of the embedded database (GETDATE and the fn...NAMA
// family described in ServerFunctions.cpp), registered by registerServerFunctions.

namespace kidora::servertext {

// A NULL or empty code: the display functions give NULL, the clash functions "0=".
inline bool emptyCode(sqlite3_value *value)
{
    const auto *text = sqlite3_value_text(value);
    return !text || sqlite3_value_bytes(value) == 0;
}

void getdate(sqlite3_context *context, int argc, sqlite3_value **argv);
void fnKodeNama(sqlite3_context *context, int argc, sqlite3_value **argv);
void fnPstNama(sqlite3_context *context, int argc, sqlite3_value **argv);
void fnFakPstNama(sqlite3_context *context, int argc, sqlite3_value **argv);
void fnMkNama(sqlite3_context *context, int argc, sqlite3_value **argv);
void fnMkNamaSks(sqlite3_context *context, int argc, sqlite3_value **argv);
void fnMkNamaSksSmt(sqlite3_context *context, int argc, sqlite3_value **argv);
void fnKataSc(sqlite3_context *context, int argc, sqlite3_value **argv);

} // namespace kidora::servertext
