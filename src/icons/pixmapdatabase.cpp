/*
 * Serves named pictures from the resource bundle through one shared instance. The constructor only
 * registers a path for each name, chosen from the tables by icon-set year, and m_pictures decodes
 * it on request. A look-up by name tries the registered pictures and then the icon database; a
 * sized look-up goes through pictureAtSize with the plain look-up as its last resort. create() has
 * to run before the first Instance() call for its year to count.
 */
#include "icons/pixmapdatabase.h"

#include "icons/icondatabase.h"
#include "icons/resourcepicture.h"

#include <QDebug>
#include <QSize>

namespace Velto {
namespace IconDB {

namespace {

// Owned here: create() sets it, destroyInstance() deletes it, and null is the one sign that no
// instance exists.
PixmapDatabase *thePixmapDatabase = nullptr;

// The path is complete in fixedPictures but a bare file name in sharedFilePictures, where the
// constructor puts the folder in front.
struct NamedPicture
{
    const char *name;
    const char *path;
};

// Names are matched exactly, case included. Keep new ones free of blanks: pixmap() strips blanks
// from the name it is asked for, not from the names stored here.
const NamedPicture fixedPictures[] = {
    { "veltomaster_splashscreen", ":/Splashscreens/Corvane_Splashscreen.png" },
    { "veltoscholar_splashscreen", ":/Splashscreens/Corvane_Splashscreen.png" },
    { "veltojunior_splashscreen", ":/Splashscreens/Corvane_Splashscreen.png" },
    { "veltotutor_splashscreen", ":/Splashscreens/Corvane_Splashscreen.png" },
    { "factbook_splashscreen", ":/Splashscreens/Factbook_Splashscreen.png" },
    { "quillcraft_splashscreen", ":/Splashscreens/Quillcraft_Splashscreen.png" },
    { "testcoach_splashscreen", ":/Splashscreens/TestCoach_Splashscreen.png" },
    { "plainpen_splashscreen", ":/Splashscreens/Plainpen_Splashscreen.png" },
    { "mindloft_splashscreen", ":/Splashscreens/Mindloft_Splashscreen.png" },
    { "quillcraftmacstylewizardbackground", ":/Images/QuillcraftMacStyleWizardBackground.png" },
    { "factbookmacstylewizardbackground", ":/Images/FactbookMacStyleWizardBackground.png" },
    { "veltomastermacstylewizardbackground", ":/Images/VeltoMacStyleWizardBackground.png" },
    { "plainpenmacstylewizardbackground", ":/Images/PlainpenMacStyleWizardBackground.png" },
    { "mindloftmacstylewizardbackground", ":/Images/MindloftMacStyleWizardBackground.png" },
    { "highlighterpenred", ":/Images/HighlighterPenRed.png" },
    { "vtddoc", ":/Images/Velto_Document.gif" },
    { "vttdoc", ":/Images/VeltoTemplate_Document.gif" },
    { "layoutstar", ":/Images/LayoutStar.png" },
    { "layoutlefttoright", ":/Images/LayoutLeftToRight.png" },
    { "layoutrighttoleft", ":/Images/LayoutRightToLeft.png" },
    { "layouttoptobottom", ":/Images/LayoutTopToBottom.png" },
    { "layoutbottomtotop", ":/Images/LayoutBottomToTop.png" },
    { "layoutsideways", ":/Images/LayoutSideways.png" },
    { "layoutsandwich", ":/Images/LayoutSandwich.png" },
    { "simplelistleft", ":/Images/SimpleListLeft.png" },
    { "simplelistright", ":/Images/SimpleListRight.png" },
    { "simplelistalternating", ":/Images/SimpleListAlternating.png" },
    { "zotero", ":/Images2015/zotero512x512.png" },
    { "autofillcolorlevel", ":/Images/AutoFillColorLevel.png" },
    { "autofillcolorpriority", ":/Images/AutoFillColorPriority.png" },
};

// Pictures that differ between the older sets and the sets of 2013 onwards; a null path: none.
struct YearPicture
{
    const char *name;
    const char *older;
    const char *newer;
};

// Both paths are set in every row, so these names are registered whatever the year.
const YearPicture yearPictures[] = {
    { "hyperlink", ":/Images/Hyperlink.png", ":/Images2013/Hyperlink.png" },
    { "bibref", ":/Images/BibRef.png", ":/Images2015/Bib_Ref.png" },
    { "bib", ":/Images2013/Bib.png", ":/Images2015/List_Of_Bib_Refs.png" },
    { "toc", ":/Images/TOC.png", ":/Images2013/TOC.png" },
    { "textref", ":/Images/TextRef.png", ":/Images2015/Document_Ref.png" },
    { "text", ":/Images/Text.png", ":/Images2013/Text.png" },
};

// Pictures whose file is the same in both folders, ":/Images/" and ":/Images2013/".
const NamedPicture sharedFilePictures[] = {
    { "filelink", "File_and_Folder_2.png" },
    { "maillink", "Mail.png" },
    { "weblink", "Web_Link.png" },
    { "mindmap", "Mind_Map.png" },
    { "locked", "Locked.png" },
    { "unlocked", "Unlocked.png" },
    { "folder", "Plain_Folder.png" },
    { "moviedoc", "Movie_Document.png" },
    { "musicdoc", "Music_Document.png" },
    { "audiodoc", "Audio_Document.png" },
    { "textdoc", "Text_Document.png" },
    { "blankdoc", "Blank_Document.png" },
    { "webdoc", "Web_Document.png" },
    { "imagedoc", "Image_Document.png" },
    { "rotateclockwise", "Rotate_Clockwise.png" },
    { "rotatecounterclockwise", "Rotate_CounterClockwise.png" },
    { "rotatepageclockwise", "Rotate_Page_Clockwise.png" },
    { "rotatepagecounterclockwise", "Rotate_Page_CounterClockwise.png" },
    { "launch", "Launch.png" },
    { "note", "Note.png" },
    { "reference", "Reference.png" },
    { "phrasebank", "PhraseBank.png" },
};

// A null path leaves the name unregistered for that set: "edit" is absent from the newer one and
// "tableedit" from the older one, and pixmap() then turns to the icon database for them.
const YearPicture laterYearPictures[] = {
    { "edit", ":/Images/Edit.png", nullptr },
    { "textedit", nullptr, ":/Images2013/TextEdit.png" },
    { "tableedit", nullptr, ":/Images2013/TableEdit.png" },
    { "image", ":/Images2013/Image.png", ":/Images2015/Image_Ref.png" },
    { "listofimages", ":/Images2013/ListOfImages.png", nullptr },
    { "imageref", nullptr, ":/Images2015/Image_Ref.png" },
    { "listofimagerefs", nullptr, ":/Images2015/List_Of_Image_Refs.png" },
    { "table", nullptr, ":/Images2015/Table_Ref.png" },
    { "tableref", nullptr, ":/Images2015/Table_Ref.png" },
    { "listoftablerefs", nullptr, ":/Images2015/List_Of_Table_Refs.png" },
};

// Works on a copy because remove() changes the string in place. Only the space character goes:
// "text doc" becomes "textdoc", but a tab would stay.
QString withoutBlanks(const QString &name)
{
    return QString(name).remove(QLatin1Char(' '));
}

} // namespace

PixmapDatabase::~PixmapDatabase() = default;

PixmapDatabaseImpl::PixmapDatabaseImpl(int year)
    : m_pictures("PixmapDatabaseImpl::addPixmap() failed to find pixmap")
{
    // Each picture is decoded when first asked for: a program shows one splash screen, one of the
    // wizard backgrounds and few of the rest.
    for (const NamedPicture &picture : fixedPictures)
        m_pictures.addPath(QLatin1String(picture.name), QLatin1String(picture.path));

    // Only these exact years select the newer paths. Any other value, including the 0 that
    // Instance() passes, gets the older ones.
    const bool newerSet = year == 2013 || year == 2015 || year == 2018;
    auto addForYear = [&](const YearPicture &picture) {
        const char *path = newerSet ? picture.newer : picture.older;
        if (path)
            m_pictures.addPath(QLatin1String(picture.name), QLatin1String(path));
    };
    for (const YearPicture &picture : yearPictures)
        addForYear(picture);
    // For 2015, "folder" becomes ":/Images2013/Plain_Folder.png"; for year 0 it becomes
    // ":/Images/Plain_Folder.png".
    const QString sharedFolder = newerSet ? QStringLiteral(":/Images2013/") : QStringLiteral(":/Images/");
    for (const NamedPicture &picture : sharedFilePictures)
        m_pictures.addPath(QLatin1String(picture.name), sharedFolder + QLatin1String(picture.path));
    for (const YearPicture &picture : laterYearPictures)
        addForYear(picture);
}

PixmapDatabaseImpl::~PixmapDatabaseImpl() = default;

// The first call decides the year. A later call with another year changes nothing until
// destroyInstance() has run.
void PixmapDatabaseImpl::create(int year)
{
    if (!thePixmapDatabase)
        thePixmapDatabase = new PixmapDatabaseImpl(year);
}

PixmapDatabase *PixmapDatabaseImpl::Instance()
{
    if (!thePixmapDatabase) {
        qDebug("PixmapDatabaseImpl::Instance(): making instance (should be there already)");
        // Year 0 means the older pictures, and they stay: a create() that comes after this finds
        // an instance and does nothing.
        create(0);
    }
    return thePixmapDatabase;
}

bool PixmapDatabaseImpl::exists()
{
    return thePixmapDatabase != nullptr;
}

// Pointers obtained from Instance() dangle after this. The reset to null makes exists() false and
// lets create() or Instance() build a new database; calling this with no instance is harmless, as
// deleting null does nothing.
void PixmapDatabaseImpl::destroyInstance()
{
    delete thePixmapDatabase;
    thePixmapDatabase = nullptr;
}

// A failed decode is stored too, as a null picture, so the name then counts as contained and
// pixmap() no longer asks the icon database for it. The picture stays in memory under the name
// whatever its size, since insert() does not apply the pixel limit.
void PixmapDatabaseImpl::addPixmap(const QString &name, const QString &path)
{
    m_pictures.insert(name, m_pictures.pictureAt(path));
}

void PixmapDatabaseImpl::insert(const QString &name, const QPixmap &picture)
{
    m_pictures.insert(name, picture);
}

// Tells about stored names only, without decoding. It strips no blanks and ignores the icon
// database, so pixmap() may find a picture for a name that gives false here.
bool PixmapDatabaseImpl::contains(const QString &name) const
{
    return m_pictures.contains(name);
}

// The name as given wins over the one without blanks, so a picture inserted under "my logo" is
// found before one under "mylogo".
QPixmap PixmapDatabaseImpl::pixmap(const QString &name)
{
    const QString bare = withoutBlanks(name);
    if (m_pictures.contains(name) || m_pictures.contains(bare)) {
        QPixmap stored = m_pictures.picture(name);
        if (stored.isNull())
            stored = m_pictures.picture(bare);
        // A stored name whose picture is null ends the search here; the icon database is asked
        // only about names that are not stored in either spelling.
        if (stored.isNull()) {
            qDebug("PixmapDatabase Internal: Found has entry but no map for pixmap %s.", qPrintable(name));
            return QPixmap();
        }
        // Shared, not copied: the first change to the caller's pixmap detaches it from the stored one.
        return stored;
    }

    // The icon database may not exist, which counts as not found. It is asked for the name without
    // blanks.
    IconDatabase *icons = IconDatabase::instance();
    const QPixmap icon = icons ? icons->largestPixmap(bare) : QPixmap();
    if (icon.isNull())
        qDebug("PixmapDatabase Internal: Failed to find pixmap %s.", qPrintable(name));
    return icon;
}

// The first look-up uses the name exactly as given, so "text doc" misses "textdoc" there and
// reaches it only through the fallback, after the icon database was asked. The lambda may hold
// name by reference because pictureAtSize calls it before returning.
QPixmap PixmapDatabaseImpl::pixmap(const QString &name, const QSize &size)
{
    return pictureAtSize(m_pictures.picture(name), name, size, [this, &name] { return pixmap(name); });
}

QPixmap PixmapDatabaseImpl::pixmap(const QString &name, int n)
{
    return pixmap(name, QSize(n, n));
}

} // namespace IconDB
} // namespace Velto
