#pragma once

#include <QString>

class QObject;
class QWidget;

namespace Velto::Document {
class DocumentSettings;
}

namespace Velto::UIUtil {
class SettingsContainer;
}

namespace Velto::VeltoUtil {

// The interface of a settings page, the second base of every page class (after QWidget). A page
// shows the edited values and writes them only in apply().
class SettingsSubDialog
{
public:
    explicit SettingsSubDialog(QObject *document = nullptr);
    virtual ~SettingsSubDialog();

    virtual void setDocument(QObject *document) { m_document = document; }
    virtual void setSettingsContainer(UIUtil::SettingsContainer *container) = 0;
    // Style pages fill their widgets from `settings` (used by Import); the others do nothing.
    virtual void readSettings(Document::DocumentSettings *settings) = 0;
    virtual void loadValues() = 0;
    // Style pages write their widget values into `settings` (used by Export); the others do nothing.
    virtual void writeSettings(Document::DocumentSettings *settings) = 0;
    // Writes the widget values back, and sets or clears needsRestart.
    virtual void apply() = 0;
    virtual void resetToDefaults() = 0;
    virtual QWidget *widget() = 0;
    virtual QString helpPage() const = 0;
    // The document style bits the page edits; 0 for options pages.
    virtual int styleMask() const = 0;
    // Pages with tabs select tab `index` when it is 0 or more.
    virtual bool setCurrentSubPage(int index);
    // Asked before the page becomes the current one; false keeps the previous page.
    virtual bool mayShow();
    virtual void pageShown();

    bool needsRestart() const { return m_needsRestart; }
    void setNeedsRestart(bool needsRestart) { m_needsRestart = needsRestart; }
    QObject *document() const { return m_document; }

private:
    bool m_needsRestart = false;
    QObject *m_document;
};

} // namespace Velto::VeltoUtil
