/*
 * Imitates PowerPoint's automation objects on an in-memory model of presentations, slides and
 * shapes, and saves that model as an Open XML file. A call on the application goes through a
 * short-lived root object; from there querySubObject hands out one small object per step, from
 * presentation to slide, shape and text. These objects hold shared pointers into the model, so
 * several of them can act on the same shape. Member names select the action within the object's
 * kind, and failures are reported through the exception signal. Closing a presentation marks it in
 * the model, after which objects still pointing at it refuse calls.
 */
#include "platform/office/localpowerpointapplication.h"

#include "platform/office/localpowerpointfiles.h"
#include "platform/office/localwordfiles.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace Velto::Platform {

// Shared by the application and the objects reached from it. A presentation is listed from Add
// until Close, but objects that still point at it keep its data alive after that.
struct LocalPowerPointState
{
    QVector<std::shared_ptr<LocalPptPresentation>> presentations;
};

namespace {

// The codes PowerPoint's automation answers with: an unknown member, and a failure inside a member.
constexpr int lppUnknownName = int(0x80020006u);
constexpr int lppFailure = int(0x80020009u);
// PowerPoint's own table limits keep a damaged table from asking for millions of cells.
constexpr int lppMaxTableRows = 1000;
constexpr int lppMaxTableColumns = 100;
// The Open XML presentation format of SaveAs.
constexpr int lppSaveAsOpenXml = 24;

// LppObject has no Q_OBJECT of its own, so its tr() would look messages up under the base class's
// context. The context is therefore named here.
QString lppTr(const char *text)
{
    return QCoreApplication::translate("Velto::Platform::LocalPowerPoint", text);
}

using PresentationPtr = std::shared_ptr<LocalPptPresentation>;
using SlidePtr = std::shared_ptr<LocalPptSlide>;
namespace Files = LocalPowerPointFiles;

// One class plays every part of the object tree; m_kind decides which member names are known and
// which of the pointers below are set. The object is only a handle: deleting it leaves the slide
// or shape it acted on in the model.
class LppObject : public AutomationObject
{
public:
    enum Kind
    {
        Application,
        Presentations,
        Presentation,
        Slides,
        Slide,
        NotesPage,
        Shapes,
        Placeholders,
        Shape,
        TextFrame,
        TextRange,
        Font,
        ParagraphFormat,
        Bullet,
        Table,
        Cell,
    };

    LppObject(Kind kind, std::shared_ptr<LocalPowerPointState> state)
        : m_kind(kind)
        , m_state(std::move(state))
    { }

    AutomationObject *querySubObject(const char *name, const QVariantList &arguments = {}) override;
    QVariant dynamicCall(const char *name, const QVariantList &arguments = {}) override;
    QVariant property(const char *name) override;
    bool setProperty(const char *name, const QVariant &value) override;

