#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

// Presses the button of `dialog` whose text (without "&") is `text`; false when there is none.
inline bool clickButton(QWidget *dialog, const QString &text)
{
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text().remove(QLatin1Char('&')) == text && button->isVisible()) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}
