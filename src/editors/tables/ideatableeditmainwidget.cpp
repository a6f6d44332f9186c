#include "editors/tables/ideatableeditmainwidget.h"

#include "app/env/appenv.h"
#include "app/views/lineeditspell.h"
#include "app/views/spellcheckjob.h"
#include "app/widgetset/coloractions.h" // toolbuttonmenus.h needs the pen action whole
#include "app/widgetset/ideastatustoolbuttonmenu.h"
#include "app/widgetset/toolbuttonmenus.h"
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
#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableselection.h"
#include "textedit/texteditsettingscontainer.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QTextBoundaryFinder>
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
constexpr int tableSpellCheckerFeature = 58;
constexpr int tableIdeaStatusFeature = 105;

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

QIcon tableIcon(const QString &name, int size)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(name, size) : QIcon();
}

void addSpelling(QLineEdit *edit)
{
    if (ViewMan::LineEditSpellFactory *factory = ViewMan::lineEditSpellFactory())
        factory->createSpellLineEdit(edit);
}

// The text of a cell that holds text; empty for numbers, dates and formulas, which are not spelt.
QString spellableCellText(const TableLib::TableCell *cell)
{
    if (!cell || cell->valueType() != TableLib::ValueString || cell->isFormulaCell())
        return QString();
    return cell->value().toString();
}

} // namespace

// The text cells of one table as one spelling chunk. A position is (cell, start, length) of the last
// word handed out; the cells are looked up by their place each time, so a cell removed meanwhile is
// passed over instead of read after its deletion.
class IdeaTableSpellChunk : public SpellCheckerLib::SpellCheckChunk
{
public:
    explicit IdeaTableSpellChunk(IdeaTableEditMainWidget *window)
        : m_window(window)
    { }

    QVariant startChunk() override
    {
        m_cells.clear();
        if (TableLib::Table *table = this->table()) {
            for (const TableLib::TableCell *cell : table->cells(true))
                if (!spellableCellText(cell).isEmpty())
                    m_cells.append(cell->coords());
        }
        return position(0, 0, 0);
    }
    void finishChunk(bool) override { m_cells.clear(); }

    std::pair<QVariant, QString> nextWord(const QVariant &at) override
    {
        const QVariantList where = at.toList();
        if (where.size() != 3)
            return { at, QString() };
        int offset = where.at(1).toInt() + where.at(2).toInt();
        for (int index = where.at(0).toInt(); index >= 0 && index < m_cells.size(); ++index, offset = 0) {
            const QString text = spellableCellText(cellAt(index));
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
            finder.setPosition(qBound(0, offset, int(text.size())));
            int start = finder.position();
            // Each piece between two word boundaries that holds a letter is a word.
            for (int end = finder.toNextBoundary(); end > 0; start = end, end = finder.toNextBoundary()) {
                for (int i = start; i < end; ++i) {
                    if (text.at(i).isLetter())
                        return { position(index, start, end - start), text.mid(start, end - start) };
                }
            }
        }
        return { position(int(m_cells.size()), 0, 0), QString() };
    }

    void selectWord(const QVariant &at) override
    {
        const QVariantList where = at.toList();
        IdeaTableEditWidget *editor = m_window ? m_window->ideaEditor() : nullptr;
        const int index = where.value(0).toInt();
        if (!editor || where.size() != 3 || index < 0 || index >= m_cells.size())
            return;
        TableLib::TableSelection selection;
        selection.add(m_cells.at(index));
        editor->setSelection(selection);
    }

    QVariant replaceAt(const QVariant &at, const QString &replacement) override
    {
        const QVariantList where = at.toList();
        const int index = where.value(0).toInt();
        if (where.size() != 3 || index < 0 || index >= m_cells.size() || !m_window || m_window->isReadOnly())
            return at;
        TableLib::TableCell *cell = cellAt(index);
        QString text = spellableCellText(cell);
        const int start = where.at(1).toInt();
        const int length = where.at(2).toInt();
        if (start < 0 || length < 0 || start + length > text.size())
            return at;
        text.replace(start, length, replacement);
        cell->setValue(text);
        return position(index, start, int(replacement.size()));
    }

private:
    static QVariant position(int cell, int start, int length) { return QVariantList { cell, start, length }; }
    TableLib::Table *table() const
    {
        Document::IdeaNode *idea = m_window ? m_window->idea() : nullptr;
        return idea ? idea->existingTable() : nullptr;
    }
    TableLib::TableCell *cellAt(int index) const
    {
        TableLib::Table *table = this->table();
        return table && index >= 0 && index < m_cells.size() ? table->cellAt(m_cells.at(index)) : nullptr;
    }

