#pragma once

#include "mapview/canvas/canvastitleedit.h"

namespace Velto::MMView {

class CanvasIdeaNode;
class CanvasIdeaTitleTextEdit;

// The in-place editor of an idea's title: a plain-text edit lying over the idea. Return (with or
// without Shift) and Enter end the editing; Escape ends it too, keeping what was typed, but asks for
// no next idea; a quick second click or a double click on a non-empty title ends it and runs the
// idea's default action.
class CanvasIdeaTitleEdit : public CanvasTitleEdit
{
    Q_OBJECT

public:
    // A child item of the idea item, invisible until opened. The two values are the idea-map options
    // "ideaiconinbackground" and "ideaiconbrightness".
    CanvasIdeaTitleEdit(CanvasIdeaNode *idea, bool showIconInBackground, double iconBrightness);
    ~CanvasIdeaTitleEdit() override;

    CanvasIdeaTitleTextEdit *textEdit() const { return m_textEdit; }

    void dispose() override;
    void open() override;
    void close() override;
    bool isOpen() const override;
    void focusAtEnd() override;
    void setTextFont(const QFont &font) override;
    void setColors(
        const QColor &background, const QColor &selectionBackground, const QColor &selectionText) override;
    void setBackgroundColor(const QColor &color) override;
    void setTextColor(const QColor &color) override;
    void setFrameStyle(int style) override;
    void setLineWidth(int width) override;
    void setMinimumSize(const QSizeF &size) override;
    void setMaximumSize(const QSizeF &size) override;
    void setMinimumWidth(int width) override;
    void setMaximumWidth(int width) override;
    QSizeF textSize() const override;
    void setEditGeometry(const QRectF &rect) override;
    void setText(const QString &text) override;
    QString text() const override;
    void setReadOnly(bool on) override;
    QMenu *createContextMenu(const QPoint &pos) override;
    ViewMan::TextJob *spellInterface() const override;
    ViewMan::TextJob *speechInterface() const override;

signals:
    void returnPressed(bool makeAnother);
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private slots:
    void onTextChanged();

private:
    // Ends the editing and runs the idea's action, unless there is no title.
    void finishByClick();

    CanvasIdeaTitleTextEdit *m_textEdit = nullptr;
    // When the editor was last opened, in milliseconds of the program's clock.
    qint64 m_openedAt = 0;
};

} // namespace Velto::MMView
