#pragma once

#include <QPair>
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QVector>

namespace Velto::UIUtil {

// A text document that keeps the documents it shares text with in step edit by edit: the paragraphs
// an edit touched are copied over, so an edit costs in proportion to what it changed, not to the
// whole text. It also makes and applies HTML patch pairs (redo, undo) for the undo steps of the text.
// An idea keeps one as its notes; each editor of the notes gets one that shares it.
class SharedTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit SharedTextDocument(QObject *parent = nullptr);

    // (redo, undo): the patch texts that turn oldHtml into newHtml and back; two empty texts for no
    // change.
    static QPair<QString, QString> makeHtmlPatches(const QString &oldHtml, const QString &newHtml);

    // Makes both documents show the same text (this one takes other's with takeOtherHtml, otherwise
    // other takes this one's) and keeps them in step from now on. Joining twice adds nothing.
    // knownHtml, when given, is the giving document's HTML, which then need not be written again.
    void shareHtmlWith(SharedTextDocument *other, bool takeOtherHtml, const QString &knownHtml = QString());

signals:
    void prepareHtmlChanged();
    // A change made in a document sharing this one is about to be copied here.
    void sharedChangeComing();

public slots:
    // Applies a redo or undo patch made from baseHtml, the HTML the document was given: not the HTML
    // it writes back, which differs (an empty text, say, writes a whole page around nothing). A patch
    // that cannot be read, or of which not every part applies, leaves the document unchanged and logs
    // a warning.
    void patchHtmlFrom(const QString &baseHtml, const QString &patchText);

private slots:
    void onContentsChange(int position, int charsRemoved, int charsAdded);

private:
    void follow(SharedTextDocument *source, int position, int charsRemoved, int charsAdded);
    bool copyParagraphs(const SharedTextDocument &source, int position, int charsRemoved, int charsAdded);
    void copyWhole(const SharedTextDocument &source, const QString &knownHtml = QString());

    QVector<QPointer<SharedTextDocument>> m_peers;
    // The peer whose change is being copied here: it is not told of the copy.
    SharedTextDocument *m_following = nullptr;
};

} // namespace Velto::UIUtil
