// Needs a real X server: run by ctest under xvfb-run with the xcb platform (see CMakeLists.txt).
#include "textedit/texteditrc.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <QtTest>

using Velto::TextEditUI::TextEditRC;

class TestLinkSelection : public QObject
{
    Q_OBJECT
private slots:
    void clickOnLinkFillsOnlyTheSelection();
};

void TestLinkSelection::clickOnLinkFillsOnlyTheSelection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a real X server (xvfb-run with QT_QPA_PLATFORM=xcb)");
    QClipboard *clipboard = QApplication::clipboard();
    QVERIFY(clipboard->supportsSelection());
    // Both clipboards start with different known texts, so a write to the wrong one would show.
    clipboard->setText(QStringLiteral("copied before"), QClipboard::Clipboard);
    clipboard->setText(QStringLiteral("old selection"), QClipboard::Selection);

    TextEditRC edit;
    edit.resize(400, 200);
    edit.setHtml(QStringLiteral("<p>see <a href=\"https://example.org/\">the link</a> here</p>"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor cursor(edit.document());
    cursor.setPosition(6);
    // "see " takes positions 0 to 3 and the link text starts at 4, so position 6 lies inside
    // "the". The 2 pixels move the click from the boundary between two letters onto the following
    // one. The rectangle is taken after the window is exposed, when the layout has its final
    // width.
    const QPoint point = edit.cursorRect(cursor).center() + QPoint(2, 0);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, point);

    QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("the link"));
    // Polls, because the selection may arrive only after events have been handled.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("the link"));
    QCOMPARE(clipboard->text(QClipboard::Clipboard), QStringLiteral("copied before"));
    edit.clickTimer()->stop();
}

QTEST_MAIN(TestLinkSelection)
#include "tst_linkselection.moc"
