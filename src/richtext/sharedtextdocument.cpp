#include "richtext/sharedtextdocument.h"

#include "platform/diffmatchpatch.h"

#include <QtDebug>

namespace Velto::UIUtil {

using Velto::Platform::DiffMatchPatch;
using Velto::Platform::Patch;

SharedTextDocument::SharedTextDocument(QObject *parent)
    : QTextDocument(parent)
    , m_lastHtml(toHtml(QByteArray()))
{
    connect(this, &QTextDocument::contentsChanged, this, &SharedTextDocument::onContentsChanged);
}

QPair<QString, QString> SharedTextDocument::makeHtmlPatches(const QString &oldHtml, const QString &newHtml)
{
    const DiffMatchPatch dmp;
    const QList<Patch> redo = dmp.patch_make(oldHtml, newHtml);
    const QList<Patch> undo = dmp.patch_make(newHtml, oldHtml);
    if (redo.isEmpty() && undo.isEmpty())
        return { QString(), QString() };
    return { DiffMatchPatch::patch_toText(redo), DiffMatchPatch::patch_toText(undo) };
}

void SharedTextDocument::onContentsChanged()
{
    const QString html = toHtml(QByteArray());
    if (html == m_lastHtml)
        return;
    const auto [redo, undo] = makeHtmlPatches(m_lastHtml, html);
    if (redo.isEmpty() && undo.isEmpty())
        return;
    m_lastHtml = html;
    emit htmlChanged(html);
    emit htmlPatched(redo, undo);
}

void SharedTextDocument::patchHtml(const QString &patchText)
{
    if (patchText.isEmpty())
        return;
    const DiffMatchPatch dmp;
    QList<Patch> patches;
    QString error;
    if (!dmp.patch_fromText(patchText, patches, &error)) {
        qWarning().noquote() << "SharedTextDocument::patchHTML" << error;
        return;
    }
    if (patches.isEmpty())
        return;
    emit prepareHtmlChanged();

    const auto [patched, applied] = dmp.patch_apply(patches, m_lastHtml);
    // Half a patch would leave text that neither the undo nor the redo step knows.
    if (applied.contains(false)) {
        qWarning("SharedTextDocument::patchHTML Failed to apply all patches");
        return;
    }
    const QString current = toHtml(QByteArray());
    if (patched == current)
        return;
    m_lastHtml = current;
    setHtml(patched);
}

void SharedTextDocument::onOtherHtmlChanged(const QString &html)
{
    if (html == m_lastHtml)
        return;
    setHtml(html);
}

void SharedTextDocument::shareHtmlWith(SharedTextDocument *other, bool takeOtherHtml)
{
    if (!other)
        return;
    // The copy is silent: the receiver's next change is reported against its earlier HTML.
    const bool wasBlocked = blockSignals(true);
    const bool otherWasBlocked = other->blockSignals(true);
    if (takeOtherHtml)
        setHtml(other->toHtml(QByteArray()));
    else
        other->setHtml(toHtml(QByteArray()));
    blockSignals(wasBlocked);
    other->blockSignals(otherWasBlocked);

    connect(this, &SharedTextDocument::htmlChanged, other, &SharedTextDocument::onOtherHtmlChanged,
        Qt::UniqueConnection);
    connect(other, &SharedTextDocument::htmlChanged, this, &SharedTextDocument::onOtherHtmlChanged,
        Qt::UniqueConnection);
}

} // namespace Velto::UIUtil
