/*
 * Turns clicks on tabbed lists of files into a choice and a path, which the caller reads once the
 * dialog has ended. A list is filled when its tab is first shown: showPage or handleTabChanged
 * calls fillPage, which ends in fillList, where each item gets its full path as user data. A click
 * goes to select and a double click to open, and both read that path back. Because fillList
 * processes events while it works, handlers can run in the middle of a fill; they end it by
 * setting m_stop. Patterns, aliases and removed tabs should be set before a tab is filled, as
 * filled lists are not rebuilt.
 */
#include "docman/chooser/openfiledialog.h"

#include "ui_openfiledialogbase.h"

#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "icons/icondatabase.h"
#include "io/native/xmldocimporter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QUrl>

#include <algorithm>

namespace Velto::DocMan {

namespace {

// Gates the tip box: with this feature off the constructor hides the box and connects none of its
// controls.
constexpr int chooserHelpTipsFeature = 162;

// The smallest picture worth drawing, for a list not laid out yet.
constexpr int chooserMinimumPictureWidth = 24;

// Cuts separators of both kinds off the end, so "/data/docs//" gives "/data/docs" and "/" gives an
// empty string, which addFolderAlias refuses.
QString chooserTrimmedFolder(QString folder)
{
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    return folder;
}

} // namespace

// Stores the folders and wires the form, but searches nothing and fills no list; that waits until
// a tab is shown.
OpenFileDialog::OpenFileDialog(QWidget *parent, bool modal, const QStringList &recentFiles,
    const QString &userTemplatesFolder, const QString &examplesFolder, const QString &userPhraseBankFolder,
    const QString &subjectDictionariesFolder, const QString &programTemplatesFolder,
    const QString &programPhraseBankFolder)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::OpenFileDialogBase>())
    , m_recentFiles(recentFiles)
    , m_userTemplatesFolder(userTemplatesFolder)
    , m_programTemplatesFolder(programTemplatesFolder)
    , m_examplesFolder(examplesFolder)
    , m_userPhraseBankFolder(userPhraseBankFolder)
    , m_programPhraseBankFolder(programPhraseBankFolder)
    , m_subjectDictionariesFolder(subjectDictionariesFolder)
    , m_documentPattern(QStringLiteral("*.vtd"))
    , m_templatePattern(QStringLiteral("*.vtt"))
{
    setModal(modal);
    m_ui->setupUi(this);

    QFont heading = m_ui->programNameTL->font();
    heading.setPointSizeF(heading.pointSizeF() * 2);
    heading.setWeight(QFont::Bold);
    m_ui->programNameTL->setFont(heading);
    m_ui->programNameTL->setText(VeltoBase::AppEnv::instance()->productTitle());
    setWindowTitle(tr("Open %1 Document").arg(QCoreApplication::applicationName()));

    // There is nothing to confirm until select() has recorded an item.
    setOkEnabled(false);
    if (QPushButton *open = m_ui->buttonBox->button(QDialogButtonBox::Open))
        open->setText(tr("Open Other &Document..."));

    const QList<QListWidget *> lists { m_ui->recentFilesLW, m_ui->templatesLW, m_ui->programTemplatesLW,
        m_ui->examplesLW, m_ui->phraseBanksLW, m_ui->programPhraseBanksLW, m_ui->subjectDictionariesLW };
    // Lets the user scroll a list by dragging with the left mouse button, as on a touch screen.
    for (QListWidget *list : lists)
        QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
    for (QProgressBar *bar : { m_ui->fillRecentFilesPB, m_ui->fillTemplatesPB, m_ui->fillExamplesPB,
             m_ui->fillPhraseBanksPB, m_ui->fillSubjectDictionariesPB })
        bar->hide();
    // One slot serves all five buttons, because a single m_stop flag ends whichever fill is
    // running.
    for (QPushButton *cancel :
        { m_ui->cancelFillRecentFilesPB, m_ui->cancelFillTemplatesPB, m_ui->cancelFillExamplesPB,
            m_ui->cancelFillPhraseBanksPB, m_ui->cancelFillSubjectDictionariesPB }) {
        cancel->hide();
        connect(cancel, &QPushButton::clicked, this, &OpenFileDialog::handleCancelFill);
    }
    // These lists appear only when their folders turn out to hold files; fillTemplates and
    // fillPhraseBanks decide that.
    m_ui->programTemplatesLW->hide();
    m_ui->phraseBanksLW->hide();
    m_ui->programPhraseBanksLW->hide();

    connect(m_ui->buttonBox, &QDialogButtonBox::clicked, this, &OpenFileDialog::handleButtonClicked);
    connect(m_ui->fileIconViewTW, &QTabWidget::currentChanged, this, &OpenFileDialog::handleTabChanged);
    // Pairs a double click with opening and a single click with selecting. The first click of a
    // double click also arrives as a click, so select() may run before open(); open() sets path
    // and choice again and does not depend on it.
    const auto connectList = [this](QListWidget *list, void (OpenFileDialog::*open)(QListWidgetItem *),
                                 void (OpenFileDialog::*select)(QListWidgetItem *)) {
        connect(list, &QListWidget::itemDoubleClicked, this, open);
        connect(list, &QListWidget::itemClicked, this, select);
    };
    connectList(
        m_ui->recentFilesLW, &OpenFileDialog::handleOpenRecentFile, &OpenFileDialog::handleSelectRecentFile);
    connectList(
        m_ui->templatesLW, &OpenFileDialog::handleOpenTemplate, &OpenFileDialog::handleSelectTemplate);
    // Program templates share the handlers of the user's templates, so choice() does not tell the
    // two apart; the path does.
    connectList(
        m_ui->programTemplatesLW, &OpenFileDialog::handleOpenTemplate, &OpenFileDialog::handleSelectTemplate);
    connectList(m_ui->examplesLW, &OpenFileDialog::handleOpenExample, &OpenFileDialog::handleSelectExample);
    connectList(
        m_ui->phraseBanksLW, &OpenFileDialog::handleOpenPhraseBank, &OpenFileDialog::handleSelectPhraseBank);
    connectList(m_ui->programPhraseBanksLW, &OpenFileDialog::handleOpenPhraseBank,
        &OpenFileDialog::handleSelectPhraseBank);
    connectList(m_ui->subjectDictionariesLW, &OpenFileDialog::handleOpenSubjectDictionary,
        &OpenFileDialog::handleSelectSubjectDictionary);

    if (FeatureMan::FeatureManager::isFeatureEnabled(chooserHelpTipsFeature)) {
        if (IconDB::IconDatabase *icons = IconDB::IconDatabase::instance()) {
            m_ui->previousTipTB->setIcon(icons->icon(QStringLiteral("backgreen"), 0));
            m_ui->nextTipTB->setIcon(icons->icon(QStringLiteral("forwardgreen"), 0));
        }
        // The box is ticked before its signal is connected, so that restoring the setting does not
        // write it back. The tip is loaded after setVisible, because handleNextTipClicked hides
        // the group when there are no tips and that must have the last word.
        const bool showTips = VeltoBase::AppEnv::instance()->showTipsAtStartup();
        m_ui->showTipsCB->setChecked(showTips);
        m_ui->tipsGB->setVisible(showTips);
        handleNextTipClicked();
        connect(m_ui->previousTipTB, &QToolButton::clicked, this, &OpenFileDialog::handlePreviousTipClicked);
        connect(m_ui->nextTipTB, &QToolButton::clicked, this, &OpenFileDialog::handleNextTipClicked);
        connect(
            m_ui->showTipsCB, &QCheckBox::stateChanged, this, &OpenFileDialog::handleShowTipsStateChanged);
    } else {
        m_ui->tipsGB->hide();
    }
}

