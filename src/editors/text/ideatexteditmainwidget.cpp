/*
 * Surrounds an idea's text editor with a window whose extra tool bar is built from the enabled
 * features, and serves that text to printing, references, phrases, dictionary, spelling and speech
 * through the view base classes. The constructor creates the editor, copies the document's text
 * style, connects the idea's title and lock, builds the tools and then registers the window with
 * each view base. Afterwards the tools write to the idea, and the idea's signals update the tools.
 * Idea, editor and container may each be missing, so methods test for them. Inserted phrases and
 * words and task-done changes are refused while the window is read-only.
 */
#include "editors/text/ideatexteditmainwidget.h"

#include "app/container/container.h"
#include "app/env/appenv.h"
#include "app/settings/settingsuimanager.h"
#include "app/views/speechjob.h"
#include "app/views/textjob.h"
#include "app/widgetset/coloractions.h" // toolbuttonmenus.h needs the pen action whole
#include "app/widgetset/digitalstopwatch.h"
#include "app/widgetset/toolbuttonmenus.h"
#include "docman/print/printmanagersingleton.h"
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "editors/text/ideatexteditwidget.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "icons/icondatabase.h"
#include "textedit/texteditsettingscontainer.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QLCDNumber>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include <algorithm>
#include <memory>

using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;

namespace Velto::DocUI {

namespace {

constexpr int twPhraseBankFeature = 51;
constexpr int twSpellCheckerFeature = 58;
constexpr int twTextToSpeechFeature = 60;
constexpr int twWordCountFeature = 94;
constexpr int twEditIdeaFeature = 100;
constexpr int twTestCoachFeature = 104;
constexpr int twIdeaStatusFeature = 105;
constexpr int twAddBibliographyFeature = 152;
constexpr int twSubjectDictionariesFeature = 59;
constexpr int twExportDocFeature = 11;
constexpr int twImportRtfFeature = 7;
constexpr int twImportDocFeature = 10;
// The text view's page of the settings dialog and its background-colour sub-page.
constexpr int twTextViewSettingsPriority = 3;
constexpr int twTextViewBackgroundSubPage = 3;

bool twOn(int feature)
{
    return FeatureManager::isFeatureEnabled(feature);
}

// Takes the option as a pointer to a const getter, so that the null check on the settings
// container stands in one place. The fallback is the answer when there is no container.
bool twTextEditOption(bool (TextEditOptionsUI::TextEditSettingsContainer::*getter)() const, bool fallback)
{
    TextEditOptionsUI::TextEditSettingsContainer *options = ideaTextEditOptions();
    return options ? (options->*getter)() : fallback;
}

// An entry that is missing or holds an empty string counts as not set and yields the fallback.
// With a fallback of true, a missing entry gives true, while a stored "0" or "false" gives false.
bool twStoredOption(const char *name, bool fallback)
{
    auto *store = UIUtil::SettingsVariableContainerSingleton::instance();
    const QVariant value = store ? store->value(QLatin1String(name)) : QVariant();
    return value.isValid() && !value.toString().isEmpty() ? value.toBool() : fallback;
}

// A missing environment and an empty remembered path both lead to the user's documents folder, so
// the base window gets a start folder either way.
QString twStartFolder()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const QString last = env ? env->lastVisitedDocumentFolder() : QString();
    return last.isEmpty() ? Util::userDocumentsFolder() : last;
}

// Without an icon database the result is a null QIcon; the actions built with it still work and
// show their text.
QIcon twNamedIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, size) : QIcon();
}

// Read-only unless ideas may be edited in this variant and the idea is unlocked.
bool twIdeaReadOnly(const IdeaNode *idea)
{
    return !twOn(twEditIdeaFeature) || !idea || idea->isLocked();
}

// The editor's spelling job, the chunk a check walks; null without the language tools.
SpellCheckerLib::SpellCheckChunk *ideaSpellChunk(TextEditUI::TextEditRC *editor)
{
    // The cast finds out at run time whether the editor's job is also a chunk. canCheckSpelling
    // relies on the null result to report that no check is possible.
    return editor ? dynamic_cast<SpellCheckerLib::SpellCheckChunk *>(editor->spellJob()) : nullptr;
}

} // namespace

