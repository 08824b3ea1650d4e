#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace kidora {

class BandedTableView;
class DataSetModel;
class GroupedTableView;
class StudentPlacement;
class TdmData;
struct AttendanceHeading;

// The "Peserta" page: the term's classes on top (two views), below the
// students placed in the class in focus (left) and the students of its course
// in no class yet (right), with the four moves between them and the
// attendance list ("Daftar Hadir") of the class. The rules live in
// StudentPlacement; the page binds and forwards.
class PlacementPage : public QWidget
{
    Q_OBJECT
public:
    PlacementPage(TdmData &dm, QWidget *parent = nullptr);
    ~PlacementPage() override;

    // The student lists are read only while this answers true.
    void setActivePage(std::function<bool()> shown);
    // Reads the class list for the current term and scope (and the lists).
    void reload();

    StudentPlacement &placement() const { return *placement_; }
    GroupedTableView *classTable() const { return classTable_; }
    BandedTableView *classBands() const { return classBands_; }
    GroupedTableView *participantGrid() const { return participants_; }
    GroupedTableView *freeGrid() const { return free_; }
    QTabBar *viewTabs() const { return tabs_; }
    QPushButton *assignOneButton() const { return assignOne_; }
    QPushButton *assignAllButton() const { return assignAll_; }
    QPushButton *releaseOneButton() const { return releaseOne_; }
    QPushButton *releaseAllButton() const { return releaseAll_; }
    QPushButton *previewButton() const { return preview_; }
    QCheckBox *printBox() const { return print_; }
    QRadioButton *provisionalButton() const { return provisional_; }
    QRadioButton *finalButton() const { return final_; }

    // The heading of the class in focus for its attendance list.
    AttendanceHeading attendanceHeading() const;
    // "Preview": the attendance list of the class in focus in the preview,
    // or, with "Cetak" ticked, straight to the default printer.
    void previewAttendance();
    // Where the template and its pictures are read (the program folder).
    void setTemplateDir(const QString &dir) { templateDir_ = dir; }

private:
    QWidget *buildClassViews();
    QWidget *buildMoveColumn();
    GroupedTableView *buildStudentGrid(const QString &nameCaption, DataSetModel *model);
    QPushButton *moveButton(const QString &text, const QString &name, const QString &colour);
    void updateButtons();

    TdmData &dm_;
    std::unique_ptr<StudentPlacement> placement_;
    QString templateDir_;
    QTabBar *tabs_ = nullptr;
    QStackedWidget *views_ = nullptr;
    GroupedTableView *classTable_ = nullptr;
    BandedTableView *classBands_ = nullptr;
    GroupedTableView *participants_ = nullptr;
    GroupedTableView *free_ = nullptr;
    QPushButton *assignOne_ = nullptr;
    QPushButton *assignAll_ = nullptr;
    QPushButton *releaseOne_ = nullptr;
    QPushButton *releaseAll_ = nullptr;
    QPushButton *preview_ = nullptr;
    QCheckBox *print_ = nullptr;
    QRadioButton *provisional_ = nullptr;
    QRadioButton *final_ = nullptr;
};

} // namespace kidora