// Defined here, where the form class is complete, because the unique_ptr needs the full type to
// delete it.
OpenFileDialog::~OpenFileDialog()
{
    // A fill still running in a nested event pass ends at its next item.
    m_stop = true;
}

// Only lists filled later see new patterns. The template pattern must begin with "*.", since
// fillTemplates cuts two characters off to get the bare extension.
void OpenFileDialog::setFilePatterns(const QString &documentPattern, const QString &templatePattern)
{
    m_documentPattern = documentPattern;
    m_templatePattern = templatePattern;
}

// Works one way: passing true does nothing and cannot bring a tab back. removeTab does not delete
// the page widget, so the pointers in m_ui stay valid, and showPage later finds no index for the
// page and returns.
void OpenFileDialog::removePage(QWidget *page, bool on)
{
    if (on)
        return;
    const int index = m_ui->fileIconViewTW->indexOf(page);
    if (index >= 0)
        m_ui->fileIconViewTW->removeTab(index);
}

void OpenFileDialog::enableRecentFilesTab(bool on)
{
    removePage(m_ui->recentFilesPage, on);
}

void OpenFileDialog::enableTemplatesTab(bool on)
{
    removePage(m_ui->templatesPage, on);
}

void OpenFileDialog::enableExamplesTab(bool on)
{
    removePage(m_ui->examplesPage, on);
}