// A null idea is allowed: the editor is then built without a document, and the style, title and
// lock steps below are skipped. The editor is created as an argument of the base constructor,
// before this window exists as a widget, which is why it is given the outer parent.
IdeaTextEditMainWidget::IdeaTextEditMainWidget(IdeaNode *idea, VeltoBase::Container *container,
    UIUtil::ResourceContainer *resources, QWidget *parent, const QString &title, int buttonSize)
    // The editor already edits a document linked to the idea's text: the base is given none.
    : TextEditMainWidget(resources, nullptr, buttonSize, twOn(twEditIdeaFeature), true,
        twOn(twExportDocFeature), twOn(twImportRtfFeature), twOn(twImportDocFeature), twStartFolder(),
        VeltoBase::AppEnv::instance() && VeltoBase::AppEnv::instance()->restrictFileDialog(), parent,
        new IdeaTextEditWidget(idea ? idea->documentObj() : nullptr, idea, nullptr, parent, resources, false))
    , PrintView(container)
    , IdeaNodeTextEditRefView(container)
    , PhraseBankView(container)
    , DictionaryView(container)
    , SpellView(container)
    , SpeechView(container)
    , m_container(container)
    , m_idea(idea)
    , m_document(idea ? idea->documentObj() : nullptr)
{
    setCaption(title);
    if (twTextEditOption(&TextEditOptionsUI::TextEditSettingsContainer::autoBulletList, false) && editor())
        editor()->setAutoFormatting(QTextEdit::AutoBulletList);

    // Font, text colour and find colours are read here once, without a connection to the style.
    // The background and the two selection colours are also followed later, through the
    // connections that IdeaTextEditWidget makes to the same style.
    if (Document::DocumentSettings *settings = idea ? idea->documentSettings() : nullptr) {
        if (Document::TextViewStyle *style = settings->textViewStyle()) {
            QPalette palette = this->palette();
            palette.setColor(QPalette::WindowText, style->textViewTextColor());
            setPalette(palette);
            setFont(style->textViewTextFont());
            setEditorColors(style->textViewBackgroundColor(), style->textViewSelectionBackgroundColor(),
                style->textViewSelectionTextColor(), style->textViewFindBackgroundColor(),
                style->textViewFindTextColor());
            setEditorFont(style->textViewTextFont());
            setEditorTextColor(style->textViewTextColor());
        }
    }
    if (idea) {
        connect(idea, qOverload<const QString &>(&IdeaNode::titleChanged), this,
            &IdeaTextEditMainWidget::onIdeaNodeTitleChanged);
        // The name setReadOnly covers this slot and the overloads taken over from the base, so
        // qOverload has to pick the one that matches the signal's id and flag.
        connect(idea, &Document::DrawableNode::isLockedChanged, this,
            qOverload<const QUuid &, bool>(&IdeaTextEditMainWidget::setReadOnly));
    }
    // Must run before the read-only step below, which hides m_extraBar and would otherwise find it
    // null.
    buildExtraActions();
    if (editor())
        connect(editor(), &TextEditUI::TextEditRC::changeBackgroundColorClicked, this,
            &IdeaTextEditMainWidget::handleChangeBackgroundColorClicked);
    // The lock signal reports later changes, not the present state, so an idea that is already
    // locked when the window opens is handled here.
    if (twIdeaReadOnly(idea) && !isReadOnly()) {
        if (m_extraBar)
            m_extraBar->hide();
        TextEditMainWidget::setReadOnly(true);
    }
    if (editor()) {
        // The qualifier selects one view base per call, so that the window and its editor are
        // registered with all six. A view base added to the class needs its own call here.
        PrintView::trackFocus(this, editor());
        IdeaNodeTextEditRefView::trackFocus(this, editor());
        PhraseBankView::trackFocus(this, editor());
        DictionaryView::trackFocus(this, editor());
        SpellView::trackFocus(this, editor());
        SpeechView::trackFocus(this, editor());
    }
    layoutContents(0);
}

