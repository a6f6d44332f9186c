/*
 * Answers a subset of Word's automation calls from documents held in memory. Each call on the
 * application builds a short-lived root LwObject, whose querySubObject hands out further objects
 * that share one LocalWordState. Those objects turn member names into edits of a
 * LocalWordDocument, working on positions in its story that come from a range or from the
 * document's selection. Nothing reaches the disk until SaveAs, which packs a .docx or passes such
 * a package through LibreOffice for a .doc. Failures are told through the exception signal, while
 * the call itself returns null, false or an invalid value.
 */
#include "platform/office/localwordapplication.h"

#include "platform/office/localwordfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace Velto::Platform {

// One document with its selection. It is held through shared pointers by the application's list
// and by the objects bound to it, so it lives on after Close for as long as an object refers to
// it; the closed flag is what stops further use.
struct LocalWordDocState
{
    LocalWordDocument content;
    // The selection is half-open: selStart is inside it and selEnd is just past it. Equal values
    // are a plain insertion point, and code that sets them must keep selStart at or below selEnd.
    int selStart = 0;
    int selEnd = 0;
    // The format given to text inserted by InsertAfter and SetText. Setting a font through the
    // selection changes it; setting one through a range does not.
    LocalWordDocument::CharFormat insertFormat;
    QString fullName;
    // The last number used for a "_Ref" bookmark. It is raised before use, so the first is _Ref1,
    // and captions and headings share the count so that their names cannot clash.
    int bookmarks = 0;
    // Set by Close and by Quit; from then on document() refuses this document to whoever still
    // holds an object of it.
    bool closed = false;
    // A document that some other program holds open (only its name is known).
    bool foreign = false;
};

// What all objects of one application share. Objects keep a shared pointer to it, so a change made
// through one is seen at once by the others.
struct LocalWordState
{
    // The open documents in the order they were opened or added. Documents held by another program
    // are not entered here.
    QVector<std::shared_ptr<LocalWordDocState>> documents;
    // The document the selection belongs to, null while none is open. Close must replace it when
    // it closes this very document.
    std::shared_ptr<LocalWordDocState> active;
    // No code here sets this back to false. document() and the lookups of application objects test
    // it before doing anything else.
    bool quit = false;
    // This setting and the next two are only remembered, so that a caller can read back what it
    // set and restore it later; no code below acts on them.
    int saveInterval = 10;
    bool screenUpdating = true;
    int displayAlerts = -1;
    // Labels are compared without regard to case. They belong to the application rather than to a
    // document, so one added while working on a document also serves the others.
    QStringList captionLabels
        = { QStringLiteral("Figure"), QStringLiteral("Table"), QStringLiteral("Equation") };
};

namespace {

// Shared by all application objects in the process. While empty, the converter is looked up on the
// search path.
QString s_lwConverter;
// Limits only the wait for a running conversion to end, not the wait for the program to start.
int s_lwTimeoutMs = 120000;

// The codes Word's automation answers with: an unknown member, and a failure inside a member.
constexpr int lwUnknownName = int(0x80020006u);
constexpr int lwFailure = int(0x80020009u);

// Looks texts up under one fixed context, so that free functions and the unnamed class below share
// the same translations.
QString lwTr(const char *text)
{
    return QCoreApplication::translate("Velto::Platform::LocalWord", text);
}

using Doc = LocalWordDocument;
using DocPtr = std::shared_ptr<LocalWordDocState>;

// One object of the stand-in's object model. Objects bound to a document keep it alive; the selection
// follows whichever document is active when it is used.
class LwObject : public AutomationObject
{
public:
    // The kind decides which members an object answers to. One class serves them all, so a new
    // kind needs its branches in querySubObject, dynamicCall, property or setProperty, or its
    // members are reported as unknown.
    enum Kind
    {
        Application,
        Options,
        Documents,
        Document,
        Selection,
        Range,
        Font,
        ParagraphFormat,
        Fields,
        Field,
        InlineShapes,
        InlineShape,
        LinkFormat,
        TablesOfContents,
        TableOfContents,
        TablesOfFigures,
        TableOfFigures,
        Bibliography,
        CaptionLabels,
        CaptionLabel,
        MasterBibliography,
        MasterSources,
        Sources,
        Source,
        Tables,
        WordTable,
        Cell,
        CellRange,
        Hyperlinks,
        Hyperlink,
    };

    // The document stays null for application-level kinds, and for the selection and what is
    // derived from it, which look up the active document when used.
    LwObject(Kind kind, std::shared_ptr<LocalWordState> state, DocPtr doc = nullptr)
        : m_kind(kind)
        , m_state(std::move(state))
        , m_doc(std::move(doc))
    { }

    // The returned object is made with new and belongs to the caller. Null mostly means a failure
    // already reported through the signal, but Next also returns it quietly when no word is left.
    AutomationObject *querySubObject(const char *name, const QVariantList &arguments = {}) override;
    QVariant dynamicCall(const char *name, const QVariantList &arguments = {}) override;
    QVariant property(const char *name) override;
    bool setProperty(const char *name, const QVariant &value) override;

