#pragma once

#include "core/Prompter.h"
#include "schedule/ClassEditorView.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;

namespace kidora {

class ChangeNotice;
class ClashMarkModel;
class ClashOnlyFilter;
class ClassClashMarks;
class ClassForm;
class ClassLifeCycle;
class ClassRoomGrid;
class ClassSave;
class ConflictPanel;
class DataSetModel;
class BandedTableView;
class GroupedTableView;
class HistoryPanel;
class MultiViewPanel;
class RecordNavigator;
class TdmData;
class TdmLookUp;

// The class page: the term's classes in three views, the form of the class in
// focus, the class-row actions, the room's week and the shared programmes.
// The rules run in ClassLifeCycle and ClassSave; this page binds and forwards.
class ClassPage : public QWidget, public ClassEditorView, public FocusRequester
{
    Q_OBJECT
public:
    ClassPage(TdmData &dm, TdmLookUp &lookup, QWidget *parent = nullptr);
    ~ClassPage() override;

    // The class rules, built with this page as their view and focus target.
    // The page keeps them, binds them to the class data sets and forwards
    // "Batal" and the shared-programme buttons to them.
    void setRules(std::unique_ptr<ClassLifeCycle> lifeCycle, std::unique_ptr<ClassSave> save);

    // Where the term and curriculum are chosen (the main window's selectors).
    void setSelectors(QComboBox *term, QComboBox *curriculum);
    void setActivePage(std::function<bool()> classPageShown)
    {
        classPageShown_ = std::move(classPageShown);
    }
    void setEditAllowed(bool allowed);
    void setShareButtonsVisible(bool visible);
    void setCekDosen2Enabled(bool enabled);
    void expandAll();
    // Refills the course list of the class row's programme (curriculum change).
    void refreshCourseList();
    void programmeChanged(const QString &kodePst);
    ClassRoomGrid *roomGrid() const { return roomGrid_; }
    // The term's stored clashes, marked in the class list and the room grid.
    void setClashMarks(ClassClashMarks *marks);
    ClashMarkModel *clashMarkModel() const { return clashMarks_; }
    ClashOnlyFilter *clashOnlyFilter() const { return chkClashOnly_; }

    // ClassEditorView
    QString termText() const override;
    QString curriculumText() const override;
    QString programmeItem() const override;
    Share shareChoice() const override;
    bool checkLecturer2() const override;
    bool courseShown() const override;
    bool startPeriodShown() const override;
    bool classPageActive() const override;
    void redrawRoomTimetable(const QString &room) override;
    void redrawEndPeriod() override;
    // FocusRequester
    void focusField(const QString &field, bool selectText) override;

    ClassForm *form() const { return form_; }
    ConflictPanel *conflictPanel() const { return conflicts_; }
    HistoryPanel *historyPanel() const { return history_; }
    ChangeNotice *changeNotice() const { return notice_; }
    GroupedTableView *tableView() const { return table_; }
    QComboBox *programmeSelector() const { return cmbProdiTop_; }
    QAction *action(const QString &caption) const;
    QPushButton *shareAddButton() const { return btnShareAdd_; }
    QPushButton *shareRemoveAllButton() const { return btnShareRemoveAll_; }

    // Asks for the programmes to share with (the shared-class dialog); tests replace it.
    std::function<bool(QStringList *chosen)> choosePrograms;

private:
    void build();
    void buildViews();
    void buildActions();
    void buildSidePages();
    QWidget *buildRoomPage();
    void buildSharePage();
    void addFinders();
    void layOut();
    void orderTabs();
    void bind();
    void focusedRowChanged();
    void followRoom(int row);
    void courseChanged();
    void startPeriodChanged();
    void shareAdd();
    void shareRemoveAll();
    void updateActions();
    void updateShareButtons();

    TdmData &dm_;
    TdmLookUp &lookup_;
    std::unique_ptr<ClassLifeCycle> lifeCycle_;
    std::unique_ptr<ClassSave> save_;
    QComboBox *term_ = nullptr;
    QComboBox *curriculum_ = nullptr;
    std::function<bool()> classPageShown_;
    QComboBox *cmbProdiTop_ = nullptr;
    ClassForm *form_ = nullptr;
    QCheckBox *chkAutoEdit_ = nullptr;
    QCheckBox *chkCekDosen2_ = nullptr;
    DataSetModel *model_ = nullptr;
    ClashMarkModel *clashMarks_ = nullptr;
    ClashOnlyFilter *chkClashOnly_ = nullptr;
    GroupedTableView *table_ = nullptr;
    BandedTableView *banded_ = nullptr;
    MultiViewPanel *views_ = nullptr;
    RecordNavigator *navigator_ = nullptr;
    QList<QAction *> rowActions_;
    QList<QPushButton *> rowButtons_;
    QTabWidget *side_ = nullptr;
    ClassRoomGrid *roomGrid_ = nullptr;
    QList<QPushButton *> shareButtons_;
    QPushButton *btnShareAdd_ = nullptr;
    QPushButton *btnShareRemoveAll_ = nullptr;
    ConflictPanel *conflicts_ = nullptr;
    HistoryPanel *history_ = nullptr;
    ChangeNotice *notice_ = nullptr;
    bool editAllowed_ = false;
};

} // namespace kidora
