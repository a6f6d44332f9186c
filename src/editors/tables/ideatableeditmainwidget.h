#pragma once

#include "app/container/container.h"
#include "app/print/printview.h"
#include "app/views/ideanodetexteditrefview.h"
#include "tables/editor/tableeditmainwidget.h"

#include <QLCDNumber>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QUuid>

namespace Velto::DocUI {

class IdeaBibRefEdit;
class IdeaTableEditWidget;

// The body of a table idea's editor window: the table editor window around the idea's table editor,
// with a header for the idea's title, table set and caption, a panel for the table's reference and the
// word count. Title and read-only state follow the idea; the table prints in landscape.
class IdeaTableEditMainWidget : public TableEditUI::TableEditMainWidget,
                                public PrintMan::PrintView,
                                public RefMan::IdeaNodeTextEditRefView
{
    Q_OBJECT

public:
    IdeaTableEditMainWidget(Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, QWidget *parent, const QString &title, int buttonSize);
    ~IdeaTableEditMainWidget() override;

    IdeaTableEditWidget *ideaEditor() const;
    Document::IdeaNode *idea() const;
    QToolBar *extraToolBar() const { return m_extraBar; }
    QLCDNumber *wordCountDisplay() const { return m_wordCount; }

    // IdeaNodeTextEditRefView: a table idea takes no references, so "Add Ref" stays off here.
    Document::IdeaNode *targetIdea() override { return idea(); }
    void referenceHook() override { }
    void insertReference(Document::IdeaNode *) override { }
    int cursorPosition() override { return -1; }
    void setCursorPosition(int) override { }
    QLineEdit *titleEdit() const { return m_titleEdit; }
    QLineEdit *captionEdit() const { return m_captionEdit; }
    QComboBox *tableSetBox() const { return m_tableSets; }
    QToolButton *referenceButton() const { return m_referenceButton; }
    IdeaBibRefEdit *referencePanel() const;

    QList<QPicture> printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *progress) override;
    bool needsPageLayout() override { return false; }
    void layoutPages(const QRect &) override { }
    // The document's set-up, switched to landscape.
    UIUtil::PrintSettings *printSettings() override;
    QString printDocName() override;
    void printMessage(const QString &, int) override { }
    bool canPrintWithAllTitles() override { return false; }
    int preferredOrientation() override { return 1; }

    using TableEditMainWidget::setReadOnly;

public slots:
    void setReadOnly(const QUuid &id, bool readOnly);
    void filePrint();
    void onTitleEditingFinished();
    void onCaptionEditingFinished();
    void handleEditBibRefClicked();
    void handleTableSetChanged(const QUuid &id, int set);
    void handleCaptionChanged(const QUuid &id, const QString &caption);

private:
    void buildHeader();
    void buildExtraActions();

    QPointer<Document::IdeaNode> m_idea;
    QPointer<QToolBar> m_extraBar;
    QPointer<QLCDNumber> m_wordCount;
    QPointer<QLineEdit> m_titleEdit;
    QPointer<QLineEdit> m_captionEdit;
    QPointer<QComboBox> m_tableSets;
    QPointer<QToolButton> m_referenceButton;
    QPointer<IdeaBibRefEdit> m_referencePanel;
};

} // namespace Velto::DocUI
