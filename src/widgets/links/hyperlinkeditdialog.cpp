/*
 * Edits one hyperlink on private copies of the client's values, so nothing reaches the client
 * until the dialog closes after OK. updateFromClient fills the copies and fields, updateUrlPage
 * picks the page from the URL's scheme, and buildUrl goes the other way, from the checked kind and
 * its field back to m_url. Typed text stays in the fields until buildUrl runs, either when a kind
 * is chosen or on storing. OK sets the accepted result and closes, and closeEvent hands the copies
 * over; Cancel refills from the client instead.
 */
#include "widgets/links/hyperlinkeditdialog.h"

#include "widgets/links/hyperlinkeditdialogclient.h"
#include "widgets/links/hyperlinkparts.h"
#include "widgets/messageboxes.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <algorithm>

namespace Velto::VeltoUtil {

namespace Parts = HyperlinkParts;

namespace {

const char *dialogContext()
{
    return HyperlinkEditDialog::staticMetaObject.className();
}

} // namespace

HyperlinkEditDialog::HyperlinkEditDialog(HyperlinkEditDialogClient *client, bool showTitle,
    bool allowFileContained, bool allowIdeaLinks, QWidget *parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_client(client)
    , m_showTitle(showTitle)
    , m_allowFileContained(allowFileContained)
    , m_allowIdeaLinks(allowIdeaLinks)
{
    setModal(modal);
    setupUi(this);
    // Hiding the title also switches off the check for an empty title in okClicked.
    if (!m_showTitle)
        titleGB->hide();
    if (!m_allowFileContained) {
        fileContainedCB->hide();
        saveFilePB->hide();
    }
    if (!m_allowIdeaLinks)
        ideaTypeRB->hide();

    connect(fileTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::fileTypeRBPressed);
    connect(webTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::webTypeRBPressed);
    connect(mailTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::mailTypeRBPressed);
    connect(otherTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::otherTypeRBPressed);
    connect(ideaTypeRB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::ideaTypeRBPressed);
    connect(browseFileNamePB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::browseClicked);
    connect(activatePB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::activateClicked);
    connect(okPB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::okClicked);
    connect(cancelPB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::cancelClicked);
    connect(fileContainedCB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::fileContainedClicked);
    connect(saveFilePB, &QAbstractButton::clicked, this, &HyperlinkEditDialog::saveClicked);
    // The notifier's class is the client's business; only its two signals are known.
    if (QObject *notifier = m_client->notifier()) {
        connect(notifier, SIGNAL(titleChanged(QString)), this, SLOT(handleTitleChanged(QString)));
        connect(
            notifier, SIGNAL(isLockedChanged(QUuid, bool)), this, SLOT(handleIsLockedChanged(QUuid, bool)));
    }

    Parts::setKindIcons(this);
    activatePB->hide();
    adjustSize();
    updateFromClient();
}

// Takes in the copies first, then the idea list, then the page, and the lock last. The order
// matters: updateUrlPage looks the linked idea up in m_ideas and selects it in the filled box.
void HyperlinkEditDialog::updateFromClient()
{
    titleLE->setText(m_client->title());
    m_url = m_client->url();
    m_contained = m_client->fileContained();
    m_blob = m_client->fileBlob();
    m_ideas = m_client->ideas();

    if (m_allowIdeaLinks) {
        // By text, compared with case; equal texts keep their QUuid order.
        QList<QPair<QString, QUuid>> entries;
        for (auto it = m_ideas.constBegin(); it != m_ideas.constEnd(); ++it)
            entries.append({ it.value(), it.key() });
        std::stable_sort(entries.begin(), entries.end(),
            [](const QPair<QString, QUuid> &a, const QPair<QString, QUuid> &b) { return a.first < b.first; });
        // Refilling the box can change its current index, and the connected slot would then
        // overwrite the title just loaded. The connection is made anew after filling, which also
        // keeps it single over repeated refills.
        disconnect(ideaCB, qOverload<int>(&QComboBox::currentIndexChanged), nullptr, nullptr);
        Parts::fillIdeas(this, entries);
        connect(ideaCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &HyperlinkEditDialog::onIdeaCBCurrentIndexChanged);
    }
    updateUrlPage();
    // Must follow updateUrlPage, which makes the title editable again and would undo the lock.
    handleIsLockedChanged(QUuid(), m_client->isLocked());
}

void HyperlinkEditDialog::handleIsLockedChanged(const QUuid &, bool locked)
{
    Parts::applyLock(this, locked);
    ideaCB->setEnabled(!locked);
    if (!locked) {
        // What the shown link itself keeps read-only.
        fileNameLE->setReadOnly(m_contained && m_url.scheme() == QLatin1String("file"));
        titleLE->setReadOnly(stackedWidget->currentWidget() == ideaPage);
    }
}

void HyperlinkEditDialog::handleTitleChanged(const QString &title)
{
    titleLE->setText(title);
}

// Shows m_url without changing it. The scheme must match exactly: an https address is neither
// file, http nor mailto, so unless linkedIdea finds an idea in it, it appears under Other.
void HyperlinkEditDialog::updateUrlPage()
{
    titleLE->setReadOnly(false);
    fileContainedCB->setChecked(m_contained);
    const QString scheme = m_url.scheme();
    if (scheme == QLatin1String("file")) {
        fileNameLE->setReadOnly(m_contained);
        saveFilePB->setVisible(m_contained);
        browseFileNamePB->setText(m_contained
                ? tr("&Load...")
                : QCoreApplication::translate("HyperlinkEditDialogBase", "&Browse..."));
        stackedWidget->setCurrentWidget(filePage);
        fileTypeRB->setChecked(true);
        fileNameLE->setText(Parts::addressText(m_url));
    } else if (scheme == QLatin1String("http")) {
        // Shown on the web page from the first filling, so that choosing Web keeps the address.
        stackedWidget->setCurrentWidget(httpPage);
        webTypeRB->setChecked(true);
        adressLE->setText(Parts::addressText(m_url));
    } else if (scheme == QLatin1String("mailto")) {
        stackedWidget->setCurrentWidget(mailtoPage);
        mailTypeRB->setChecked(true);
        emailAddressLE->setText(Parts::addressText(m_url));
    } else if (const QUuid idea = Parts::linkedIdea(m_url, m_allowIdeaLinks, m_ideas); !idea.isNull()) {
        stackedWidget->setCurrentWidget(ideaPage);
        ideaTypeRB->setChecked(true);
        ideaCB->setCurrentIndex(ideaCB->findData(idea));
        titleLE->setReadOnly(true);
        // Selecting the entry above can fire onIdeaCBCurrentIndexChanged, which replaces the title
        // with the bracketed idea text, so the client's title is put back.
        titleLE->setText(m_client->title());
    } else {
        stackedWidget->setCurrentWidget(urlPage);
        otherTypeRB->setChecked(true);
        urlPathLE->setText(Parts::otherText(m_url));
    }
}

// For file, mail and idea links the work starts from the current m_url, so parts the field does
// not show can survive; web and other links are built from the text alone.
void HyperlinkEditDialog::buildUrl()
{
    if (fileTypeRB->isChecked()) {
        m_url.setScheme(QStringLiteral("file"));
        m_url = Parts::withPath(m_url, fileNameLE->text());
    } else if (webTypeRB->isChecked()) {
        // A host and path as typed, the same as the editor widget stores it.
        m_url = Parts::webUrl(adressLE->text());
    } else if (mailTypeRB->isChecked()) {
        m_url.setScheme(QStringLiteral("mailto"));
        m_url = Parts::withPath(m_url, emailAddressLE->text());
    } else if (m_allowIdeaLinks && ideaTypeRB->isChecked()) {
        m_url.setScheme(QString());
        if (ideaCB->count() > 0)
            m_url.setFragment(ideaCB->currentData().toUuid().toString());
    } else if (otherTypeRB->isChecked()) {
        const QString text = urlPathLE->text();
        m_url = text.isEmpty() ? QUrl() : QUrl(text, QUrl::TolerantMode);
    }
}

// Drops the old link first, so that none of its parts carry over into the new kind. The new
// address comes from what the chosen kind's field already holds, and updateUrlPage then shows the
// page that fits the result.
void HyperlinkEditDialog::kindChosen()
{
    m_url = QUrl();
    buildUrl();
    updateUrlPage();
}

void HyperlinkEditDialog::fileTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::webTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::mailTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::otherTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::ideaTypeRBPressed()
{
    kindChosen();
}

void HyperlinkEditDialog::onIdeaCBCurrentIndexChanged(int)
{
    // For an idea listed as Budget the title becomes [Budget]; this replaces any title typed
    // before.
    titleLE->setText(QStringLiteral("[%1]").arg(ideaCB->currentText()));
}

void HyperlinkEditDialog::browseClicked()
{
    const QString start = Parts::browseStartFolder(
        fileNameLE->text(), m_client->defaultFolder(), m_client->documentFileName());
    const QString path = Parts::chooseFileToOpen(this, start, dialogContext());
    if (path.isEmpty())
        return;
    // A plain link keeps the full path, while an embedded file below keeps just its name:
    // /srv/plan.pdf is stored as plan.pdf.
    if (!m_contained) {
        fileNameLE->setText(path);
        m_url = Parts::withPath(m_url, path);
        return;
    }
    // The new file replaces the embedded one; when it cannot be read, name and bytes stay as they were.
    const std::optional<QByteArray> bytes = Parts::readFile(this, path);
    if (!bytes)
        return;
    m_blob = *bytes;
    const QString name = QFileInfo(path).fileName();
    fileNameLE->setText(name);
    m_url = Parts::withPath(m_url, name);
}

void HyperlinkEditDialog::fileContainedClicked()
{
    // Only ticking the box for a file not yet embedded has an effect.
    if (!fileContainedCB->isChecked() || m_contained)
        return;
    const QString path = fileNameLE->text();
    const std::optional<QByteArray> bytes = Parts::askAndReadFileToEmbed(this, path, dialogContext());
    if (!bytes) {
        // The click has already ticked the box, so a refused or failed read must untick it.
        // setChecked does not emit clicked, so this slot is not entered again.
        fileContainedCB->setChecked(false);
        return;
    }
    m_blob = *bytes;
    m_contained = true;
    const QString name = QFileInfo(path).fileName();
    fileNameLE->setText(name);
    m_url = Parts::withPath(m_url, name);
    updateUrlPage();
}

void HyperlinkEditDialog::saveClicked()
{
    const QString name = Parts::chooseFileToSave(this, fileNameLE->text(), dialogContext());
    if (!name.isEmpty())
        Parts::writeFile(this, name, m_blob);
}

QString HyperlinkEditDialog::titleFromPage() const
{
    if (fileTypeRB->isChecked())
        return fileNameLE->text();
    if (webTypeRB->isChecked())
        return adressLE->text();
    if (mailTypeRB->isChecked())
        return emailAddressLE->text();
    if (m_allowIdeaLinks && ideaTypeRB->isChecked())
        return ideaCB->count() > 0 ? ideaCB->currentText() : QString();
    if (otherTypeRB->isChecked())
        return urlPathLE->text();
    return QString();
}

// An empty title falls back to the address of the checked kind, such as plan.pdf for a file link;
// when that is empty too, the user is warned and the dialog stays open.
void HyperlinkEditDialog::okClicked()
{
    if (m_showTitle && titleLE->text().isEmpty()) {
        const QString title = titleFromPage();
        if (title.isEmpty()) {
            Velto::UIUtil::warningMessage(
                this, tr("Title required"), tr("Please enter a title for the hyperlink."));
            return;
        }
        titleLE->setText(title);
    }
    // accept() has to come first: it sets the result that closeEvent tests before storing.
    accept();
    close();
}

void HyperlinkEditDialog::cancelClicked()
{
    // The dialog is reused, so discarded edits are replaced now and do not turn up at the next
    // run.
    updateFromClient();
    reject();
    close();
}

void HyperlinkEditDialog::closeEvent(QCloseEvent *event)
{
    if (result() == QDialog::Accepted)
        storeToClient();
    event->accept();
}

// buildUrl comes first because text typed since the last kind change is not yet in m_url.
void HyperlinkEditDialog::storeToClient()
{
    buildUrl();
    m_client->setTitle(titleLE->text());
    m_client->setUrl(m_url);
    m_client->setFileContained(m_contained);
    m_client->setFileBlob(m_blob);
}

} // namespace Velto::VeltoUtil