    Kind m_kind;
    std::shared_ptr<LocalPowerPointState> m_state;
    // Null for Application and Presentations, set for the kinds below them.
    PresentationPtr m_presentation;
    // Set from Slide downwards; shapeList and the Add members dereference it without a test, so
    // those kinds must be made from an object that has it.
    SlidePtr m_slide;
    // Shapes and placeholders of the notes page rather than of the slide.
    bool m_notes = false;
    // The shape (or table cell) acted on; for a cell object, its table and position (from 0).
    LocalPptShapePtr m_shape;
    int m_row = 0;
    int m_column = 0;

private:
    // Only emits the signal. The caller still has to return its null, false or invalid answer.
    void fail(const QString &description, int code = lppFailure)
    {
        emit exception(code, QStringLiteral("LocalPowerPoint"), description, QString());
    }
    AutomationObject *unknownObject(const char *name)
    {
        fail(lppTr("unknown member %1").arg(QLatin1String(name)), lppUnknownName);
        return nullptr;
    }
    QVariant unknown(const char *name)
    {
        unknownObject(name);
        return QVariant();
    }
    // Whether the presentation the object belongs to is still open; reports when it is not.
    bool alive()
    {
        // The flag lives in the shared model, so a Close through one object is seen by the others.
        // Application and Presentations have no presentation and pass.
        if (m_presentation && m_presentation->closed) {
            fail(lppTr("the presentation is closed"));
            return false;
        }
        return true;
    }
    // Passes the whole context on, so a step only has to set what changes. The cell position is
    // not copied; Table sets it on the new cell object. The result has no parent and belongs to
    // the caller, and its exception signal is not linked to this object's, so it has to be
    // connected separately.
    LppObject *make(Kind kind) const
    {
        auto *object = new LppObject(kind, m_state);
        object->m_presentation = m_presentation;
        object->m_slide = m_slide;
        object->m_notes = m_notes;
        object->m_shape = m_shape;
        return object;
    }
    const QVector<LocalPptShapePtr> &shapeList() const { return m_notes ? m_slide->notes : m_slide->shapes; }
    AutomationObject *shapeItem(const QVariantList &arguments);
    AutomationObject *addTable(const QVariantList &arguments);
    AutomationObject *addPicture(const QVariantList &arguments);
    bool merge(const QVariant &other);
    bool saveAs(const QString &path, int format);
};

// dynamic_cast is used because qobject_cast needs Q_OBJECT in the target class. An argument that
// carries no object gives null.
LppObject *lppObjectOf(const QVariant &value)
{
    return dynamic_cast<LppObject *>(value.value<QObject *>());
}

// Cuts a signature down to its name: "SaveAs(const QVariant &,const QVariant &)" becomes "SaveAs".
// Parameter types play no part in finding a member.
QString lppMember(const char *name)
{
    const QString full = QString::fromLatin1(name);
    const int paren = full.indexOf(QLatin1Char('('));
    return (paren < 0 ? full : full.left(paren)).trimmed();
}

// A missing argument becomes an invalid variant, which converts to 0 or an empty string. For
// positions counted from 1 that 0 is out of range, so leaving the index out is reported as an
// error.
QVariant lppArg(const QVariantList &arguments, int i)
{
    return i < arguments.size() ? arguments.at(i) : QVariant();
}

double lppNumberArg(const QVariantList &arguments, int i)
{
    return lppArg(arguments, i).toDouble();
}

// Serves both Shapes and Placeholders, so a number means the same shape through either. Numbers
// count from 1: n = 1 answers list element 0.
AutomationObject *LppObject::shapeItem(const QVariantList &arguments)
{
    const QVector<LocalPptShapePtr> &list = shapeList();
    const int n = lppArg(arguments, 0).toInt();
    if (n < 1 || n > list.size()) {
        fail(lppTr("no shape %1 on the slide").arg(n));
        return nullptr;
    }
    LppObject *shape = make(Shape);
    shape->m_shape = list.at(n - 1);
    return shape;
}

// Arguments are rows, columns, left, top, width and height. Both counts are checked before
// anything is allocated, and a refused call leaves the slide unchanged.
AutomationObject *LppObject::addTable(const QVariantList &arguments)
{
    const int rows = lppArg(arguments, 0).toInt();
    const int columns = lppArg(arguments, 1).toInt();
    if (rows < 1 || columns < 1) {
        fail(lppTr("a table needs at least one row and one column"));
        return nullptr;
    }
    if (rows > lppMaxTableRows || columns > lppMaxTableColumns) {
        fail(lppTr("a table of %1 rows and %2 columns is too large").arg(rows).arg(columns));
        return nullptr;
    }
    auto table = std::make_shared<LocalPptShape>();
    table->kind = LocalPptShape::Table;
    // A missing or tiny width or height is raised to 1, so the cells get a positive size.
    table->rect = QRectF(lppNumberArg(arguments, 2), lppNumberArg(arguments, 3),
        std::max(lppNumberArg(arguments, 4), 1.0), std::max(lppNumberArg(arguments, 5), 1.0));
    table->rows = rows;
    table->columns = columns;
    // Rows and columns share the area evenly: a width of 300 over 3 columns gives 100 each, and
    // the third column starts 200 right of the table's left edge.
    const double width = table->rect.width() / columns;
    const double height = table->rect.height() / rows;
    table->cells.reserve(rows * columns);
    // Cells are stored row by row. merge and the Cell object's Shape compute r * columns + c from
    // this, so the order must stay.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto cell = std::make_shared<LocalPptShape>();
            cell->kind = LocalPptShape::Cell;
            cell->rect
                = QRectF(table->rect.left() + c * width, table->rect.top() + r * height, width, height);
            table->cells.append(cell);
        }
    }
    m_slide->shapes.append(table);
    LppObject *shape = make(Shape);
    shape->m_shape = table;
    return shape;
}

