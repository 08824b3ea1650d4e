#pragma once

#include "core/Prompter.h"
#include "schedule/ClassEditorView.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QVBoxLayout;

namespace kidora {

class BandedTableView;
class CardView;
class ClassForm;
class ChangeNotice;
class ConflictPanel;
class HistoryPanel;
class ClassRoomGrid;
class ClassLifeCycle;
class ClassSave;
class DataSetModel;
class GridPage;
class GroupedTableView;
class LookupCombo;
class LookupDisplayModel;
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

    // Where the term and curriculum are chosen (the main window's selectors).
    void setSelectors(QComboBox *term, QComboBox *curriculum);
    void setActivePage(std::function<bool()> classPageShown)
    {
        classPageShown_ = std::move(classPageShown);
    }
    void setEditAllowed(bool allowed);
    void setShareButtonsVisible(bool visible);
    void setTestControlsVisible(bool visible);
    void setCekDosen2Enabled(bool enabled);
    void expandAll();
    void collapseAll();
    // Refills the course list of the class row's programme (curriculum change).
    void refreshCourseList();
    void programmeChanged(const QString &kodePst);
    // The room panel of the side page "Ruangan" (the room timetable goes here).
    QVBoxLayout *roomPanel() const { return roomPanel_; }
    QLabel *cellLabel() const { return cellLabel_; }
    ClassRoomGrid *roomGrid() const { return roomGrid_; }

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
    BandedTableView *bandedView() const { return banded_; }
    CardView *cardView() const { return cards_; }
    QComboBox *programmeSelector() const { return cmbProdiTop_; }
    QAction *action(const QString &caption) const;
    QPushButton *shareAddButton() const { return btnShareAdd_; }
    QPushButton *shareRemoveAllButton() const { return btnShareRemoveAll_; }
    QCheckBox *cekDosen2() const { return chkCekDosen2_; }

    // Asks for the programmes to share with (the shared-class dialog); tests replace it.
    std::function<bool(QStringList *chosen)> choosePrograms;
    // Shows the room's week for a room code (set by the room timetable).
    std::function<void(const QString &room)> fillRoomGrid;

signals:
    void editStateChanged();

private:
    void buildViews();
    void buildActions();
    void buildSharePage(QTabWidget *side);
    void focusedRowChanged();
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
    ClassForm *form_;
    DataSetModel *model_;
    LookupDisplayModel *display_;
    GroupedTableView *table_;
    BandedTableView *banded_;
    CardView *cards_;
    QTabBar *viewTabs_;
    QStackedWidget *views_;
    RecordNavigator *navigator_;
    QComboBox *cmbProdiTop_;
    QCheckBox *chkAutoEdit_;
    QCheckBox *chkCekDosen2_;
    QPushButton *btnExpand_;
    QPushButton *btnCollapse_;
    QList<QAction *> rowActions_;
    QList<QPushButton *> rowButtons_;
    GridPage *shareList_ = nullptr;
    LookupCombo *shareProgramme_ = nullptr;
    QList<QPushButton *> shareButtons_;
    QPushButton *btnShareAdd_ = nullptr;
    QPushButton *btnShareRemoveAll_ = nullptr;
    QVBoxLayout *roomPanel_ = nullptr;
    QLabel *cellLabel_ = nullptr;
    ClassRoomGrid *roomGrid_ = nullptr;
    QWidget *testPanel_ = nullptr;
    ConflictPanel *conflicts_ = nullptr;
    HistoryPanel *history_ = nullptr;
    ChangeNotice *notice_ = nullptr;
    bool editAllowed_ = false;
};

} // namespace kidora
