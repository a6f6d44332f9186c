/*
 * Wraps the table editor of one idea in a window with a title, caption and table set above the
 * table and a reference panel below it. The constructor applies the feature switches, builds the
 * extra bar and the header, and only then handles the lock, which needs the bar to exist. Edits in
 * the header are written to the idea when they differ from it, and the idea's signals update the
 * header in return. Printing renders the table as HTML into pages for the print manager.
 */
#include "editors/tables/ideatableeditmainwidget.h"

#include "app/env/appenv.h"
#include "app/views/lineeditspell.h"
#include "docman/print/printmanagersingleton.h"
#include "document/core/doc.h"
#include "document/core/documentobj.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/documentsettings.h"
#include "document/styles/tablestyle.h"
#include "document/styles/textviewstyle.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/tables/ideatableeditwidget.h"
#include "editors/text/ideatexteditmainwidget.h"
#include "editors/text/ideatexteditwidget.h"
#include "foundation/features/featuremanager.h"
#include "icons/icondatabase.h"
#include "tables/editor/tableeditwindowtableview.h"
#include "tables/model/table.h"
#include "textedit/texteditsettingscontainer.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;

namespace Velto::DocUI {

namespace {

constexpr int tableExportCsvFeature = 17;
constexpr int tableImportCsvFeature = 16;
constexpr int tableImportXlsFeature = 18;
constexpr int tableExportXlsFeature = 19;
constexpr int tableEditIdeaFeature = 100;
constexpr int tableWordCountFeature = 94;

// The text editor's option: the Extra Actions bar shows unless it is switched off.
bool showExtraToolBar()
{
    TextEditOptionsUI::TextEditSettingsContainer *options = ideaTextEditOptions();
    return !options || options->showExtraToolbar();
}

bool tableFeature(int feature)
{
    return FeatureManager::isFeatureEnabled(feature);
}

// Without an icon database the result is an empty icon, so the button still works but shows no
// picture.
QIcon tableIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, size) : QIcon();
}

// Without a spelling factory the field stays a plain line edit.
void addSpelling(QLineEdit *edit)
{
    if (ViewMan::LineEditSpellFactory *factory = ViewMan::lineEditSpellFactory())
        factory->createSpellLineEdit(edit);
}

} // namespace

// The table editor is created here and handed to the base class, which gives it back through
// tableEdit(). A null idea is allowed and passes null for the table and the document.
IdeaTableEditMainWidget::IdeaTableEditMainWidget(IdeaNode *idea, VeltoBase::Container *container,
    UIUtil::ResourceContainer *resources, QWidget *parent, const QString &title, int buttonSize)
    : TableEditMainWidget(nullptr, resources, idea ? idea->table() : nullptr, buttonSize, parent,
        new IdeaTableEditWidget(
            idea ? idea->documentObj() : nullptr, idea, nullptr, parent, resources, false))
    , PrintView(container)
    , IdeaNodeTextEditRefView(container)
    , m_idea(idea)
{
    setCaption(title);
    // The qualified call reaches the base class version that takes only a flag, not the slot of
    // this class that reacts to the lock signal.
    if (!tableFeature(tableEditIdeaFeature))
        TableEditMainWidget::setReadOnly(true);
    setSaveCsvEnabled(tableFeature(tableExportCsvFeature));
    setOpenCsvEnabled(tableFeature(tableImportCsvFeature));
    setOpenXlsxEnabled(tableFeature(tableImportXlsFeature));
    setSaveXlsxEnabled(tableFeature(tableExportXlsFeature));
    if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance())
        setUseOwnFileDialog(env->restrictFileDialog());

    Document::DocumentSettings *settings = idea ? idea->documentSettings() : nullptr;
    if (Document::TextViewStyle *style = settings ? settings->textViewStyle() : nullptr) {
        applyTextColor(style->textViewTextColor());
        applyFont(style->textViewTextFont());
    }
    if (idea) {
        connect(idea, qOverload<const QString &>(&IdeaNode::titleChanged), this,
            &VeltoWidgets::MainWidget::setCaption);
        // The slot combines the lock with the edit feature, so it, and not the base class version,
        // must receive this signal.
        connect(idea, &Document::DrawableNode::isLockedChanged, this,
            qOverload<const QUuid &, bool>(&IdeaTableEditMainWidget::setReadOnly));
        // File dialogs start in the folder of the document. One that has no file name yet has no
        // folder to offer, so the default stays.
        if (DocLib::Doc *doc = idea->document(); doc && !doc->fileName().isEmpty())
            setFileDialogFolder(QFileInfo(doc->fileName()).absolutePath());
    }
    buildExtraActions();
    buildHeader();
    // The signal reports only later changes, so a lock that already exists is applied here by
    // hand. It also hides the extra bar, as setReadOnly() does.
    if (idea && idea->isLocked() && !isReadOnly()) {
        if (m_extraBar)
            m_extraBar->hide();
        TableEditMainWidget::setReadOnly(true);
    }
    if (tableEdit()) {
        PrintView::trackFocus(this, tableEdit());
        IdeaNodeTextEditRefView::trackFocus(this, tableEdit());
        // The document window's table actions (Edit > Table, "Table Actions") follow this window.
        new TableEditUI::TableEditWindowTableView(this, container);
    }
    // Called after the header is built, because the frames must have their contents before they
    // are laid out.
    layoutContents(0);
    // Laying out shows the frames' contents: the panel waits for the reference button.
    if (m_referencePanel)
        m_referencePanel->hide();
}