IdeaTextEditMainWidget::~IdeaTextEditMainWidget() = default;

// m_idea is a QPointer, so this turns null once the idea is deleted, even while the window is
// still open.
IdeaNode *IdeaTextEditMainWidget::idea() const
{
    return m_idea;
}

// Null when the spelling feature is off, because buildExtraActions then makes no button.
VeltoWidgets::SpellCheckerToolButtonMenu *IdeaTextEditMainWidget::spellButton() const
{
    return m_spellButton;
}

IdeaTextEditWidget *IdeaTextEditMainWidget::ideaEditor() const
{
    return qobject_cast<IdeaTextEditWidget *>(editor());
}

// Fills the bar feature by feature, so the order of the blocks is the order of the tools. A tool
// whose feature is off keeps its null pointer, and code elsewhere has to test that pointer before
// using it.
void IdeaTextEditMainWidget::buildExtraActions()
{
    // A tool block added below needs its feature in this list; otherwise the early return skips it
    // when it is the sole feature enabled. twAddBibliographyFeature is enough to create the bar,
    // although no block here belongs to it.
    const bool any = twOn(twSpellCheckerFeature) || twOn(twTextToSpeechFeature) || twOn(twTestCoachFeature)
        || twOn(twAddBibliographyFeature) || twOn(twWordCountFeature) || twOn(twPhraseBankFeature)
        || twOn(twSubjectDictionariesFeature) || twOn(twIdeaStatusFeature);
    if (!any)
        return;
    m_extraBar = addToolBar(tr("Extra Actions"));
    m_extraBar->setObjectName(QStringLiteral("extraActions"));
    // setReadOnly asks the same option when the idea is unlocked, so a bar the user has switched
    // off does not come back then.
    m_extraBar->setVisible(
        twTextEditOption(&TextEditOptionsUI::TextEditSettingsContainer::showExtraToolbar, true));
    // Without the menu-bar option m_toolsMenu stays null, and the tools go on the bar alone.
    if (twTextEditOption(&TextEditOptionsUI::TextEditSettingsContainer::useMenuBar, false))
        m_toolsMenu = menuBar()->addMenu(tr("&Tools"));
    // Bar and menu share one QAction, so its check mark, visibility and enabled state stay the
    // same in both places.
    auto place = [this](QAction *action) {
        m_extraBar->addAction(action);
        if (m_toolsMenu)
            m_toolsMenu->addAction(action);
    };

    if (twOn(twSpellCheckerFeature)) {
        // This tool is a widget, not an action, so place() cannot take it: the widget goes on the
        // bar, and its two actions are added to the menu separately.
        m_spellButton = new VeltoWidgets::SpellCheckerToolButtonMenu(m_extraBar, false);
        m_spellButton->setObjectName(QStringLiteral("spellcheckerbutton"));
        m_extraBar->addWidget(m_spellButton);
        if (m_toolsMenu) {
            m_toolsMenu->addAction(m_spellButton->spellCheckAction());
            m_toolsMenu->addAction(m_spellButton->continuousAction());
        }
        if (m_container && m_container->spellManagerIF)
            m_container->spellManagerIF->attachSpellButton(this, m_spellButton);
    }
    if (twOn(twPhraseBankFeature)) {
        m_phraseBank = new QAction(
            twNamedIcon(QStringLiteral("phrasebank"), buttonSize()), tr("Open &Phrasebank"), this);
        connect(
            m_phraseBank, &QAction::triggered, this, &IdeaTextEditMainWidget::handleOpenPhrasebankClicked);
        place(m_phraseBank);
    }
    if (twOn(twSubjectDictionariesFeature)) {
        m_dictionary = new QAction(
            twNamedIcon(QStringLiteral("dictionary"), buttonSize()), tr("Open &Dictionary"), this);
        connect(
            m_dictionary, &QAction::triggered, this, &IdeaTextEditMainWidget::handleOpenDictionaryClicked);
        place(m_dictionary);
    }
    // The first call sets the visibility from the options as they are now; the connections repeat
    // it on later changes. The slot takes no argument, so a change to any variable refreshes both
    // actions.
    if (m_phraseBank || m_dictionary) {
        updateOptionActions();
        if (auto *store = UIUtil::SettingsVariableContainerSingleton::instance()) {
            using Store = UIUtil::SettingsVariableContainerSingleton;
            connect(store, qOverload<const QString &>(&Store::variableChanged), this,
                &IdeaTextEditMainWidget::updateOptionActions);
            connect(store, &Store::variableAdded, this, &IdeaTextEditMainWidget::updateOptionActions);
        }
    }
    if (twOn(twTestCoachFeature)) {
        m_extraBar->addWidget(new QLabel(tr("Points:"), m_extraBar));
        m_points = new QSpinBox(m_extraBar);
        // The spin box clamps to this range: an idea with 120 points is shown as 99.
        m_points->setRange(0, 99);
        if (m_idea) {
            // The value is set before valueChanged is connected, so that filling the box does not
            // write a value, possibly a clamped one, back into the idea.
            m_points->setValue(m_idea->examPoints());
            connect(
                m_points, qOverload<int>(&QSpinBox::valueChanged), m_idea.data(), &IdeaNode::setExamPoints);
        }
        m_extraBar->addWidget(m_points);
        m_taskDone
            = new QAction(twNamedIcon(QStringLiteral("taskdone"), buttonSize()), tr("Task &Done"), this);
        m_taskDone->setCheckable(true);
        if (m_idea) {
            // The idea's present state is copied first, since taskDoneChanged reports later
            // changes only.
            m_taskDone->setChecked(m_idea->taskDone());
            connect(m_idea, &IdeaNode::taskDoneChanged, this, &IdeaTextEditMainWidget::handleIdeaDoneChanged);
        }
        // Only the user's toggles reach the idea; a change from the idea only moves the check mark.
        connect(m_taskDone, &QAction::triggered, this, &IdeaTextEditMainWidget::ideaDoneToggled);
        place(m_taskDone);
        m_countdown = new VeltoWidgets::DigitalStopwatch(m_extraBar);
        if (m_idea) {
            m_countdown->setSecs(m_idea->remainingSeconds());
            connect(m_idea, &IdeaNode::remainingSecondsChanged, m_countdown.data(),
                &VeltoWidgets::DigitalStopwatch::setSecs);
        }
        m_extraBar->addWidget(m_countdown);
    }
    if (twOn(twWordCountFeature)) {
        m_wordCount = new QLCDNumber(m_extraBar);
        m_wordCount->setToolTip(QStringLiteral("Word Count"));
        m_wordCount->display(0);
        m_extraBar->addWidget(m_wordCount);
        if (editor()) {
            connect(editor(), &TextEditUI::TextEditRC::wordCountChanged, m_wordCount.data(),
                qOverload<int>(&QLCDNumber::display));
            // Counting is switched on after the connection is made, so that a count reported at
            // once still reaches the display.
            editor()->setWordCountEnabled(true);
        }
    }
    addToolBar(m_extraBar);
}

