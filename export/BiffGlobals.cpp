#include "export/BiffGlobals.h"

namespace kidora::biff {

namespace {

// The institution's date and time formats as workbook number formats.
const std::pair<uint16_t, const char *> kFormats[]
    = { { 164, "dd/mm/yyyy" }, { 165, "dd/mm/yyyy hh:mm" }, { 166, "hh:mm" } };

void writeFont(BiffStream &s, bool bold)
{
    BiffBuffer b;
    b.u16(200); // 10 points in twips
    b.u16(bold ? 0x0001 : 0); // the old bold flag, beside the weight, for older readers
    b.u16(0x7FFF); // automatic colour
    b.u16(bold ? 700 : 400);
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.string8(QStringLiteral("Arial"));
    s.record(kFont, b);
}

void writeXf(BiffStream &s, uint16_t font, uint16_t format, bool style)
{
    BiffBuffer b;
    b.u16(font);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001); // style: locked, style, no parent; cell: locked, parent 0
    b.u8(0x20); // bottom aligned
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0 : 0xFC); // a cell format sets its own attributes
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0); // pattern colours: automatic
    s.record(kXf, b);
}

} // namespace

QByteArray bof(uint16_t kind)
{
    BiffBuffer b;
    b.u16(0x0600); // BIFF8
    b.u16(kind);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b.bytes();
}

void writeGlobals(BiffStream &s, const QString &sheetName, int *sheetOffsetAt)
{
    s.record(kBof, bof(0x0005));
    BiffBuffer cp;
    cp.u16(1200); // texts are UTF-16
    s.record(kCodePage, cp);
    BiffBuffer w1;
    for (uint16_t v : { 0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258 })
        w1.u16(v);
    s.record(kWindow1, w1);
    BiffBuffer dm;
    dm.u16(0); // 1900 date system
    s.record(kDateMode, dm);
    // Five font records: index 4 is never used by the format, so the fifth is 5.
    writeFont(s, false);
    writeFont(s, true);
    writeFont(s, false);
    writeFont(s, false);
    writeFont(s, false);
    for (const auto &f : kFormats) {
        BiffBuffer b;
        b.u16(f.first);
        b.string16(QString::fromLatin1(f.second));
        s.record(kFormat, b);
    }
    for (int i = 0; i < 15; ++i)
        writeXf(s, 0, 0, true);
    writeXf(s, 0, 0, false);
    writeXf(s, 1, 0, false);
    writeXf(s, 0, kFormats[0].first, false);
    writeXf(s, 0, kFormats[1].first, false);
    writeXf(s, 0, kFormats[2].first, false);
    BiffBuffer st;
    st.u16(0x8000); // built-in style "Normal" on XF 0
    st.u8(0);
    st.u8(0xFF);
    s.record(kStyle, st);
    BiffBuffer bs;
    bs.u32(0); // patched once the sheet's position is known
    bs.u16(0);
    bs.string8(sheetName);
    *sheetOffsetAt = s.position() + 4;
    s.record(kBoundSheet, bs);
}

} // namespace kidora::biff