    Kind m_kind;
    // Shared ownership lets an object outlive the LocalWordApplication it came from.
    std::shared_ptr<LocalWordState> m_state;
    DocPtr m_doc;
    // A range's positions; for fonts, paragraph formats, fields and inline shapes, whether they act
    // on the selection (else on the range or document they came from).
    int m_start = 0;
    // Just past the last position covered, so a range with equal positions is empty.
    int m_end = 0;
    bool m_ofSelection = false;
    // Inline shapes of the whole document rather than of a range.
    bool m_whole = false;
    // The place in the document's list of fields, pictures, tables or sources, depending on the
    // kind; -1 if none. For tables and pictures this is not their order in the text, so Item
    // translates the number it is given first.
    int m_index = -1;
    // A table cell's row and column (from 0) for cells, their ranges, fonts and paragraph formats.
    int m_row = -1;
    // Both stay at -1 for objects outside a table. Fonts and paragraph formats test m_row >= 0 to
    // choose between the cell and a span of the story.
    int m_column = -1;

private:
    // Only emits the signal and does not leave the caller, so each use must be followed by
    // returning the failing value.
    void fail(const QString &description, int code = lwFailure)
    {
        emit exception(code, QStringLiteral("LocalWord"), description, QString());
    }
    // Returns the invalid value itself, so that a method can report and leave in one statement.
    QVariant unknown(const char *name)
    {
        fail(lwTr("unknown member %1").arg(QLatin1String(name)), lwUnknownName);
        return QVariant();
    }
    // The document acted on, or null after reporting why there is none.
    DocPtr document();
    // The new object has no parent, so whoever receives it must delete it. State is passed on, but
    // index, row, column and positions must be set by the code that makes it.
    LwObject *make(Kind kind, const DocPtr &doc = nullptr) { return new LwObject(kind, m_state, doc); }
    LwObject *makeRange(const DocPtr &doc, int start, int end);
    // The span acted on: the selection's or the range's.
    QPair<int, int> span(const DocPtr &doc) const;
    // For the selection this moves the document's own selection; for a range it moves only this
    // object and leaves other ranges as they are.
    void setSpan(const DocPtr &doc, int start, int end);
    bool applyStyle(const DocPtr &doc, const QVariant &value);
    AutomationObject *addField(const DocPtr &doc, const QVariantList &arguments, Doc::Field field, Kind kind);
    AutomationObject *addPicture(const DocPtr &doc, const QVariantList &arguments);
    AutomationObject *addTable(const DocPtr &doc, const QVariantList &arguments);
    AutomationObject *addHyperlink(const DocPtr &doc, const QVariantList &arguments);
    bool addSource(const DocPtr &doc, const QString &xml);
    bool insertCaption(const DocPtr &doc, const QVariantList &arguments);
    bool insertCrossReference(const DocPtr &doc, const QVariantList &arguments);
    QStringList crossReferenceItems(const DocPtr &doc, int kind);
    // The table cell this object stands for, or null after reporting why there is none.
    Doc::Cell *cell(const DocPtr &doc);
    // Objects of the application that need no document.
    AutomationObject *applicationSubObject(
        const QString &member, const QVariantList &arguments, bool *handled);
    bool saveAs(const DocPtr &doc, const QString &path, int format);
    bool writePackage(const DocPtr &doc, const QString &path);
    bool convertToWord97(const DocPtr &doc, const QString &path);
};

// Gives null when the value holds no object or one of another class, so callers can pass an
// omitted argument straight in and test the result.
LwObject *lwObjectOf(const QVariant &value)
{
    return dynamic_cast<LwObject *>(value.value<QObject *>());
}

// Cuts a signature down to the bare name: "Item(int)" becomes "Item". The parameter types are thus
// ignored, and overloads are told apart by the arguments alone.
QString lwMember(const char *name)
{
    const QString full = QString::fromLatin1(name);
    const int paren = full.indexOf(QLatin1Char('('));
    return (paren < 0 ? full : full.left(paren)).trimmed();
}

// Lets callers read arguments that were left out. The invalid value converts to 0, false or an
// empty text, so wherever 0 means something other than the default, the caller must test isValid()
// first.
QVariant lwArg(const QVariantList &arguments, int i)
{
    return i < arguments.size() ? arguments.at(i) : QVariant();
}

// The gate for members that work on a document. The checks run from the widest cause to the
// narrowest, so that after Quit the message names the application and not a closed document.
DocPtr LwObject::document()
{
    if (m_state->quit) {
        fail(lwTr("the application has quit"));
        return nullptr;
    }
    // Selection objects carry no document and are resolved at each use. A font taken from the
    // selection therefore acts on whichever document is active by then.
    DocPtr doc = m_kind == Selection || (m_ofSelection && !m_doc) ? m_state->active : m_doc;
    if (!doc) {
        fail(lwTr("no document is open"));
        return nullptr;
    }
    if (doc->closed) {
        fail(lwTr("the document is closed"));
        return nullptr;
    }
    return doc;
}

// Both ends are forced into 0 <= start <= end <= size. With a size of 10, asking for 12 to 5 first
// makes the start 10 and then the end 10, an empty range at the end.
LwObject *LwObject::makeRange(const DocPtr &doc, int start, int end)
{
    LwObject *range = make(Range, doc);
    range->m_start = std::clamp(start, 0, doc->content.size());
    range->m_end = std::clamp(end, range->m_start, doc->content.size());
    return range;
}

// A range's positions are plain numbers kept in the object. An edit made through another object
// does not shift them, so a range held across edits may cover other text than before.
QPair<int, int> LwObject::span(const DocPtr &doc) const
{
    if (m_kind == Selection || m_ofSelection)
        return { doc->selStart, doc->selEnd };
    return { m_start, m_end };
}

// The start is clamped first and the end against it, so an end before the start gives an empty
// span at the start: 6 to 2 becomes 6 to 6.
void LwObject::setSpan(const DocPtr &doc, int start, int end)
{
    start = std::clamp(start, 0, doc->content.size());
    end = std::clamp(end, start, doc->content.size());
    if (m_kind == Selection || m_ofSelection) {
        doc->selStart = start;
        doc->selEnd = end;
    } else {
        m_start = start;
        m_end = end;
    }
}

// Accepts a style by number or by name, then gives it to the paragraphs of the span. An unknown
// style is reported before the document is touched.
bool LwObject::applyStyle(const DocPtr &doc, const QVariant &value)
{
    bool isNumber = false;
    // A text made up of digits converts too, so "-2" is taken as a style number and not looked up
    // as a name.
    int style = value.toInt(&isNumber);
    if (!isNumber) {
        const QString name = value.toString().simplified();
        // Stays 0 when no name matches, which leaves the decision to the isKnownStyle check below.
        // The name was simplified first, so stray or doubled spaces do not matter.
        style = 0;
        for (int s : { int(Doc::Normal), int(Doc::Title), int(Doc::Caption), int(Doc::TableOfFigures) }) {
            if (name.compare(Doc::styleName(s), Qt::CaseInsensitive) == 0)
                style = s;
        }
        // The heading numbers run downwards from Heading1 to Heading9, hence the falling loop; it
        // relies on them being consecutive.
        for (int s = Doc::Heading1; s >= Doc::Heading9; --s) {
            if (name.compare(Doc::styleName(s), Qt::CaseInsensitive) == 0)
                style = s;
        }
    }
    if (!Doc::isKnownStyle(style)) {
        fail(lwTr("unknown style %1").arg(value.toString()));
        return false;
    }
    const auto [start, end] = span(doc);
    doc->content.setStyle(start, end, style);
    return true;
}

// Shared by fields, tables of contents and of figures, and hyperlinks. It replaces the target span
// with the field, moves the range and the selection past the change, and returns an object that
// knows the field by its index.
AutomationObject *LwObject::addField(
    const DocPtr &doc, const QVariantList &arguments, Doc::Field field, Kind kind)
{
    auto *range = lwObjectOf(lwArg(arguments, 0));
    int start = 0;
    int end = 0;
    // The range must belong to this document, since positions mean nothing in another one.
    // Otherwise the selection serves, but only if this object came from it.
    if (range && range->m_kind == Range && range->m_doc == doc) {
        start = range->m_start;
        end = range->m_end;
    } else if (m_ofSelection || m_kind == Selection) {
        start = doc->selStart;
        end = doc->selEnd;
    } else {
        fail(lwTr("a range is needed"));
        return nullptr;
    }
    // Removing first makes the field replace what the range covered. The start is clamped again
    // afterwards, because the shorter story may no longer reach it.
    doc->content.remove(start, end);
    start = doc->content.clamp(start);
    const int index = doc->content.insertField(start, field);
    // These two kinds arrive with only their levels or caption label, so their lines must be built
    // from the document now. The other callers fill in the result themselves where they have one.
    if (kind == TableOfContents || kind == TableOfFigures)
        doc->content.updateField(index);
    // The range given now covers the field, as Word's does, so that what follows goes after it.
    if (range && range->m_kind == Range) {
        range->m_start = start;
        range->m_end = start + 1;
    }
    // A field takes one position, so a selection at or after it moves on by one: an insertion
    // point at 4 goes to 5 when the field lands at 4. The limits keep it inside the story and keep
    // its end from falling before its start.
    if (doc->selStart >= start) {
        doc->selStart = std::min(doc->selStart + 1, doc->content.storyEnd());
        doc->selEnd = std::max(doc->selStart, std::min(doc->selEnd + 1, doc->content.storyEnd()));
    }
    // The index refers to the list of fields and not to the position in the text; Update uses it
    // later to find the field again.
    LwObject *object = make(kind, doc);
    object->m_index = index;
    return object;
}

// Places a picture at the given range or at the selection, replacing what is there, and returns
// its InlineShape.
AutomationObject *LwObject::addPicture(const DocPtr &doc, const QVariantList &arguments)
{
    const QString path = lwArg(arguments, 0).toString();
    Doc::Picture picture;
    QString error;
    // Loading comes before any removal, so a missing or unreadable picture leaves the document as
    // it was.
    if (!LocalWordFiles::loadPicture(path, picture, &error)) {
        fail(error);
        return nullptr;
    }
    int start = 0;
    int end = 0;
    // With neither a range of this document nor the selection to go by, both positions stay 0, and
    // the picture goes to the start of the document.
    auto *range = lwObjectOf(lwArg(arguments, 3));
    if (range && range->m_kind == Range && range->m_doc == doc) {
        start = range->m_start;
        end = range->m_end;
    } else if (m_ofSelection) {
        start = doc->selStart;
        end = doc->selEnd;
    }
    doc->content.remove(start, end);
    start = doc->content.clamp(start);
    const int index = doc->content.insertPicture(start, picture);
    // The selection covers the new picture, so that a paragraph inserted after it follows it.
    if (m_ofSelection) {
        doc->selStart = start;
        doc->selEnd = start + 1;
    }
    LwObject *shape = make(InlineShape, doc);
    shape->m_index = index;
    return shape;
}

// Turns the numbers Word uses for its built-in labels into names. An empty text means the number
// is not supported, and callers must test for it. Labels added through CaptionLabels have no
// number, so cross-references cannot name them.
QString lwCaptionLabelOfKind(int kind)
{
    switch (kind) {
    case -1:
        return QStringLiteral("Figure");
    case -2:
        return QStringLiteral("Table");
    case -3:
        return QStringLiteral("Equation");
    default:
        return QString();
    }
}

// Word's limits on a table's size.
constexpr int lwMaxTableRows = 32767;
constexpr int lwMaxTableColumns = 63;

// Puts a new table in place of a range. Unlike addField it never falls back on the selection: a
// range of this same document is required.
AutomationObject *LwObject::addTable(const DocPtr &doc, const QVariantList &arguments)
{
    auto *range = lwObjectOf(lwArg(arguments, 0));
    if (!range || range->m_kind != Range || range->m_doc != doc) {
        fail(lwTr("a range is needed"));
        return nullptr;
    }
    bool rowsOk = false;
    bool columnsOk = false;
    Doc::Table table;
    table.rows = lwArg(arguments, 1).toInt(&rowsOk);
    table.columns = lwArg(arguments, 2).toInt(&columnsOk);
    // A missing or non-numeric argument fails the conversion and ends up here as well. The limits
    // also keep the cell count within an int: 32767 times 63 is 2064321.
    if (!rowsOk || !columnsOk || table.rows < 1 || table.columns < 1 || table.rows > lwMaxTableRows
        || table.columns > lwMaxTableColumns) {
        // The arguments are shown as they were given, so a value that is no number appears in the
        // message instead of 0.
        fail(lwTr("a table of %1 rows and %2 columns cannot be made")
                 .arg(lwArg(arguments, 1).toString(), lwArg(arguments, 2).toString()));
        return nullptr;
    }
    // One entry for each grid position, so 3 rows and 4 columns need 12. cell() checks row and
    // column against the same two numbers.
    table.cells.resize(table.rows * table.columns);
    doc->content.remove(range->m_start, range->m_end);
    const int start = doc->content.clamp(range->m_start);
    const int index = doc->content.insertTable(start, table);
    range->m_start = start;
    range->m_end = start + 1;
    // The whole table takes one position in the story, as a field does, so the selection shifts by
    // one in the same way as in addField.
    if (doc->selStart >= start) {
        doc->selStart = std::min(doc->selStart + 1, doc->content.storyEnd());
        doc->selEnd = std::max(doc->selStart, std::min(doc->selEnd + 1, doc->content.storyEnd()));
    }
    LwObject *object = make(WordTable, doc);
    object->m_index = index;
    return object;
}

// Builds a hyperlink as a field and leaves the insertion to addField. Either an address or a place
// within the target is enough; the arguments are the range, the address, the sub-address and, in
// fifth place, the text to show.
AutomationObject *LwObject::addHyperlink(const DocPtr &doc, const QVariantList &arguments)
{
    QString address = lwArg(arguments, 1).toString();
    const QString subAddress = lwArg(arguments, 2).toString();
    if (address.isEmpty() && subAddress.isEmpty()) {
        fail(lwTr("a hyperlink needs an address"));
        return nullptr;
    }
    // Turns away everything below 0x20, tabs and line breaks included, before it can get into the
    // field code.
    for (const QChar c : address + subAddress) {
        if (c.unicode() < 0x20) {
            fail(lwTr("the address holds control characters"));
            return nullptr;
        }
    }
    QString text = lwArg(arguments, 4).toString();
    // Without a text of its own the link shows its address, or the sub-address if that is all
    // there is, so that it is never invisible.
    if (text.isEmpty())
        text = address.isEmpty() ? subAddress : address;
    // The field's own quoting: a quote ends the argument, a backslash starts a switch.
    const auto quoted = [](QString value) {
        // For example, C:\a"b is written as "C:\\a%22b", which the field reads as one argument.
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char('"'), QLatin1String("%22"));
        return QLatin1Char('"') + value + QLatin1Char('"');
    };
    Doc::Field field;
    field.type = 88;
    field.inLine = true;
    field.code = QStringLiteral("HYPERLINK");
    if (!address.isEmpty())
        field.code += QLatin1Char(' ') + quoted(address);
    if (!subAddress.isEmpty())
        field.code += QStringLiteral(" \\l ") + quoted(subAddress);
    field.result = QStringList { text };
    // Only the range is passed on. Hyperlinks objects come from the document and not from the
    // selection, so without a range of this document addField reports a failure.
    return addField(doc, { lwArg(arguments, 0) }, field, Hyperlink);
}