// The two actions have opposite defaults: with nothing stored the phrase bank is shown and the
// dictionary hidden. Each pointer is tested because either feature may be enabled without the
// other.
void IdeaTextEditMainWidget::updateOptionActions()
{
    if (m_phraseBank)
        m_phraseBank->setVisible(twStoredOption("phrasebankenabled", true));
    if (m_dictionary) {
        // The stored list is empty exactly when no subject dictionary is chosen.
        auto *store = UIUtil::SettingsVariableContainerSingleton::instance();
        const QVariant chosen = store ? store->value(QStringLiteral("subjectdictionarieslist")) : QVariant();
        m_dictionary->setVisible(!chosen.toString().isEmpty());
    }
}

// Follows the idea's lock; the id is not needed, because the slot is connected to this window's
// idea alone. For an unlock with idea editing disabled, wanted is false || true, so the window
// stays read-only.
void IdeaTextEditMainWidget::setReadOnly(const QUuid &, bool readOnly)
{
    // Unlocking never makes the text writable where the variant does not edit ideas.
    const bool wanted = readOnly || !twOn(twEditIdeaFeature);
    // A repeated signal ends here and so cannot show or hide the bar when the state has not
    // changed.
    if (wanted == isReadOnly())
        return;
    if (m_extraBar) {
        if (wanted)
            m_extraBar->hide();
        else if (twTextEditOption(&TextEditOptionsUI::TextEditSettingsContainer::showExtraToolbar, true))
            m_extraBar->show();
    }
    // The base version does the actual switching. The bar is handled separately above because it
    // belongs to this class.
    TextEditMainWidget::setReadOnly(wanted);
}

