#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace Velto::TipUI {

// The tip of the day: one HTML tip of the tips folder at a time, walked forwards and backwards around
// the list from the tip shown last, and the animations page, which lists the demonstration pages of
// the demonstrations folder (or the list the configured demonstrations service offers) to be opened
// in the web browser.
class TipOfTheDayDialog : public QDialog
{
    Q_OBJECT

public:
    TipOfTheDayDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = true,
        Qt::WindowFlags flags = Qt::WindowFlags(), bool animationsMode = false);

    // The reserved tip name of the animations page.
    static QString animationsName();
    // Largest animations list (index page or downloaded list) shown.
    static constexpr qint64 maximumListSize = 1024 * 1024;

    void showNextTip();
    void showPreviousTip();
    void showTip(const QString &name);
    void showNoTips();

    QTextBrowser *tipTextBrowser;
    QCheckBox *showTipsAtStartupCheckBox;
    QPushButton *previousTipPushButton;
    QPushButton *nextTipPushButton;
    QPushButton *closePushButton;

private slots:
    void nextTipClicked();
    void previousTipClicked();
    void showTipsAtStartupClicked();
    void closeClicked();
    void handleAnchorClicked(const QUrl &url);

private:
    bool showAnimationsFolder();
    void showAnimationsFromService();
    void showPage(const QString &html);
};

// "ANIMATIONS" when the demonstrations folder offers pages, then the tip files, without regard to case.
QStringList tipList();
bool tipsAvailable();
void runTipOfTheDay(QWidget *parent);
void runAnimatedHelp(QWidget *parent, const QString &title);
// The demonstrations page made of the HTML files of a folder; empty when it holds none.
QString animationsPage(const QString &folder);

} // namespace Velto::TipUI
