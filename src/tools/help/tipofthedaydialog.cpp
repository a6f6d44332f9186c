/*
 * Fills one text browser from files in the tips folder, from an index page or generated list for
 * the demonstrations folder, or from a downloaded list. The dialog does not hold its place in the
 * tip list: showTip stores the shown name in AppEnv, and the next or previous step looks it up in
 * a freshly built tipList, so the walk goes on in a later dialog. The browser follows no links by
 * itself. A click goes to handleAnchorClicked, which hands demonstration files and web links to
 * openUrl and drops the rest.
 */
#include "tools/help/tipofthedaydialog.h"

#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "foundation/settings/settings.h"
#include "icons/icondatabase.h"
#include "richtext/htmlsearch.h"
#include "richtext/openurl.h"
#include "tools/update/updateinfosetting.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QUrl>

namespace Velto::TipUI {

namespace {

constexpr int tipsFeature = 162;
constexpr int tipsAtStartupFeature = 163;
constexpr int maximumIndexLines = 100000;

// Callers append a slash and a file name, so trailing slashes go: "/data/tips//" becomes
// "/data/tips". A lone "/" stays because the loop stops at one character, and an empty folder
// stays empty.
QString folderPath(const QString &folder)
{
    QString path = QDir::fromNativeSeparators(folder);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString tipsFolderPath()
{
    return folderPath(VeltoBase::AppEnv::instance()->tipsFolder());
}

QString animationsFolderPath()
{
    return folderPath(VeltoBase::AppEnv::instance()->animationsFolder());
}

// The HTML files of a folder (not its sub-folders), by name without regard to case.
QStringList htmlFiles(const QString &folder)
{
    if (!Util::folderExists(folder))
        return {};
    QStringList names = QDir(folder).entryList(
        { QStringLiteral("*.html"), QStringLiteral("*.htm") }, QDir::Files | QDir::Readable, QDir::NoSort);
    std::sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// A file of the demonstrations folder named by a clicked link, or empty when the link names none.
QString demonstrationFile(QString path)
{
    const QString folder = animationsFolderPath();
    if (path.startsWith(QLatin1String("//")))
        path = path.mid(2);
    if (path.isEmpty() || folder.isEmpty())
        return QString();
    QFileInfo info(path);
    // An absolute path to an existing file is kept and judged by the checks at the end; anything
    // else is tried relative to the demonstrations folder.
    if (!info.isAbsolute() || !info.exists())
        info = QFileInfo(folder + QLatin1Char('/') + path);
    if (!info.exists() && !path.contains(QLatin1Char('/'))) {
        // "file://Name.html" arrives with the name as a host, in lower case.
        for (const QString &name : htmlFiles(folder)) {
            if (name.compare(path, Qt::CaseInsensitive) == 0)
                info = QFileInfo(folder + QLatin1Char('/') + name);
        }
    }
    const QString suffix = info.suffix().toLower();
    // Canonical paths have links and ".." resolved, so the comparison is with the real parent
    // folder. For the folder /d, "../a.html", "/d/sub/a.html" and a link in /d that points into
    // another folder give an empty result.
    const QString inside = QFileInfo(folder).canonicalFilePath();
    if (!info.isFile() || !info.isReadable()
        || (suffix != QLatin1String("html") && suffix != QLatin1String("htm")) || inside.isEmpty()
        || QFileInfo(info.canonicalFilePath()).absolutePath() != inside)
        return QString();
    return info.canonicalFilePath();
}

} // namespace

QString TipOfTheDayDialog::animationsName()
{
    return QStringLiteral("ANIMATIONS");
}

// Reads both folders at each call, so files added or removed while the dialog is open count at the
// next step. The service plays no part here: without pages in the demonstrations folder the
// animations entry is left out.
QStringList tipList()
{
    QStringList list;
    if (!htmlFiles(animationsFolderPath()).isEmpty())
        list.append(TipOfTheDayDialog::animationsName());
    list += htmlFiles(tipsFolderPath());
    return list;
}

bool tipsAvailable()
{
    return FeatureMan::FeatureManager::isFeatureEnabled(tipsFeature) && !tipList().isEmpty();
}

void runTipOfTheDay(QWidget *parent)
{
    // The last argument turns on animations mode when the tips feature is off or the list is
    // empty, so the dialog then opens on the animations page.
    TipOfTheDayDialog dialog(parent, "TipOfTheDay", true, Qt::WindowFlags(), !tipsAvailable());
    UIUtil::execDialog(&dialog);
}

void runAnimatedHelp(QWidget *parent, const QString &title)
{
    TipOfTheDayDialog dialog(parent, "TipOfTheDay", true, Qt::WindowFlags(), true);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    UIUtil::execDialog(&dialog);
}

QString animationsPage(const QString &folder)
{
    const QStringList files = htmlFiles(folder);
    if (files.isEmpty())
        return QString();
    QString html = TipOfTheDayDialog::tr(
        "<HTML><BODY><H1>Animated Program Demonstrations (Recommended)</H1><P>Sit back, relax and let us "
        "explain how to use %1. Please choose from one of the following demonstrations which will be "
        "shown using your computers web browser.</P>")
                       .arg(VeltoBase::AppEnv::instance()->productTitle().toHtmlEscaped());
    html += QLatin1String("<UL>");
    for (const QString &name : files) {
        // The title is the name up to its first dot with underscores as spaces:
        // "Getting_Started.v2.html" is shown as "Getting Started", while the link keeps the full
        // name.
        QString title = name.section(QLatin1Char('.'), 0, 0);
        title.replace(QLatin1Char('_'), QLatin1Char(' '));
        // The two-argument arg() fills both places in one pass, so a "%2" inside a file name is
        // left as it is. The name stands where a URL has its host, which demonstrationFile undoes
        // on a click.
        html += QStringLiteral("<LI><A HREF=\"file://%1\" >%2</A>")
                    .arg(name.toHtmlEscaped(), title.toHtmlEscaped());
    }
    html += QLatin1String("</UL></BODY></HTML>");
    return html;
}

TipOfTheDayDialog::TipOfTheDayDialog(
    QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags, bool animationsMode)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setModal(modal);
    resize(433, 234);
    setWindowTitle(tr("Tip of the Day"));

    tipTextBrowser = new QTextBrowser(this);
    tipTextBrowser->setObjectName(QStringLiteral("tipTextBrowser"));
    showTipsAtStartupCheckBox = new QCheckBox(tr("Show tips at startup"), this);
    showTipsAtStartupCheckBox->setObjectName(QStringLiteral("showTipsAtStartupCheckBox"));
    previousTipPushButton = new QPushButton(tr("&Previous Tip"), this);
    previousTipPushButton->setObjectName(QStringLiteral("previousTipPushButton"));
    nextTipPushButton = new QPushButton(tr("&Next Tip"), this);
    nextTipPushButton->setObjectName(QStringLiteral("nextTipPushButton"));
    closePushButton = new QPushButton(tr("&Close"), this);
    closePushButton->setObjectName(QStringLiteral("closePushButton"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tipTextBrowser);
    auto *row = new QHBoxLayout;
    row->addWidget(showTipsAtStartupCheckBox);
    row->addStretch(1);
    row->addWidget(previousTipPushButton);
    row->addWidget(nextTipPushButton);
    row->addWidget(closePushButton);
    layout->addLayout(row);

    connect(previousTipPushButton, &QPushButton::clicked, this, &TipOfTheDayDialog::previousTipClicked);
    connect(nextTipPushButton, &QPushButton::clicked, this, &TipOfTheDayDialog::nextTipClicked);
    connect(closePushButton, &QPushButton::clicked, this, &TipOfTheDayDialog::closeClicked);
    connect(tipTextBrowser, &QTextBrowser::anchorClicked, this, &TipOfTheDayDialog::handleAnchorClicked);
    // With openLinks off a click just emits anchorClicked; otherwise the browser would load the
    // target itself, past the checks of handleAnchorClicked.
    tipTextBrowser->setOpenLinks(false);
    tipTextBrowser->setOpenExternalLinks(false);

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    if (FeatureMan::FeatureManager::isFeatureEnabled(tipsAtStartupFeature)) {
        connect(showTipsAtStartupCheckBox, &QCheckBox::clicked, this,
            &TipOfTheDayDialog::showTipsAtStartupClicked);
        // setChecked() does not emit clicked(), so showing the stored state does not write it
        // back.
        showTipsAtStartupCheckBox->setChecked(env->showTipsAtStartup());
    } else {
        showTipsAtStartupCheckBox->hide();
    }
    if (IconDB::IconDatabase *icons = IconDB::IconDatabase::instance()) {
        previousTipPushButton->setIcon(icons->icon(QStringLiteral("backgreen")));
        nextTipPushButton->setIcon(icons->icon(QStringLiteral("forwardgreen")));
    }
    closePushButton->setMaximumHeight(previousTipPushButton->sizeHint().height());

    if (animationsMode) {
        previousTipPushButton->hide();
        nextTipPushButton->hide();
        showTipsAtStartupCheckBox->setText(tr("Show animations at startup"));
        // This also stores the animations name as the last tip, so the next tip dialog goes on
        // with the first tip file when there is one.
        showTip(animationsName());
    } else {
        showNextTip();
    }
}

void TipOfTheDayDialog::showNextTip()
{
    const QStringList list = tipList();
    if (list.isEmpty()) {
        showNoTips();
        return;
    }
    const int at = list.indexOf(VeltoBase::AppEnv::instance()->lastTipViewed());
    // For A, B, C: after A comes B, and after C the list starts again at A. A stored name no
    // longer in the list gives index -1 and also starts at A.
    showTip(at < 0 || at + 1 >= list.size() ? list.first() : list.at(at + 1));
}

void TipOfTheDayDialog::showPreviousTip()
{
    const QStringList list = tipList();
    if (list.isEmpty()) {
        showNoTips();
        return;
    }
    const int at = list.indexOf(VeltoBase::AppEnv::instance()->lastTipViewed());
    showTip(at <= 0 ? list.last() : list.at(at - 1));
}

void TipOfTheDayDialog::showPage(const QString &html)
{
    // Clears the source first, so relative names in the new text are not resolved against the page
    // shown before.
    tipTextBrowser->setSource(QUrl());
    tipTextBrowser->setHtml(html);
}

// The animations page tries the folder first and asks the service when that gives nothing. A name
// holding a slash or backslash is not loaded, as tips are plain file names in one folder.
void TipOfTheDayDialog::showTip(const QString &name)
{
    if (name == animationsName()) {
        if (!showAnimationsFolder())
            showAnimationsFromService();
    } else if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))) {
        const QString path = tipsFolderPath() + QLatin1Char('/') + name;
        if (Util::isReadableFile(path))
            tipTextBrowser->setSource(QUrl::fromLocalFile(path));
    }
    // Stored even when nothing was loaded: the next step then starts from this name and gets past
    // a listed file that cannot be read.
    VeltoBase::AppEnv::instance()->setLastTipViewed(name);
}

