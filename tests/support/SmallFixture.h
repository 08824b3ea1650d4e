#pragma once

#include "tests/support/TempDatabase.h"

namespace kidora::test {

// A temporary database holding the small demo institution. The institution is
// generated once per test program and copied for every test, so each test
// starts from the same rows and may change them freely.
class SmallFixture : public TempDatabase
{
public:
    explicit SmallFixture(const QString &connectionName = QStringLiteral("fixture"));
    static QString templateFile();
};

} // namespace kidora::test
