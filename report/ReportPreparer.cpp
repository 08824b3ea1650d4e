/*
 * Turns a template and a row source into finished pages. Preparer walks the rows once.
 * computeGroups first works out, for every group level and row, where that row's group starts and
 * ends and which level changes at it. run then closes footers innermost first, opens headers
 * outermost first and places the master band for each row, and a band breaks the page when it does
 * not fit. Expressions are evaluated through the variable and aggregate overrides against the
 * current row_ and the aggStart_..aggEnd_ range, so each band must set that range before it is
 * measured. Texts holding the page-count placeholder are recorded and patched once the last page
 * exists.
 */
#include "report/ReportPreparer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSet>

#include <cmath>

namespace kidora::report {

namespace {

// Stands for the page count until the last page is known.
const QString kPagesToken = QStringLiteral("\x01PAGES\x01");
// Inner margin on each side of a text box: textHeight subtracts it twice from the width and adds
// it twice to the height.
constexpr double kTextPadding = 2.0;

// A 96-dots-per-inch device, so that text is measured in report units.
const QPaintDevice *unitDevice()
{
    // Dots per meter are set so that one device pixel is one report unit: 96 / 0.0254 is about
    // 3779.5, rounded to 3780. The image is built once and shared by every measurement.
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(kUnitsPerInch / 0.0254));
        i.setDotsPerMeterY(qRound(kUnitsPerInch / 0.0254));
        return i;
    }();
    return &image;
}

class Preparer : public ExpressionContext
{
public:
    Preparer(const ReportTemplate &design, const ReportRows *rows, const QDate &today,
        const QHash<QString, QVariant> &variables)
        : design_(design)
        , rows_(rows)
        , today_(today)
        , variables_(variables)
    {
        rowCount_ = rows_ ? rows_->rowCount() : 0;
        headers_ = design_.bandsOf(ReportBand::Kind::GroupHeader);
        // Pairs each group header with the footer whose field matches it case-insensitively. When
        // several match, the last one wins, and a header without a match gets nullptr so
        // placeFooter does nothing at that level. groupColumns_ holds -1 where the field is not a
        // column or there are no rows.
        for (const ReportBand *header : headers_) {
            const ReportBand *footer = nullptr;
            for (const ReportBand *f : design_.bandsOf(ReportBand::Kind::GroupFooter))
                if (f->field.compare(header->field, Qt::CaseInsensitive) == 0) footer = f;
            footers_ << footer;
            groupColumns_ << (rows_ ? rows_->fieldIndex(header->field) : -1);
        }
        // Must run after headers_ and groupColumns_ are filled, since it reads both.
        computeGroups();
    }

    PreparedReport run(const ProgressCallback &progress)
    {
        const ReportBand *master = design_.band(ReportBand::Kind::MasterData);
        // The first page's header reads the first row.
        row_ = rowCount_ > 0 ? 0 : -1;
        startPage();
        const int levels = headers_.size();
        for (int r = 0; r < rowCount_; ++r) {
            // Progress is reported every 250 rows. A false return from the callback abandons the
            // layout and returns an empty result flagged as cancelled.
            if (progress && r % 250 == 0 && !progress(r, rowCount_)) {
                PreparedReport cancelled;
                cancelled.cancelled = true;
                return cancelled;
            }
            const int firstNew = firstNewLevel(r);
            // Footers of the groups that end here are placed while row_ still points at the
            // previous row, innermost level first, so their fields and totals belong to the group
            // being closed.
            if (r > 0 && firstNew < levels) {
                row_ = r - 1;
                for (int l = levels - 1; l >= firstNew; --l)
                    placeFooter(l);
            }
            row_ = r;
            // Headers open outermost first, from the first changed level inwards.
            for (int l = firstNew; l < levels; ++l)
                placeHeader(l);
            if (master) {
                lineNumber_ = r - (levels > 0 ? groupStart_[levels - 1][r] : 0) + 1;
                setAggregateRange(levels > 0 ? levels - 1 : -1);
                placeBand(*master, true);
            }
        }
        // After the loop every open group is closed against the last row, again innermost first.
        if (rowCount_ > 0) {
            row_ = rowCount_ - 1;
            for (int l = levels - 1; l >= 0; --l)
                placeFooter(l);
        }
        row_ = rowCount_ > 0 ? rowCount_ - 1 : -1;
        // The summary band aggregates over all rows.
        aggStart_ = 0;
        aggEnd_ = rowCount_;
        if (const ReportBand *summary = design_.band(ReportBand::Kind::Summary))
            placeBand(*summary, true);
        finishPage();
        // Second pass: the page count is known now.
        const QString pages = QString::number(out_.pages.size());
        // Each deferred entry is a page index and an item index recorded by emitEvaluated; the
        // placeholder in that item's text becomes the page count.
        for (const auto &ref : deferred_) {
            QString &text = out_.pages[ref.first].items[ref.second].text;
            text.replace(kPagesToken, pages);
        }
        if (progress) progress(rowCount_, rowCount_);
        return out_;
    }

