/*
 * Checks that messages raised through MessageHook reach the program's own boxes once
 * installMessageHooks() has connected the two. The hooks are global, so they are installed once
 * before the first test and taken out after the last. A DialogScript in each test answers the
 * boxes and records what they held.
 */
#include "document/ideas/ideanode.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/messagehook.h"
#include "widgets/dialogscript.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

using namespace Velto::UIUtil;

class TestMessageHooks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void hooksShowTheProgramsBoxes();
    void followingAMissingFileIsAnsweredByTheScript();
};

void TestMessageHooks::initTestCase()
{
    // Nothing may have installed the hooks earlier, or the check after the call would prove
    // nothing.
    QVERIFY(!MessageHook::isInstalled());
    installMessageHooks();
    QVERIFY(MessageHook::isInstalled());
}

void TestMessageHooks::cleanupTestCase()
{
    MessageHook::install(nullptr, nullptr);
}

void TestMessageHooks::hooksShowTheProgramsBoxes()
{
    DialogScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // The caller passes only a title and a text. The single OK button and the missing default
    // button checked below are added on the way to the box.
    MessageHook::warning(QStringLiteral("A title"), QStringLiteral("A text"));
    MessageHook::fatalError(Velto::Util::Exception(QStringLiteral("It broke.")));
    QCOMPARE(script.messageBoxes().size(), 2);
    const DialogScript::MessageBoxRecord warning = script.messageBoxes().at(0);
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.title, QStringLiteral("A title"));
    QCOMPARE(warning.text, QStringLiteral("A text"));
    QCOMPARE(warning.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(warning.defaultButton, QMessageBox::NoButton);
    const DialogScript::MessageBoxRecord fatal = script.messageBoxes().at(1);
    QCOMPARE(fatal.title, QStringLiteral("Fatal Error"));
    QCOMPARE(fatal.text, QStringLiteral("It broke."));
}

void TestMessageHooks::followingAMissingFileIsAnsweredByTheScript()
{
    DialogScript script;
    script.answer(QMessageBox::Ok);
    Velto::Document::IdeaNode idea(Velto::Document::IdeaNode::HyperlinkIdea);
    // A fresh UUID in the name makes it practically certain that no such file exists. The Id128
    // form has no braces or dashes.
    const QString missing = QDir::tempPath()
        + QStringLiteral("/velto-missing-%1.txt").arg(QUuid::createUuid().toString(QUuid::Id128));
    idea.setURL_p(QUrl::fromLocalFile(missing));
    // The idea knows nothing of the script. Its complaint about the missing file arrives there
    // through the hooks set up in initTestCase(), and the one queued OK answers it.
    idea.doAction(0, QUuid());
    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().at(0).title, QStringLiteral("Hyperlink idea file not found"));
    QCOMPARE(script.messageBoxes().at(0).text, QStringLiteral("Failed to find file %1").arg(missing));
}

QTEST_MAIN(TestMessageHooks)
#include "tst_messagehooks.moc"