// Reads the source's XML and appends it to the document's list. Its place there, counted from 1,
// is the number Sources.Item finds it by.
bool LwObject::addSource(const DocPtr &doc, const QString &xml)
{
    Doc::Source source;
    QString error;
    if (!LocalWordFiles::readSource(xml, source, &error)) {
        fail(error);
        return false;
    }
    // Citations name a source by its tag alone, so a tag must stand for one source only. The
    // comparison regards case.
    for (const Doc::Source &other : qAsConst(doc->content.sources())) {
        if (other.tag == source.tag) {
            fail(lwTr("a source with the tag '%1' is already in the document").arg(source.tag));
            return false;
        }
    }
    doc->content.sources().append(source);
    return true;
}

// Inserts a whole caption paragraph: label, number field, title and paragraph mark. It first finds
// the paragraph border to insert at, then counts the number, then writes from there on, and last
// renumbers the captions of the same label.
bool LwObject::insertCaption(const DocPtr &doc, const QVariantList &arguments)
{
    const QString label = lwArg(arguments, 0).toString();
    if (!m_state->captionLabels.contains(label, Qt::CaseInsensitive)) {
        fail(lwTr("unknown caption label '%1'").arg(label));
        return false;
    }
    // The test for validity matters: a missing position would also convert to 0 and would put
    // every caption above.
    const bool above = lwArg(arguments, 3).isValid() && lwArg(arguments, 3).toInt() == 0;
    const bool withoutLabel = lwArg(arguments, 4).toBool();
    Doc &content = doc->content;
    const QVector<Doc::Item> &items = content.items();
    // A caption is a paragraph of its own, below (or above) the paragraph of the selection.
    int at = 0;
    if (above) {
        // Walks back to the start of the paragraph. With paragraph marks at 4 and 9 and the
        // selection at 7, it stops at 5, just after the first mark.
        at = std::clamp(doc->selStart, 0, content.storyEnd());
        while (at > 0 && items.at(at - 1).kind != Doc::Kind::Mark)
            --at;
    } else {
        // Starts from the last selected item and not from selEnd, which may already lie in the
        // next paragraph. With marks at 4 and 9 and a selection from 2 to 5, it starts on the mark
        // at 4 and the caption goes to 5; starting at 5 would have led past the mark at 9. The
        // walk relies on a paragraph mark ending the content.
        at = std::clamp(std::max(doc->selStart, doc->selEnd - 1), 0, content.size() - 1);
        while (items.at(at).kind != Doc::Kind::Mark)
            ++at;
        at = content.clamp(at + 1);
    }
    // One more than the captions of this label that stand before the new one: with captions at 3
    // and 20 and an insertion at 10, the number is 2.
    int number = 1;
    for (int position : content.captionFields(label))
        number += position < at ? 1 : 0;
    Doc::Field field;
    field.type = 12;
    field.inLine = true;
    field.code = QStringLiteral("SEQ %1 \\* ARABIC").arg(label);
    field.result = QStringList { QString::number(number) };
    // The number field gets its bookmark at once, so that insertCrossReference can rely on finding
    // one there.
    field.bookmark = QStringLiteral("_Ref%1").arg(++doc->bookmarks);
    // Runs along behind what has been inserted. insertText returns how many positions it took, and
    // the field takes one.
    int end = at;
    if (!withoutLabel)
        end += content.insertText(end, label + QLatin1Char(' '), Doc::CharFormat());
    content.insertField(end++, field);
    // No separator is added between number and title, so the title must bring its own: ": Results"
    // after "Figure 1" gives "Figure 1: Results".
    end += content.insertText(end, lwArg(arguments, 1).toString(), Doc::CharFormat());
    // The position is not advanced past the mark, so that setStyle on the next line hits the
    // caption's own paragraph and not the one after it.
    content.insertParagraphMark(end);
    content.setStyle(end, end, Doc::Caption);
    // The later captions of the label count on.
    int n = 0;
    // Relies on captionFields listing the fields in document order. A new first caption turns the
    // old 1 and 2 into 2 and 3.
    for (int position : content.captionFields(label))
        content.field(items.at(position).value).result = QStringList { QString::number(++n) };
    // Leaves an insertion point at the end of the caption's text, before its mark, so that text
    // inserted next continues the caption.
    doc->selStart = doc->selEnd = end;
    return true;
}

