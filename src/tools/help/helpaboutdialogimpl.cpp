#include "tools/help/helpaboutdialogimpl.h"

#include "app/env/appenv.h"
#include "icons/pixmapdatabase.h"
#include "richtext/openurl.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/appinfo/programbuilddate.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSslSocket>
#include <QTextBrowser>
#include <QTextCodec>
#include <QUrl>

namespace Velto::HelpLib {

namespace {

// The path is escaped because it is put into markup, where a folder name with & or < would
// otherwise be read as HTML.
QString failedCopyrightPage(const QString &path)
{
    return HelpAboutDialogImpl::tr("<html><body><b>FAILED TO FIND COPYRIGHT FILE!</b><br>%1</body></html>")
        .arg(QDir::toNativeSeparators(path).toHtmlEscaped());
}

} // namespace

HelpAboutDialogImpl::HelpAboutDialogImpl(QWidget *parent, const char *name, bool modal)
    : QDialog(parent)
{
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setModal(modal);
    resize(518, 399);
    setSizeGripEnabled(true);
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const QString product = env->productTitle();
    setWindowTitle(tr("About %1").arg(product));

    infoPixmapLabel = new QLabel(this);
    infoPixmapLabel->setObjectName(QStringLiteral("infoPixmapLabel"));
    infoPixmapLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    infoPixmapLabel->setScaledContents(true);
    infoTextLabel = new QLabel(this);
    infoTextLabel->setObjectName(QStringLiteral("infoTextLabel"));
    infoTextLabel->setTextFormat(Qt::RichText);
    infoTextBrowser = new QTextBrowser(this);
    infoTextBrowser->setObjectName(QStringLiteral("infoTextBrowser"));
    // QTextBrowser must not follow links by itself; it still emits anchorClicked, which is what
    // leads to openBrowserLink.
    infoTextBrowser->setOpenLinks(false);
    infoTextBrowser->setOpenExternalLinks(false);
    okPushButton = new QPushButton(tr("&OK"), this);
    okPushButton->setObjectName(QStringLiteral("okPushButton"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(infoPixmapLabel);
    top->addWidget(infoTextLabel, 1);
    layout->addLayout(top);
    layout->addWidget(infoTextBrowser);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    buttons->addWidget(okPushButton);
    layout->addLayout(buttons);

    // An application named "My App" looks for the picture "myapp_splashscreen".
    const QString pictureName = QCoreApplication::applicationName().toLower().remove(QLatin1Char(' '))
        + QLatin1String("_splashscreen");
    const QPixmap picture = IconDB::PixmapDatabaseImpl::exists()
        ? IconDB::PixmapDatabaseImpl::Instance()->pixmap(pictureName)
        : QPixmap();
    // Without a picture the label stays empty. KeepAspectRatioByExpanding makes the picture cover
    // 200 x 150, so one side may be larger: 400 x 200 becomes 300 x 150.
    if (!picture.isNull()) {
        infoPixmapLabel->setPixmap(QPixmap::fromImage(
            picture.toImage().scaled(200, 150, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation)));
    }

    QString text = product.toHtmlEscaped() + QLatin1String("<br>");
    text += tr(
        "Version <b>%1</b> (build <b>%2</b>, Qt build version <b>%3</b>, Qt runtime version <b>%4</b>)<br>")
                .arg(QCoreApplication::applicationVersion().toHtmlEscaped())
                .arg(buildNumber(UIUtil::programBuildDate()))
                .arg(QLatin1String(QT_VERSION_STR), QLatin1String(qVersion()));
    if (QSslSocket::supportsSsl())
        text += tr("SSL support: %1<br>").arg(QSslSocket::sslLibraryVersionString().toHtmlEscaped());
    text += QStringLiteral("<br><br>%1<br>").arg(env->noticeHtml());
    infoTextLabel->setText(text);

    QString language = env->languageCode();
    if (language.isEmpty())
        language = QStringLiteral("en");
    infoTextBrowser->setHtml(copyrightHtml(QCoreApplication::applicationDirPath(), language));

    connect(okPushButton, &QPushButton::clicked, this, &HelpAboutDialogImpl::okClicked);
    connect(infoTextBrowser, &QTextBrowser::anchorClicked, this, &HelpAboutDialogImpl::infoAnchorClicked);
}

// Counts calendar days, so the time of day matters only through the local date: a build on 1
// January 2002 gives 0, one on 1 February 2002 gives 31, and an earlier date gives a negative
// number.
int HelpAboutDialogImpl::buildNumber(const QDateTime &buildTime)
{
    if (!buildTime.isValid())
        return 0;
    return int(QDate(2002, 1, 1).daysTo(buildTime.toLocalTime().date()));
}

QString HelpAboutDialogImpl::copyrightHtml(const QString &folder, const QString &languageCode)
{
    const QDir dir(folder);
    QString path;
    // A language code names one file; one that would reach another folder is not used.
    if (!languageCode.contains(QLatin1Char('/')) && !languageCode.contains(QLatin1Char('\\')))
        path = dir.filePath(QStringLiteral("Copyright_%1.html").arg(languageCode));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        path = QDir::cleanPath(dir.filePath(QStringLiteral("Copyright.html")));
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return failedCopyrightPage(path);
    // A file of exactly 1048576 bytes is still read; one more byte and it is refused.
    if (file.size() > maximumCopyrightSize) {
        return tr("<html><body><b>The copyright file is larger than %1 MiB and was not "
                  "read.</b><br>%2</body></html>")
            .arg(maximumCopyrightSize / (1024 * 1024))
            .arg(QDir::toNativeSeparators(path).toHtmlEscaped());
    }
    // The bound limits the read even if the file grows after its size was checked.
    const QByteArray bytes = file.read(maximumCopyrightSize + 1);
    // The charset found in the page decides the decoding; UTF-8 is used when none is found.
    return QTextCodec::codecForHtml(bytes, QTextCodec::codecForName("UTF-8"))->toUnicode(bytes);
}

void HelpAboutDialogImpl::okClicked()
{
    close();
}

void HelpAboutDialogImpl::infoAnchorClicked(const QUrl &url)
{
    openBrowserLink(infoTextBrowser, url);
}

void openBrowserLink(QTextBrowser *browser, const QUrl &url)
{
    if (url.isEmpty())
        return;
    const QString scheme = url.scheme().toLower();
    const bool outside = scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto");
    UIUtil::MouseCursorHandle wait;
    // The text is saved before anything is opened and set again at the end, also for a link with
    // another scheme, which opens nothing.
    const QString html = browser->toHtml();
    if (outside)
        UIUtil::openUrl(url.toString());
    browser->setHtml(html);
}

QDialog *createHelpAboutDialog(QWidget *parent, bool modal)
{
    return new HelpAboutDialogImpl(parent, nullptr, modal);
}

} // namespace Velto::HelpLib