    // A name is looked up first as a column of the current row, then among the caller's variables,
    // then as a built-in compared case-insensitively; an unknown name gives an invalid QVariant.
    // The column index is cached per name, including -1 for names that are not columns. A column
    // therefore hides a built-in of the same name.
    QVariant variable(const QString &name) const override
    {
        if (rows_ && row_ >= 0) {
            auto it = columnCache_.constFind(name);
            int column;
            if (it == columnCache_.constEnd()) {
                column = rows_->fieldIndex(name);
                columnCache_.insert(name, column);
            } else {
                column = *it;
            }
            if (column >= 0) return rows_->value(row_, column);
        }
        const auto given = variables_.constFind(name);
        if (given != variables_.constEnd()) return *given;
        const QString lower = name.toLower();
        if (lower == QLatin1String("date")) return today_;
        if (lower == QLatin1String("page") || lower == QLatin1String("page#")) return pageNumber_;
        // The page count is not known yet, so the placeholder is returned and replaced in run's
        // second pass.
        if (lower == QLatin1String("pages") || lower == QLatin1String("totalpages#"))
            return kPagesToken;
        if (lower == QLatin1String("line") || lower == QLatin1String("line#")) return lineNumber_;
        if (lower == QLatin1String("rows")) return rowCount_;
        return QVariant();
    }

    // Aggregates run over rows aggStart_..aggEnd_-1, as set by the band being placed. count
    // without a usable field counts those rows. With a field, null values are skipped, and an
    // unknown function name counts like count. countdistinct compares values by their text; min
    // and max use QVariant::compare and stay invalid when every value is null.
    QVariant aggregate(const QString &function, const QString &field) const override
    {
        const int column = rows_ && !field.isEmpty() ? rows_->fieldIndex(field) : -1;
        if (function == QLatin1String("count") && column < 0) return aggEnd_ - aggStart_;
        if (column < 0) return QVariant();
        double sum = 0;
        int count = 0;
        QVariant min, max;
        QSet<QString> distinct;
        for (int r = aggStart_; r < aggEnd_; ++r) {
            const QVariant v = rows_->value(r, column);
            if (v.isNull()) continue;
            ++count;
            if (function == QLatin1String("sum"))
                sum += v.toDouble();
            else if (function == QLatin1String("countdistinct"))
                distinct.insert(v.toString());
            else if (function == QLatin1String("min")
                && (!min.isValid() || QVariant::compare(v, min) < 0))
                min = v;
            else if (function == QLatin1String("max")
                && (!max.isValid() || QVariant::compare(v, max) > 0))
                max = v;
        }
        if (function == QLatin1String("sum")) return sum;
        if (function == QLatin1String("countdistinct")) return int(distinct.size());
        if (function == QLatin1String("min")) return min;
        if (function == QLatin1String("max")) return max;
        return count;
    }

private:
    // newLevel_[r] is the outermost level whose field differs from the previous row, or levels
    // when none does; row 0 starts every level, and a change at level l starts all inner levels
    // too. groupStart_[l][r] is the first row of r's group and groupEnd_[l][r] is one past its
    // last. Example: level 0 values X,X,Y and level 1 values 1,2,2 give newLevel_ 0,1,0,
    // groupStart_[0] 0,0,2, groupStart_[1] 0,1,2, groupEnd_[0] 2,2,3 and groupEnd_[1] 1,2,3.
    void computeGroups()
    {
        const int levels = headers_.size();
        groupStart_.assign(levels, std::vector<int>(rowCount_, 0));
        groupEnd_.assign(levels, std::vector<int>(rowCount_, rowCount_));
        newLevel_.assign(rowCount_, levels);
        for (int r = 0; r < rowCount_; ++r) {
            int first = levels;
            if (r == 0) {
                first = 0;
            } else {
                for (int l = 0; l < levels; ++l) {
                    const int c = groupColumns_[l];
                    const QVariant a = c >= 0 ? rows_->value(r - 1, c) : QVariant();
                    const QVariant b = c >= 0 ? rows_->value(r, c) : QVariant();
                    // Values are compared as text plus nullness; a field missing from the rows
                    // gives two nulls and never counts as a change.
                    if (a.toString() != b.toString() || a.isNull() != b.isNull()) {
                        first = l;
                        break;
                    }
                }
            }
            newLevel_[r] = first;
            for (int l = 0; l < levels; ++l)
                groupStart_[l][r] = (l >= first) ? r : groupStart_[l][r - 1];
        }
        // Ends are filled backwards: each row takes as its end the next row that starts a group at
        // level l or outside it.
        for (int l = 0; l < levels; ++l) {
            int end = rowCount_;
            for (int r = rowCount_ - 1; r >= 0; --r) {
                groupEnd_[l][r] = end;
                if (newLevel_[r] <= l) end = r;
            }
        }
    }