// Returns true when it has put something in the browser, and false when the caller should ask the
// service: no folder, or neither an index nor pages in it. An oversized index gives true too,
// because its message is the answer and no download follows.
bool TipOfTheDayDialog::showAnimationsFolder()
{
    const QString folder = animationsFolderPath();
    if (!Util::folderExists(folder))
        return false;
    const QString index = folder + QLatin1String("/index.html");
    if (Util::isReadableFile(index)) {
        // The size is tested before reading. The limit is inclusive: 1048576 bytes are still read,
        // one byte more gives the message with 1 MiB.
        if (QFileInfo(index).size() > maximumListSize) {
            showPage(tr("<html><body>The list of animations is larger than %1 MiB and was not "
                        "read.<br><br>Please contact support.</body></html>")
                         .arg(maximumListSize / (1024 * 1024)));
            return true;
        }
        const QString html
            = Util::readTextLines(index, maximumIndexLines).mid(0, maximumIndexLines).join(QLatin1Char('\n'));
        showPage(UIUtil::removeTags(html, QStringLiteral("img")));
        return true;
    }
    const QString page = animationsPage(folder);
    if (page.isEmpty())
        return false;
    showPage(page);
    return true;
}

void TipOfTheDayDialog::showAnimationsFromService()
{
    const auto failed = [this](const QString &why) {
        showPage(tr("<html><body>Failed to find animations (error %1).<br><br>Please contact "
                    "support.</body></html>")
                     .arg(why.toHtmlEscaped()));
    };
    QSettings *global = Util::Settings::globalSettings();
    const QString address
        = global ? global->value(QStringLiteral("DemonstrationsAddress")).toString().trimmed() : QString();
    QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // Without settings the address is empty and ends here as well. A bare host name without a
    // scheme is parsed as a path, so its host is empty and it fails too.
    if (address.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        failed(tr("no demonstrations service is configured"));
        return;
    }
    // Trailing slashes are cut so the joined path has just one: "/demos/" gives
    // "/demos/cgi-bin/animations.cgi". setQuery then replaces a query the configured address may
    // carry.
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1String("/cgi-bin/animations.cgi"));
    url.setQuery(UpdateInfoUI::UpdateInfoSetting::versionQuery(), QUrl::StrictMode);
    bool ok = false;
    QString error;
    const QByteArray bytes
        = UIUtil::FileDialog::downloadUrl(url, this, &ok, &error, tr("Downloading list of animations..."));
    if (!ok) {
        failed(error);
        return;
    }
    if (bytes.size() > maximumListSize) {
        failed(tr("the list is larger than %1 MiB").arg(maximumListSize / (1024 * 1024)));
        return;
    }
    showPage(QString::fromUtf8(bytes));
}

