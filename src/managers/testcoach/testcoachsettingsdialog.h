#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class QLineEdit;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTimeEdit;

namespace Velto::Document {
class DocumentObj;
class IdeaNode;
} // namespace Velto::Document

namespace Velto::TestCoachSettingsUI {

// The "Test Coach" page of a document's settings: the ideas with their section numbers, titles, exam
// points and time left, and the total time of a run. Point edits stay on the page until the dialog
// applies it, which writes them all as one undo step; Cancel leaves the ideas as they were. Points
// that are not a whole number above 0 are ignored. The total time is the document's test coach total.
class TestCoachSettingsDialog : public QWidget, public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    enum Column
    {
        SectionColumn,
        TitleColumn,
        PointsColumn,
        TimeColumn
    };

    TestCoachSettingsDialog(QObject *document, QWidget *parent = nullptr);
    ~TestCoachSettingsDialog() override;

    void setDocument(QObject *document) override;
    void setSettingsContainer(UIUtil::SettingsContainer *) override { }
    void readSettings(Document::DocumentSettings *) override { }
    // The total time of the document's test coach.
    void loadValues() override;
    void writeSettings(Document::DocumentSettings *) override { }
    // Writes the edited points (one undo step) and the total time.
    void apply() override;
    void resetToDefaults() override { }
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 0; }

    // "hh:mm:ss", each part at least two digits; negative times count as 0.
    static QString timeText(int seconds);

    QTableWidget *ideaTable() const { return m_table; }
    QTimeEdit *totalTimeEdit() const { return m_totalTime; }
    QLineEdit *totalPointsEdit() const { return m_totalPoints; }

public slots:
    void updateTotalPoints();

private slots:
    void handleItemChanged(QTableWidgetItem *item);

private:
    void addControlTabs(QTabWidget *tabs);
    Document::DocumentObj *documentObj() const;
    void fillTable();
    int pointsOf(const Document::IdeaNode *idea) const;

    QTableWidget *m_table;
    QTimeEdit *m_totalTime;
    QLineEdit *m_totalPoints;
    // Edited points by idea, written by apply().
    QHash<QUuid, int> m_pendingPoints;
    bool m_filling = false;
};

// Offers the "Test Coach" page in variants with the test coach.
class TestCoachSettingsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    TestCoachSettingsSubDialogFactory();
    ~TestCoachSettingsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 7; }
    bool isOptionsPage() const override { return false; }
};

// Makes the page's factory once per process; the settings manager runs it when it connects.
void registerSettingsPage();

} // namespace Velto::TestCoachSettingsUI