    QPointer<IdeaTableEditMainWidget> m_window;
    QList<TableLib::CellCoords> m_cells;
};

IdeaTableEditMainWidget::IdeaTableEditMainWidget(IdeaNode *idea, VeltoBase::Container *container,
    UIUtil::ResourceContainer *resources, QWidget *parent, const QString &title, int buttonSize)
    : TableEditMainWidget(nullptr, resources, idea ? idea->table() : nullptr, buttonSize, parent,
        new IdeaTableEditWidget(
            idea ? idea->documentObj() : nullptr, idea, nullptr, parent, resources, false))
    , PrintView(container)
    , IdeaNodeTextEditRefView(container)
    , SpellView(container)
    , m_container(container)
    , m_idea(idea)
{
    setCaption(title);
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
        connect(idea, &Document::DrawableNode::isLockedChanged, this,
            qOverload<const QUuid &, bool>(&IdeaTableEditMainWidget::setReadOnly));
        if (DocLib::Doc *doc = idea->document(); doc && !doc->fileName().isEmpty())
            setFileDialogFolder(QFileInfo(doc->fileName()).absolutePath());
    }
    buildExtraActions();
    buildHeader();
    if (idea && idea->isLocked() && !isReadOnly()) {
        if (m_extraBar)
            m_extraBar->hide();
        TableEditMainWidget::setReadOnly(true);
    }
    if (tableEdit()) {
        PrintView::trackFocus(this, tableEdit());
        IdeaNodeTextEditRefView::trackFocus(this, tableEdit());
        SpellView::trackFocus(this, tableEdit());
        // The document window's table actions (Edit > Table, "Table Actions") follow this window.
        new TableEditUI::TableEditWindowTableView(this, container);
    }
    layoutContents(0);
    // Laying out shows the frames' contents: the panel waits for the reference button.
    if (m_referencePanel)
        m_referencePanel->hide();
}

IdeaTableEditMainWidget::~IdeaTableEditMainWidget() = default;

VeltoWidgets::SpellCheckerToolButtonMenu *IdeaTableEditMainWidget::spellButton() const
{
    return m_spellButton;
}

IdeaStatusMan::IdeaStatusToolButtonMenu *IdeaTableEditMainWidget::ideaStatusButton() const
{
    return m_statusButton;
}

bool IdeaTableEditMainWidget::canCheckSpelling()
{
    return !isReadOnly() && m_idea && m_idea->existingTable();
}

QVariant IdeaTableEditMainWidget::startJob()
{
    SpellCheckJob::m_wordCount = -1;
    m_chunkCount = 1;
    return 0;
}

std::pair<QVariant, SpellCheckerLib::SpellCheckChunk *> IdeaTableEditMainWidget::nextChunk(
    const QVariant &jobPosition)
{
    // A locked idea is not corrected, also when it was locked while the check ran.
    if (jobPosition.toInt() != 0 || !canCheckSpelling())
        return { 1, nullptr };
    if (!m_spellChunk)
        m_spellChunk = std::make_unique<IdeaTableSpellChunk>(this);
    return { 1, m_spellChunk.get() };
}

IdeaNode *IdeaTableEditMainWidget::idea() const
{
    return m_idea;
}

IdeaBibRefEdit *IdeaTableEditMainWidget::referencePanel() const
{
    return m_referencePanel;
}

IdeaTableEditWidget *IdeaTableEditMainWidget::ideaEditor() const
{
    return qobject_cast<IdeaTableEditWidget *>(tableEdit());
}

