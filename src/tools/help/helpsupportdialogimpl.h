#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace Velto::HelpLib {

// How to reach the product's support: web site, e-mail, telephone and hours, from the installation
// or the product's branding, and a button that opens the support web site.
class HelpSupportDialogImpl : public QDialog
{
    Q_OBJECT

public:
    explicit HelpSupportDialogImpl(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true);

    // The support page's address as a web address ("http://" in front of a bare host name).
    static QString supportAddress();

    QTextBrowser *supportInfoTextBrowser;
    QPushButton *okPushButton;
    QPushButton *gotoSupportPushButton;

private slots:
    void okClicked();
    void gotoSupportClicked();
    void supportInfoAnchorClicked(const QUrl &url);
};

QDialog *createHelpSupportDialog(QWidget *parent, bool modal);

} // namespace Velto::HelpLib
