/*
 * Holds what a pie-menu entry shows, its icon and its text stripped of markup, and emits `changed`
 * after either is set, even to the same value.
 */
#include "widgets/piemenu/piemenuitem.h"

#include <QRegularExpression>
#include <QtDebug>

namespace Velto::UIUtil {

PieMenuItem::PieMenuItem(const QIcon &icon, const QString &text, int weight, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_icon(icon)
    , m_weight(weight)
{
    setText(text);
}

PieMenuItem::PieMenuItem(const QString &text, int weight, QWidget *parent)
    : PieMenuItem(QIcon(), text, weight, parent)
{ }

void PieMenuItem::setIcon(const QIcon &icon)
{
    m_icon = icon;
    emit changed();
}

void PieMenuItem::setText(const QString &text)
{
    // A slash before the name keeps closing tags out of the first two patterns; `anyTag` takes
    // those.
    static const QRegularExpression lineBreak(QStringLiteral("<[^>/]*br[^>]*>"));
    static const QRegularExpression paragraph(QStringLiteral("<[^>/]*p[^>]*>"));
    static const QRegularExpression anyTag(QStringLiteral("<[^>]+>"));
    QString plain = text;
    plain.replace(lineBreak, QStringLiteral(" "));
    const int afterBreaks = plain.size();
    plain.replace(paragraph, QStringLiteral(" "));
    const int afterParagraphs = plain.size();
    plain.remove(anyTag);
    // Each replacement shortens the text, so a drop in size at a step shows that a tag was found
    // there: a four-character break tag leaves one blank, three characters fewer.
    if (afterBreaks < text.size() || afterParagraphs < afterBreaks || plain.size() < afterParagraphs)
        qWarning(
            "PieMenuItem::setText: HTML support not implemented until Qt 4.1. All tags removed from text.");
    m_text = plain;
    emit changed();
}

} // namespace Velto::UIUtil