void OpenFileDialog::enablePhraseBanksTab(bool on)
{
    removePage(m_ui->phraseBanksPage, on);
}

void OpenFileDialog::enableSubjectDictionariesTab(bool on)
{
    removePage(m_ui->subjectDictionariesPage, on);
}

void OpenFileDialog::addFolderAlias(const QString &folder, const QString &label)
{
    const QString trimmed = chooserTrimmedFolder(folder);
    // An empty alias would match every path that starts with a separator, so a bare root folder is
    // dropped.
    if (trimmed.isEmpty())
        return;
    // The folder is kept as given and with both kinds of separator, so a match does not depend on
    // how the caller wrote it. Where the spellings are equal the duplicates do no harm, as
    // folderText stops at the first match.
    m_folderAliases.append({ trimmed, label });
    m_folderAliases.append({ QDir::toNativeSeparators(trimmed), label });
    m_folderAliases.append({ QDir::fromNativeSeparators(trimmed), label });
    // Longest first is what lets folderText take the first match: with "/data" and "/data/maps"
    // both known, "/data/maps/old" must meet "/data/maps" first. The stable sort keeps the earlier
    // of two labels for the same folder in front.
    std::stable_sort(m_folderAliases.begin(), m_folderAliases.end(),
        [](const QPair<QString, QString> &a, const QPair<QString, QString> &b) {
            return a.first.size() > b.first.size();
        });
}

// Makes the page current and sees that it gets filled. With the dialog visible, a real change of
// tab fills through handleTabChanged; with the dialog hidden that handler fills nothing, and
// without a change it is not called, so in both cases the page is filled here. A removed page is
// ignored.
void OpenFileDialog::showPage(QWidget *page)
{
    const int index = m_ui->fileIconViewTW->indexOf(page);
    if (index < 0)
        return;
    // A change of tab fills the new one itself once the dialog shows.
    const bool changes = m_ui->fileIconViewTW->currentIndex() != index;
    m_ui->fileIconViewTW->setCurrentIndex(index);
    if (!changes || !isVisible())
        fillPage(page);
}

void OpenFileDialog::showRecentFilesTab()
{
    showPage(m_ui->recentFilesPage);
}

void OpenFileDialog::showTemplatesTab()
{
    showPage(m_ui->templatesPage);
}

void OpenFileDialog::showExamplesTab()
{
    showPage(m_ui->examplesPage);
}

void OpenFileDialog::showPhraseBanksTab()
{
    showPage(m_ui->phraseBanksPage);
}

void OpenFileDialog::showSubjectDictionariesTab()
{
    showPage(m_ui->subjectDictionariesPage);
}

