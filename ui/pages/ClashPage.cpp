/*
 * Lists the current term's clashes within the user's clash scope in a tree with one group per
 * clash kind. The list is kept in clashes_, so the spreadsheet export and the printed report write
 * what was last read. Pairs of the student kind read their shared students only when expanded.
 * Activating a pair emits openClass with the code of one of its two classes, and the repair button
 * only re-emits its click as repairRequested.
 */
#include "ui/pages/ClashPage.h"

#include "core/AppGlobals.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "db/Database.h"
#include "db/QueryDataSet.h"
#include "export/XlsWriter.h"
#include "report/ReportData.h"
#include "report/ReportEngine.h"
#include "schedule/ClashScope.h"
#include "schedule/DataModule.h"
#include "schedule/StudentClashes.h"
#include "ui/MessageBoxPrompter.h"
#include "ui/grid/ColumnFit.h"
#include "ui/report/ReportPreview.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kidora {

namespace {
// Tree columns; the class columns show code and description, while the bare code is kept under
// kCodeRole.
enum Column { ColWhat, ColDay, ColClassA, ColPeriodsA, ColClassB, ColPeriodsB, ColCount };
// Holds the class code on the two class columns, so activation and the student read use it without
// parsing the shown text.
const int kCodeRole = Qt::UserRole;
// On a pair of kind Student: its students are not read yet.
const int kStudentsPendingRole = Qt::UserRole + 1;
// The order of the groups in the tree and of the group rows in the exported sheet.
const TermClashKind kKinds[] = { TermClashKind::Room, TermClashKind::Lecturer, TermClashKind::Group,
    TermClashKind::Student };
} // namespace

namespace {

// The pairs as the printed list reads them, grouped by kind.
class ClashRows : public report::ReportRows
{
public:
    // Keeps a reference to the vector, so the rows must not outlive it; prepareReport takes them
    // back from the engine before returning.
    explicit ClashRows(const QVector<TermClash> &clashes)
        : clashes_(clashes)
    { }
    int rowCount() const override { return clashes_.size(); }
    int fieldIndex(const QString &field) const override
    {
        // Names match regardless of case because the request is upper-cased; an unknown name gives
        // -1.
        return fields().indexOf(field.toUpper());
    }
    QVariant value(int row, int column) const override
    {
        const TermClash &c = clashes_.at(row);
        // The values follow the order of fields(), so an index from fieldIndex picks the matching
        // value; any other index gives an invalid QVariant.
        const QString values[] = { termClashKindText(c.kind), c.what, c.day, c.codeA,
            c.descriptionA, c.periodsA, c.codeB, c.descriptionB, c.periodsB };
        return column >= 0 && column < int(std::size(values)) ? QVariant(values[column])
                                                              : QVariant();
    }

private:
    static const QStringList &fields()
    {
        static const QStringList names { "JENIS", "APA", "NAMAHR", "KODEKLS1", "KELAS1", "JAM1",
            "KODEKLS2", "KELAS2", "JAM2" };
        return names;
    }
    const QVector<TermClash> &clashes_;
};

} // namespace

// Builds the exported sheet: for each kind in kKinds, a group row with the kind's text and count,
// then that kind's pairs in list order. The kind is left out of each row because its group row
// names it, while codes and descriptions get separate columns, giving eight columns.
XlsSheet clashSheet(const QVector<TermClash> &clashes)
{
    XlsSheet sheet;
    sheet.name = QStringLiteral("Bentrok");
    sheet.headers = { QStringLiteral("Bentrok"), QStringLiteral("Hari"),
        QStringLiteral("Kode Kelas 1"), QStringLiteral("Kelas 1"), QStringLiteral("Jam 1"),
        QStringLiteral("Kode Kelas 2"), QStringLiteral("Kelas 2"), QStringLiteral("Jam 2") };
    for (TermClashKind kind : kKinds) {
        // A kind with no pairs still gets its group row, with a count of 0.
        const auto count = std::count_if(
            clashes.begin(), clashes.end(), [kind](const TermClash &c) { return c.kind == kind; });
        sheet.addGroupRow(QStringLiteral("%1 (%2)").arg(termClashKindText(kind)).arg(count));
        for (const TermClash &c : clashes)
            if (c.kind == kind)
                sheet.addRow({ c.what, c.day, c.codeA, c.descriptionA, c.periodsA, c.codeB,
                    c.descriptionB, c.periodsB });
    }
    return sheet;
}