void IdeaTextEditMainWidget::onIdeaNodeTitleChanged(const QString &title)
{
    setCaption(title);
}

// A checkable QAction has already flipped its mark when triggered arrives. A refused toggle must
// therefore be undone by reading the state back from the idea; setChecked does not emit triggered,
// so this slot is not entered again.
void IdeaTextEditMainWidget::ideaDoneToggled(bool done)
{
    if (m_idea && !isReadOnly())
        m_idea->setTaskDone(done);
    else if (m_taskDone && m_idea)
        m_taskDone->setChecked(m_idea->taskDone());
}

void IdeaTextEditMainWidget::handleIdeaDoneChanged(const QUuid &, bool done)
{
    if (m_taskDone)
        m_taskDone->setChecked(done);
}

void IdeaTextEditMainWidget::handleOpenPhrasebankClicked()
{
    if (m_idea)
        showPhraseBankDialog(QRect());
}

void IdeaTextEditMainWidget::handleOpenDictionaryClicked()
{
    if (m_idea)
        showDictionary();
}

void IdeaTextEditMainWidget::handleChangeBackgroundColorClicked()
{
    if (m_container && m_container->settingsUIManager)
        m_container->settingsUIManager->launchSettings(
            twTextViewSettingsPriority, false, twTextViewBackgroundSubPage);
}

void IdeaTextEditMainWidget::filePrint()
{
    if (auto *manager = PrintMan::PrintManagerSingleton::instance())
        manager->print(this, this, 0, QString(), false);
}

// Lays out a copy at the page size and records each page as a picture whose origin is the page's
// own top left corner. A null document or an empty rectangle gives an empty list.
QList<QPicture> printDocumentPages(const QTextDocument *document, const QRect &pageRect)
{
    QList<QPicture> pages;
    if (!document || pageRect.isEmpty())
        return pages;
    // Setting a page size lays the document out anew, so it is done on a clone to leave the text
    // in the open editor as it is.
    std::unique_ptr<QTextDocument> copy(document->clone());
    copy->setPageSize(pageRect.size());
    const int count = copy->pageCount();
    for (int page = 0; page < count; ++page) {
        QPicture picture;
        QPainter painter(&picture);
        // Pages lie below one another in the layout. With a page height of 700, page 2 starts at y
        // = 1400; shifting the painter by -1400 brings it to the top of its picture, and the
        // rectangle passed to drawContents clips away the neighbouring pages.
        painter.translate(0, -page * pageRect.height());
        copy->drawContents(
            &painter, QRectF(0, page * pageRect.height(), pageRect.width(), pageRect.height()));
        // The recording has to be finished before the picture is copied into the list.
        painter.end();
        pages.append(picture);
    }
    return pages;
}

QList<QPicture> IdeaTextEditMainWidget::printPages(const QRect &pageRect, bool, QProgressDialog *)
{
    return editor() ? printDocumentPages(editor()->document(), pageRect) : QList<QPicture>();
}

// The caller borrows the pointer; the settings object stays with the document. Null means there is
// no idea or no document settings.
UIUtil::PrintSettings *IdeaTextEditMainWidget::printSettings()
{
    Document::DocumentSettings *settings = m_idea ? m_idea->documentSettings() : nullptr;
    return settings ? settings->printSettings().data() : nullptr;
}

QString IdeaTextEditMainWidget::printDocName()
{
    if (m_idea && m_idea->documentObj())
        return m_idea->documentObj()->documentTitle();
    return tr("text");
}

bool IdeaTextEditMainWidget::canInsertPhrase() const
{
    return editor() && !isReadOnly();
}