QString OpenFileDialog::shortened(const QString &text, int count)
{
    // With count 10, "Introduction" becomes "Introdu...", again 10 characters. Below 3 there is no
    // room for the dots and the text comes back whole.
    if (count >= 3 && text.size() > count)
        return text.left(count - 3) + QStringLiteral("...");
    return text;
}

// Makes the second line of an item: the alias replaces the start of the path, then slashes become
// arrows. With "/data/docs" known as "Documents", "/data/docs/maps/old" gives "Documents > maps >
// old".
QString OpenFileDialog::folderText(const QString &folder) const
{
    // QFileInfo::path() gives "." for a bare file name, which would tell the user nothing.
    if (folder.isEmpty() || folder == QLatin1String("."))
        return QString();
    QString text = folder;
    for (const QPair<QString, QString> &alias : m_folderAliases) {
        // Only a whole folder name matches: "/docs" is no alias of "/docs2".
        if (text == alias.first || text.startsWith(alias.first + QLatin1Char('/'))
            || text.startsWith(alias.first + QLatin1Char('\\'))) {
            text = alias.second + text.mid(alias.first.size());
            break;
        }
    }
    return text.replace(QLatin1Char('/'), QStringLiteral(" > "));
}

// Rebuilds one list from the paths, running the event loop before each entry. The dialog can
// therefore change or even be destroyed during the call, and callers that have a second list to
// fill must stop when this returns false.
bool OpenFileDialog::fillList(
    QListWidget *list, const QStringList &paths, QProgressBar *progressBar, QPushButton *cancelButton)
{
    if (!list || !progressBar || !cancelButton)
        return false;
    // Aims at five pictures a row, less room for the scroll bar. A list 700 wide with a bar of 16
    // gives 140 - 16 - 1 = 123, and a height of 123 * 5 / 6 = 102. At a width of 100 the result
    // would be 3, so the minimum of 24 applies.
    const int width = std::max(
        chooserMinimumPictureWidth, list->width() / 5 - list->verticalScrollBar()->sizeHint().width() - 1);
    const int height = width * 5 / 6;
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(width, height));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->clear();
    progressBar->show();
    cancelButton->show();
    progressBar->setMaximum(paths.size());
    progressBar->setValue(0);
    // The handlers only ever set the flag and this is the one place that clears it; without it, an
    // earlier stop would end the new fill at its first entry.
    m_stop = false;

    const QFontMetrics metrics(list->font());
    // Estimates how many characters fit under a picture from the width of ten sample letters: at a
    // picture width of 123 and a sample width of 70 that is 1230 / 70 = 17. The lower bound of 1
    // prevents a division by zero.
    const int characters = width * 10 / std::max(1, metrics.horizontalAdvance(QStringLiteral("Abcdefghie")));
    // Becomes null when the list is destroyed during the event pass. It is tested before m_stop,
    // because the dialog that holds the flag may have gone together with the list.
    QPointer<QListWidget> guard(list);
    bool completed = true;
    for (const QString &entry : paths) {
        // The user may click, change tabs or close meanwhile.
        QCoreApplication::processEvents();
        if (!guard)
            return false;
        if (m_stop) {
            completed = false;
            break;
        }
        const QString path = QDir::fromNativeSeparators(entry);
        // The marker is a label and not a file, so it must be recognised before the test below,
        // which drops entries that are no longer files, such as a deleted recent document.
        const bool blank = !m_blankMarker.isEmpty() && path == m_blankMarker;
        const QFileInfo info(path);
        if (!blank && !info.isFile())
            continue;

        QPixmap picture(width, height);
        picture.fill(QColor(QStringLiteral("white")));
        const QImage preview = blank ? QImage() : Persistence::readPreviewImage(path);
        {
            // The inner block ends the painter before the finished pixmap is handed to the icon.
            QPainter painter(&picture);
            if (preview.isNull() && !blank) {
                QFont font = list->font();
                // Without a preview a grey question mark fills the picture. The font grows by the
                // ratio of picture height to glyph height: 10 points with a glyph 15 high and a
                // picture 102 high gives 68 points. A font set in pixels reports a size of -1, and
                // the lower bound keeps the new size valid.
                const int questionHeight
                    = std::max(1, QFontMetrics(font).boundingRect(QLatin1Char('?')).height());
                font.setPointSizeF(std::max(1.0, height * font.pointSizeF() / questionHeight));
                painter.setFont(font);
                painter.setPen(list->palette().color(QPalette::WindowText).lighter(200));
                painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, QStringLiteral("?"));
            } else if (!preview.isNull()) {
                // The preview keeps its proportions and is centred: 400 by 200 in a picture of 120
                // by 100 becomes 120 by 60, drawn 20 below the top. The blank document has no
                // preview and stays white.
                const QImage scaled
                    = preview.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                painter.drawImage((width - scaled.width()) / 2, (height - scaled.height()) / 2, scaled);
            }
            painter.setPen(Qt::black);
            // A one-pixel outline reaches one pixel beyond the given size, so the subtraction
            // keeps its right and bottom edges inside the picture.
            painter.drawRect(0, 0, width - 1, height - 1);
        }

        const QString name = blank ? path : info.fileName();
        const QString folder = blank ? QString() : info.path();
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto *item = new QListWidgetItem(QIcon(picture),
            shortened(name, characters) + QLatin1Char('\n') + shortened(folderText(folder), characters),
            list);
        item->setTextAlignment(Qt::AlignLeft);
        // The visible text may be cut and aliased, so the whole path travels here for select() and
        // open().
        item->setData(Qt::UserRole, path);
        if (!blank) {
            // Not every file system records a creation time; the last change then stands in for
            // it.
            QDateTime created = info.birthTime();
            if (!created.isValid())
                created = info.lastModified();
            // The tool tip is HTML, hence the escaping. The five values go in through a single arg
            // call, so a "%1" within a file name is not taken for a place to fill.
            item->setToolTip(
                tr("<html><b>File name:</b> %1<br><b>Folder:</b> %2<br><b>Size:</b> %3<br><b>Created:</b> "
                   "%4%5</html>")
                    .arg(name.toHtmlEscaped(), QDir::toNativeSeparators(folder).toHtmlEscaped(),
                        QString::number(info.size()), created.toString(),
                        preview.isNull() ? tr("<br>Failed to find preview image.") : QString()));
        }
        progressBar->setValue(progressBar->value() + 1);
    }
    progressBar->hide();
    cancelButton->hide();
    return completed;
}