ClashPage::ClashPage(TdmData &dm, QWidget *parent)
    : QWidget(parent)
    , dm_(dm)
    , openDocument_([this](const QUrl &url) {
        openWrittenFile(url.toLocalFile(), *dm_.database().prompter());
    })
{
    setObjectName(QStringLiteral("ClashPage"));
    summary_ = new QLabel(this);
    refresh_ = new QPushButton(QStringLiteral("&Segarkan"), this);
    export_ = new QPushButton(QStringLiteral("Eksport ke &Excel"), this);
    print_ = new QPushButton(QStringLiteral("&Cetak..."), this);
    repair_ = new QPushButton(QStringLiteral("Usulkan &Perbaikan..."), this);
    repair_->setObjectName(QStringLiteral("btnUsulkanPerbaikan"));
    repair_->setAccessibleName(QStringLiteral("Usulkan Perbaikan"));
    repair_->setToolTip(QStringLiteral("Usulan memindah sesedikit mungkin kelas agar bentrok"
                                       " ruang, dosen dan rombel hilang (Alt+P)"));
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tvBentrok"));
    tree_->setAccessibleName(QStringLiteral("Daftar bentrok"));
    tree_->setColumnCount(ColCount);
    tree_->setHeaderLabels(
        { QStringLiteral("Bentrok"), QStringLiteral("Hari"), QStringLiteral("Kelas 1"),
            QStringLiteral("Jam 1"), QStringLiteral("Kelas 2"), QStringLiteral("Jam 2") });
    tree_->setAlternatingRowColors(true);
    tree_->setUniformRowHeights(true);
    // Each column as wide as its texts while the list's width allows, the
    // last taking what is left.
    new ContentColumnFitter(tree_);
    connect(tree_, &QTreeWidget::itemActivated, this, &ClashPage::itemActivated);
    connect(tree_, &QTreeWidget::itemExpanded, this, &ClashPage::showStudents);
    connect(refresh_, &QPushButton::clicked, this, &ClashPage::refresh);
    connect(export_, &QPushButton::clicked, this, &ClashPage::exportToExcel);
    connect(print_, &QPushButton::clicked, this, &ClashPage::printList);
    connect(repair_, &QPushButton::clicked, this, &ClashPage::repairRequested);

    auto *top = new QHBoxLayout;
    top->addWidget(summary_, 1);
    top->addWidget(refresh_);
    top->addWidget(export_);
    top->addWidget(print_);
    top->addWidget(repair_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tree_, 1);
}

ClashScope ClashPage::scope() const
{
    ClashScope scope;
    if (!readClashScope(dm_.database(), dm_.session(), dm_.context(), &scope)) return ClashScope();
    return scope;
}

void ClashPage::refresh()
{
    const TermContext &c = dm_.context();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The user's scope over the whole term, every curriculum; a scope that
    // cannot be read lists nothing rather than everything.
    ClashScope scope;
    // ok turns false when the scope cannot be read or the clash search fails, and the summary then
    // reports the list as incomplete.
    bool ok = readClashScope(dm_.database(), dm_.session(), c, &scope);
    clashes_ = ok ? findScopedClashes(dm_.database(), c, scope, &ok) : QVector<TermClash>();
    QApplication::restoreOverrideCursor();

    tree_->clear();
    // Every kind gets a group, empty ones included, so the tree always has one top-level item per
    // kind.
    for (TermClashKind kind : kKinds) {
        auto *group = new QTreeWidgetItem(tree_);
        int count = 0;
        for (const TermClash &clash : qAsConst(clashes_)) {
            if (clash.kind != kind) continue;
            ++count;
            auto *item = new QTreeWidgetItem(group);
            item->setText(ColWhat, clash.what);
            item->setText(ColDay, clash.day);
            item->setText(ColClassA, clash.codeA + QStringLiteral("  ") + clash.descriptionA);
            item->setData(ColClassA, kCodeRole, clash.codeA);
            item->setText(ColPeriodsA, clash.periodsA);
            item->setText(ColClassB, clash.codeB + QStringLiteral("  ") + clash.descriptionB);
            item->setData(ColClassB, kCodeRole, clash.codeB);
            item->setText(ColPeriodsB, clash.periodsB);
            // Each cell's tooltip repeats its text, which a narrow column may cut off.
            for (int column = 0; column < ColCount; ++column)
                item->setToolTip(column, item->text(column));
            // The students of a pair are read when it is expanded.
            if (kind == TermClashKind::Student) {
                item->setData(ColWhat, kStudentsPendingRole, true);
                // Forces the expand arrow while the pair has no children yet, so it can be
                // expanded to trigger showStudents.
                item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            }
        }
        group->setText(ColWhat, QStringLiteral("%1 (%2)").arg(termClashKindText(kind)).arg(count));
        QFont bold = group->font(ColWhat);
        bold.setBold(true);
        group->setFont(ColWhat, bold);
        group->setFirstColumnSpanned(true);
    }
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        tree_->topLevelItem(i)->setExpanded(true);
    const QString term = c.ThnAjar + QLatin1Char('-') + c.SmtAjar;
    const QString covered = clashScopeDescription(dm_.session(), c);
    // On success the summary ends with the number of pairs over all kinds; on failure it gives no
    // count and says the list is incomplete.
    summary_->setText(
        ok ? QStringLiteral("Bentrok Tahun-Smt %1 (%2): %3").arg(term, covered).arg(clashes_.size())
           : QStringLiteral(
               "Bentrok Tahun-Smt %1 (%2): daftar tidak lengkap, lihat pesan kesalahan.")
                 .arg(term, covered));
    summary_->setAccessibleName(summary_->text());
}