    int firstNewLevel(int r) const { return newLevel_[r]; }

    void setAggregateRange(int level)
    {
        // A negative level, or no current row, selects all rows.
        if (level < 0 || row_ < 0) {
            aggStart_ = 0;
            aggEnd_ = rowCount_;
            return;
        }
        aggStart_ = groupStart_[level][row_];
        aggEnd_ = groupEnd_[level][row_];
    }

    // Bands may fill the page down to the top of the page footer, which finishPage pins to the
    // bottom margin.
    double pageBottom() const
    {
        const ReportBand *footer = design_.band(ReportBand::Kind::PageFooter);
        return design_.pageSize.height() - design_.margins.bottom() - (footer ? footer->height : 0);
    }

    // Page numbers start at 1. The page header goes on every page and the title only on the first,
    // both without a fit check. Neither sets contentOnPage_, so the next fit-checked band never
    // breaks the page again straight away.
    void startPage()
    {
        out_.pages.append(ReportPage { design_.pageSize, {} });
        pageNumber_ = out_.pages.size();
        y_ = design_.margins.top();
        contentOnPage_ = false;
        if (const ReportBand *header = design_.band(ReportBand::Kind::PageHeader))
            emitBand(*header);
        if (pageNumber_ == 1)
            if (const ReportBand *title = design_.band(ReportBand::Kind::Title)) emitBand(*title);
    }

    void finishPage()
    {
        if (const ReportBand *footer = design_.band(ReportBand::Kind::PageFooter)) {
            y_ = design_.pageSize.height() - design_.margins.bottom() - footer->height;
            emitBand(*footer);
        }
    }

    // Repeated group headers are emitted with their own level's aggregate range. The caller's
    // range is restored afterwards because the band that caused the break is measured again with
    // it.
    void newPage(bool repeatHeaders)
    {
        const int savedStart = aggStart_, savedEnd = aggEnd_;
        finishPage();
        startPage();
        if (repeatHeaders && row_ >= 0) {
            for (int l = 0; l < headers_.size(); ++l) {
                if (!headers_[l]->repeat) continue;
                setAggregateRange(l);
                emitBand(*headers_[l]);
            }
        }
        aggStart_ = savedStart;
        aggEnd_ = savedEnd;
    }

    void placeHeader(int level)
    {
        const ReportBand &band = *headers_[level];
        setAggregateRange(level);
        // Breaks before the header when its band asks for a new page and the page already has
        // content, or when the header plus one master band would not fit. Headers are not repeated
        // on these breaks.
        if (band.newPage && contentOnPage_) newPage(false);
        // A header is kept with at least one row below it.
        const ReportBand *master = design_.band(ReportBand::Kind::MasterData);
        const double keep = bandHeight(band) + (master ? master->height : 0);
        if (contentOnPage_ && y_ + keep > pageBottom()) newPage(false);
        // The entry records the level, the evaluated text, the page index and the y where the
        // header starts.
        if (!band.outline.isEmpty())
            out_.outline.append({ level, CompiledText::compile(band.outline).evaluate(*this),
                int(out_.pages.size()) - 1, y_ });
        placeBand(band, false);
    }

    void placeFooter(int level)
    {
        if (const ReportBand *footer = footers_[level]) {
            setAggregateRange(level);
            placeBand(*footer, true);
        }
    }

    // Evaluates the band's visible texts into evaluated_, indexed like band.objects, and returns
    // the band's height. A stretching band is raised to the lowest wrapped text's top plus its
    // needed height: with height 20, a wrapped object at top 4 that needs 31 units gives 35.
    // evaluated_ is shared by all bands, so it holds only until the next band is measured.
    double bandHeight(const ReportBand &band)
    {
        evaluated_.resize(band.objects.size());
        double height = band.height;
        for (int i = 0; i < band.objects.size(); ++i) {
            const ReportObject &object = band.objects.at(i);
            if (object.kind != ReportObject::Kind::Text || !object.visible) continue;
            evaluated_[i] = object.text().evaluate(*this);
            if (band.stretch && object.wrap) {
                const double needed
                    = textHeight(evaluated_[i], object.font, object.rect.width(), true);
                height = std::max(height, object.rect.top() + needed);
            }
        }
        return height;
    }

