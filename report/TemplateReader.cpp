/*
 * Parses the XML template format into a ReportTemplate with a stream reader in one forward pass.
 * Reader::read walks the root's children, handing each band to readBand and each band child to
 * readObject. The first error, whether from the XML parser or from an unknown element or band
 * kind, stops the walk through fail, which records the line and builds the message kept in
 * result_. Settings from a defaults element live in the Reader and apply only to text objects read
 * after it. The output template is written only on success.
 */
#include "report/TemplateReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace kidora::report {

namespace {

// Font used by text objects that name no font or size of their own.
struct Defaults
{
    QString family = QStringLiteral("DejaVu Sans");
    double size = 8;
};

// Only the words true, 1 and yes count as set; any other non-empty value is false, and a missing
// or empty attribute gives the fallback.
bool flag(const QXmlStreamAttributes &a, const char *name, bool fallback = false)
{
    const QStringView v = a.value(QLatin1String(name));
    if (v.isEmpty()) return fallback;
    return v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("yes");
}

// A missing or unparseable value gives the fallback.
double number(const QXmlStreamAttributes &a, const char *name, double fallback = 0)
{
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toDouble(&ok);
    return ok ? v : fallback;
}

// Reads space-separated words and ignores unknown ones. A later word overrides an earlier one on
// the same axis, so "right center" gives centred. Without a vertical word the text is centred
// vertically.
Qt::Alignment alignment(QStringView text)
{
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    for (const QStringView part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("center"))
            h = Qt::AlignHCenter;
        else if (part == QLatin1String("right"))
            h = Qt::AlignRight;
        else if (part == QLatin1String("justify"))
            h = Qt::AlignJustify;
        else if (part == QLatin1String("top"))
            v = Qt::AlignTop;
        else if (part == QLatin1String("bottom"))
            v = Qt::AlignBottom;
    }
    return h | v;
}

// On an exact, case-sensitive match this sets *kind and returns true; otherwise *kind is left as
// it was.
bool bandKind(QStringView text, ReportBand::Kind *kind)
{
    static const QPair<const char *, ReportBand::Kind> kinds[]
        = { { "page-header", ReportBand::Kind::PageHeader }, { "title", ReportBand::Kind::Title },
              { "group-header", ReportBand::Kind::GroupHeader },
              { "master", ReportBand::Kind::MasterData },
              { "group-footer", ReportBand::Kind::GroupFooter },
              { "summary", ReportBand::Kind::Summary },
              { "page-footer", ReportBand::Kind::PageFooter } };
    for (const auto &entry : kinds) {
        if (text == QLatin1String(entry.first)) {
            *kind = entry.second;
            return true;
        }
    }
    return false;
}

class Reader
{
public:
    Reader(QIODevice &device, const QString &fileName, const QString &baseDir)
        : xml_(&device)
        , fileName_(fileName)
        , baseDir_(baseDir)
    { }

    // A document with no root element gives an empty template reported as success, unless the
    // parser flagged an error.
    TemplateReadResult read(ReportTemplate *out)
    {
        ReportTemplate design;
        design.fileName = fileName_;
        if (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("kidora-report"))
                return fail(QStringLiteral("bukan template laporan Kidora"));
            design.name = xml_.attributes().value(QLatin1String("name")).toString();
            // Children may come in any order and may repeat; a later page or defaults element
            // replaces an earlier one.
            while (xml_.readNextStartElement()) {
                const QStringView tag = xml_.name();
                const QXmlStreamAttributes a = xml_.attributes();
                if (tag == QLatin1String("page")) {
                    design.pageSize = QSizeF(number(a, "width", design.pageSize.width()),
                        number(a, "height", design.pageSize.height()));
                    // Margins that are not given fall back to 38 units, not to the margins already
                    // set.
                    design.margins = QMarginsF(number(a, "left", 38), number(a, "top", 38),
                        number(a, "right", 38), number(a, "bottom", 38));
                    xml_.skipCurrentElement();
                } else if (tag == QLatin1String("defaults")) {
                    // An empty or missing font name restores the standard family.
                    defaults_.family = a.value(QLatin1String("font")).toString();
                    if (defaults_.family.isEmpty())
                        defaults_.family = QStringLiteral("DejaVu Sans");
                    defaults_.size = number(a, "size", 8);
                    xml_.skipCurrentElement();
                } else if (tag == QLatin1String("query")) {
                    ReportQuery query;
                    query.name = a.value(QLatin1String("name")).toString();
                    // The statement is the element's trimmed text; no parameters are read here.
                    query.sql = xml_.readElementText().trimmed();
                    design.queries << query;
                } else if (tag == QLatin1String("band")) {
                    ReportBand band;
                    // readBand has already filled result_ through fail.
                    if (!readBand(&band)) return result_;
                    design.bands << band;
                } else {
                    return fail(QStringLiteral("unsur tidak dikenal <%1>").arg(tag));
                }
            }
        }
        // Catches parse errors such as an unclosed element, which end readNextStartElement without
        // returning an element.
        if (xml_.hasError()) return fail(xml_.errorString());
        *out = design;
        result_.ok = true;
        return result_;
    }