void IdeaTableEditMainWidget::buildExtraActions()
{
    // Of the text window's extra tools these apply to a table. Reading aloud is left out: there is no
    // reading of a table's cells. "Add Reference" too: a table idea takes no references.
    const bool spelling = tableFeature(tableSpellCheckerFeature);
    const bool status = tableFeature(tableIdeaStatusFeature);
    const bool words = tableFeature(tableWordCountFeature);
    if (!spelling && !status && !words)
        return;
    m_extraBar = addToolBar(tr("Extra Actions"));
    m_extraBar->setObjectName(QStringLiteral("extraActions"));
    m_extraBar->setVisible(showExtraToolBar());
    TextEditOptionsUI::TextEditSettingsContainer *options = ideaTextEditOptions();
    QMenu *toolsMenu
        = options && options->useMenuBar() && spelling ? menuBar()->addMenu(tr("&Tools")) : nullptr;
    if (spelling)
        m_spellButton = addIdeaSpellButton(m_extraBar, toolsMenu, m_container, this);
    if (status)
        m_statusButton = addIdeaStatusButton(m_extraBar, m_idea, [this] { return isReadOnly(); });
    if (!words)
        return;
    m_wordCount = new QLCDNumber(m_extraBar);
    m_wordCount->setToolTip(QStringLiteral("Word Count"));
    m_wordCount->display(0);
    m_extraBar->addWidget(m_wordCount);
    if (IdeaTableEditWidget *editor = ideaEditor()) {
        connect(editor, &TableEditUI::TableEditRC::wordCountChanged, m_wordCount.data(),
            qOverload<int>(&QLCDNumber::display));
        editor->setWordCountEnabled(true);
    }
}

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
    m_referencePanel = new IdeaBibRefEdit(m_idea, bottomFrame(), false, ViewMan::lineEditSpellFactory());
    bottom->addWidget(m_referencePanel);

    addSpelling(m_titleEdit);
    addSpelling(m_captionEdit);
    if (!m_idea)
        return;
    m_titleEdit->setText(m_idea->title());
    m_captionEdit->setText(m_idea->caption());
    Document::DocumentSettings *settings = m_idea->documentSettings();
    if (Document::TableStyle *style = settings ? settings->tableStyle() : nullptr)
        m_tableSets->addItems(style->tableSetNames());
    m_tableSets->setCurrentIndex(m_idea->tableSet());
    connect(m_titleEdit, &QLineEdit::editingFinished, this, &IdeaTableEditMainWidget::onTitleEditingFinished);
    connect(
        m_idea, qOverload<const QString &>(&IdeaNode::titleChanged), m_titleEdit.data(), &QLineEdit::setText);
    connect(
        m_captionEdit, &QLineEdit::editingFinished, this, &IdeaTableEditMainWidget::onCaptionEditingFinished);
    connect(m_idea, &IdeaNode::captionChanged, this, &IdeaTableEditMainWidget::handleCaptionChanged);
    connect(m_tableSets, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int set) {
        if (m_idea && set >= 0 && !isReadOnly() && set != m_idea->tableSet())
            m_idea->setTableSet(set);
    });
    connect(m_idea, &IdeaNode::tableSetChanged, this, &IdeaTableEditMainWidget::handleTableSetChanged);
}

void IdeaTableEditMainWidget::setReadOnly(const QUuid &, bool readOnly)
{
    // Unlocking never makes the table writable where the variant does not edit ideas.
    const bool wanted = readOnly || !tableFeature(tableEditIdeaFeature);
    if (wanted == isReadOnly())
        return;
    if (m_extraBar)
        m_extraBar->setVisible(!wanted && showExtraToolBar());
    TableEditMainWidget::setReadOnly(wanted);
}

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
    if (m_referencePanel)
        m_referencePanel->setHidden(!m_referencePanel->isHidden());
}

void IdeaTableEditMainWidget::handleTableSetChanged(const QUuid &, int set)
{
    if (m_tableSets)
        m_tableSets->setCurrentIndex(set);
}

void IdeaTableEditMainWidget::handleCaptionChanged(const QUuid &, const QString &caption)
{
    if (m_captionEdit)
        m_captionEdit->setText(caption);
}

void IdeaTableEditMainWidget::filePrint()
{
    if (auto *manager = PrintMan::PrintManagerSingleton::instance())
        manager->print(this, this, 0, QString(), false);
}

QList<QPicture> IdeaTableEditMainWidget::printPages(const QRect &pageRect, bool, QProgressDialog *)
{
    TableLib::Table *table = m_idea ? m_idea->existingTable() : nullptr;
    if (!table)
        return {};
    QTextDocument document;
    document.setHtml(table->toHtml());
    return printDocumentPages(&document, pageRect);
}

UIUtil::PrintSettings *IdeaTableEditMainWidget::printSettings()
{
    Document::DocumentSettings *settings = m_idea ? m_idea->documentSettings() : nullptr;
    Document::DocumentPrintSettings *print = settings ? settings->printSettings().data() : nullptr;
    if (print)
        print->setPageOrientation(Global::Enums::Landscape);
    return print;
}

QString IdeaTableEditMainWidget::printDocName()
{
    if (m_idea && m_idea->documentObj())
        return m_idea->documentObj()->documentTitle();
    return tr("text");
}

} // namespace Velto::DocUI