void OpenFileDialog::fillFolderPage(
    QListWidget *list, const QString &folder, QProgressBar *progress, QPushButton *cancel)
{
    // Items in the list mean it has been filled, even if that fill was stopped part way. An empty
    // list is searched again at the next visit.
    if (list->count() > 0)
        return;
    QStringList paths;
    if (!folder.isEmpty())
        paths = Util::findFiles(folder, { m_documentPattern }, true);
    fillList(list, paths, progress, cancel);
}

void OpenFileDialog::fillTemplates()
{
    if (m_ui->templatesLW->count() > 0)
        return;
    // Dropping the "*." of the pattern leaves the extension, so "*.vtt" gives "Blank.vtt" in an
    // untranslated program.
    const QString blankName = tr("Blank.%1").arg(m_templatePattern.mid(2));
    // Finds the templates of a folder and takes out the first one named as the blank template, as
    // the list already offers the blank document as an item of its own.
    const auto templatesIn = [&](const QString &folder) {
        QStringList paths
            = folder.isEmpty() ? QStringList() : Util::findFiles(folder, { m_templatePattern }, true);
        for (int i = 0; i < paths.size(); ++i) {
            if (QDir::fromNativeSeparators(paths.at(i)).contains(QLatin1Char('/') + blankName)) {
                paths.removeAt(i);
                break;
            }
        }
        return paths;
    };
    m_ui->templatesFolderL->setText(m_userTemplatesFolder.isEmpty()
            ? tr("User Templates folder setting empty.")
            : tr("User Templates in <b>%1</b>").arg(m_userTemplatesFolder.toHtmlEscaped()));
    m_ui->programTemplatesFolderL->setText(m_programTemplatesFolder.isEmpty()
            ? tr("Program Templates folder setting empty.")
            : tr("Program Templates in <b>%1</b>").arg(m_programTemplatesFolder.toHtmlEscaped()));
    // Must be set before the fill: fillList compares each path with it to make the blank item, and
    // select() and open() compare again to report BlankDocument.
    m_blankMarker = tr("Blank Document");
    const QStringList user = QStringList { m_blankMarker } + templatesIn(m_userTemplatesFolder);
    // Both template lists share one progress bar and one cancel button, so they are filled in
    // turn, and stopping the first also leaves out the second.
    if (!fillList(m_ui->templatesLW, user, m_ui->fillTemplatesPB, m_ui->cancelFillTemplatesPB))
        return;
    const QStringList program = templatesIn(m_programTemplatesFolder);
    m_ui->programTemplatesLW->setVisible(!program.isEmpty());
    if (!program.isEmpty())
        fillList(m_ui->programTemplatesLW, program, m_ui->fillTemplatesPB, m_ui->cancelFillTemplatesPB);
}

