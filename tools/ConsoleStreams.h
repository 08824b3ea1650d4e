#pragma once

#include <QTextStream>

// Standard output and standard error of the command-line tools as text streams.
namespace kidora::tools {

inline QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

inline QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

} // namespace kidora::tools
