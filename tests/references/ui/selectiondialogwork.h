#pragma once

// Works the "Reference Selection" dialog as a person does, for DialogScript::handleDialog: opens the
// page of the named control, then clicks it (a "New..." button) or double-clicks its row that ends
// with `row` (a tree or list); an empty control name closes the window.

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

inline void workSelectionDialog(QDialog *dialog, const QString &controlName, const QString &row)
{
    if (controlName.isEmpty()) {
        dialog->close();
        return;
    }
    auto *control = dialog->findChild<QWidget *>(controlName);
    QVERIFY(control);
    auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
    for (QWidget *page = control; page; page = page->parentWidget()) {
        if (tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
    }
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    QRect place;
    QWidget *viewport = nullptr;
    if (auto *tree = qobject_cast<QTreeWidget *>(control)) {
        const QList<QTreeWidgetItem *> found = tree->findItems(row, Qt::MatchEndsWith | Qt::MatchRecursive);
        QVERIFY(!found.isEmpty());
        tree->scrollToItem(found.first());
        place = tree->visualItemRect(found.first());
        viewport = tree->viewport();
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        const QList<QListWidgetItem *> found = list->findItems(row, Qt::MatchEndsWith);
        QVERIFY(!found.isEmpty());
        list->scrollToItem(found.first());
        place = list->visualItemRect(found.first());
        viewport = list->viewport();
    }
    QVERIFY(viewport && place.isValid());
    // The view takes a double-click only on the row its press chose.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, place.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, place.center());
}
