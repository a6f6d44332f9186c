/*
 * Puts a text edit widget into a graphics item so that a title can be edited on the map itself.
 * Fonts, colours, sizes and text are handed down to the widget, while key presses and clicks reach
 * the item first, which turns Return, Escape and quick clicks into signals. Those signals only
 * announce that editing should end: the item stays open until close or dispose is called.
 * Visibility serves as the open state, and the time of opening tells a quick second click from a
 * later one.
 */
#include "mapview/canvas/canvasideatitleedit.h"

#include "app/widgetset/texteditcolors.h"
#include "foundation/kernel/clock.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasideatitletextedit.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QTextCursor>

namespace Velto::MMView {

CanvasIdeaTitleEdit::CanvasIdeaTitleEdit(
    CanvasIdeaNode *idea, bool showIconInBackground, double iconBrightness)
    : CanvasTitleEdit(idea)
    , m_openedAt(Util::Clock::currentMSecsSinceEpoch())
{
    // Closed until an item opens it.
    setVisible(false);
    m_textEdit = new CanvasIdeaTitleTextEdit(idea, showIconInBackground, iconBrightness);
    // The proxy owns the widget from here on and deletes it with itself.
    setWidget(m_textEdit);
    setFocusPolicy(Qt::ClickFocus);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    connect(
        m_textEdit, &QTextEdit::textChanged, this, &CanvasIdeaTitleEdit::onTextChanged, Qt::UniqueConnection);
}

CanvasIdeaTitleEdit::~CanvasIdeaTitleEdit()
{
    if (QGraphicsScene *s = scene())
        s->removeItem(this);
}

void CanvasIdeaTitleEdit::dispose()
{
    // Deletion waits for the event loop, so a slot answering returnPressed may call this while the
    // key or mouse handler that emitted it is still running.
    deleteLater();
}

void CanvasIdeaTitleEdit::open()
{
    m_textEdit->refreshBackground();
    setVisible(true);
    // Restarts the span in which mouseReleaseEvent takes a click for the second half of a double
    // click.
    m_openedAt = Util::Clock::currentMSecsSinceEpoch();
}

void CanvasIdeaTitleEdit::close()
{
    m_textEdit->clearUserPasses();
    setVisible(false);
    setZoom(1.0);
}

bool CanvasIdeaTitleEdit::isOpen() const
{
    // A child of a hidden item is hidden too, so the editor also counts as closed while its idea
    // is invisible.
    return isVisible();
}

void CanvasIdeaTitleEdit::focusAtEnd()
{
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_textEdit->setTextCursor(cursor);
    // Lets the edit show its cursor there at once.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString());
    QCoreApplication::sendEvent(m_textEdit, &right);
    m_textEdit->setFocus(Qt::OtherFocusReason);
}

void CanvasIdeaTitleEdit::setTextFont(const QFont &font)
{
    m_textEdit->setFont(font);
}

void CanvasIdeaTitleEdit::setColors(
    const QColor &background, const QColor &selectionBackground, const QColor &selectionText)
{
    setBackgroundColor(background);
    UIUtil::setTextEditSelectionColors(m_textEdit, selectionBackground, selectionText);
    m_textEdit->refreshBackground();
}

void CanvasIdeaTitleEdit::setBackgroundColor(const QColor &color)
{
    QPalette palette = m_textEdit->palette();
    palette.setBrush(m_textEdit->backgroundRole(), QBrush(color, Qt::SolidPattern));
    // Both groups get the colour, so it stays the same when the window loses focus.
    palette.setBrush(QPalette::Active, QPalette::Base, QBrush(color, Qt::SolidPattern));
    palette.setBrush(QPalette::Inactive, QPalette::Base, QBrush(color, Qt::SolidPattern));
    m_textEdit->setPalette(palette);
    m_textEdit->refreshBackground();
}

void CanvasIdeaTitleEdit::setTextColor(const QColor &color)
{
    QTextCharFormat format;
    format.setForeground(QBrush(color, Qt::SolidPattern));
    QTextCursor all(m_textEdit->document());
    all.select(QTextCursor::Document);
    // Merging changes only the foreground and keeps the other formatting. QTextEdit can report
    // textChanged for this as well, with the words unchanged.
    all.mergeCharFormat(format);
    // Text set or typed later is written in the colour too.
    m_textEdit->mergeCurrentCharFormat(format);
    QPalette palette = m_textEdit->palette();
    palette.setColor(QPalette::Text, color);
    m_textEdit->setPalette(palette);
}

void CanvasIdeaTitleEdit::setFrameStyle(int style)
{
    m_textEdit->setFrameStyle(style);
}

void CanvasIdeaTitleEdit::setLineWidth(int width)
{
    m_textEdit->setLineWidth(width);
}

void CanvasIdeaTitleEdit::setMinimumSize(const QSizeF &size)
{
    // Rounds to whole pixels: 120.6 by 30.4 becomes 121 by 30.
    m_textEdit->setMinimumSize(size.toSize());
}

void CanvasIdeaTitleEdit::setMaximumSize(const QSizeF &size)
{
    m_textEdit->setMaximumSize(size.toSize());
}

void CanvasIdeaTitleEdit::setMinimumWidth(int width)
{
    m_textEdit->setMinimumWidth(width);
}

void CanvasIdeaTitleEdit::setMaximumWidth(int width)
{
    m_textEdit->setMaximumWidth(width);
}

QSizeF CanvasIdeaTitleEdit::textSize() const
{
    return m_textEdit->size();
}

void CanvasIdeaTitleEdit::setEditGeometry(const QRectF &rect)
{
    setGeometry(rect);
    // Scaling then works around the middle. The origin is a fixed point, (100, 20) for a 200 by 40
    // editor, so it must be set again after each resize.
    setTransformOriginPoint(boundingRect().center());
}

void CanvasIdeaTitleEdit::setText(const QString &text)
{
    // A title is plain text, even one that looks like markup.
    m_textEdit->keepWordsWhole();
    m_textEdit->setPlainText(text);
}

QString CanvasIdeaTitleEdit::text() const
{
    // Trims the ends and turns inner runs of white space, line breaks included, into one space. A
    // title of spaces alone therefore counts as empty in finishByClick.
    return m_textEdit->toPlainText().simplified();
}

void CanvasIdeaTitleEdit::setReadOnly(bool on)
{
    m_textEdit->setReadOnly(on);
}

QMenu *CanvasIdeaTitleEdit::createContextMenu(const QPoint &pos)
{
    return m_textEdit->createContextMenu(pos);
}

ViewMan::TextJob *CanvasIdeaTitleEdit::spellInterface() const
{
    return m_textEdit->spellJob();
}

ViewMan::TextJob *CanvasIdeaTitleEdit::speechInterface() const
{
    return m_textEdit->speechJob();
}

void CanvasIdeaTitleEdit::keyPressEvent(QKeyEvent *event)
{
    // A title is one line: Return ends the editing instead.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        emit returnPressed(true);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        emit escapePressed();
        return;
    }
    QGraphicsProxyWidget::keyPressEvent(event);
}

void CanvasIdeaTitleEdit::finishByClick()
{
    if (text().isEmpty())
        return;
    // The action is announced before the end of editing; false asks for no further idea.
    emit launchDoAction();
    emit returnPressed(false);
}

// With an interval of 400 ms, a release 250 ms after opening finishes the editing, while one after
// 500 ms just goes to the text edit.
void CanvasIdeaTitleEdit::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The second click of a double click on the idea: the first one opened the editor.
    if (Util::Clock::currentMSecsSinceEpoch() - m_openedAt < QApplication::doubleClickInterval())
        finishByClick();
    QGraphicsProxyWidget::mouseReleaseEvent(event);
}

void CanvasIdeaTitleEdit::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    finishByClick();
    QGraphicsProxyWidget::mouseDoubleClickEvent(event);
}

void CanvasIdeaTitleEdit::onTextChanged()
{
    emit textChanged(text());
}

} // namespace Velto::MMView
