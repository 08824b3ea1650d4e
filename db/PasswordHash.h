#pragma once

#include <QString>

namespace kidora {

// Passwords of USERNAME.SANDI are stored as Argon2id hashes (libsodium's
// "$argon2id$..." text), never as the password itself.
QString hashPassword(const QString &password);
bool isPasswordHash(const QString &stored);

// Checks a typed password against the stored SANDI. A row of an older
// database may still hold the password in plain text: it matches only on an
// exact, case-sensitive comparison, and *needsRehash tells the caller to
// store a hash in its place.
bool verifyPassword(const QString &stored, const QString &typed, bool *needsRehash = nullptr);

} // namespace kidora
