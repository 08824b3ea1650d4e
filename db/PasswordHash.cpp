/*
 * Hashes and checks passwords in libsodium's Argon2id string form. libsodium is set up once per
 * process on first use; if that fails, hashing returns an empty string and a stored hash never
 * verifies. A stored value without the hash prefix is compared as plain text, and a match is
 * flagged for rehashing.
 */
#include "db/PasswordHash.h"

#include <sodium.h>

namespace kidora {

namespace {
bool sodiumReady()
{
    // A function-local static runs sodium_init only on the first call; a result of 1 (already
    // initialized) counts as ready, like 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

QString hashPassword(const QString &password)
{
    if (!sodiumReady()) return QString();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    // crypto_pwhash_str writes a NUL-terminated ASCII string, so fromLatin1 stops at its end.
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool verifyPassword(const QString &stored, const QString &typed, bool *needsRehash)
{
    if (needsRehash) *needsRehash = false;
    if (!isPasswordHash(stored)) {
        // An older row in plain text: exact comparison, then the caller rehashes.
        const bool match = !stored.isEmpty() && stored == typed;
        if (needsRehash) *needsRehash = match;
        return match;
    }
    if (!sodiumReady()) return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(
               hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}

} // namespace kidora
