#pragma once

// Reading worksheets of .xlsx workbooks (zip archives of SpreadsheetML parts). A worksheet is read
// completely into plain records before any table changes, so that a refused file changes nothing.
// Every failure throws Util::Exception with a message for the user.

#include "tables/model/cellcoords.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace Velto::Util {
class ArchiveDirectory;
class Zip;
} // namespace Velto::Util

namespace Velto::TableLib {

// Parts larger than this are refused before they are read.
constexpr qint64 maxXlsxPartSize = 64 * 1024 * 1024;

// What one entry of the workbook's cell formats sets on a cell; each part only when present.
struct XlsxCellStyle
{
    QFont font;
    bool applyFont = false;
    QColor textColor;
    bool hasTextColor = false;
    int alignment = 0;
    bool hasAlignment = false;
    QColor background;
    bool hasBackground = false;
    bool locked = false;
    bool hasLocked = false;
};

struct XlsxCell
{
    enum Kind
    {
        // Only a style: the cell keeps its value.
        Blank,
        Number,
        Text,
        Bool
    };
    CellCoords coords;
    Kind kind = Blank;
    QVariant value;
    // Without the leading "="; empty for a plain value.
    QString formula;
    // Index into the sheet's styles, -1 for none.
    int style = -1;
};

struct XlsxSheet
{
    QVector<XlsxCellStyle> styles;
    QVector<XlsxCell> cells;
    // One past the last row and column of any cell; 0 without cells.
    int rowCount = 0;
    int columnCount = 0;
};

class XlsxWorkbook
{
public:
    // Opens the archive and finds its "xl" folder.
    explicit XlsxWorkbook(const QString &fileName);
    ~XlsxWorkbook();

    // The sheet names in workbook order.
    QStringList sheetNames() const;
    // Sheet number index (0 for the first) with its styles; cells beyond the grid limits refuse it.
    // Shared formulas are handed to moveFormula(text, rowOffset, columnOffset) to move them to the
    // cells that share them.
    using MoveFormula = QString (*)(const QString &text, int rowOffset, int columnOffset);
    XlsxSheet readSheet(int index, MoveFormula moveFormula) const;

    // The default indexed colours 0 to 63, then the text and window colours of the palette.
    static QVector<QColor> palette();

private:
    QByteArray readMember(const Util::ArchiveDirectory *directory, const QString &name) const;
    QStringList sharedStrings() const;
    QVector<XlsxCellStyle> styles() const;
    // The member of sheet number index: through the workbook's relationships, else by its number.
    QByteArray sheetData(int index, QString &partName) const;

    QString m_fileName;
    std::unique_ptr<Util::Zip> m_zip;
    const Util::ArchiveDirectory *m_xl = nullptr;
};

} // namespace Velto::TableLib
