#pragma once

#include <QDialog>

class QDate;
class QDateTime;
class QLabel;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace Velto::HelpLib {

// The About box: the product's picture, name, version, build number, Qt and SSL versions, the
// copyright line and the copyright page of the program's folder.
class HelpAboutDialogImpl : public QDialog
{
    Q_OBJECT

public:
    explicit HelpAboutDialogImpl(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);

    // Days from 1 January 2002 to the local date of the build time; 0 without one.
    static int buildNumber(const QDateTime &buildTime);
    // The copyright page of the folder for the language code, or the page that says none was found.
    static QString copyrightHtml(const QString &folder, const QString &languageCode);

    // Largest copyright page read.
    static constexpr qint64 maximumCopyrightSize = 1024 * 1024;

    QLabel *infoPixmapLabel;
    QLabel *infoTextLabel;
    QTextBrowser *infoTextBrowser;
    QPushButton *okPushButton;

private slots:
    void okClicked();
    void infoAnchorClicked(const QUrl &url);
};

QDialog *createHelpAboutDialog(QWidget *parent, bool modal);

// Opens a clicked link of a help browser outside the program (web and mail links only) and keeps the
// browser's text as it was.
void openBrowserLink(QTextBrowser *browser, const QUrl &url);

} // namespace Velto::HelpLib