// Reads the path, the link flag, then left, top, width and height from arguments 3 to 6; argument
// 2 is not looked at.
AutomationObject *LppObject::addPicture(const QVariantList &arguments)
{
    const QString path = lppArg(arguments, 0).toString();
    if (lppArg(arguments, 1).toInt() != 0) {
        fail(lppTr("pictures are only embedded, not linked"));
        return nullptr;
    }
    LocalWordDocument::Picture loaded;
    QString error;
    if (!LocalWordFiles::loadPicture(path, loaded, &error)) {
        fail(error);
        return nullptr;
    }
    // Width and height 0 ask for the picture's own size, taken at 96 dots per inch.
    double width = lppNumberArg(arguments, 5);
    double height = lppNumberArg(arguments, 6);
    // One pixel at 96 per inch is 72 / 96 = 0.75 point, so 800 pixels become 600 points.
    const double naturalWidth = loaded.pixels.width() * 0.75;
    const double naturalHeight = loaded.pixels.height() * 0.75;
    if (width <= 0 && height <= 0) {
        width = naturalWidth;
        height = naturalHeight;
    } else if (width <= 0) {
        // With one side given, the other follows the picture's proportions: a natural size of 600
        // by 450 and a height of 225 give a width of 600 * 225 / 450 = 300.
        width = naturalWidth * height / naturalHeight;
    } else if (height <= 0) {
        height = naturalHeight * width / naturalWidth;
    }
    // Shrinks a picture that is larger than the slide, keeping its proportions, and never enlarges
    // one. Twice the slide's width gives 0.5 for both sides. This has to come before the position
    // is clamped: std::clamp needs an upper bound that is not below 0.
    const double scale = std::min({ 1.0, Files::slideWidth / width, Files::slideHeight / height });
    width *= scale;
    height *= scale;
    auto picture = std::make_shared<LocalPptShape>();
    picture->kind = LocalPptShape::Picture;
    picture->rect = QRectF(std::clamp(lppNumberArg(arguments, 3), 0.0, Files::slideWidth - width),
        std::clamp(lppNumberArg(arguments, 4), 0.0, Files::slideHeight - height), width, height);
    picture->png = loaded.png;
    picture->pixels = loaded.pixels;
    m_slide->shapes.append(picture);
    LppObject *shape = make(Shape);
    shape->m_shape = picture;
    return shape;
}

// Merges the rectangle between this cell and the other, grown until it holds every merged area it
// touches, as PowerPoint does; the texts of the covered cells move into the first one.
bool LppObject::merge(const QVariant &other)
{
    // A Cell object keeps the table in m_shape, so equal pointers mean that both cells belong to
    // the same table.
    LppObject *corner = lppObjectOf(other);
    if (!corner || corner->m_kind != Cell || corner->m_shape != m_shape) {
        fail(lppTr("a cell of the same table is needed"));
        return false;
    }
    LocalPptShape &table = *m_shape;
    const auto at = [&table](int r, int c) -> LocalPptShape & { return *table.cells[r * table.columns + c]; };
    // The two cells may be any opposite corners; from here on the rectangle has inclusive bounds
    // counted from 0.
    int r1 = std::min(m_row, corner->m_row);
    int r2 = std::max(m_row, corner->m_row);
    int c1 = std::min(m_column, corner->m_column);
    int c2 = std::max(m_column, corner->m_column);
    // Growing can bring the rectangle up against another merged area, so the scan repeats until a
    // pass changes nothing. Suppose (0,2) and (0,3) are merged and (0,1) is merged with (1,2):
    // columns 1 to 2 become 1 to 3, and a second pass confirms it. The bounds only move outwards,
    // which ends the loop.
    for (bool grown = true; grown;) {
        grown = false;
        for (int r = 0; r < table.rows; ++r) {
            for (int c = 0; c < table.columns; ++c) {
                const LocalPptShape &cell = at(r, c);
                // A merged area is represented by its first cell alone; the cells it covers have
                // both spans at 1 and are skipped like ordinary ones.
                if (cell.rowSpan == 1 && cell.gridSpan == 1)
                    continue;
                const int er = r + cell.rowSpan - 1;
                const int ec = c + cell.gridSpan - 1;
                // Two rectangles overlap when both their row ranges and their column ranges do. An
                // area already inside the rectangle needs no growth.
                const bool touches = r <= r2 && er >= r1 && c <= c2 && ec >= c1;
                if (touches && (r < r1 || er > r2 || c < c1 || ec > c2)) {
                    r1 = std::min(r1, r);
                    r2 = std::max(r2, er);
                    c1 = std::min(c1, c);
                    c2 = std::max(c2, ec);
                    grown = true;
                }
            }
        }
    }
    LocalPptShape &first = at(r1, c1);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            LocalPptShape &cell = at(r, c);
            if (&cell != &first) {
                // Texts are collected row by row. Empty cells add nothing, and an empty first cell
                // is replaced rather than extended, so no blank paragraph ends up in front. The
                // source cell keeps one empty paragraph.
                if (!cell.text.text().isEmpty()) {
                    if (first.text.text().isEmpty())
                        first.text.paragraphs = cell.text.paragraphs;
                    else
                        first.text.paragraphs += cell.text.paragraphs;
                    cell.text.paragraphs = QStringList { QString() };
                }
            }
            // Clears the spans of earlier merges inside the rectangle, which the new one replaces.
            // A covered cell to the right of and below the first one carries both flags.
            cell.rowSpan = 1;
            cell.gridSpan = 1;
            cell.hMerge = c > c1;
            cell.vMerge = r > r1;
        }
    }
    // Must follow the loop, which also resets the first cell. Rows 0 to 1 and columns 1 to 3 give
    // a row span of 2 and a grid span of 3.
    first.rowSpan = r2 - r1 + 1;
    first.gridSpan = c2 - c1 + 1;
    return true;
}

