#pragma once

#include "app/container/container.h"
#include "app/print/printview.h"
#include "app/views/dictionaryview.h"
#include "app/views/ideanodetexteditrefview.h"
#include "app/views/phrasebankview.h"
#include "app/views/speechview.h"
#include "app/views/spellview.h"
#include "textedit/texteditmainwidget.h"

#include <QLCDNumber>
#include <QPointer>
#include <QSpinBox>
#include <QUuid>

namespace Velto::Document {
class DocumentObj;
class IdeaNode;
} // namespace Velto::Document
namespace Velto::VeltoWidgets {
class DigitalStopwatch;
class SpellCheckerToolButtonMenu;
} // namespace Velto::VeltoWidgets

namespace Velto::DocUI {

class IdeaTextEditWidget;

// The body of a text idea's editor window: the rich-text editor window around the idea's text editor,
// with the idea's own tools on an "Extra Actions" bar (phrase bank, exam points, task done, countdown,
// word count, subject dictionary, spell check, reading aloud). Its title follows the idea's title and its
// read-only state the idea's lock; the focused window is what File > Print and the phrase bank act on.
class IdeaTextEditMainWidget : public TextEditUI::TextEditMainWidget,
                               public PrintMan::PrintView,
                               public RefMan::IdeaNodeTextEditRefView,
                               public PhraseBankMan::PhraseBankView,
                               public SpellMan::DictionaryView,
                               public SpellMan::SpellView,
                               public SpeechMan::SpeechView
{
    Q_OBJECT

public:
    // buttonSize < 0 takes the text-editor option.
    IdeaTextEditMainWidget(Document::IdeaNode *idea, VeltoBase::Container *container,
        UIUtil::ResourceContainer *resources, QWidget *parent, const QString &title, int buttonSize);
    ~IdeaTextEditMainWidget() override;

    IdeaTextEditWidget *ideaEditor() const;
    Document::IdeaNode *idea() const;
    QToolBar *extraToolBar() const { return m_extraBar; }

    // IdeaNodeTextEditRefView: "Add Ref" writes its "[title]" anchor at the editor's cursor.
    Document::IdeaNode *targetIdea() override { return idea(); }
    void referenceHook() override { }
    void insertReference(Document::IdeaNode *idea) override;
    int cursorPosition() override;
    void setCursorPosition(int position) override;
    QAction *taskDoneAction() const { return m_taskDone; }
    QAction *phraseBankAction() const { return m_phraseBank; }
    QAction *dictionaryAction() const { return m_dictionary; }
    VeltoWidgets::SpellCheckerToolButtonMenu *spellButton() const;
    QSpinBox *pointsBox() const { return m_points; }
    QLCDNumber *wordCountDisplay() const { return m_wordCount; }

    // PrintView: the editor's text on pages of the document's set-up.
    QList<QPicture> printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *progress) override;
    bool needsPageLayout() override { return false; }
    void layoutPages(const QRect &) override { }
    UIUtil::PrintSettings *printSettings() override;
    QString printDocName() override;
    void printMessage(const QString &, int) override { }
    bool canPrintWithAllTitles() override { return false; }
    int preferredOrientation() override { return 0; }

    // PhraseBankView: phrases go in at the cursor and the idea remembers where they came from.
    bool canInsertPhrase() const override;
    bool insertPhrase(const QString &phrase, const QString &phrasePath) override;
    void setPhrasePath(const QString &path) override;
    QString phrasePath() const override;

    // DictionaryView: the selected text is looked up and the chosen word goes in at the cursor.
    bool isTextIdea() const override { return true; }
    bool insertWord(const QString &word) override;
    QString selectedText() const override;

    // SpellView: the interactive check walks the editor's text as one chunk.
    bool canCheckSpelling() override;
    QVariant startJob() override;
    std::pair<QVariant, SpellCheckerLib::SpellCheckChunk *> nextChunk(const QVariant &jobPosition) override;
    void finishJob(bool) override { }

    // SpeechView: the editor's text is read aloud as one chunk.
    QVariant start() override { return 0; }
    QPair<QVariant, QObject *> next(const QVariant &position) override;
    void finish(bool) override { }
    bool hasSpeechSelection() const override;

    using TextEditMainWidget::setReadOnly;

public slots:
    void setReadOnly(const QUuid &id, bool readOnly);
    void filePrint() override;
    void onIdeaNodeTitleChanged(const QString &title);
    void ideaDoneToggled(bool done);
    void handleIdeaDoneChanged(const QUuid &id, bool done);
    void handleOpenPhrasebankClicked();
    void handleOpenDictionaryClicked();
    void handleChangeBackgroundColorClicked();

private:
    void buildExtraActions();
    // Shows the phrase-bank and dictionary actions only while their options give them something to do.
    void updateOptionActions();

    VeltoBase::Container *m_container;
    QPointer<Document::IdeaNode> m_idea;
    Document::DocumentObj *m_document = nullptr;
    QPointer<QToolBar> m_extraBar;
    QPointer<QMenu> m_toolsMenu;
    QPointer<QAction> m_taskDone;
    QPointer<QAction> m_phraseBank;
    QPointer<QAction> m_dictionary;
    QPointer<VeltoWidgets::SpellCheckerToolButtonMenu> m_spellButton;
    QPointer<QSpinBox> m_points;
    QPointer<VeltoWidgets::DigitalStopwatch> m_countdown;
    QPointer<QLCDNumber> m_wordCount;
};

// The document laid out on pages of pageRect's size, one picture per page.
QList<QPicture> printDocumentPages(const QTextDocument *document, const QRect &pageRect);

} // namespace Velto::DocUI
