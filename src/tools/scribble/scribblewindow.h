#pragma once

#include "widgets/windows/subwindow.h"

#include <QColor>
#include <QList>
#include <QPointer>

class QAction;
class QKeyEvent;
class QComboBox;
class QMimeData;
class QSpinBox;

namespace Velto::VeltoBase {
class Container;
}
namespace Velto::VeltoWidgets {
class AnimatedAction;
}

namespace Velto::Scribble {

class ScribbleCanvas;

// The paint window of one document window: a pencil in one of 16 palette colours and an eraser in the
// background colour, pictures from files, the clipboard and drops, saving as JPEG, PNG or BMP, and
// "Send image", which hands the picture to the active document view. It deletes itself when closed.
//
// It knows whether the picture changed since it was opened, saved or sent; closing and clearing a
// changed picture ask first.
class ScribbleWindow : public VeltoWidgets::SubWindow
{
    Q_OBJECT

public:
    // Pictures larger than this on a side are refused before they are decoded.
    static constexpr int maxPictureSide = 16384;

    ScribbleWindow(VeltoBase::Container *container, QWidget *parent);
    ~ScribbleWindow() override;

    ScribbleCanvas *canvas() const { return m_canvas; }
    QComboBox *colorList() const { return m_colorList; }
    QSpinBox *widthBox() const { return m_widthBox; }
    QAction *eraserAction() const;
    QAction *pencilAction() const;
    QAction *pasteAction() const { return m_paste; }

    // The starting picture: shown scaled in, and not counted as a change.
    void setStartImage(const QImage &image);
    bool isModified() const { return m_modified; }
    // True when the picture is unchanged or the user agrees to lose it.
    bool confirmDiscard();
    // Closes without asking: the document window is going.
    void closeWithoutAsking();

    // The picture in the data, decoded only when its measured size is within the limits; null when it
    // is none, too large or unreadable.
    static QImage pictureFromMimeData(const QMimeData *data);
    static QImage pictureFromFile(const QString &path);

signals:
    void fileSaved(const QString &path);

public slots:
    void slotSave();
    void slotOpen();
    void slotSettings();
    void slotCopy();
    void slotPaste();
    // Asks first when the picture changed.
    void slotClear();
    void slotSendImage();
    void slotWidth(int width);
    void slotColorHighlighted(int index);
    void eraserToggled(bool on);
    void pencilToggled(bool on);
    void clipboardDataChanged();

private slots:
    void settingsChanged(int containerId, const QString &name);
    void pictureChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void loadPalette();
    void applySettings();
    void fillColorList();
    // Gives the pen the colour, width and cursor of the checked tool.
    void activateTool();
    void showUnreadable(const QString &what);
    void takePicture(const QImage &image);
    QWidget *messageParent();
    // The enabled action of this window whose shortcut the key makes; null for none.
    QAction *actionForKey(const QKeyEvent *key) const;

    QPointer<VeltoBase::Container> m_container;
    ScribbleCanvas *m_canvas = nullptr;
    QSpinBox *m_widthBox = nullptr;
    QComboBox *m_colorList = nullptr;
    QAction *m_save = nullptr;
    QAction *m_open = nullptr;
    QAction *m_settings = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_paste = nullptr;
    QAction *m_clear = nullptr;
    QAction *m_sendImage = nullptr;
    VeltoWidgets::AnimatedAction *m_eraser = nullptr;
    VeltoWidgets::AnimatedAction *m_pencil = nullptr;
    QList<QColor> m_palette;
    int m_colorIndex = 1;
    bool m_toggleGuard = false;
    bool m_modified = false;
    bool m_closeWithoutAsking = false;
};

} // namespace Velto::Scribble