// Lists the headings or captions that can be referred to. The order matters: an entry's place,
// counted from 1, is the item number insertCrossReference expects, and both use the same lists.
QStringList LwObject::crossReferenceItems(const DocPtr &doc, int kind)
{
    QStringList texts;
    if (kind == 1) {
        for (int mark : doc->content.headingMarks())
            texts.append(doc->content.paragraphText(mark));
        return texts;
    }
    const QString label = lwCaptionLabelOfKind(kind);
    if (label.isEmpty()) {
        // The caller gets an empty list here as well as when there is nothing to refer to; only
        // the signal tells the two apart.
        fail(lwTr("unsupported reference kind %1").arg(kind));
        return texts;
    }
    const QVector<Doc::Item> &items = doc->content.items();
    for (int position : doc->content.captionFields(label)) {
        // The number field lies somewhere inside its paragraph, while paragraphText wants the
        // position of the mark that ends it, so the mark is searched forwards.
        int mark = position;
        while (items.at(mark).kind != Doc::Kind::Mark)
            ++mark;
        texts.append(doc->content.paragraphText(mark));
    }
    return texts;
}

// Replaces the selection with a REF field to a heading or caption. The bookmark and the text to
// show are worked out first, the insertion comes last.
bool LwObject::insertCrossReference(const DocPtr &doc, const QVariantList &arguments)
{
    const int kind = lwArg(arguments, 0).toInt();
    const int form = lwArg(arguments, 1).toInt();
    const int item = lwArg(arguments, 2).toInt();
    Doc &content = doc->content;
    QString bookmark;
    QString result;
    if (kind == 1) {
        const QVector<int> marks = content.headingMarks();
        // Items count from 1. Headings can only be shown by their full text, which is form -1.
        if (item < 1 || item > marks.size() || form != -1) {
            fail(lwTr("no heading %1 to refer to in the form %2").arg(item).arg(form));
            return false;
        }
        Doc::Item &mark = content.item(marks.at(item - 1));
        // A heading gets its bookmark with the first reference to it. Later references reuse it,
        // so they all point at the same name.
        if (mark.bookmark.isEmpty())
            mark.bookmark = QStringLiteral("_Ref%1").arg(++doc->bookmarks);
        bookmark = mark.bookmark;
        result = content.paragraphText(marks.at(item - 1));
    } else {
        const QString label = lwCaptionLabelOfKind(kind);
        // An unsupported kind gives an empty list, so every item number fails the next check and
        // no separate error is needed.
        const QVector<int> fields = label.isEmpty() ? QVector<int>() : content.captionFields(label);
        if (item < 1 || item > fields.size() || (form != 3 && form != -1)) {
            fail(lwTr("no caption %1 of the kind %2 to refer to in the form %3")
                     .arg(item)
                     .arg(kind)
                     .arg(form));
            return false;
        }
        int mark = fields.at(item - 1);
        // Here mark is still the position of the number field; the item's value is the index into
        // the list of fields.
        const Doc::Field &number = content.fields().at(content.items().at(mark).value);
        bookmark = number.bookmark;
        // Form 3 shows label and number, such as "Table 2"; form -1 shows the whole caption
        // paragraph.
        if (form == 3) {
            result = label + QLatin1Char(' ') + number.result.value(0);
        } else {
            while (content.items().at(mark).kind != Doc::Kind::Mark)
                ++mark;
            result = content.paragraphText(mark);
        }
    }
    Doc::Field field;
    field.type = 3;
    field.inLine = true;
    // For example REF _Ref3 \h, where the switch makes the reference a link and is added only when
    // the fourth argument is true.
    field.code = QStringLiteral("REF %1").arg(bookmark)
        + (lwArg(arguments, 3).toBool() ? QStringLiteral(" \\h") : QString());
    field.result = QStringList { result };
    const int start = content.clamp(doc->selStart);
    // Must come after the result is gathered, because the removal shifts the positions found
    // above.
    content.remove(start, doc->selEnd);
    content.insertField(start, field);
    doc->selStart = doc->selEnd = start + 1;
    return true;
}

// The pointer leads into the document's own table, so writing through it changes the document. Use
// it at once and do not keep it across calls that add or remove content. Row and column count from
// 0 here and from 1 in the message.
Doc::Cell *LwObject::cell(const DocPtr &doc)
{
    if (m_index < 0 || m_index >= doc->content.tables().size()) {
        fail(lwTr("the table is gone"));
        return nullptr;
    }
    Doc::Table &table = doc->content.table(m_index);
    if (m_row < 0 || m_row >= table.rows || m_column < 0 || m_column >= table.columns) {
        fail(lwTr("no cell (%1,%2)").arg(m_row + 1).arg(m_column + 1));
        return nullptr;
    }
    return &table.cell(m_row, m_column);
}

// Null alone cannot tell an unknown member from a known one that failed. The handled flag does, so
// that querySubObject reports an unknown member only when nothing has been reported yet.
AutomationObject *LwObject::applicationSubObject(
    const QString &member, const QVariantList &arguments, bool *handled)
{
    *handled = true;
    if (m_state->quit) {
        fail(lwTr("the application has quit"));
        return nullptr;
    }
    if (m_kind == CaptionLabels) {
        const QString label = lwArg(arguments, 0).toString();
        if (member == QLatin1String("Item")) {
            for (const QString &known : qAsConst(m_state->captionLabels)) {
                if (known.compare(label, Qt::CaseInsensitive) == 0)
                    return make(CaptionLabel);
            }
            fail(lwTr("unknown caption label '%1'").arg(label));
            return nullptr;
        }
        if (member == QLatin1String("Add")) {
            // Blank labels are refused, and so are those over 40 characters; exactly 40 still
            // passes.
            if (label.trimmed().isEmpty() || label.size() > 40) {
                fail(lwTr("'%1' cannot be a caption label").arg(label));
                return nullptr;
            }
            // Adding a known label again, even in other case, succeeds without a second entry, and
            // the first spelling stays.
            if (!m_state->captionLabels.contains(label, Qt::CaseInsensitive))
                m_state->captionLabels.append(label);
            return make(CaptionLabel);
        }
    }
    if (m_kind == MasterBibliography && member == QLatin1String("Sources"))
        return make(MasterSources);
    if (m_kind == MasterSources && member == QLatin1String("Item")) {
        // Linux keeps no list of the user's sources.
        fail(lwTr("no source %1").arg(lwArg(arguments, 0).toInt()));
        return nullptr;
    }
    *handled = false;
    return nullptr;
}