void TipOfTheDayDialog::showNoTips()
{
    const QString domain = QCoreApplication::organizationDomain().toHtmlEscaped();
    showPage(tr("<html><body><p><b>FAILED TO FIND ANY TIPS<br>IN %1</b></p><p>Please contact <a "
                "href=\"http://www.%2/support\">Product Support</a> for help.</p></body></html>")
                 .arg(QDir::toNativeSeparators(tipsFolderPath()).toHtmlEscaped(), domain));
}

void TipOfTheDayDialog::nextTipClicked()
{
    showNextTip();
}

void TipOfTheDayDialog::previousTipClicked()
{
    showPreviousTip();
}

void TipOfTheDayDialog::showTipsAtStartupClicked()
{
    VeltoBase::AppEnv::instance()->setShowTipsAtStartup(showTipsAtStartupCheckBox->isChecked());
}

void TipOfTheDayDialog::closeClicked()
{
    close();
}

void TipOfTheDayDialog::handleAnchorClicked(const QUrl &url)
{
    QString target;
    if (url.isLocalFile()) {
        const QString file = demonstrationFile(url.toLocalFile());
        if (file.isEmpty())
            return;
        // The handle lives until the end of its branch, so it is gone before the warning opens.
        const UIUtil::MouseCursorHandle wait;
        if (UIUtil::openUrl(QUrl::fromLocalFile(file)))
            return;
        target = QDir::toNativeSeparators(file);
    } else {
        const QString scheme = url.scheme().toLower();
        // Pages may come from the network: only web links leave the dialog.
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return;
        const UIUtil::MouseCursorHandle wait;
        if (UIUtil::openUrl(url))
            return;
        target = url.toDisplayString();
    }
    UIUtil::warningMessage(
        this, tr("Failed to launch hyperlink"), tr("Failed to launch hyperlink '%1'.").arg(target));
}

} // namespace Velto::TipUI