// Builds the whole package in memory before the target is opened, so a failure in packing does not
// touch an existing file.
bool LppObject::saveAs(const QString &path, int format)
{
    if (path.isEmpty()) {
        fail(lppTr("no file name"));
        return false;
    }
    if (format != lppSaveAsOpenXml) {
        fail(lppTr("unsupported file format %1").arg(format));
        return false;
    }
    const PackageWriter writer = packageWriter();
    if (!writer) {
        fail(lppTr("No package writer is installed."));
        return false;
    }
    const QByteArray bytes = writer(Files::pptxMembers(*m_presentation));
    if (bytes.isEmpty()) {
        fail(lppTr("Failed to pack the presentation."));
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place of the target on commit, so a
    // failed open or a short write leaves the old file as it was. The error text is read before
    // the writing is cancelled.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fail(lppTr("Failed to write '%1' (%2).").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    // Set only after the commit, since Presentations finds an open presentation by this name.
    m_presentation->fullName = path;
    return true;
}

// Each case either returns or breaks out to the common "unknown member" answer at the end. Names
// are matched exactly, except for Placeholders.
AutomationObject *LppObject::querySubObject(const char *name, const QVariantList &arguments)
{
    const QString member = lppMember(name);
    if (!alive())
        return nullptr;
    switch (m_kind) {
    case Application:
        if (member == QLatin1String("Presentations"))
            return make(Presentations);
        break;
    case Presentations:
        if (member == QLatin1String("Item")) {
            const QString path = lppArg(arguments, 0).toString();
            // Paths are compared as plain text. A presentation that has not been saved has no
            // name, and the empty-name test keeps an empty path from matching it.
            for (const PresentationPtr &presentation : qAsConst(m_state->presentations)) {
                if (!presentation->fullName.isEmpty() && presentation->fullName == path) {
                    LppObject *object = make(Presentation);
                    object->m_presentation = presentation;
                    return object;
                }
            }
            // The answer here is a new, empty presentation that carries only the path. It is not
            // added to the shared list, so Count leaves it out and a later Item call makes another
            // one.
            if (LocalWordFiles::openElsewhere(path)) {
                LppObject *object = make(Presentation);
                object->m_presentation = std::make_shared<LocalPptPresentation>();
                object->m_presentation->fullName = path;
                return object;
            }
            fail(lppTr("the presentation '%1' is not open").arg(path));
            return nullptr;
        }
        // The new presentation has no name until SaveAs succeeds, and stays in the shared list
        // until Close.
        if (member == QLatin1String("Add")) {
            LppObject *object = make(Presentation);
            object->m_presentation = std::make_shared<LocalPptPresentation>();
            m_state->presentations.append(object->m_presentation);
            return object;
        }
        break;
    case Presentation:
        if (member == QLatin1String("Slides"))
            return make(Slides);
        break;
    case Slides:
        if (member == QLatin1String("Add")) {
            const int index = lppArg(arguments, 0).toInt();
            auto &slides = m_presentation->slides;
            // One position past the end is allowed and appends: with 2 slides, index 3 inserts at
            // list position 2.
            if (index < 1 || index > slides.size() + 1) {
                fail(lppTr("no slide position %1").arg(index));
                return nullptr;
            }
            LppObject *slide = make(Slide);
            slide->m_slide = Files::newSlide(lppArg(arguments, 1).toInt());
            slides.insert(index - 1, slide->m_slide);
            return slide;
        }
        if (member == QLatin1String("Item")) {
            const int index = lppArg(arguments, 0).toInt();
            if (index < 1 || index > m_presentation->slides.size()) {
                fail(lppTr("no slide %1").arg(index));
                return nullptr;
            }
            LppObject *slide = make(Slide);
            slide->m_slide = m_presentation->slides.at(index - 1);
            return slide;
        }
        break;
    case Slide:
        if (member == QLatin1String("Shapes"))
            return make(Shapes);
        if (member == QLatin1String("NotesPage"))
            return make(NotesPage);
        break;
    case NotesPage:
        if (member == QLatin1String("Shapes")) {
            LppObject *shapes = make(Shapes);
            // From here make carries the flag on, so Placeholders and Item work on the notes as
            // well. The notes page shares the slide pointer of its slide.
            shapes->m_notes = true;
            return shapes;
        }
        break;
    case Shapes:
        if (member == QLatin1String("Item"))
            return shapeItem(arguments);
        if (member.compare(QLatin1String("Placeholders"), Qt::CaseInsensitive) == 0)
            return make(Placeholders);
        // Both Add members append to the slide's own shapes, so on a notes page their names are
        // answered as unknown.
        if (!m_notes && member == QLatin1String("AddTable"))
            return addTable(arguments);
        if (!m_notes && member == QLatin1String("AddPicture"))
            return addPicture(arguments);
        break;
    case Placeholders:
        if (member == QLatin1String("Item"))
            return shapeItem(arguments);
        break;
    case Shape:
        if (member == QLatin1String("TextFrame")) {
            // The check is made once, at the entrance: TextFrame and the kinds reached through it
            // use the shape's text without asking again.
            if (!m_shape->hasTextFrame()) {
                fail(lppTr("this shape has no text frame"));
                return nullptr;
            }
            return make(TextFrame);
        }
        if (member == QLatin1String("Table")) {
            if (m_shape->kind != LocalPptShape::Table) {
                fail(lppTr("this shape is no table"));
                return nullptr;
            }
            return make(Table);
        }
        break;
    case TextFrame:
        if (member == QLatin1String("TextRange"))
            return make(TextRange);
        break;
    case TextRange:
        if (member == QLatin1String("Font"))
            return make(Font);
        if (member == QLatin1String("ParagraphFormat"))
            return make(ParagraphFormat);
        break;
    case ParagraphFormat:
        if (member == QLatin1String("Bullet"))
            return make(Bullet);
        break;
    case Table:
        if (member == QLatin1String("Cell")) {
            const int row = lppArg(arguments, 0).toInt();
            const int column = lppArg(arguments, 1).toInt();
            if (row < 1 || row > m_shape->rows || column < 1 || column > m_shape->columns) {
                fail(lppTr("no cell (%1,%2) in the table").arg(row).arg(column));
                return nullptr;
            }
            // m_shape stays the table here, copied by make; merge needs it together with the
            // position, which now counts from 0.
            LppObject *cell = make(Cell);
            cell->m_row = row - 1;
            cell->m_column = column - 1;
            return cell;
        }
        break;
    case Cell:
        if (member == QLatin1String("Shape")) {
            LppObject *shape = make(Shape);
            // Moves from the table to the cell's own shape, so text members work on a cell as on
            // any other shape. In a table of 3 columns, row 2 and column 3 give index 1 * 3 + 2 =
            // 5.
            shape->m_shape = m_shape->cells.at(m_row * m_shape->columns + m_column);
            return shape;
        }
        break;
    // Font and Bullet end up here, as they have no sub-objects.
    default:
        break;
    }
    return unknownObject(name);
}

// Success answers true and failure an invalid variant, not false, so callers test isValid().
QVariant LppObject::dynamicCall(const char *name, const QVariantList &arguments)
{
    const QString member = lppMember(name);
    if (!alive())
        return QVariant();
    switch (m_kind) {
    case Presentation:
        if (member == QLatin1String("SaveAs"))
            return saveAs(lppArg(arguments, 0).toString(),
                       lppArg(arguments, 1).isValid() ? lppArg(arguments, 1).toInt() : lppSaveAsOpenXml)
                ? QVariant(true)
                : QVariant();
        if (member == QLatin1String("Close")) {
            // The mark goes on the shared presentation, so other objects pointing at it fail in
            // alive() from now on; a second Close is reported in the same way.
            m_presentation->closed = true;
            m_state->presentations.removeAll(m_presentation);
            return true;
        }
        break;
    case TextRange:
        if (member == QLatin1String("SetText")) {
            m_shape->text.setText(lppArg(arguments, 0).toString());
            return true;
        }
        break;
    case TextFrame:
        if (member == QLatin1String("SetVerticalAnchor")) {
            const int anchor = lppArg(arguments, 0).toInt();
            // A missing or non-numeric argument converts to 0 and is refused; the anchor already
            // set is kept.
            if (anchor != 1 && anchor != 3 && anchor != 4) {
                fail(lppTr("unknown anchor %1").arg(anchor));
                return QVariant();
            }
            m_shape->text.anchor = anchor;
            return true;
        }
        break;
    case Font:
        // Font and alignment setters go through setProperty, so both ways of setting a value share
        // the same range checks and reports.
        if (member == QLatin1String("SetSize"))
            return setProperty("Size", lppArg(arguments, 0)) ? QVariant(true) : QVariant();
        for (const char *setter : { "SetBold", "SetItalic", "SetUnderline" }) {
            // Skipping three characters drops "Set", so "SetBold" sets the property "Bold".
            if (member == QLatin1String(setter))
                return setProperty(setter + 3, lppArg(arguments, 0)) ? QVariant(true) : QVariant();
        }
        break;
    case ParagraphFormat:
        if (member == QLatin1String("SetAlignment"))
            return setProperty("Alignment", lppArg(arguments, 0)) ? QVariant(true) : QVariant();
        break;
    case Bullet:
        if (member == QLatin1String("SetVisible")) {
            m_shape->text.bullets = lppArg(arguments, 0).toInt() != 0;
            return true;
        }
        break;
    case Shape:
        if (member == QLatin1String("SetTitle")) {
            m_shape->title = lppArg(arguments, 0).toString();
            return true;
        }
        break;
    case Cell:
        if (member == QLatin1String("Merge"))
            return merge(lppArg(arguments, 0)) ? QVariant(true) : QVariant();
        break;
    default:
        break;
    }
    return unknown(name);
}

// Reads straight from the shared model, so a change made through another object shows at once.
QVariant LppObject::property(const char *name)
{
    const QString member = lppMember(name);
    if (!alive())
        return QVariant();
    switch (m_kind) {
    case Presentations:
        if (member == QLatin1String("Count"))
            return m_state->presentations.size();
        break;
    case Presentation:
        if (member == QLatin1String("FullName"))
            return m_presentation->fullName;
        break;
    case Slides:
        if (member == QLatin1String("Count"))
            return m_presentation->slides.size();
        break;
    case Slide:
        if (member == QLatin1String("Layout"))
            return m_slide->layout;
        break;
    case Shapes:
    case Placeholders:
        if (member == QLatin1String("Count"))
            return shapeList().size();
        break;
    case Shape:
        if (member == QLatin1String("Left"))
            return m_shape->rect.left();
        if (member == QLatin1String("Top"))
            return m_shape->rect.top();
        if (member == QLatin1String("Width"))
            return m_shape->rect.width();
        if (member == QLatin1String("Height"))
            return m_shape->rect.height();
        if (member == QLatin1String("Title"))
            return m_shape->title;
        // Office automation uses -1 for true and 0 for false; the flags below follow it. Callers
        // should test for nonzero, not for 1.
        if (member == QLatin1String("HasTextFrame"))
            return m_shape->hasTextFrame() ? -1 : 0;
        if (member == QLatin1String("HasTable"))
            return m_shape->kind == LocalPptShape::Table ? -1 : 0;
        break;
    case TextFrame:
        if (member == QLatin1String("VerticalAnchor"))
            return m_shape->text.anchor;
        break;
    case TextRange:
        if (member == QLatin1String("Text"))
            return m_shape->text.text();
        // Worked out from the shape on each call rather than stored, so it follows changes to text
        // and font.
        if (member == QLatin1String("BoundHeight"))
            return Files::boundHeight(*m_shape);
        break;
    case Font:
        if (member == QLatin1String("Size"))
            return m_shape->text.size;
        if (member == QLatin1String("Bold"))
            return m_shape->text.bold ? -1 : 0;
        if (member == QLatin1String("Italic"))
            return m_shape->text.italic ? -1 : 0;
        if (member == QLatin1String("Underline"))
            return m_shape->text.underline ? -1 : 0;
        break;
    case ParagraphFormat:
        if (member == QLatin1String("Alignment"))
            return m_shape->text.alignment;
        break;
    case Bullet:
        if (member == QLatin1String("Visible"))
            return m_shape->text.bullets ? -1 : 0;
        break;
    default:
        break;
    }
    return unknown(name);
}

// False means that nothing was changed and that the reason has gone out through exception().
bool LppObject::setProperty(const char *name, const QVariant &value)
{
    const QString member = lppMember(name);
    if (!alive())
        return false;
    if (m_kind == Font) {
        if (member == QLatin1String("Size")) {
            bool ok = false;
            const double size = value.toDouble(&ok);
            // PowerPoint's sizes run from 1 to 4000 points.
            if (!ok || size < 1 || size > 4000) {
                fail(lppTr("the font size %1 is out of range").arg(value.toString()));
                return false;
            }
            m_shape->text.size = size;
            return true;
        }
        // Any nonzero number switches the flag on, so both 1 and Office's -1 work.
        const bool on = value.toInt() != 0;
        if (member == QLatin1String("Bold"))
            m_shape->text.bold = on;
        else if (member == QLatin1String("Italic"))
            m_shape->text.italic = on;
        else if (member == QLatin1String("Underline"))
            m_shape->text.underline = on;
        else
            return unknownObject(name) != nullptr;
        return true;
    }
    if (m_kind == ParagraphFormat && member == QLatin1String("Alignment")) {
        const int alignment = value.toInt();
        if (alignment < 1 || alignment > 4) {
            fail(lppTr("unknown alignment %1").arg(alignment));
            return false;
        }
        m_shape->text.alignment = alignment;
        return true;
    }
    // Does the same as the SetText call.
    if (m_kind == TextRange && member == QLatin1String("Text")) {
        m_shape->text.setText(value.toString());
        return true;
    }
    // unknownObject reports the name and returns null, so this comparison gives false.
    return unknownObject(name) != nullptr;
}

} // namespace