IdeaTableEditMainWidget::~IdeaTableEditMainWidget() = default;

IdeaNode *IdeaTableEditMainWidget::idea() const
{
    return m_idea;
}

IdeaBibRefEdit *IdeaTableEditMainWidget::referencePanel() const
{
    return m_referencePanel;
}

// tableEdit() returns the editor by a more general type; the cast gives null when there is no
// editor or it is of another class.
IdeaTableEditWidget *IdeaTableEditMainWidget::ideaEditor() const
{
    return qobject_cast<IdeaTableEditWidget *>(tableEdit());
}

// If the feature is off, m_extraBar and m_wordCount stay null, which is why the other methods test
// the bar before they use it.
void IdeaTableEditMainWidget::buildExtraActions()
{
    // Of the text window's extra tools only the word count applies to a table yet.
    if (!tableFeature(tableWordCountFeature))
        return;
    m_extraBar = addToolBar(tr("Extra Actions"));
    m_extraBar->setObjectName(QStringLiteral("extraActions"));
    m_extraBar->setVisible(showExtraToolBar());
    m_wordCount = new QLCDNumber(m_extraBar);
    m_wordCount->setToolTip(QStringLiteral("Word Count"));
    m_wordCount->display(0);
    m_extraBar->addWidget(m_wordCount);
    if (IdeaTableEditWidget *editor = ideaEditor()) {
        connect(editor, &TableEditUI::TableEditRC::wordCountChanged, m_wordCount.data(),
            qOverload<int>(&QLCDNumber::display));
        // Counting is switched on after the connection is made, so that a count emitted at once
        // already reaches the display.
        editor->setWordCountEnabled(true);
    }
}

// Fills the frames above and below the table. The widgets are created even without an idea, but
// then they stay empty and only the reference button is connected.
void IdeaTableEditMainWidget::buildHeader()
{
    auto *header = new QVBoxLayout(topFrame());
    header->setContentsMargins(0, 0, 0, 0);
    m_titleEdit = new QLineEdit(topFrame());
    m_titleEdit->setPlaceholderText(tr("[Idea Title]"));
    header->addWidget(m_titleEdit);
    auto *row = new QHBoxLayout;
    header->addLayout(row);
    m_tableSets = new QComboBox(topFrame());
    row->addWidget(m_tableSets);
    m_captionEdit = new QLineEdit(topFrame());
    m_captionEdit->setPlaceholderText(tr("[Caption]"));
    row->addWidget(m_captionEdit, 1);
    m_referenceButton = new QToolButton(topFrame());
    m_referenceButton->setIcon(tableIcon(QStringLiteral("bibliographicreference"), buttonSize()));
    m_referenceButton->setToolTip(tr("Click to edit the reference data for this table."));
    row->addWidget(m_referenceButton);
    connect(
        m_referenceButton, &QToolButton::clicked, this, &IdeaTableEditMainWidget::handleEditBibRefClicked);

    auto *bottom = new QVBoxLayout(bottomFrame());
    bottom->setContentsMargins(0, 0, 0, 0);
    // The panel is built without its title row, since the header already has a title field for the
    // same idea.
    m_referencePanel = new IdeaBibRefEdit(m_idea, bottomFrame(), false, ViewMan::lineEditSpellFactory());
    bottom->addWidget(m_referencePanel);

    addSpelling(m_titleEdit);
    addSpelling(m_captionEdit);
    if (!m_idea)
        return;
    m_titleEdit->setText(m_idea->title());
    m_captionEdit->setText(m_idea->caption());
    Document::DocumentSettings *settings = m_idea->documentSettings();
    // The names are added before the combo box is connected. Adding the first one selects it, and
    // a connected handler could then store set 0 in place of the idea's own.
    if (Document::TableStyle *style = settings ? settings->tableStyle() : nullptr)
        m_tableSets->addItems(style->tableSetNames());
    m_tableSets->setCurrentIndex(m_idea->tableSet());
    connect(m_titleEdit, &QLineEdit::editingFinished, this, &IdeaTableEditMainWidget::onTitleEditingFinished);
    connect(
        m_idea, qOverload<const QString &>(&IdeaNode::titleChanged), m_titleEdit.data(), &QLineEdit::setText);
    connect(
        m_captionEdit, &QLineEdit::editingFinished, this, &IdeaTableEditMainWidget::onCaptionEditingFinished);
    connect(m_idea, &IdeaNode::captionChanged, this, &IdeaTableEditMainWidget::handleCaptionChanged);
    // The comparison stops an echo: when the idea changes from set 1 to set 2,
    // handleTableSetChanged() selects 2, this handler finds 2 already stored and writes nothing. A
    // cleared selection gives -1 and is ignored.
    connect(m_tableSets, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int set) {
        if (m_idea && set >= 0 && !isReadOnly() && set != m_idea->tableSet())
            m_idea->setTableSet(set);
    });
    connect(m_idea, &IdeaNode::tableSetChanged, this, &IdeaTableEditMainWidget::handleTableSetChanged);
}