// insertText puts the phrase in as plain text and replaces a selection if there is one. The path
// is recorded after the insertion, so a refused phrase leaves the idea's path untouched.
bool IdeaTextEditMainWidget::insertPhrase(const QString &phrase, const QString &phrasePath)
{
    if (!canInsertPhrase())
        return false;
    editor()->textCursor().insertText(phrase);
    setPhrasePath(phrasePath);
    return true;
}

bool IdeaTextEditMainWidget::insertWord(const QString &word)
{
    if (!editor() || isReadOnly())
        return false;
    // A selection is replaced, so a word looked up through selectedText gives way to the chosen
    // one.
    editor()->textCursor().insertText(word);
    return true;
}

// Qt separates paragraphs in this string with U+2029 instead of a newline, which matters to
// callers when the selection spans several paragraphs.
QString IdeaTextEditMainWidget::selectedText() const
{
    return editor() ? editor()->textCursor().selectedText() : QString();
}

bool IdeaTextEditMainWidget::canCheckSpelling()
{
    return !isReadOnly() && ideaSpellChunk(editor());
}

// Returns 0, the one position at which nextChunk delivers text. The qualifier on m_wordCount is
// needed because this class has a member of that name, the LCD display, which hides the counter of
// the job.
QVariant IdeaTextEditMainWidget::startJob()
{
    SpellCheckJob::m_wordCount = -1;
    m_chunkCount = 1;
    return 0;
}

// Position 0 yields the editor's chunk together with the next position, 1. Called with 1, it
// yields a null chunk, which ends the walk.
std::pair<QVariant, SpellCheckerLib::SpellCheckChunk *> IdeaTextEditMainWidget::nextChunk(
    const QVariant &jobPosition)
{
    // A locked idea is not corrected, also when it was locked while the check ran.
    if (jobPosition.toInt() != 0 || !canCheckSpelling())
        return { 1, nullptr };
    return { 1, ideaSpellChunk(editor()) };
}

// Asks for a text that is not empty, not for selected text, since the whole text is read.
bool IdeaTextEditMainWidget::hasSpeechSelection() const
{
    return editor() && !editor()->document()->isEmpty();
}

QPair<QVariant, QObject *> IdeaTextEditMainWidget::next(const QVariant &position)
{
    if (position.toInt() != 0 || !hasSpeechSelection())
        return { 1, nullptr };
    ViewMan::TextJob *job = editor()->speechJob();
    // The cast is just a test that the job can be spoken. What is returned is the job itself, as a
    // QObject.
    return { 1, dynamic_cast<SpeechLib::SpeechChunk *>(job) ? job : nullptr };
}

void IdeaTextEditMainWidget::setPhrasePath(const QString &path)
{
    // A locked idea keeps its attributes, the browsed group among them.
    if (m_idea && !isReadOnly())
        m_idea->setPhrasePath(path);
}

QString IdeaTextEditMainWidget::phrasePath() const
{
    return m_idea ? m_idea->phrasePath() : QString();
}

void IdeaTextEditMainWidget::insertReference(IdeaNode *target)
{
    if (IdeaTextEditWidget *editor = ideaEditor(); editor && target && !editor->isReadOnly())
        editor->insertIdeaReference(target);
}

// Gives -1 without an editor, a value that setCursorPosition ignores, so a saved position can be
// handed back unchecked.
int IdeaTextEditMainWidget::cursorPosition()
{
    IdeaTextEditWidget *editor = ideaEditor();
    return editor ? editor->textCursor().position() : -1;
}

void IdeaTextEditMainWidget::setCursorPosition(int position)
{
    IdeaTextEditWidget *editor = ideaEditor();
    if (!editor || position < 0)
        return;
    QTextCursor cursor = editor->textCursor();
    // characterCount includes the final paragraph separator: "abc" counts 4 characters and its
    // last valid position is 3. A remembered position of 10 in that text becomes 3, where
    // QTextCursor would refuse to move to 10.
    cursor.setPosition(std::min(position, editor->document()->characterCount() - 1));
    // textCursor returns a copy, so the move takes effect only once the cursor is set back.
    editor->setTextCursor(cursor);
}

} // namespace Velto::DocUI
