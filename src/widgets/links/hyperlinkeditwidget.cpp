/*
 * Edits a hyperlink in place and keeps no copy of it: values are read through accessors such as
 * title(), url() and fileContained(), and edits are written back through the matching setters. The
 * handlers for changes ignore the value they are given and read the accessors again. updateUrlPage
 * shows the link by its scheme, and storeUrl builds a link from the checked kind and its field.
 * Writes are skipped while isLocked() is true. The constructor leaves the fields unfilled, so
 * updateFromClient has to run before the widget shows a link.
 */
#include "widgets/links/hyperlinkeditwidget.h"

#include "ui_hyperlinkeditwidgetbase.h"
#include "widgets/links/hyperlinkparts.h"
#include "widgets/messageboxes.h"
#include "widgets/namedpixmap.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>

namespace Velto::VeltoUtil {

namespace Parts = HyperlinkParts;

namespace {

const char *widgetContext()
{
    return HyperlinkEditWidget::staticMetaObject.className();
}

} // namespace

HyperlinkEditWidget::HyperlinkEditWidget(
    bool showTitle, bool allowIdeaLinks, bool allowFileContained, QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , ui(new Ui::HyperlinkEditWidgetBase)
    , m_showTitle(showTitle)
    , m_allowIdeaLinks(allowIdeaLinks)
{
    ui->setupUi(this);
    if (m_showTitle)
        setFocusProxy(ui->titleGB);
    else
        ui->titleGB->hide();
    // This flag is not kept; after construction the visibility of both controls follows
    // fileCanBeContained().
    if (!allowFileContained) {
        ui->fileContainedCB->hide();
        ui->saveFilePB->hide();
    }
    if (!m_allowIdeaLinks)
        ui->ideaTypeRB->hide();

    connect(ui->fileTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditWidget::fileTypeRBPressed);
    connect(ui->webTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditWidget::webTypeRBPressed);
    connect(ui->mailTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditWidget::mailTypeRBPressed);
    connect(ui->otherTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditWidget::otherTypeRBPressed);
    connect(ui->ideaTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditWidget::ideaTypeRBPressed);
    connect(ui->browseFileNamePB, &QAbstractButton::clicked, this, &HyperlinkEditWidget::browseClicked);
    connect(ui->launchPB, &QAbstractButton::clicked, this, &HyperlinkEditWidget::launchClicked);
    connect(ui->fileContainedCB, &QAbstractButton::clicked, this, &HyperlinkEditWidget::fileContainedClicked);
    connect(ui->saveFilePB, &QAbstractButton::clicked, this, &HyperlinkEditWidget::saveClicked);
    // The Other field is stored only when a kind is chosen or everything is written back.
    for (QLineEdit *edit : { ui->fileNameLE, ui->adressLE, ui->emailAddressLE })
        connect(edit, &QLineEdit::editingFinished, this, &HyperlinkEditWidget::fileNameLEFinished);
    connect(ui->titleLE, &QLineEdit::editingFinished, this, &HyperlinkEditWidget::titleLEFinished);

    Parts::setKindIcons(ui);
    ui->launchPB->setIcon(QIcon(Velto::UIUtil::namedPixmap(QStringLiteral("launch"))));
    adjustSize();
}

// ui holds only pointers to the controls; the controls themselves are children of this widget and
// are destroyed with it.
HyperlinkEditWidget::~HyperlinkEditWidget()
{
    delete ui;
}

void HyperlinkEditWidget::updateFromClient()
{
    // The ideas come first because updateUrlPage looks the linked idea up in m_ideas and in the
    // filled box.
    handleIdeasChanged();
    updateUrlPage();
    handleFileCanBeContainedChanged(fileCanBeContained());
    ui->titleLE->setText(title());
    // handleFileCanBeContainedChanged has just shown the save button wherever embedding is
    // possible; this second pass hides it again for a file link without embedded bytes.
    updateUrlPage();
    // Last, so that showing a file link cannot make its field editable again.
    applyLockState();
}

void HyperlinkEditWidget::handleIsLockedChanged(const QUuid &, bool)
{
    applyLockState();
}

void HyperlinkEditWidget::handleTitleChanged(const QString &)
{
    ui->titleLE->setText(title());
}

void HyperlinkEditWidget::handleUrlChanged(const QUrl &)
{
    updateUrlPage();
}

void HyperlinkEditWidget::handleFileContainedChanged(bool)
{
    updateUrlPage();
}

void HyperlinkEditWidget::handleFileCanBeContainedChanged(bool)
{
    const bool offered = fileCanBeContained();
    ui->fileContainedCB->setVisible(offered);
    ui->saveFilePB->setVisible(offered);
}

void HyperlinkEditWidget::handleIdeasChanged()
{
    if (!m_allowIdeaLinks)
        return;
    m_ideas = ideas();
    QList<QPair<QString, QUuid>> entries;
    for (auto it = m_ideas.constBegin(); it != m_ideas.constEnd(); ++it)
        entries.append({ it.value(), it.key() });
    Parts::fillIdeas(ui, entries);
}

// Writes all fields back at once, which is also how text typed in the Other field gets stored
// without choosing a kind.
void HyperlinkEditWidget::setSafe()
{
    if (isLocked())
        return;
    if (m_showTitle)
        setTitle(ui->titleLE->text());
    storeUrl();
    setFileContained(ui->fileContainedCB->isChecked());
}

// applyLock goes first, since the name of an embedded file stays read-only even when the link is
// not locked.
void HyperlinkEditWidget::applyLockState()
{
    const bool locked = isLocked();
    Parts::applyLock(ui, locked);
    if (!locked)
        ui->fileNameLE->setReadOnly(fileContained() && url().scheme() == QLatin1String("file"));
}

// Shows the current link without storing anything. An https address matches none of the three
// schemes and appears under Other unless linkedIdea finds an idea in it.
void HyperlinkEditWidget::updateUrlPage()
{
    const bool contained = fileContained();
    ui->fileContainedCB->setChecked(contained);
    const QUrl link = url();
    const QString scheme = link.scheme();
    if (scheme == QLatin1String("file")) {
        ui->fileNameLE->setReadOnly(contained || isLocked());
        ui->saveFilePB->setVisible(contained && fileCanBeContained());
        ui->browseFileNamePB->setText(contained
                ? tr("&Load...")
                : QCoreApplication::translate("HyperlinkEditWidgetBase", "&Browse..."));
        ui->widgetStack->setCurrentWidget(ui->filePage);
        ui->fileTypeRB->setChecked(true);
        ui->fileNameLE->setText(Parts::addressText(link));
    } else if (scheme == QLatin1String("http")) {
        ui->widgetStack->setCurrentWidget(ui->httpPage);
        ui->webTypeRB->setChecked(true);
        ui->adressLE->setText(Parts::addressText(link));
    } else if (scheme == QLatin1String("mailto")) {
        ui->widgetStack->setCurrentWidget(ui->mailtoPage);
        ui->mailTypeRB->setChecked(true);
        ui->emailAddressLE->setText(Parts::addressText(link));
    } else if (const QUuid idea = Parts::linkedIdea(link, m_allowIdeaLinks, m_ideas); !idea.isNull()) {
        ui->widgetStack->setCurrentWidget(ui->ideaPage);
        ui->ideaTypeRB->setChecked(true);
        ui->ideaCB->setCurrentIndex(ui->ideaCB->findData(idea));
    } else {
        ui->widgetStack->setCurrentWidget(ui->urlPage);
        ui->otherTypeRB->setChecked(true);
        ui->urlPathLE->setText(Parts::otherText(link));
    }
    adjustSize();
}

// Builds the link from nothing but the checked kind's field, so parts of the old link do not carry
// over.
void HyperlinkEditWidget::storeUrl()
{
    if (isLocked())
        return;
    QUrl link;
    if (ui->fileTypeRB->isChecked()) {
        // An absolute name such as /srv/plan.pdf brings the slash that closes an empty host, while
        // docs/plan.pdf is set as a path. An empty name also counts as relative, so it is excluded
        // and takes the second form.
        const QString name = ui->fileNameLE->text();
        // A relative name after "//" would be taken for a host (and a blank in it spoils the link).
        link = QFileInfo(name).isRelative() && !name.isEmpty()
            ? Parts::withPath(QUrl(QStringLiteral("file:")), name)
            : QUrl(QStringLiteral("file://%1").arg(name), QUrl::TolerantMode);
    } else if (ui->webTypeRB->isChecked()) {
        link = Parts::webUrl(ui->adressLE->text());
    } else if (ui->mailTypeRB->isChecked()) {
        link = QUrl(QStringLiteral("mailto:%1").arg(ui->emailAddressLE->text()), QUrl::TolerantMode);
    } else if (m_allowIdeaLinks && ui->ideaTypeRB->isChecked()) {
        if (ui->ideaCB->count() > 0)
            link = Parts::ideaUrl(ui->ideaCB->currentData().toUuid());
        else
            link.setFragment(QLatin1String(""));
    } else if (ui->otherTypeRB->isChecked()) {
        link = QUrl(ui->urlPathLE->text(), QUrl::TolerantMode);
    } else {
        // With no kind checked, the stored link stays untouched.
        return;
    }
    setUrl(link);
}

// Swaps the path of the stored link and leaves the text fields alone, so callers set fileNameLE
// themselves.
void HyperlinkEditWidget::setUrlPath(const QString &path)
{
    if (!isLocked())
        setUrl(Parts::withPath(url(), path));
}

// Stores before showing, because updateUrlPage reads the link back through url(). On a locked link
// storeUrl does nothing, and updateUrlPage moves the radio button back to the stored kind.
void HyperlinkEditWidget::kindChosen()
{
    storeUrl();
    updateUrlPage();
}

void HyperlinkEditWidget::fileTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditWidget::webTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditWidget::mailTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditWidget::otherTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditWidget::ideaTypeRBPressed()
{
    kindChosen();
}

// Shared by the file, web and mail fields; storeUrl takes the text of the checked kind, whichever
// field sent the signal.
void HyperlinkEditWidget::fileNameLEFinished()
{
    storeUrl();
}

void HyperlinkEditWidget::titleLEFinished()
{
    if (m_showTitle && !isLocked())
        setTitle(ui->titleLE->text());
}

void HyperlinkEditWidget::launchClicked()
{
    launch();
}

void HyperlinkEditWidget::browseClicked()
{
    if (isLocked())
        return;
    const QString start
        = Parts::browseStartFolder(ui->fileNameLE->text(), defaultFolder(), documentFileName());
    const QString path = Parts::chooseFileToOpen(this, start, widgetContext());
    if (path.isEmpty())
        return;
    // A link to a file outside the document keeps the full path; an embedded one below keeps the
    // bare name, plan.pdf for /srv/plan.pdf.
    if (!fileContained()) {
        ui->fileNameLE->setText(path);
        setUrlPath(path);
        return;
    }
    // The new file replaces the embedded one; when it cannot be read, name and bytes stay as they were.
    const std::optional<QByteArray> bytes = Parts::readFile(this, path);
    if (!bytes)
        return;
    setFileBlob(*bytes);
    const QString name = QFileInfo(path).fileName();
    ui->fileNameLE->setText(name);
    setUrlPath(name);
}

void HyperlinkEditWidget::fileContainedClicked()
{
    // Tests the stored link, not the checked kind or the text in the field.
    const QUrl link = url();
    if (!link.isLocalFile()) {
        Velto::UIUtil::warningMessage(
            this, tr("URL is not a local file"), tr("URL %1 is not a local file.").arg(link.toString()));
        ui->fileContainedCB->setChecked(false);
        return;
    }
    if (!ui->fileContainedCB->isChecked() || fileContained() || isLocked())
        return;
    const QString path = link.toLocalFile();
    const std::optional<QByteArray> bytes = Parts::askAndReadFileToEmbed(this, path, widgetContext());
    if (!bytes) {
        // The click has already ticked the box; setChecked undoes that without emitting clicked
        // again.
        ui->fileContainedCB->setChecked(false);
        return;
    }
    // The bytes are stored before the flag, so the flag is not set while they are still missing.
    setFileBlob(*bytes);
    setFileContained(true);
    const QString name = QFileInfo(path).fileName();
    ui->fileNameLE->setText(name);
    setUrlPath(name);
    updateUrlPage();
}

void HyperlinkEditWidget::saveClicked()
{
    const QString name = Parts::chooseFileToSave(this, ui->fileNameLE->text(), widgetContext());
    if (!name.isEmpty())
        Parts::writeFile(this, name, fileBlob());
}

} // namespace Velto::VeltoUtil