// Follows the idea's lock. With the edit feature off, unlocking gives false || true, so the wanted
// state is still read-only, equals the current one and nothing happens.
void IdeaTableEditMainWidget::setReadOnly(const QUuid &, bool readOnly)
{
    // Unlocking never makes the table writable where the variant does not edit ideas.
    const bool wanted = readOnly || !tableFeature(tableEditIdeaFeature);
    if (wanted == isReadOnly())
        return;
    // The bar returns on unlocking only if the text editor's option allows it, so the user's
    // choice outlives a lock.
    if (m_extraBar)
        m_extraBar->setVisible(!wanted && showExtraToolBar());
    TableEditMainWidget::setReadOnly(wanted);
}

// editingFinished also comes when the field merely loses focus, so a title is stored only if it
// differs from the idea's, and never while the window is read-only.
void IdeaTableEditMainWidget::onTitleEditingFinished()
{
    if (m_idea && m_titleEdit && !isReadOnly() && m_titleEdit->text() != m_idea->title())
        m_idea->setTitle(m_titleEdit->text());
}

void IdeaTableEditMainWidget::onCaptionEditingFinished()
{
    if (m_idea && m_captionEdit && !isReadOnly() && m_captionEdit->text() != m_idea->caption())
        m_idea->setCaption(m_captionEdit->text());
}

void IdeaTableEditMainWidget::handleEditBibRefClicked()
{
    // isHidden() reads the panel's own state, so the toggle does not depend on whether the window
    // around it is visible.
    if (m_referencePanel)
        m_referencePanel->setHidden(!m_referencePanel->isHidden());
}

// Selecting the set here fires the combo box handler from buildHeader(), whose comparison with the
// idea ends the round trip.
void IdeaTableEditMainWidget::handleTableSetChanged(const QUuid &, int set)
{
    if (m_tableSets)
        m_tableSets->setCurrentIndex(set);
}

void IdeaTableEditMainWidget::handleCaptionChanged(const QUuid &, const QString &caption)
{
    // setText() does not emit editingFinished, so a caption that comes from the idea is not stored
    // again.
    if (m_captionEdit)
        m_captionEdit->setText(caption);
}

// Hands this window to the print manager; the methods below supply the pages, the settings and the
// document name. Without a manager nothing is printed.
void IdeaTableEditMainWidget::filePrint()
{
    if (auto *manager = PrintMan::PrintManagerSingleton::instance())
        manager->print(this, this, 0, QString(), false);
}

// An idea without a table gives an empty list. The page flag and the progress dialog are not used.
QList<QPicture> IdeaTableEditMainWidget::printPages(const QRect &pageRect, bool, QProgressDialog *)
{
    TableLib::Table *table = m_idea ? m_idea->existingTable() : nullptr;
    if (!table)
        return {};
    // The text document can be local because each QPicture holds recorded paint commands and does
    // not refer back to it.
    QTextDocument document;
    document.setHtml(table->toHtml());
    return printDocumentPages(&document, pageRect);
}

UIUtil::PrintSettings *IdeaTableEditMainWidget::printSettings()
{
    Document::DocumentSettings *settings = m_idea ? m_idea->documentSettings() : nullptr;
    Document::DocumentPrintSettings *print = settings ? settings->printSettings().data() : nullptr;
    // Landscape is set on the document's own settings object at each call, not on a copy, so it
    // replaces the orientation held there.
    if (print)
        print->setPageOrientation(Global::Enums::Landscape);
    // Null when the idea, its document settings or their print settings are missing, so the caller
    // must test the result.
    return print;
}

QString IdeaTableEditMainWidget::printDocName()
{
    // The idea may have no document, in which case a translated general name stands in for the
    // title.
    if (m_idea && m_idea->documentObj())
        return m_idea->documentObj()->documentTitle();
    return tr("text");
}

} // namespace Velto::DocUI
