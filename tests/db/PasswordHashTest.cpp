/*
 * Checks that a hash from hashPassword is recognised, hides the password and verifies only the
 * exact text, and that a stored plain-text password verifies only on an exact, non-empty match,
 * which also asks for a rehash.
 */
#include "db/PasswordHash.h"

#include <gtest/gtest.h>

using namespace kidora;

TEST(PasswordHash, HashVerifiesOnlyTheExactPassword)
{
    const QString hash = hashPassword("Rahasia-123");
    ASSERT_TRUE(isPasswordHash(hash));
    EXPECT_FALSE(hash.contains("Rahasia"));
    // rehash starts true, so the check shows that verifyPassword clears it for a current hash.
    bool rehash = true;
    EXPECT_TRUE(verifyPassword(hash, "Rahasia-123", &rehash));
    EXPECT_FALSE(rehash);
    EXPECT_FALSE(verifyPassword(hash, "rahasia-123"));
    EXPECT_FALSE(verifyPassword(hash, "Rahasia-123 "));
}

TEST(PasswordHash, PlainTextRowMatchesExactlyAndAsksForARehash)
{
    const struct
    {
        const char *stored, *typed;
        bool ok, rehash;
    } cases[] = {
        { "abc", "abc", true, true }, { "abc", "ABC", false, false },
        { "abc", "abc ", false, false },
        { "", "", false, false }, // an empty SANDI never lets anybody in
    };
    for (const auto &c : cases) {
        // rehash is expected true only for the successful plain-text match.
        bool rehash = false;
        EXPECT_EQ(verifyPassword(c.stored, c.typed, &rehash), c.ok) << c.stored << "/" << c.typed;
        EXPECT_EQ(rehash, c.rehash) << c.stored << "/" << c.typed;
    }
}
