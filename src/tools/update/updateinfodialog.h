#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace Velto::UpdateInfoUI {

// The update check's dialog: runs a check, shows its page and the service's messages, and edits how
// often the check runs by itself and how often a known update is announced again (stored on Ok).
class UpdateInfoDialog : public QDialog
{
    Q_OBJECT

public:
    UpdateInfoDialog(bool closeWhenNoUpdate, QWidget *parent = nullptr, bool modal = true,
        Qt::WindowFlags flags = Qt::WindowFlags());

    QTextBrowser *updateInfoTB;
    QComboBox *automaticUpdateIntervalCB;
    QComboBox *reminderIntervalCB;
    QPushButton *checkUpdateNowPB;
    QDialogButtonBox *buttonBox;

public slots:
    void updateNowClicked();

private slots:
    void okClicked();
    void onAnchorClicked(const QUrl &url);
    void updateFinished();

public:
    void done(int result) override;

private:
    void setBusy(bool busy);

    bool m_closeWhenNoUpdate;
};

} // namespace Velto::UpdateInfoUI
