#pragma once

#include <QObject>
#include <QPointer>

class QFrame;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace Velto::UIUtil {

// Keeps a frame's size limits equal to the size of a text editor's document (plus the frame's
// border), so that an in-place editor grows and shrinks with its text instead of scrolling. It is a
// child of the editor and goes with it; a deleted editor or frame leaves it doing nothing.
class TextEditAutoResizer : public QObject
{
    Q_OBJECT

public:
    // `editor` is a QTextEdit or a QPlainTextEdit; `target` gets the limits whose flags are on. The
    // computed size is never below `leastHeight` and `leastWidth`.
    TextEditAutoResizer(QWidget *editor, QFrame *target, bool setMinimumWidth, bool setMinimumHeight,
        bool setMaximumWidth, bool setMaximumHeight, int leastHeight, int leastWidth,
        const QString &objectName = QString());

public slots:
    void textEditChanged();

private:
    QPointer<QPlainTextEdit> m_plainEditor;
    QPointer<QTextEdit> m_richEditor;
    QPointer<QFrame> m_target;
    bool m_setMinimumWidth;
    bool m_setMinimumHeight;
    bool m_setMaximumWidth;
    bool m_setMaximumHeight;
    int m_leastHeight;
    int m_leastWidth;
};

} // namespace Velto::UIUtil