// Packs the document's members with the installed package writer and writes the bytes to the path.
// It serves .docx saves directly and also makes the input for the .doc conversion.
bool LwObject::writePackage(const DocPtr &doc, const QString &path)
{
    const PackageWriter writer = packageWriter();
    if (!writer) {
        fail(lwTr("No package writer is installed."));
        return false;
    }
    const QByteArray bytes = writer(LocalWordFiles::docxMembers(doc->content));
    // The writer has no other way here to tell of a failure than an empty result, and a real
    // package is never empty.
    if (bytes.isEmpty()) {
        fail(lwTr("Failed to pack the document."));
        return false;
    }
    // QSaveFile writes beside the target and replaces it only on commit, so an existing document
    // survives a failed save.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fail(lwTr("Failed to write '%1' (%2).").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

// Writes a .docx to a temporary folder, lets LibreOffice turn it into a .doc there, and copies the
// result to the path only once it has been checked. The call blocks until the converter ends or
// the time runs out.
bool LwObject::convertToWord97(const DocPtr &doc, const QString &path)
{
    const QString program = LocalWordApplication::converterProgram();
    if (program.isEmpty()) {
        fail(lwTr("LibreOffice (soffice) is not installed; cannot write .doc files."));
        return false;
    }
    // Removes the folder with all its contents on every return. It is declared before the process,
    // so it is destroyed after it.
    QTemporaryDir work;
    if (!work.isValid()) {
        fail(lwTr("Failed to make a temporary folder (%1).").arg(work.errorString()));
        return false;
    }
    // LibreOffice names its output after the input, so this name is what makes the result
    // document.doc further down. Change both together.
    const QString package = work.filePath(QStringLiteral("document.docx"));
    if (!writePackage(doc, package))
        return false;
    const QString outFolder = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outFolder);
    QProcess process;
    process.setProgram(program);
    // A private profile: the user's own LibreOffice may be running, and its profile stays untouched.
    process.setArguments({ QStringLiteral("--headless"), QStringLiteral("--norestore"),
        QStringLiteral("-env:UserInstallation=")
            + QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded),
        QStringLiteral("--convert-to"), QStringLiteral("doc:MS Word 97"), QStringLiteral("--outdir"),
        outFolder, package });
    // Puts error output into the same stream, so that one read below collects everything for the
    // message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted()) {
        fail(lwTr("Failed to start LibreOffice to convert '%1' (%2).").arg(path, process.errorString()));
        return false;
    }
    if (!process.waitForFinished(s_lwTimeoutMs)) {
        // After the kill the process gets up to five seconds to disappear, so that it no longer
        // uses the temporary folder when that is removed.
        process.kill();
        process.waitForFinished(5000);
        fail(lwTr("Failed to convert '%1' with LibreOffice (timed out).").arg(path));
        return false;
    }
    QFile result(QDir(outFolder).filePath(QStringLiteral("document.doc")));
    QByteArray bytes;
    if (result.open(QIODevice::ReadOnly))
        bytes = result.readAll();
    // A good exit code is not enough: the result must also begin with the expected bytes of a .doc
    // file. If no file was written, bytes is empty and fails the same test.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || !bytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        // The converter's own words help to find the cause, but are cut to 500 characters to keep
        // the message readable.
        const QString output = QString::fromLocal8Bit(process.readAll()).trimmed().left(500);
        fail(lwTr("Failed to convert '%1' with LibreOffice.").arg(path)
            + (output.isEmpty() ? QString() : QLatin1Char('\n') + output));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fail(lwTr("Failed to write '%1' (%2).").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

// Picks the writer by format number: 12 and 16 give a .docx, 0 a .doc, and others are refused. The
// file name's extension is not consulted.
bool LwObject::saveAs(const DocPtr &doc, const QString &path, int format)
{
    if (path.isEmpty()) {
        fail(lwTr("no file name"));
        return false;
    }
    bool ok = false;
    if (format == 12 || format == 16)
        ok = writePackage(doc, path);
    else if (format == 0)
        ok = convertToWord97(doc, path);
    else
        fail(lwTr("unsupported file format %1").arg(format));
    // The document takes the new name only after a successful save. Documents.Item then finds it
    // under this path and no longer under the old one.
    if (ok)
        doc->fullName = path;
    return ok;
}

// Kinds that need no document are answered first; the rest pass through document() and are then
// told apart by kind. A branch that does not know the member breaks out of the switch and ends in
// the unknown report at the bottom.
AutomationObject *LwObject::querySubObject(const char *name, const QVariantList &arguments)
{
    const QString member = lwMember(name);
    if (m_kind == Application) {
        if (m_state->quit) {
            fail(lwTr("the application has quit"));
            return nullptr;
        }
        if (member == QLatin1String("Options"))
            return make(Options);
        if (member == QLatin1String("Documents"))
            return make(Documents);
        if (member == QLatin1String("CaptionLabels"))
            return make(CaptionLabels);
        if (member == QLatin1String("Bibliography"))
            return make(MasterBibliography);
        // The selection is made without a document so that it follows the active one, while
        // ActiveDocument stays bound to the document active now.
        if (member == QLatin1String("ActiveDocument") || member == QLatin1String("Selection")) {
            if (!m_state->active) {
                fail(lwTr("no document is open"));
                return nullptr;
            }
            return member == QLatin1String("Selection") ? make(Selection) : make(Document, m_state->active);
        }
        unknown(name);
        return nullptr;
    }
    if (m_kind == Documents) {
        if (m_state->quit) {
            fail(lwTr("the application has quit"));
            return nullptr;
        }
        if (member == QLatin1String("Item")) {
            const QString path = lwArg(arguments, 0).toString();
            for (const DocPtr &doc : qAsConst(m_state->documents)) {
                if (doc->fullName == path)
                    return make(Document, doc);
            }
            // A document held by another program gets an object of its own with only the name set.
            // It joins neither the list nor the active document.
            if (LocalWordFiles::openElsewhere(path)) {
                auto doc = std::make_shared<LocalWordDocState>();
                doc->fullName = path;
                doc->foreign = true;
                return make(Document, doc);
            }
            fail(lwTr("the document '%1' is not open").arg(path));
            return nullptr;
        }
        // Both members make a new document and make it active. Open also fills it from an HTML
        // file and takes over the path as its name.
        if (member == QLatin1String("Add") || member == QLatin1String("Open")) {
            auto doc = std::make_shared<LocalWordDocState>();
            if (member == QLatin1String("Open")) {
                QString error;
                const QString path = lwArg(arguments, 0).toString();
                // A failed read returns before the document enters the list, so the active
                // document stays what it was.
                if (!LocalWordFiles::readHtml(path, doc->content, &error)) {
                    fail(error);
                    return nullptr;
                }
                doc->fullName = path;
            }
            m_state->documents.append(doc);
            m_state->active = doc;
            return make(Document, doc);
        }
        unknown(name);
        return nullptr;
    }
    if (m_kind == CaptionLabels || m_kind == CaptionLabel || m_kind == MasterBibliography
        || m_kind == MasterSources) {
        bool handled = false;
        AutomationObject *object = applicationSubObject(member, arguments, &handled);
        if (!handled)
            unknown(name);
        return object;
    }

    // From here on each kind needs an open document, so closed or missing ones are turned away
    // once for all branches.
    const DocPtr doc = document();
    if (!doc)
        return nullptr;
    switch (m_kind) {
    case Document:
        if (member == QLatin1String("Tables"))
            return make(Tables, doc);
        if (member == QLatin1String("Hyperlinks"))
            return make(Hyperlinks, doc);
        if (member == QLatin1String("Range"))
            return makeRange(doc, lwArg(arguments, 0).toInt(), lwArg(arguments, 1).toInt());
        if (member == QLatin1String("Content"))
            return makeRange(doc, 0, doc->content.size());
        if (member == QLatin1String("InlineShapes")) {
            LwObject *shapes = make(InlineShapes, doc);
            shapes->m_whole = true;
            return shapes;
        }
        if (member == QLatin1String("TablesOfContents"))
            return make(TablesOfContents, doc);
        if (member == QLatin1String("TablesOfFigures"))
            return make(TablesOfFigures, doc);
        if (member == QLatin1String("Bibliography"))
            return make(Bibliography, doc);
        break;
    case Selection:
    case Range: {
        const auto [start, end] = span(doc);
        if (member == QLatin1String("Next")) {
            if (lwArg(arguments, 0).toInt() != 2) {
                fail(lwTr("only words can be stepped over"));
                return nullptr;
            }
            QPair<int, int> word = { start, end };
            // A missing, zero or negative count steps one word. Each step starts at the end of the
            // word before, so a count of 3 gives the third word after the span.
            for (int n = std::max(1, lwArg(arguments, 1).toInt()); n > 0; --n) {
                word = doc->content.nextWord(word.second);
                // Running out of words is no error, so a caller can step through the text until it
                // gets null.
                if (word.first < 0)
                    return nullptr;
            }
            return makeRange(doc, word.first, word.second);
        }
        if (member == QLatin1String("Range"))
            return makeRange(doc, start, end);
        for (auto [text, kind] : { QPair<const char *, Kind>("Font", Font),
                 QPair<const char *, Kind>("ParagraphFormat", ParagraphFormat),
                 QPair<const char *, Kind>("Fields", Fields),
                 QPair<const char *, Kind>("InlineShapes", InlineShapes) }) {
            if (member == QLatin1String(text)) {
                // What comes from the selection carries no document and follows the active one.
                // What comes from a range copies its positions, so moving the range later does not
                // move its font.
                LwObject *object = make(kind, m_kind == Selection ? nullptr : doc);
                object->m_ofSelection = m_kind == Selection;
                object->m_start = start;
                object->m_end = end;
                return object;
            }
        }
        break;
    }
    case Fields:
        if (member == QLatin1String("Add")) {
            Doc::Field field;
            field.type = lwArg(arguments, 1).toInt();
            // A bibliography gets its fixed code whatever text was passed; its lines are taken
            // from the document's sources as they stand now.
            field.code = field.type == 97 ? QStringLiteral("BIBLIOGRAPHY") : lwArg(arguments, 2).toString();
            if (field.type == 97) {
                field.result = doc->content.bibliographyLines();
            } else if (field.type == 96) {
                const QString tag = lwArg(arguments, 2).toString().trimmed();
                // The tag goes into the field code without quotes, where a space would end it and
                // a backslash would start a switch. The tag Src1 gives CITATION Src1 \l 1033.
                if (tag.isEmpty() || tag.contains(QLatin1Char(' ')) || tag.contains(QLatin1Char('\\'))) {
                    fail(lwTr("'%1' is no source tag").arg(tag));
                    return nullptr;
                }
                field.code = QStringLiteral("CITATION %1 \\l 1033").arg(tag);
                field.inLine = true;
                field.result = QStringList { doc->content.citationText(tag) };
            }
            return addField(doc, arguments, field, Field);
        }
        break;
    case Bibliography:
        if (member == QLatin1String("Sources"))
            return make(Sources, doc);
        break;
    case Sources:
        if (member == QLatin1String("Item")) {
            const int i = lwArg(arguments, 0).toInt();
            if (i < 1 || i > doc->content.sources().size()) {
                fail(lwTr("no source %1").arg(i));
                return nullptr;
            }
            LwObject *source = make(Source, doc);
            source->m_index = i - 1;
            return source;
        }
        break;
    case Tables:
        if (member == QLatin1String("Add"))
            return addTable(doc, arguments);
        if (member == QLatin1String("Item")) {
            // Callers count tables by their order in the text, from 1. The list translates that
            // into the index the table is stored under, which differs when a later table was
            // inserted further up.
            const QVector<int> order = doc->content.tablesInOrder();
            const int i = lwArg(arguments, 0).toInt();
            if (i < 1 || i > order.size()) {
                fail(lwTr("no table %1").arg(i));
                return nullptr;
            }
            LwObject *table = make(WordTable, doc);
            table->m_index = order.at(i - 1);
            return table;
        }
        break;
    case WordTable:
        if (member == QLatin1String("Cell")) {
            LwObject *object = make(Cell, doc);
            object->m_index = m_index;
            object->m_row = lwArg(arguments, 0).toInt() - 1;
            object->m_column = lwArg(arguments, 1).toInt() - 1;
            // Used only as a check of row and column. The new object's own signal has no listener
            // yet, so the failure is reported again from this object, and the new one is deleted
            // because the caller gets null.
            if (!object->cell(doc)) {
                fail(lwTr("no cell (%1,%2)").arg(object->m_row + 1).arg(object->m_column + 1));
                delete object;
                return nullptr;
            }
            return object;
        }
        break;
    case Cell:
    case CellRange:
        if ((m_kind == Cell && member == QLatin1String("Range"))
            || (m_kind == CellRange
                && (member == QLatin1String("Font") || member == QLatin1String("ParagraphFormat")))) {
            // Index, row and column travel from the cell to its range and on to the font and
            // paragraph format, so that these act on the cell and not on the story.
            const Kind kind = m_kind == Cell      ? CellRange
                : member == QLatin1String("Font") ? Font
                                                  : ParagraphFormat;
            LwObject *object = make(kind, doc);
            object->m_index = m_index;
            object->m_row = m_row;
            object->m_column = m_column;
            return object;
        }
        break;
    case Hyperlinks:
        if (member == QLatin1String("Add"))
            return addHyperlink(doc, arguments);
        break;
    case InlineShapes:
        if (member == QLatin1String("AddPicture"))
            return addPicture(doc, arguments);
        if (member == QLatin1String("Item")) {
            const QVector<int> order = doc->content.picturesInOrder();
            const int i = lwArg(arguments, 0).toInt();
            if (i < 1 || i > order.size()) {
                fail(lwTr("no inline shape %1").arg(i));
                return nullptr;
            }
            LwObject *shape = make(InlineShape, doc);
            shape->m_index = order.at(i - 1);
            return shape;
        }
        break;
    case InlineShape:
        if (member == QLatin1String("LinkFormat")) {
            LwObject *link = make(LinkFormat, doc);
            link->m_index = m_index;
            return link;
        }
        break;
    case TablesOfContents:
        if (member == QLatin1String("Add")) {
            Doc::Field field;
            // The levels default to 1 and 9, and the lower one cannot come before the upper:
            // asking for 3 and 2 gives 3 to 3.
            field.upperLevel
                = std::clamp(lwArg(arguments, 2).isValid() ? lwArg(arguments, 2).toInt() : 1, 1, 9);
            field.lowerLevel = std::clamp(
                lwArg(arguments, 3).isValid() ? lwArg(arguments, 3).toInt() : 9, field.upperLevel, 9);
            field.code
                = QStringLiteral("TOC \\o \"%1-%2\" \\h \\z \\u").arg(field.upperLevel).arg(field.lowerLevel);
            return addField(doc, arguments, field, TableOfContents);
        }
        break;
    case TablesOfFigures:
        if (member == QLatin1String("Add")) {
            Doc::Field field;
            // The label must not stay empty, as an empty one is what marks a table of contents
            // when the two are counted in property().
            field.captionLabel = lwArg(arguments, 1).toString();
            if (field.captionLabel.isEmpty())
                field.captionLabel = QStringLiteral("Figure");
            field.code = QStringLiteral("TOC \\h \\z \\c \"%1\"").arg(field.captionLabel);
            return addField(doc, arguments, field, TableOfFigures);
        }
        break;
    default:
        break;
    }
    unknown(name);
    return nullptr;
}

// Returns true or a value on success and an invalid QVariant on failure, so callers can test the
// result as well as listen for the signal.
QVariant LwObject::dynamicCall(const char *name, const QVariantList &arguments)
{
    const QString member = lwMember(name);
    if (m_kind == Application) {
        // Handled before the quit test, so quitting a second time succeeds quietly.
        if (member == QLatin1String("Quit")) {
            m_state->quit = true;
            // Objects still held outside keep their documents alive, so the documents are marked
            // closed as well as dropped from the list. Unsaved content is not written.
            for (const DocPtr &doc : qAsConst(m_state->documents))
                doc->closed = true;
            m_state->documents.clear();
            m_state->active.reset();
            return true;
        }
        if (m_state->quit) {
            fail(lwTr("the application has quit"));
            return QVariant();
        }
        if (member == QLatin1String("SetScreenUpdating")) {
            m_state->screenUpdating = lwArg(arguments, 0).toBool();
            return true;
        }
        if (member == QLatin1String("SetDisplayAlerts")) {
            m_state->displayAlerts = lwArg(arguments, 0).toInt();
            return true;
        }
        return unknown(name);
    }
    if (m_kind == Options) {
        if (member == QLatin1String("SetSaveInterval")) {
            m_state->saveInterval = lwArg(arguments, 0).toInt();
            return true;
        }
        return unknown(name);
    }
    if (m_kind == Documents) {
        if (member == QLatin1String("Open")) {
            // The object is only needed to see whether opening worked and is deleted at once; the
            // document stays open because the list holds it.
            const std::unique_ptr<AutomationObject> opened(querySubObject(name, arguments));
            return opened ? QVariant(true) : QVariant();
        }
        return unknown(name);
    }

    const DocPtr doc = document();
    if (!doc)
        return QVariant();
    switch (m_kind) {
    case Document:
        // A missing format must be replaced by 16 explicitly, since it would otherwise convert to
        // 0, the number for .doc.
        if (member == QLatin1String("SaveAs"))
            return saveAs(doc, lwArg(arguments, 0).toString(),
                       lwArg(arguments, 1).isValid() ? lwArg(arguments, 1).toInt() : 16)
                ? QVariant(true)
                : QVariant();
        if (member == QLatin1String("Close")) {
            doc->closed = true;
            m_state->documents.removeAll(doc);
            // When the active document closes, the most recently opened of the others takes over,
            // or none if the list is empty. Closing another document leaves the active one alone.
            if (m_state->active == doc)
                m_state->active = m_state->documents.isEmpty() ? nullptr : m_state->documents.constLast();
            return true;
        }
        // These settings have nothing to act on here. They are accepted without being stored, so
        // that callers written for Word need no special case.
        for (const char *flag : { "SetShowSpellingErrors", "SetShowGrammaticalErrors", "SetTrackMoves",
                 "SetTrackRevisions", "SetUserControl" }) {
            if (member == QLatin1String(flag))
                return true;
        }
        if (member == QLatin1String("GetCrossReferenceItems"))
            return crossReferenceItems(doc, lwArg(arguments, 0).toInt());
        break;
    case Sources:
        if (member == QLatin1String("Add"))
            return addSource(doc, lwArg(arguments, 0).toString()) ? QVariant(true) : QVariant();
        break;
    case WordTable:
        if (member == QLatin1String("Style") || member == QLatin1String("SetStyle")) {
            const QString style = lwArg(arguments, 0).toString();
            if (style.compare(QLatin1String("Table Grid"), Qt::CaseInsensitive) != 0
                && style.compare(QLatin1String("Normal Table"), Qt::CaseInsensitive) != 0) {
                fail(lwTr("unknown table style %1").arg(style));
                return QVariant();
            }
            doc->content.table(m_index).style = style;
            return true;
        }
        break;
    case CellRange:
        if (member == QLatin1String("SetText")) {
            Doc::Cell *target = cell(doc);
            if (!target)
                return QVariant();
            target->text = LocalWordFiles::xmlSafe(lwArg(arguments, 0).toString());
            return true;
        }
        break;
    case Selection:
    case Range: {
        const auto [start, end] = span(doc);
        if (member == QLatin1String("Collapse")) {
            // 0 asks for the end. A missing argument would convert to 0 too, so it is tested for
            // and collapses to the start.
            const int at = lwArg(arguments, 0).isValid() && lwArg(arguments, 0).toInt() == 0 ? end : start;
            setSpan(doc, at, at);
            return true;
        }
        if (member == QLatin1String("EndKey") || member == QLatin1String("HomeKey")) {
            if (lwArg(arguments, 0).toInt() != 6) {
                fail(lwTr("only the whole story can be crossed"));
                return QVariant();
            }
            // Extending keeps the far end in place: from 3 to 5, HomeKey gives 0 to 5. Without it
            // the span becomes a single point.
            const bool extend = lwArg(arguments, 1).toInt() != 0;
            const int at = member == QLatin1String("EndKey") ? doc->content.storyEnd() : 0;
            if (extend)
                setSpan(doc, std::min(start, at), std::max(end, at));
            else
                setSpan(doc, at, at);
            return true;
        }
        if (member == QLatin1String("InsertAfter") || member == QLatin1String("SetText")) {
            int at = end;
            // SetText replaces the span, InsertAfter adds at its end. Three characters inserted at
            // a span from 2 to 5 leave it at 2 to 5 for SetText and at 2 to 8 for InsertAfter.
            if (member == QLatin1String("SetText")) {
                doc->content.remove(start, end);
                at = doc->content.clamp(start);
            }
            const int first = member == QLatin1String("SetText") ? at : start;
            const int count = doc->content.insertText(at, lwArg(arguments, 0).toString(), doc->insertFormat);
            setSpan(doc, first, doc->content.clamp(at) + count);
            return true;
        }
        if (member == QLatin1String("InsertParagraphAfter")) {
            const int count = doc->content.insertParagraphMark(end);
            setSpan(doc, start, doc->content.clamp(end) + count);
            return true;
        }
        if (member == QLatin1String("Select")) {
            // Makes the span the document's selection. Selecting a range also activates its
            // document, since the selection is always read from the active one.
            doc->selStart = start;
            doc->selEnd = end;
            if (m_kind == Range)
                m_state->active = doc;
            return true;
        }
        // An end set before the start pulls the start along: 4 to 8 with the end set to 2 becomes
        // 2 to 2.
        if (member == QLatin1String("SetEnd")) {
            const int at = lwArg(arguments, 0).toInt();
            setSpan(doc, std::min(start, at), at);
            return true;
        }
        // The mirror case: 4 to 8 with the start set to 10 becomes 10 to 10, if the story is that
        // long.
        if (member == QLatin1String("SetStart")) {
            const int at = lwArg(arguments, 0).toInt();
            setSpan(doc, at, std::max(end, at));
            return true;
        }
        // Captions and cross-references work on the document's selection, so for a range these
        // members count as unknown.
        if (m_kind == Selection && member == QLatin1String("InsertCaption"))
            return insertCaption(doc, arguments) ? QVariant(true) : QVariant();
        if (m_kind == Selection && member == QLatin1String("InsertCrossReference"))
            return insertCrossReference(doc, arguments) ? QVariant(true) : QVariant();
        break;
    }
    case Font:
        // The three setters share one body. The mask names the single attribute to change, so
        // making text bold leaves its italics alone.
        for (const char *setter : { "SetBold", "SetItalic", "SetUnderline" }) {
            if (member != QLatin1String(setter))
                continue;
            Doc::CharFormat format;
            Doc::CharFormat mask;
            // Anything but 0 switches on, so Word's -1 for true works as well as 1.
            const bool on = lwArg(arguments, 0).toInt() != 0;
            mask.bold = member == QLatin1String("SetBold");
            mask.italic = member == QLatin1String("SetItalic");
            mask.underline = member == QLatin1String("SetUnderline");
            format.bold = format.italic = format.underline = on;
            // A cell has one format for all its text, so it is set directly and the story's span
            // is not used.
            if (m_row >= 0) {
                Doc::Cell *target = cell(doc);
                if (!target)
                    return QVariant();
                if (mask.bold)
                    target->format.bold = on;
                if (mask.italic)
                    target->format.italic = on;
                if (mask.underline)
                    target->format.underline = on;
                return true;
            }
            const auto [start, end] = span(doc);
            doc->content.setFormat(start, end, format, mask);
            // The selection's font also governs the text inserted next. With an empty selection
            // this is the part that counts, as there are no characters to format.
            if (m_ofSelection) {
                if (mask.bold)
                    doc->insertFormat.bold = on;
                if (mask.italic)
                    doc->insertFormat.italic = on;
                if (mask.underline)
                    doc->insertFormat.underline = on;
            }
            return true;
        }
        break;
    case ParagraphFormat:
        if (member == QLatin1String("SetStyle"))
            return applyStyle(doc, lwArg(arguments, 0)) ? QVariant(true) : QVariant();
        break;
    case TableOfContents:
    case TableOfFigures:
        if (member == QLatin1String("Update") || member == QLatin1String("UpdatePageNumbers")) {
            doc->content.updateField(m_index);
            return true;
        }
        break;
    case LinkFormat:
        if (member == QLatin1String("BreakLink")) {
            Doc::Picture &picture = doc->content.picture(m_index);
            // Breaking a link that is already broken succeeds without reading the file again.
            if (!picture.linked)
                return true;
            QString error;
            if (!LocalWordFiles::loadPicture(picture.linkPath, picture, &error)) {
                fail(error);
                return QVariant();
            }
            // Cleared only after the picture has been read from its file, so after a failure the
            // picture still counts as linked and the call can be repeated.
            picture.linked = false;
            return true;
        }
        break;
    default:
        break;
    }
    return unknown(name);
}

// Reads a value and leaves the document unchanged. As in dynamicCall, an invalid QVariant means a
// failure that has been reported.
QVariant LwObject::property(const char *name)
{
    const QString member = lwMember(name);
    if (m_kind == Application) {
        if (member == QLatin1String("ScreenUpdating"))
            return m_state->screenUpdating;
        if (member == QLatin1String("DisplayAlerts"))
            return m_state->displayAlerts;
        return unknown(name);
    }
    if (m_kind == Options) {
        if (member == QLatin1String("SaveInterval"))
            return m_state->saveInterval;
        return unknown(name);
    }
    if (m_kind == Documents) {
        if (member == QLatin1String("Count"))
            return m_state->documents.size();
        return unknown(name);
    }
    // Matches Item, which finds no source in this list whatever the number.
    if (m_kind == MasterSources && member == QLatin1String("Count"))
        return 0;
    if (m_kind == CaptionLabels && member == QLatin1String("Count"))
        return m_state->captionLabels.size();
    const DocPtr doc = document();
    if (!doc)
        return QVariant();
    switch (m_kind) {
    case Document:
        if (member == QLatin1String("FullName"))
            return doc->fullName;
        break;
    case Sources:
        if (member == QLatin1String("Count"))
            return doc->content.sources().size();
        break;
    case Source:
        if (member == QLatin1String("XML") && m_index < doc->content.sources().size())
            return QString::fromUtf8(doc->content.sources().at(m_index).xml);
        if (member == QLatin1String("Tag") && m_index < doc->content.sources().size())
            return doc->content.sources().at(m_index).tag;
        break;
    case CellRange:
        if (member == QLatin1String("Text")) {
            const Doc::Cell *target = cell(doc);
            return target ? QVariant(target->text) : QVariant();
        }
        break;
    case Selection:
    case Range: {
        const auto [start, end] = span(doc);
        if (member == QLatin1String("Start"))
            return start;
        if (member == QLatin1String("End"))
            return end;
        if (member == QLatin1String("Text"))
            return doc->content.text(start, end);
        break;
    }
    case Font: {
        const auto [start, end] = span(doc);
        Doc::CharFormat f = doc->insertFormat;
        // The first character speaks for the whole span, even if the formats are mixed. An empty
        // span, or one that starts with something other than a character, shows the format the
        // next inserted text would get.
        if (end > start && doc->content.items().at(start).kind == Doc::Kind::Char)
            f = doc->content.items().at(start).format;
        if (member == QLatin1String("Bold"))
            return f.bold ? -1 : 0;
        if (member == QLatin1String("Italic"))
            return f.italic ? -1 : 0;
        if (member == QLatin1String("Underline"))
            return f.underline ? 1 : 0;
        break;
    }
    case ParagraphFormat:
        if (member == QLatin1String("Style"))
            return doc->content.styleAt(span(doc).first);
        if (member == QLatin1String("Alignment") && m_row >= 0) {
            const Doc::Cell *target = cell(doc);
            return target ? QVariant(target->alignment) : QVariant();
        }
        break;
    case InlineShapes:
        if (member == QLatin1String("Count")) {
            // The document's collection counts every picture, a range's or the selection's only
            // those within its span.
            if (m_whole)
                return doc->content.picturesInOrder().size();
            int count = 0;
            const auto [start, end] = span(doc);
            for (int i = start; i < end && i < doc->content.size(); ++i)
                count += doc->content.items().at(i).kind == Doc::Kind::Picture ? 1 : 0;
            return count;
        }
        break;
    case LinkFormat:
        if (member == QLatin1String("Type"))
            return doc->content.pictures().at(m_index).linked ? 1 : 0;
        if (member == QLatin1String("SourceFullName"))
            return doc->content.pictures().at(m_index).linkPath;
        break;
    case TablesOfContents:
    case TablesOfFigures:
        if (member == QLatin1String("Count")) {
            int count = 0;
            // Both kinds of table leave the field type at 0 and differ only in the caption label:
            // an empty one is a table of contents, a set one a table of figures.
            for (const Doc::Field &f : doc->content.fields())
                count += (m_kind == TablesOfContents) == f.captionLabel.isEmpty() && f.type == 0 ? 1 : 0;
            return count;
        }
        break;
    default:
        break;
    }
    return unknown(name);
}

// Covers the few members that are set as properties: a cell's alignment, the selection's font, and
// the ends of a range or the selection. Most other changes go through the Set calls of
// dynamicCall.
bool LwObject::setProperty(const char *name, const QVariant &value)
{
    const QString member = lwMember(name);
    if (m_kind == ParagraphFormat && m_row >= 0 && member == QLatin1String("Alignment")) {
        const DocPtr doc = document();
        Doc::Cell *target = doc ? cell(doc) : nullptr;
        if (!target)
            return false;
        bool isNumber = false;
        const int alignment = value.toInt(&isNumber);
        // Refused before the cell is changed, so the old alignment stays after a bad value.
        if (!isNumber || alignment < 0 || alignment > 3) {
            fail(lwTr("unsupported alignment %1").arg(value.toString()));
            return false;
        }
        target->alignment = alignment;
        return true;
    }
    if (m_kind == Selection && member == QLatin1String("Font")) {
        // Taking a font object back: its settings are in place already.
        const QVariant font = value.type() == QVariant::List ? value.toList().value(0) : value;
        // The font may come bare or as the first entry of a list; both forms have been reduced to
        // one value here.
        auto *object = lwObjectOf(font);
        if (!object || object->m_kind != Font) {
            fail(lwTr("a font is needed"));
            return false;
        }
        return true;
    }
    if (m_kind == Selection || m_kind == Range) {
        const DocPtr doc = document();
        if (!doc)
            return false;
        const auto [start, end] = span(doc);
        if (member == QLatin1String("Start")) {
            // Follows the same rule as SetStart and SetEnd: the end that is set wins, and the
            // other moves along rather than crossing it.
            setSpan(doc, value.toInt(), std::max(end, value.toInt()));
            return true;
        }
        if (member == QLatin1String("End")) {
            setSpan(doc, std::min(start, value.toInt()), value.toInt());
            return true;
        }
    }
    unknown(name);
    return false;
}

} // namespace

