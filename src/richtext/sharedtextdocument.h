#pragma once

#include <QPair>
#include <QString>
#include <QTextDocument>

namespace Velto::UIUtil {

// A text document that reports every change of its contents as the new HTML and as a pair of text
// patches (redo, undo), applies such patches on request, and follows the HTML of the documents it
// shares text with. An idea keeps one as its notes; each editor of the notes gets one that shares it.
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
    void shareHtmlWith(SharedTextDocument *other, bool takeOtherHtml);

    // The HTML as last reported.
    QString lastHtml() const { return m_lastHtml; }

signals:
    void prepareHtmlChanged();
    void htmlChanged(const QString &html);
    void htmlPatched(const QString &redoPatch, const QString &undoPatch);

public slots:
    // Applies a redo or undo patch to the last reported HTML. A patch that cannot be read, or of which
    // not every part applies, leaves the document unchanged and logs a warning.
    void patchHtml(const QString &patchText);
    void onOtherHtmlChanged(const QString &html);

private slots:
    void onContentsChanged();

private:
    QString m_lastHtml;
};

} // namespace Velto::UIUtil