void OpenFileDialog::fillPhraseBanks()
{
    // Items in either list mean the page has been filled, since one of the two folders may have no
    // phrase banks at all.
    if (m_ui->phraseBanksLW->count() > 0 || m_ui->programPhraseBanksLW->count() > 0)
        return;
    m_ui->phraseBanksFolderL->setText(m_userPhraseBankFolder.isEmpty()
            ? tr("User Phrasebanks folder setting empty.")
            : tr("User Phrasebanks in <b>%1</b>").arg(m_userPhraseBankFolder.toHtmlEscaped()));
    m_ui->programPhraseBanksFolderL->setText(m_programPhraseBankFolder.isEmpty()
            ? tr("Program Phrasebanks folder setting empty.")
            : tr("Program Phrasebanks in <b>%1</b>").arg(m_programPhraseBankFolder.toHtmlEscaped()));
    const QStringList user = m_userPhraseBankFolder.isEmpty()
        ? QStringList()
        : Util::findFiles(m_userPhraseBankFolder, { m_documentPattern }, true);
    // A list without files is hidden and not filled, so it takes no room beside the other.
    m_ui->phraseBanksLW->setVisible(!user.isEmpty());
    if (!user.isEmpty()
        && !fillList(m_ui->phraseBanksLW, user, m_ui->fillPhraseBanksPB, m_ui->cancelFillPhraseBanksPB))
        return;
    const QStringList program = m_programPhraseBankFolder.isEmpty()
        ? QStringList()
        : Util::findFiles(m_programPhraseBankFolder, { m_documentPattern }, true);
    m_ui->programPhraseBanksLW->setVisible(!program.isEmpty());
    if (!program.isEmpty())
        fillList(m_ui->programPhraseBanksLW, program, m_ui->fillPhraseBanksPB, m_ui->cancelFillPhraseBanksPB);
}

