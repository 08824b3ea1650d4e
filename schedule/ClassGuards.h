#pragma once

#include <QString>
#include <QStringList>

namespace kidora {

class TdmData;

// The two checks that decide whether an existing class may be changed or
// removed at all: students already in the class, and the coordinators' rule
// for general courses. Each shows its own warning and answers false to refuse.
class ClassGuards
{
public:
    explicit ClassGuards(TdmData &dm)
        : dm_(dm)
    { }

    bool CheckClassNotTaken(const QString &kodeKls);
    bool CheckGeneralCourseRights(const QString &thnKur, const QString &kodeMk);

private:
    // Runs a COUNT(*) JML statement; false when it failed.
    bool count(const QString &sql, const QStringList &names, const QStringList &values, int *jml);

    TdmData &dm_;
};

} // namespace kidora
