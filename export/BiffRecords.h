#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

namespace kidora {

// Little-endian building blocks of the BIFF8 workbook stream: a record is a
// 16-bit type, a 16-bit length and at most 8224 bytes of data.
class BiffBuffer
{
public:
    void u8(uint8_t v) { bytes_.append(char(v)); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void f64(double v);
    void raw(const QByteArray &b) { bytes_.append(b); }
    // A string with a 16-bit (or 8-bit) character count, a flags byte and the
    // characters: one byte each when every character fits Latin-1, else UTF-16LE.
    void string16(const QString &s);
    void string8(const QString &s);
    const QByteArray &bytes() const { return bytes_; }
    int size() const { return int(bytes_.size()); }

private:
    QByteArray bytes_;
};

class BiffStream
{
public:
    static constexpr int kMaxRecordData = 8224;

    void record(uint16_t type, const QByteArray &data);
    void record(uint16_t type, const BiffBuffer &data) { record(type, data.bytes()); }
    // Overwrites 4 bytes at an absolute stream position (the sheet offset of BOUNDSHEET).
    void patchU32(int position, uint32_t value);
    int position() const { return int(bytes_.size()); }
    const QByteArray &bytes() const { return bytes_; }
    QByteArray &bytes() { return bytes_; }

private:
    QByteArray bytes_;
};

// The shared string table: every distinct text once, cells refer to it by
// index. Written as SST with CONTINUE records (a string whose characters do
// not fit goes on in the next record behind a fresh flags byte) and the
// EXTSST index of every eighth string.
class SharedStrings
{
public:
    uint32_t add(const QString &text);
    void write(BiffStream &stream) const;
    int uniqueCount() const { return int(strings_.size()); }

private:
    QVector<QString> strings_;
    QHash<QString, uint32_t> index_;
    uint32_t total_ = 0;
};

} // namespace kidora