// Chooses the fill by page and ignores a page it does not know. The other fills check for
// themselves whether their list has items; only the recent files need the check here, because they
// go straight to fillList.
void OpenFileDialog::fillPage(QWidget *page)
{
    if (page == m_ui->recentFilesPage) {
        if (m_ui->recentFilesLW->count() == 0)
            fillList(
                m_ui->recentFilesLW, m_recentFiles, m_ui->fillRecentFilesPB, m_ui->cancelFillRecentFilesPB);
    } else if (page == m_ui->templatesPage) {
        fillTemplates();
    } else if (page == m_ui->examplesPage) {
        m_ui->examplesFolderL->setText(tr("Examples in <b>%1</b>").arg(m_examplesFolder.toHtmlEscaped()));
        fillFolderPage(m_ui->examplesLW, m_examplesFolder, m_ui->fillExamplesPB, m_ui->cancelFillExamplesPB);
    } else if (page == m_ui->phraseBanksPage) {
        fillPhraseBanks();
    } else if (page == m_ui->subjectDictionariesPage) {
        m_ui->subjectDictionariesFolderL->setText(
            tr("Subject Dictionaries in <b>%1</b>").arg(m_subjectDictionariesFolder.toHtmlEscaped()));
        fillFolderPage(m_ui->subjectDictionariesLW, m_subjectDictionariesFolder,
            m_ui->fillSubjectDictionariesPB, m_ui->cancelFillSubjectDictionariesPB);
    }
}

