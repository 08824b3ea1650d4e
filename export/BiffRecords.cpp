/*
 * Builds little-endian BIFF byte streams. BiffBuffer collects record data, and BiffStream adds a
 * type and a 16-bit length in front of each record. SharedStrings stores each distinct cell text
 * once and writes them as an SST record, CONTINUE records as needed, and an EXTSST index. Text is
 * stored as 8-bit characters when all of it fits Latin-1, and as UTF-16 otherwise.
 */
#include "export/BiffRecords.h"

#include <QtEndian>

#include <cstring>

namespace kidora {

namespace {

constexpr uint16_t kSst = 0x00FC;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kExtSst = 0x00FF;
// EXTSST holds at most 128 buckets, so a large table gets larger buckets.
int stringsPerBucket(int unique)
{
    // For example, 1000 unique strings give max(8, 8) = 8, while 5000 give max(8, 40) = 40.
    return qMax(8, (unique + 127) / 128);
}

bool fitsLatin1(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF) return false;
    return true;
}

// The low byte is always written and the high byte only when wide. Narrow mode relies on
// fitsLatin1, which guarantees the high byte is zero.
void appendChars(QByteArray &out, const QString &s, int from, int count, bool wide)
{
    for (int i = from; i < from + count; ++i) {
        const char16_t u = s.at(i).unicode();
        out.append(char(u & 0xFF));
        if (wide) out.append(char(u >> 8));
    }
}

void appendU16(QByteArray &out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

} // namespace

void BiffBuffer::u16(uint16_t v)
{
    appendU16(bytes_, v);
}

void BiffBuffer::u32(uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    bytes_.append(b, 4);
}

void BiffBuffer::f64(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    bytes_.append(b, 8);
}

void BiffBuffer::string16(const QString &s)
{
    const bool wide = !fitsLatin1(s);
    u16(uint16_t(s.size()));
    u8(wide ? 1 : 0);
    appendChars(bytes_, s, 0, int(s.size()), wide);
}

void BiffBuffer::string8(const QString &s)
{
    const bool wide = !fitsLatin1(s);
    u8(uint8_t(s.size()));
    u8(wide ? 1 : 0);
    appendChars(bytes_, s, 0, int(s.size()), wide);
}

void BiffStream::record(uint16_t type, const QByteArray &data)
{
    Q_ASSERT(data.size() <= kMaxRecordData);
    appendU16(bytes_, type);
    appendU16(bytes_, uint16_t(data.size()));
    bytes_.append(data);
}

// Overwrites four bytes already written at position, such as a sheet offset that was only known
// later.
void BiffStream::patchU32(int position, uint32_t value)
{
    qToLittleEndian(value, bytes_.data() + position);
}

// total_ counts every call, repeats included. For example, adding "a", "b", "a" returns 0, 1, 0
// and leaves total_ at 3 with 2 unique strings.
uint32_t SharedStrings::add(const QString &text)
{
    ++total_;
    const auto found = index_.constFind(text);
    if (found != index_.constEnd()) return found.value();
    const auto index = uint32_t(strings_.size());
    strings_.append(text);
    index_.insert(text, index);
    return index;
}

void SharedStrings::write(BiffStream &stream) const
{
    QByteArray current;
    uint16_t currentType = kSst;
    // The first flush emits the SST header and the strings gathered so far, and every later flush
    // emits a CONTINUE record.
    const auto flush = [&] {
        stream.record(currentType, current);
        current.clear();
        currentType = kContinue;
    };
    BiffBuffer head;
    head.u32(total_);
    head.u32(uint32_t(strings_.size()));
    current = head.bytes();

    BiffBuffer ext;
    const int bucket = stringsPerBucket(int(strings_.size()));
    ext.u16(uint16_t(bucket));
    constexpr int limit = BiffStream::kMaxRecordData;
    for (int i = 0; i < strings_.size(); ++i) {
        const QString &s = strings_.at(i);
        const bool wide = !fitsLatin1(s);
        const int charSize = wide ? 2 : 1;
        // The count and flags never part from the first character.
        if (current.size() + 3 + (s.isEmpty() ? 0 : charSize) > limit) flush();
        // The offset is computed after any flush above. It is the absolute stream position of the
        // string's header, which is the pending record's 4-byte header plus the data gathered so
        // far.
        if (i % bucket == 0) {
            ext.u32(uint32_t(stream.position() + 4 + current.size()));
            ext.u16(uint16_t(4 + current.size()));
            ext.u16(0);
        }
        appendU16(current, uint16_t(s.size()));
        current.append(char(wide ? 1 : 0));
        int done = 0;
        while (done < s.size()) {
            // The number of characters that fit in the space left in the current record.
            int n = qMin(int(s.size()) - done, (limit - int(current.size())) / charSize);
            // Never split a surrogate pair between two records.
            if (n > 0 && done + n < s.size() && s.at(done + n - 1).isHighSurrogate()) --n;
            if (n <= 0) {
                flush();
                // A CONTINUE that carries on a string begins by repeating the string's wide flag.
                current.append(char(wide ? 1 : 0));
                continue;
            }
            appendChars(current, s, done, n, wide);
            done += n;
        }
    }
    // The last flush always writes a record, even when it holds only the SST header.
    flush();
    stream.record(kExtSst, ext);
}

} // namespace kidora
