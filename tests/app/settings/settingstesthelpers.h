#pragma once

#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QRandomGenerator>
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

// A few random edits of `original` (changed bytes, a cut end, copied or removed runs), for the fuzz
// loops over settings files.
inline QByteArray mutated(const QByteArray &original, QRandomGenerator &random)
{
    QByteArray bytes = original;
    const int edits = 1 + random.bounded(8);
    for (int i = 0; i < edits && !bytes.isEmpty(); ++i) {
        const int at = random.bounded(bytes.size());
        switch (random.bounded(4)) {
        case 0:
            bytes[at] = char(random.bounded(256));
            break;
        case 1:
            bytes.truncate(at);
            break;
        case 2:
            bytes.insert(at, bytes.mid(random.bounded(bytes.size()), random.bounded(80)));
            break;
        default:
            bytes.remove(at, random.bounded(40));
            break;
        }
    }
    return bytes;
}