private:
    // Always returns result_ with ok false, so read can return it directly; readBand and
    // readObject call it for its side effect and then return false.
    TemplateReadResult fail(const QString &why)
    {
        result_.ok = false;
        result_.line = int(xml_.lineNumber());
        result_.error = QStringLiteral("Template laporan \"%1\" tidak dapat dibaca, baris %2: %3")
                            .arg(QDir::toNativeSeparators(fileName_))
                            .arg(result_.line)
                            .arg(why);
        return result_;
    }

    // Reads the band's attributes, then every child element as an object until the band's end tag.
    // Group headers and footers must name a field, because grouping and the pairing of footers
    // with headers both match bands by it.
    bool readBand(ReportBand *band)
    {
        const QXmlStreamAttributes a = xml_.attributes();
        if (!bandKind(a.value(QLatin1String("kind")), &band->kind)) {
            fail(QStringLiteral("jenis band tidak dikenal \"%1\"")
                     .arg(a.value(QLatin1String("kind"))));
            return false;
        }
        band->name = a.value(QLatin1String("name")).toString();
        band->height = number(a, "height", 20);
        band->stretch = flag(a, "stretch");
        band->field = a.value(QLatin1String("field")).toString();
        band->newPage = flag(a, "new-page");
        band->repeat = flag(a, "repeat");
        band->outline = a.value(QLatin1String("outline")).toString();
        band->dataSet = a.value(QLatin1String("dataset")).toString();
        const bool grouped = band->kind == ReportBand::Kind::GroupHeader
            || band->kind == ReportBand::Kind::GroupFooter;
        if (grouped && band->field.isEmpty()) {
            fail(QStringLiteral("band kelompok tanpa field"));
            return false;
        }
        while (xml_.readNextStartElement()) {
            ReportObject object;
            if (!readObject(&object)) return false;
            band->objects << object;
        }
        if (xml_.hasError()) {
            fail(xml_.errorString());
            return false;
        }
        return true;
    }

    // Attributes shared by every object are read first. A line uses its two end points as the
    // corners of its rect, so the width or height may be negative. The other kinds use x, y, w and
    // h, each 0 when missing.
    bool readObject(ReportObject *object)
    {
        const QStringView tag = xml_.name();
        const QXmlStreamAttributes a = xml_.attributes();
        object->name = a.value(QLatin1String("name")).toString();
        object->visible = flag(a, "visible", true);
        object->penWidth = number(a, "width", 1.0);
        if (tag == QLatin1String("line")) {
            object->kind = ReportObject::Kind::Line;
            object->rect = QRectF(QPointF(number(a, "x1"), number(a, "y1")),
                QPointF(number(a, "x2"), number(a, "y2")));
            xml_.skipCurrentElement();
            return true;
        }
        object->rect = QRectF(number(a, "x"), number(a, "y"), number(a, "w"), number(a, "h"));
        if (tag == QLatin1String("frame")) {
            object->kind = ReportObject::Kind::Frame;
            xml_.skipCurrentElement();
            return true;
        }
        if (tag == QLatin1String("picture")) {
            object->kind = ReportObject::Kind::Picture;
            object->imageFile = a.value(QLatin1String("file")).toString();
            // The file is resolved against the template's directory; a file that cannot be loaded
            // leaves the image null.
            if (!object->imageFile.isEmpty())
                object->image.load(QDir(baseDir_).filePath(object->imageFile));
            xml_.skipCurrentElement();
            return true;
        }
        if (tag != QLatin1String("text")) {
            fail(QStringLiteral("objek tidak dikenal <%1>").arg(tag));
            return false;
        }
        object->kind = ReportObject::Kind::Text;
        QString family = a.value(QLatin1String("font")).toString();
        // Missing font and size attributes fall back to the current defaults, so a defaults
        // element must come before the bands it should affect.
        QFont font(family.isEmpty() ? defaults_.family : family);
        font.setPointSizeF(number(a, "size", defaults_.size));
        font.setBold(flag(a, "bold"));
        font.setItalic(flag(a, "italic"));
        font.setUnderline(flag(a, "underline"));
        object->font = font;
        if (a.hasAttribute(QLatin1String("align")))
            object->align = alignment(a.value(QLatin1String("align")));
        object->wrap = flag(a, "wrap");
        object->border = flag(a, "border");
        if (a.hasAttribute(QLatin1String("fill")))
            object->fill = QColor(a.value(QLatin1String("fill")).toString());
        QStringList lines;
        // The text attribute, when present, becomes the first line, and each line child adds one
        // more.
        if (a.hasAttribute(QLatin1String("text")))
            lines << a.value(QLatin1String("text")).toString();
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("line")) {
                fail(QStringLiteral("unsur tidak dikenal <%1> di dalam <text>").arg(xml_.name()));
                return false;
            }
            lines << xml_.readElementText();
        }
        object->setLines(lines);
        // fail is called only for the error it records; the comma expression then yields false.
        return !xml_.hasError() || (fail(xml_.errorString()), false);
    }

    QXmlStreamReader xml_;
    QString fileName_;
    QString baseDir_;
    Defaults defaults_;
    TemplateReadResult result_;
};

} // namespace

// baseDir is where picture files are looked for.
TemplateReadResult readTemplate(
    QIODevice &device, const QString &fileName, const QString &baseDir, ReportTemplate *out)
{
    return Reader(device, fileName, baseDir).read(out);
}

TemplateReadResult readTemplate(const QString &fileName, ReportTemplate *out)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        TemplateReadResult result;
        result.error = QStringLiteral("Template laporan \"%1\" tidak dapat dibuka: %2")
                           .arg(QDir::toNativeSeparators(fileName), file.errorString());
        return result;
    }
    return readTemplate(file, fileName, QFileInfo(fileName).absolutePath(), out);
}

} // namespace kidora::report