void OpenFileDialog::setOkEnabled(bool on)
{
    if (QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(on);
}

// Records a clicked item without closing the dialog, then enables OK. The blank item is turned
// into the choice BlankDocument, so callers recognise it by choice() and not by a path.
void OpenFileDialog::select(int choice, QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    if (choice == Template && !m_blankMarker.isEmpty() && path == m_blankMarker) {
        m_choice = BlankDocument;
    } else {
        m_choice = choice;
        m_selectedFile = path;
    }
    setOkEnabled(true);
}

// Records a double-clicked item and ends the dialog at once, without the need for OK. m_stop is
// set first so that a fill still under way does not go on behind the closing dialog.
void OpenFileDialog::open(int choice, QListWidgetItem *item)
{
    if (!item)
        return;
    m_stop = true;
    m_selectedFile = item->data(Qt::UserRole).toString();
    m_choice = choice == Template && !m_blankMarker.isEmpty() && m_selectedFile == m_blankMarker
        ? BlankDocument
        : choice;
    accept();
}

void OpenFileDialog::handleOpenRecentFile(QListWidgetItem *item)
{
    open(RecentFile, item);
}

void OpenFileDialog::handleOpenTemplate(QListWidgetItem *item)
{
    open(Template, item);
}

void OpenFileDialog::handleOpenExample(QListWidgetItem *item)
{
    open(Example, item);
}

void OpenFileDialog::handleOpenPhraseBank(QListWidgetItem *item)
{
    open(PhraseBank, item);
}

void OpenFileDialog::handleOpenSubjectDictionary(QListWidgetItem *item)
{
    open(SubjectDictionary, item);
}

void OpenFileDialog::handleSelectRecentFile(QListWidgetItem *item)
{
    select(RecentFile, item);
}

void OpenFileDialog::handleSelectTemplate(QListWidgetItem *item)
{
    select(Template, item);
}

void OpenFileDialog::handleSelectExample(QListWidgetItem *item)
{
    select(Example, item);
}

void OpenFileDialog::handleSelectPhraseBank(QListWidgetItem *item)
{
    select(PhraseBank, item);
}

void OpenFileDialog::handleSelectSubjectDictionary(QListWidgetItem *item)
{
    select(SubjectDictionary, item);
}

void OpenFileDialog::handleTabChanged(int index)
{
    // Ends a fill of the tab being left, so that the new tab need not wait for it.
    m_stop = true;
    // Tabs removed before the dialog is shown fill nothing yet.
    QWidget *page = m_ui->fileIconViewTW->widget(index);
    // The index is -1 when no tab is left, and widget() then returns null.
    if (page && isVisible())
        fillPage(page);
    // A selection belongs to the tab it was made on, so OK is disabled again until an item here is
    // clicked.
    m_choice = NoChoice;
    setOkEnabled(false);
}

void OpenFileDialog::handleButtonClicked(QAbstractButton *button)
{
    switch (m_ui->buttonBox->standardButton(button)) {
    case QDialogButtonBox::Ok:
        okClicked();
        break;
    case QDialogButtonBox::Cancel:
        cancelClicked();
        break;
    case QDialogButtonBox::Open:
        openOtherFileClicked();
        break;
    case QDialogButtonBox::Help:
        helpClicked();
        break;
    default:
        break;
    }
}

// Leaves m_choice alone: select() has already set it, as OK is disabled until then.
void OpenFileDialog::okClicked()
{
    m_stop = true;
    accept();
}

void OpenFileDialog::cancelClicked()
{
    m_stop = true;
    m_choice = Cancelled;
    reject();
}

// Ends as accepted although no file has been picked here, so the caller must look at choice()
// before it uses selectedFile().
void OpenFileDialog::openOtherFileClicked()
{
    m_choice = OpenOther;
    accept();
}

// Stops the fill but leaves the dialog open; the receiver of the signal shows the help.
void OpenFileDialog::helpClicked()
{
    m_stop = true;
    m_choice = Help;
    emit showHelp();
}

void OpenFileDialog::handleCancelFill()
{
    m_stop = true;
}

// Stops the fill however the dialog comes to be accepted, including calls from outside.
void OpenFileDialog::accept()
{
    m_stop = true;
    QDialog::accept();
}

// Escape arrives here without passing through cancelClicked. The close() afterwards sends the
// close event, in which the choice is set to Cancelled.
void OpenFileDialog::reject()
{
    m_stop = true;
    QDialog::reject();
    close();
}

void OpenFileDialog::closeEvent(QCloseEvent *event)
{
    m_stop = true;
    m_choice = Cancelled;
    QDialog::closeEvent(event);
}

// Reads the folder anew at each call, so added or removed tips count at once. The sorting matters:
// next and previous step through this order.
QStringList OpenFileDialog::tipNames() const
{
    const QString folder = VeltoBase::AppEnv::instance()->tipsFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir(folder).entryList(
        { QStringLiteral("*.html"), QStringLiteral("*.htm") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void OpenFileDialog::showTip(const QString &name)
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const QString path = QDir(env->tipsFolder()).filePath(name);
    if (QFileInfo(path).isFile() && QFileInfo(path).isReadable())
        m_ui->tipTextBrowser->setSource(QUrl::fromLocalFile(path));
    // Recorded even when the file could not be shown, so that the next click moves past it and
    // does not stay on the same name.
    env->setLastTipViewed(name);
}

void OpenFileDialog::handleNextTipClicked()
{
    const QStringList tips = tipNames();
    if (tips.isEmpty()) {
        m_ui->tipsGB->hide();
        return;
    }
    // An unknown last tip gives -1 and starts at the first, and the end wraps around: of three
    // tips, index 0 leads to 1 and index 2 back to 0. The constructor calls this too, so each new
    // dialog moves on by one tip.
    const int last = tips.indexOf(VeltoBase::AppEnv::instance()->lastTipViewed());
    showTip(last < 0 || last + 1 >= tips.size() ? tips.first() : tips.at(last + 1));
}

void OpenFileDialog::handlePreviousTipClicked()
{
    const QStringList tips = tipNames();
    if (tips.isEmpty()) {
        m_ui->tipsGB->hide();
        return;
    }
    const int last = tips.indexOf(VeltoBase::AppEnv::instance()->lastTipViewed());
    // Covers two cases with one test: 0 wraps around to the last tip, and -1, for a tip no longer
    // there, also starts from the end.
    showTip(last <= 0 ? tips.last() : tips.at(last - 1));
}

void OpenFileDialog::handleShowTipsStateChanged(int state)
{
    if (state == Qt::Checked) {
        m_ui->tipsGB->show();
        VeltoBase::AppEnv::instance()->setShowTipsAtStartup(true);
    } else if (state == Qt::Unchecked) {
        m_ui->tipsGB->hide();
        VeltoBase::AppEnv::instance()->setShowTipsAtStartup(false);
    }
}

} // namespace Velto::DocMan