    void placeBand(const ReportBand &band, bool repeatHeaders)
    {
        double height = bandHeight(band);
        // A break is taken only when the page already has content, so a band taller than the page
        // is still placed on a fresh page instead of breaking without end. Measuring again is also
        // needed because the headers emitted by newPage overwrite evaluated_.
        if (y_ + height > pageBottom() && contentOnPage_) {
            newPage(repeatHeaders);
            height = bandHeight(band); // the page number may have changed
        }
        emitEvaluated(band, height);
        contentOnPage_ = true;
    }

    // Used for page-level bands, which are placed without a fit check.
    void emitBand(const ReportBand &band) { emitEvaluated(band, bandHeight(band)); }

    // Items are offset by the left margin and the running y_, and y_ then advances by the band's
    // height.
    void emitEvaluated(const ReportBand &band, double height)
    {
        ReportPage &page = out_.pages.last();
        const double left = design_.margins.left();
        const double grow = height - band.height;
        for (int i = 0; i < band.objects.size(); ++i) {
            const ReportObject &object = band.objects.at(i);
            if (!object.visible) continue;
            PageItem item;
            QRectF rect = object.rect;
            // Objects reaching the band's bottom grow with it, so table cells stay aligned.
            if (grow > 0 && std::abs(rect.bottom() - band.height) < 0.5)
                rect.setHeight(rect.height() + grow);
            item.rect = rect.translated(left, y_);
            item.penWidth = object.penWidth;
            switch (object.kind) {
            case ReportObject::Kind::Text:
                item.kind = PageItem::Kind::Text;
                item.text = evaluated_[i];
                item.font = object.font;
                item.align = int(object.align);
                item.wrap = object.wrap;
                item.border = object.border;
                item.fill = object.fill;
                // A text containing the placeholder's marker character is recorded by its page
                // index and the index this item will take, for run's second pass.
                if (item.text.contains(QLatin1Char('\x01')))
                    deferred_.append({ int(out_.pages.size()) - 1, int(page.items.size()) });
                break;
            case ReportObject::Kind::Line:
                item.kind = PageItem::Kind::Line;
                break;
            case ReportObject::Kind::Frame:
                item.kind = PageItem::Kind::Frame;
                break;
            case ReportObject::Kind::Picture:
                item.kind = PageItem::Kind::Picture;
                item.image = object.image;
                break;
            }
            page.items.append(item);
        }
        y_ += height;
    }

    const ReportTemplate &design_;
    const ReportRows *rows_;
    QDate today_;
    const QHash<QString, QVariant> &variables_;
    int rowCount_ = 0;
    // Group header bands in template order; the index is the group level, with 0 outermost.
    QVector<const ReportBand *> headers_;
    // The footer for each level, or nullptr when none matches.
    QVector<const ReportBand *> footers_;
    QVector<int> groupColumns_;
    // Indexed [level][row].
    std::vector<std::vector<int>> groupStart_, groupEnd_;
    std::vector<int> newLevel_;
    mutable QHash<QString, int> columnCache_;

    PreparedReport out_;
    // Page index and item index of texts still waiting for the page count.
    QVector<QPair<int, int>> deferred_;
    QVector<QString> evaluated_;
    // The row expressions read from; -1 when there is none.
    int row_ = -1;
    // The half-open row range that aggregates run over.
    int aggStart_ = 0, aggEnd_ = 0;
    int pageNumber_ = 0;
    int lineNumber_ = 0;
    double y_ = 0;
    // Set once a fit-checked band is placed on the current page; page breaks are taken only while
    // it is true.
    bool contentOnPage_ = false;
};

} // namespace

// Measures with font metrics on the 96-dpi device, so the result is in report units. The text is
// laid into the width less the padding on both sides (at least 1 unit) and an effectively
// unlimited height; without wrap, only explicit line breaks add lines. Example: width 100 is
// measured in 96, and a 30-unit text block returns 34.
double textHeight(const QString &text, const QFont &font, double width, bool wrap)
{
    const QFontMetricsF metrics(font, const_cast<QPaintDevice *>(unitDevice()));
    const int flags = wrap ? Qt::TextWordWrap : 0;
    const QRectF bounds = metrics.boundingRect(
        QRectF(0, 0, std::max(1.0, width - 2 * kTextPadding), 1e6), flags, text);
    return bounds.height() + 2 * kTextPadding;
}

// Each call builds a fresh Preparer, so no layout state carries over between reports.
PreparedReport prepareReport(const ReportTemplate &design, const ReportRows *rows,
    const QDate &today, const ProgressCallback &progress, const QHash<QString, QVariant> &variables)
{
    return Preparer(design, rows, today, variables).run(progress);
}

} // namespace kidora::report
