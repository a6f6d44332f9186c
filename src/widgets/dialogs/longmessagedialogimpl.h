#pragma once

#include "ui_longmessagedialogbase.h"

#include <QDialog>
#include <QMessageBox>

class QAbstractButton;
class QUrl;

namespace Velto::UIUtil {

// The message box for messages too long for a normal one: a short message line, a long rich text
// with working links in a scrolling browser, an optional question with the message icon, and any set
// of standard buttons. Only a button or the window frame closes it; Escape does not, so a long text
// is not dismissed by accident.
class LongMessageDialogImpl : public QDialog, public Ui::LongMessageDialogBase
{
    Q_OBJECT

public:
    LongMessageDialogImpl(QMessageBox::Icon icon, const QString &title, const QString &message,
        const QString &longMessage, const QString &question, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton, QWidget *parent = nullptr, bool modal = true,
        Qt::WindowFlags flags = Qt::WindowFlags());

    // Runs the dialog modally; the pressed standard button, 0 when it was closed without one. A
    // DialogScript in force answers instead.
    static int showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
        const QString &message, const QString &longMessage, const QString &question,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);

    int chosenButton() const { return m_chosenButton; }

public slots:
    void handleButtonClicked(QAbstractButton *button);
    // Opens the link outside the program; the browser keeps showing the message.
    void handleAnchorClicked(const QUrl &url);
    // Escape: no button chosen, and the dialog stays open.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_chosenButton = QMessageBox::NoButton;
};

} // namespace Velto::UIUtil
