// The file commands of the table editor window: open into the table, save as, print preview.

#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableeditmainwidget.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablehtml.h"
#include "tables/model/tableproperties.h"
#include "tables/model/tablerowcolumn.h"
#include "widgets/filedialog.h"
#include "widgets/itemchooser.h"
#include "widgets/messageboxes.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTextBrowser>

namespace Velto::TableEditUI {

namespace {

// A list split at the two semicolons leaves the extra space at the front of each entry after the
// first, which is why fileSaveAs() trims the chosen filter before comparing it.
const QLatin1String filterSeparator(";; ");

// Whether a CSV or HTML text yields any cell, read as the paste would read it.
bool yieldsCells(const QMimeData &data, bool html)
{
    // The parse fills throwaway objects, so the editor's own table is not touched by this check.
    TableLib::TableProperties properties;
    QList<TableLib::TableCell *> cells;
    QList<TableLib::TableRow *> rows;
    QList<TableLib::TableColumn *> columns;
    bool read = false;
    try {
        read = html ? TableLib::readHtmlMime(&data, &properties, cells, rows, columns)
                    : TableLib::readCsvMime(&data, &properties, cells, rows, columns);
    } catch (...) {
        // Any exception counts as no cells, so the caller reports a missing table and the cleanup
        // below still runs.
        read = false;
    }
    const bool any = read && !cells.isEmpty();
    // The lists hold raw pointers that nothing else takes over. They are freed on every path,
    // including when the reader failed after adding some.
    qDeleteAll(cells);
    qDeleteAll(rows);
    qDeleteAll(columns);
    return any;
}

} // namespace

// The switch governs both what the open dialog offers and whether loadFile() accepts the html and
// htm suffixes. The filter texts are rebuilt because the readable filter lists the enabled
// patterns.
void TableEditMainWidget::setOpenHtmlEnabled(bool on)
{
    m_openHtml = on;
    updateFileFilters();
}

void TableEditMainWidget::setSaveHtmlEnabled(bool on)
{
    m_saveHtml = on;
    updateFileFilters();
}

void TableEditMainWidget::setOpenCsvEnabled(bool on)
{
    m_openCsv = on;
    updateFileFilters();
}

void TableEditMainWidget::setSaveCsvEnabled(bool on)
{
    m_saveCsv = on;
    updateFileFilters();
}

void TableEditMainWidget::setOpenXlsxEnabled(bool on)
{
    m_openXlsx = on;
    updateFileFilters();
}

void TableEditMainWidget::setSaveXlsxEnabled(bool on)
{
    m_saveXlsx = on;
    updateFileFilters();
}

void TableEditMainWidget::setFileDialogFolder(const QString &folder)
{
    m_fileFolder = folder;
}

void TableEditMainWidget::setUseOwnFileDialog(bool on)
{
    m_ownFileDialog = on;
}

// Must run before a dialog is shown. fileSaveAs() recognises the chosen filter by comparing it
// with these same strings, so the lists and the comparison have to use one set of texts.
void TableEditMainWidget::updateFileFilters()
{
    m_textFilter = tr("Text Files (*.txt)");
    m_csvFilter = tr("Comma Separated Files (*.csv)");
    m_xmlFilter = tr("XML Files (*.xml)");
    m_htmlFilter = tr("HTML Files (*.html)");
    m_xlsxFilter = tr("Excel Files (*.xlsx)");
    m_allFilter = tr("All Files (*.*)");
    // XML is always readable, the others join by switch: with CSV and HTML on and workbooks off
    // the text ends as (*.xml *.csv *.html).
    m_readableFilter = tr("Readable Files (*.xml") + (m_openCsv ? QLatin1String(" *.csv") : QLatin1String())
        + (m_openHtml ? QLatin1String(" *.html") : QLatin1String())
        + (m_openXlsx ? QLatin1String(" *.xlsx") : QLatin1String()) + QLatin1Char(')');
}

QString TableEditMainWidget::openFilterList() const
{
    QStringList filters { m_readableFilter, m_xmlFilter };
    if (m_openCsv)
        filters << m_csvFilter;
    if (m_openHtml)
        filters << m_htmlFilter;
    if (m_openXlsx)
        filters << m_xlsxFilter;
    filters << m_allFilter;
    return filters.join(filterSeparator);
}

// XML and plain text have no switch and are always offered.
QString TableEditMainWidget::saveFilterList() const
{
    // No workbook entry whatever m_saveXlsx says: nothing here writes workbooks.
    QStringList filters { m_xmlFilter, m_textFilter };
    if (m_saveCsv)
        filters << m_csvFilter;
    if (m_saveHtml)
        filters << m_htmlFilter;
    filters << m_allFilter;
    return filters.join(filterSeparator);
}

// A cancelled dialog gives an empty name and changes nothing. The chosen filter is not asked for,
// since loadFile() goes by the suffix alone.
void TableEditMainWidget::fileOpen()
{
    const QString name = UIUtil::FileDialog::getOpenFileName(
        m_ownFileDialog, this, tr("Open File"), m_fileFolder, openFilterList(), nullptr);
    if (!name.isEmpty())
        loadFile(name);
}

// Picks the reader by suffix, ignoring case, so DATA.CSV is read as CSV. A suffix that matches no
// branch, or whose format is switched off, leaves the table as it is. Errors thrown by the readers
// end here as a message.
void TableEditMainWidget::loadFile(const QString &fileName)
{
    TableEdit *editor = writableEditor();
    if (!QFile::exists(fileName) || !editor || !editor->table())
        return;
    const QString suffix = Util::fileSuffix(QFileInfo(fileName).fileName()).toLower();
    try {
        if (suffix == QLatin1String("xml"))
            editor->table()->loadFromFile(fileName);
        else if (suffix == QLatin1String("csv") && m_openCsv)
            readTextTable(fileName, false);
        else if ((suffix == QLatin1String("html") || suffix == QLatin1String("htm")) && m_openHtml)
            readTextTable(fileName, true);
        else if (suffix == QLatin1String("xlsx") && m_openXlsx)
            importWorkbookSheet(fileName);
    } catch (const Util::Exception &e) {
        // These exceptions carry a text of their own and are shown unchanged; other standard
        // exceptions are replaced by a general message naming the file.
        UIUtil::showFatalError(this, e);
    } catch (const std::exception &) {
        UIUtil::showFatalError(this, Util::Exception(tr("The file %1 could not be read.").arg(fileName)));
    }
}

// Loads the file by wrapping its bytes as clipboard-style data and dropping them on the top left
// cell. Every check that can throw comes before the drop, so a refused file leaves the table
// unchanged.
void TableEditMainWidget::readTextTable(const QString &fileName, bool html)
{
    const auto tooLarge = [&] { return Util::Exception(tr("%1 is too large to open.").arg(fileName)); };
    // Refuses an oversized file before opening it; the bounded read below repeats the test on what
    // was really read.
    if (QFileInfo(fileName).size() > maxTextFileSize)
        throw tooLarge();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(tr("The file %1 could not be read: %2").arg(fileName, file.errorString()));
    // Read with a bound, so a file that grows meanwhile cannot exhaust memory.
    QByteArray bytes = file.read(maxTextFileSize + 1);
    // One byte more than the limit was requested, so a file of exactly the limit passes and a
    // longer one shows itself by that extra byte.
    if (bytes.size() > maxTextFileSize)
        throw tooLarge();
    // A failed read can return fewer bytes or none, which would otherwise pass for a short file.
    if (file.error() != QFileDevice::NoError)
        throw Util::Exception(tr("The file %1 could not be read: %2").arg(fileName, file.errorString()));
    // The byte-order mark that the program's own files start with is no part of the first cell.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    QMimeData data;
    data.setData(html ? TableLib::htmlMimeType() : TableLib::csvMimeType(), bytes);
    // Tested apart from the placement check below, so that a file without a table gets its own
    // message.
    if (!yieldsCells(data, html))
        throw Util::Exception(tr("No table found in %1").arg(fileName));
    TableLib::Table *table = m_editor->table();
    const QModelIndex topLeft = table->indexAt(TableLib::CellCoords(0, 0));
    // Asked with the same arguments as the drop, so the answer holds for exactly that position.
    if (!table->canDropMimeData(&data, Qt::CopyAction, 0, 0, topLeft))
        throw Util::Exception(
            tr("The table in %1 cannot be placed in this table: it is too large or meets locked cells.")
                .arg(fileName));
    table->dropMimeData(&data, Qt::CopyAction, 0, 0, topLeft);
}

void TableEditMainWidget::importWorkbookSheet(const QString &fileName)
{
    const QStringList sheets = TableLib::Table::sheetNames(fileName);
    if (sheets.isEmpty())
        throw Util::Exception(tr("No sheets found in %1").arg(fileName), 0x80000000);
    QStringList items;
    // The number in front keeps entries distinct when names repeat: two sheets named Data become 1
    // - Data and 2 - Data, and the second is found at index 1.
    for (int i = 0; i < sheets.size(); ++i)
        items << tr("%1 - %2").arg(i + 1).arg(sheets.at(i));
    bool ok = false;
    const QString chosen
        = UIUtil::chooseItem(this, tr("Select Sheet"), tr("Select Sheet to Import"), items, 0, &ok);
    const int index = items.indexOf(chosen);
    // The chooser runs an event loop in which the table may be deleted, so editor and table are
    // checked again after it.
    if (!ok || index < 0 || !m_editor || !m_editor->table())
        return;
    m_editor->table()->importSheet(fileName, index);
}

void TableEditMainWidget::fileSaveAs()
{
    TableEdit *editor = committedEditor();
    if (!editor || !editor->table())
        return;
    QString chosenFilter;
    // The dialog's own overwrite question is turned off because the name may still gain an
    // extension; the question is asked below for the final name.
    QString fileName = UIUtil::FileDialog::getSaveFileName(m_ownFileDialog, this, tr("Save File As..."),
        m_fileFolder, saveFilterList(), &chosenFilter, QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty())
        return;

    enum Format
    {
        Xml,
        Text,
        Csv,
        Html
    };
    const std::pair<QString, Format> suffixes[] = { { QStringLiteral("txt"), Text },
        { QStringLiteral("csv"), Csv }, { QStringLiteral("xml"), Xml }, { QStringLiteral("html"), Html } };
    // Must keep the order of suffixes above: the loop below takes the extension for filters[i]
    // from suffixes[i].
    const std::pair<QString, Format> filters[]
        = { { m_textFilter, Text }, { m_csvFilter, Csv }, { m_xmlFilter, Xml }, { m_htmlFilter, Html } };
    const QString suffix = Util::fileSuffix(QFileInfo(fileName).fileName()).toLower();
    int format = -1;
    for (const auto &known : suffixes) {
        if (suffix == known.first)
            format = known.second;
    }
    // A known suffix in the name wins over the filter. Otherwise, report with the CSV filter
    // matches at i = 1 and becomes report.csv. The all-files filter matches nothing, so format
    // stays -1 and the warning follows.
    if (format < 0) {
        // The chosen filter decides, and its extension goes on the name.
        chosenFilter = chosenFilter.trimmed();
        for (int i = 0; i < 4; ++i) {
            if (chosenFilter == filters[i].first) {
                format = filters[i].second;
                fileName += QLatin1Char('.') + suffixes[i].first;
            }
        }
    }
    if (format < 0) {
        UIUtil::warningMessage(this, tr("Unknown Document Type"), tr("Please choose the document type."));
        return;
    }
    // Comes after the extension is added, so the file tested is the one written. Any answer but
    // Yes abandons the save.
    if (Util::fileExists(fileName)
        && UIUtil::informationMessage(this, tr("File already exists"),
               tr("The file %1 already exists. Do you want to overwrite the file?").arg(fileName),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return;

    TableLib::Table *table = editor->table();
    try {
        switch (format) {
        case Text:
            table->saveAsText(fileName);
            break;
        case Csv:
            table->saveAsCsv(fileName);
            break;
        case Xml:
            table->saveToFile(fileName);
            break;
        case Html:
            table->saveAsHtml(fileName);
            break;
        }
    } catch (const Util::Exception &e) {
        UIUtil::showFatalError(this, e);
    }
}

void TableEditMainWidget::filePrintPreview()
{
    if (!m_editor || !m_editor->table())
        return;
    // Has no parent, so it opens as a window of its own; the delete-on-close attribute is what
    // frees it.
    auto *browser = new QTextBrowser();
    browser->setObjectName(QStringLiteral("tablePrintPreview"));
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setWindowTitle(tr("Print Preview"));
    // The HTML is generated once, so later edits to the table do not appear in an open preview.
    browser->setHtml(
        QLatin1String("<html><body>") + m_editor->table()->toHtml() + QLatin1String("</body></html>"));
    // Takes the larger value in each direction: a widget of 350 by 600 gives a preview of 400 by
    // 600.
    browser->resize(size().expandedTo(QSize(400, 300)));
    browser->show();
}

} // namespace Velto::TableEditUI