QString ClashPage::summary() const
{
    return summary_->text();
}

bool ClashPage::exportToExcel()
{
    const QString file
        = exportFile_.isEmpty() ? programDir() + QStringLiteral("kidora.xls") : exportFile_;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Written from clashes_ as of the last refresh, not from the tree.
    const bool written = XlsWriter::writeFile(clashSheet(clashes_), file, &error);
    QApplication::restoreOverrideCursor();
    if (!written) {
        // On failure the writer's error text is shown when the database has a prompter, and
        // nothing is opened.
        if (Prompter *prompter = dm_.database().prompter()) prompter->error(error);
        return false;
    }
    openDocument_(QUrl::fromLocalFile(file));
    return true;
}

bool ClashPage::prepareReport(report::ReportEngine &engine)
{
    const QString file
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bentrok.fr3"));
    if (!engine.loadFromFile(file)) {
        if (Prompter *prompter = dm_.database().prompter()) prompter->error(engine.lastError());
        return false;
    }
    // The engine reads the rows while preparing only; the pages keep their text.
    const ClashRows rows(clashes_);
    engine.setDataSet(QStringLiteral("frdsBentrok"), &rows);
    engine.setVariable(QStringLiteral("UNIV"), Univ().Nama);
    engine.setVariable(
        QStringLiteral("TERM"), dm_.context().ThnAjar + QLatin1Char('-') + dm_.context().SmtAjar);
    const bool prepared = engine.prepare();
    // Cleared right after prepare, so the engine holds no pointer to the local rows once they are
    // destroyed.
    engine.setDataSet(QStringLiteral("frdsBentrok"), nullptr);
    return prepared;
}

void ClashPage::printList()
{
    report::ReportEngine engine;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool prepared = prepareReport(engine);
    QApplication::restoreOverrideCursor();
    if (!prepared) return;
    // The preview takes the prepared pages and is parented to the page's window but shown as a
    // window of its own; it deletes itself when closed.
    auto *preview = new ReportPreview(engine.prepared(), programDir(), window());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowFlag(Qt::Window, true);
    preview->setWindowTitle(QStringLiteral("Daftar Bentrok - Preview"));
    preview->show();
}

void ClashPage::showStudents(QTreeWidgetItem *item)
{
    // Only student pairs not yet read carry the pending flag; groups, other pairs and student
    // lines return here.
    if (!item || !item->data(ColWhat, kStudentsPendingRole).toBool()) return;
    QVector<studentclash::Student> students;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read
        = studentclash::sharedStudents(dm_.database(), item->data(ColClassA, kCodeRole).toString(),
            item->data(ColClassB, kCodeRole).toString(), &students);
    QApplication::restoreOverrideCursor();
    // A failed read was told; the pair can be expanded again to retry.
    if (!read) return;
    // Cleared only after a successful read, so expanding the pair again does not read a second
    // time.
    item->setData(ColWhat, kStudentsPendingRole, false);
    for (const studentclash::Student &student : qAsConst(students)) {
        auto *line = new QTreeWidgetItem(item);
        line->setText(ColWhat, studentclash::studentLine(student));
        line->setToolTip(ColWhat, line->text(ColWhat));
        line->setFirstColumnSpanned(true);
    }
    // A pair with no shared students then loses its expand arrow.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void ClashPage::itemActivated(QTreeWidgetItem *item, int column)
{
    if (!item || !item->parent()) return;
    // A student line opens the pair's first class.
    if (item->parent()->parent()) item = item->parent();
    // Only the second class's columns open class B; for example, activating in the day column
    // opens class A.
    const int codeColumn = column == ColClassB || column == ColPeriodsB ? ColClassB : ColClassA;
    emit openClass(item->data(codeColumn, kCodeRole).toString());
}

} // namespace kidora
