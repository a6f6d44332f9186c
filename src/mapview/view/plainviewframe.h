#pragma once

#include "app/docwindows/docviewframe.h"

namespace Velto::VeltoApp {

// A frame that shows nothing of its own and takes no part in presentations: the text view's frame
// until that view exists, and the base of the idea-map view.
class PlainViewFrame : public DocWindowMan::DocViewFrame
{
    Q_OBJECT

public:
    PlainViewFrame(QWidget *parent, const char *name, Qt::WindowFlags flags, VeltoBase::Container *container,
        const QString &viewName);
    ~PlainViewFrame() override;

    void finishEditing() override;
    QAbstractScrollArea *scrollArea() override;
    QString viewName() override;
    QPixmap viewPixmap() override;
    void setDisplayScale(double factor) override;

    // It shows nothing, so it takes no part in presentations.
    bool canPresent() override;
    bool hasPresentationContent() override;
    bool setPresentationStyle(Document::PresentationStyle *style) override;
    bool startPresentation() override;
    bool stopPresentation() override;
    bool restartPresentation() override;
    bool presentNextIdea() override;
    bool presentPreviousIdea() override;

private:
    QString m_viewName;
};

} // namespace Velto::VeltoApp