// The state is created once here and shared with every object handed out, so those objects keep
// working on it even if this one is destroyed first.
LocalWordApplication::LocalWordApplication()
    : m_state(std::make_shared<LocalWordState>())
{ }

LocalWordApplication::~LocalWordApplication() = default;

// The root object lives only for this call and holds nothing of its own; all that lasts is in
// m_state. The object it returns does not depend on it.
AutomationObject *LocalWordApplication::querySubObject(const char *name, const QVariantList &arguments)
{
    LwObject root(LwObject::Application, m_state);
    // Only failures of the root itself are passed on this way. An object that is returned emits
    // its own signal, and the caller must connect to that separately.
    connect(&root, &AutomationObject::exception, this, &AutomationObject::exception);
    return root.querySubObject(name, arguments);
}

QVariant LocalWordApplication::dynamicCall(const char *name, const QVariantList &arguments)
{
    LwObject root(LwObject::Application, m_state);
    connect(&root, &AutomationObject::exception, this, &AutomationObject::exception);
    return root.dynamicCall(name, arguments);
}

QVariant LocalWordApplication::property(const char *name)
{
    LwObject root(LwObject::Application, m_state);
    connect(&root, &AutomationObject::exception, this, &AutomationObject::exception);
    return root.property(name);
}

bool LocalWordApplication::setProperty(const char *name, const QVariant &value)
{
    LwObject root(LwObject::Application, m_state);
    connect(&root, &AutomationObject::exception, this, &AutomationObject::exception);
    return root.setProperty(name, value);
}

// Without a program set, the search path is looked through at each call, so a LibreOffice
// installed meanwhile is found. An empty result means there is none.
QString LocalWordApplication::converterProgram()
{
    return s_lwConverter.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice"))
                                   : s_lwConverter;
}

// An empty path goes back to searching for soffice. The setting holds for all application objects
// in the process, and the path is not checked here.
void LocalWordApplication::setConverterProgram(const QString &path)
{
    s_lwConverter = path;
}

// Read when a conversion starts to wait, so it takes effect from the next one. A value of -1 waits
// without limit, as QProcess defines it.
void LocalWordApplication::setConversionTimeout(int milliseconds)
{
    s_lwTimeoutMs = milliseconds;
}

} // namespace Velto::Platform
