#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace kidora::demo {

// The demo generator's random numbers: splitmix64, so that the same seed gives
// the same institution on every machine and library version (the standard
// library's distributions may differ between library versions).
class DemoRandom
{
public:
    explicit DemoRandom(std::uint64_t seed)
        : state_(seed)
    { }

    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    // A whole number in [0, n); 0 when n is 0. The small modulo bias does not
    // matter for demo data.
    int below(int n)
    {
        return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n));
    }
    // A whole number in [low, high].
    int between(int low, int high) { return low + below(high - low + 1); }
    // True with the given chance in percent.
    bool percent(int chance) { return below(100) < chance; }

    template<typename T> const T &pick(const std::vector<T> &items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }
    template<typename T, std::size_t N> const T &pick(const T (&items)[N])
    {
        return items[below(static_cast<int>(N))];
    }

    // A fresh generator for one part of the institution, so that adding rows
    // to one part does not shift the numbers of the others.
    DemoRandom fork(std::uint64_t salt)
    {
        return DemoRandom(next() ^ (salt * 0xD1B54A32D192ED03ULL));
    }

    // A row identifier in the 38-character form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
    QString guid()
    {
        const std::uint64_t a = next();
        const std::uint64_t b = next();
        const QString hex = QStringLiteral("%1%2")
                                .arg(a, 16, 16, QLatin1Char('0'))
                                .arg(b, 16, 16, QLatin1Char('0'))
                                .toUpper();
        return QLatin1Char('{') + hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4)
            + QLatin1Char('-') + hex.mid(12, 4) + QLatin1Char('-') + hex.mid(16, 4)
            + QLatin1Char('-') + hex.mid(20, 12) + QLatin1Char('}');
    }

private:
    std::uint64_t state_;
};

} // namespace kidora::demo