// Each application has its own state; presentations added through one are not listed by another.
LocalPowerPointApplication::LocalPowerPointApplication()
    : m_state(std::make_shared<LocalPowerPointState>())
{ }

LocalPowerPointApplication::~LocalPowerPointApplication() = default;

// The root object lives for this one call. It is connected first because the failure signal is
// emitted during the call itself. The object returned holds the shared state on its own account,
// so it outlasts the root and can outlast the application too.
AutomationObject *LocalPowerPointApplication::querySubObject(const char *name, const QVariantList &arguments)
{
    LppObject root(LppObject::Application, m_state);
    connect(&root, &AutomationObject::exception, this, &AutomationObject::exception);
    return root.querySubObject(name, arguments);
}

// The Application kind has no callable members, so any name is reported as unknown and answered
// with an invalid variant.
QVariant LocalPowerPointApplication::dynamicCall(const char *name, const QVariantList &arguments)
{
    LppObject root(LppObject::Application, m_state);
    connect(&root, &AutomationObject::exception, this, &AutomationObject::exception);
    return root.dynamicCall(name, arguments);
}

// No properties are known at this level either; Count, for example, belongs to Presentations.
QVariant LocalPowerPointApplication::property(const char *name)
{
    LppObject root(LppObject::Application, m_state);
    connect(&root, &AutomationObject::exception, this, &AutomationObject::exception);
    return root.property(name);
}

// Ends in the unknown-member report and returns false, since only the font, paragraph and text
// kinds have settable properties.
bool LocalPowerPointApplication::setProperty(const char *name, const QVariant &value)
{
    LppObject root(LppObject::Application, m_state);
    connect(&root, &AutomationObject::exception, this, &AutomationObject::exception);
    return root.setProperty(name, value);
}

} // namespace Velto::Platform
