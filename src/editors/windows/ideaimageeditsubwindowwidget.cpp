/*
 * Hosts the image editor in its own window: the constructor sets the editor's flags for window use
 * and makes it the focus proxy, and setSafe() passes store requests on to it.
 */
#include "editors/windows/ideaimageeditsubwindowwidget.h"

#include "app/views/lineeditspell.h"
#include "editors/images/ideaimageedit.h"
#include "foundation/features/featuremanager.h"

#include <QVBoxLayout>

namespace Velto::DocUI {

namespace {
// The reference tab is offered while the variant has bibliographies; asked anew for every window.
constexpr int addBibliographyFeature = 152;
} // namespace

IdeaImageEditSubWindowWidget::IdeaImageEditSubWindowWidget(QWidget *parent, Document::IdeaNode *idea,
    VeltoBase::Container *container, UIUtil::ResourceContainer *resources, const QString &title)
    : DocUISubWindowWidget(parent, idea, container, resources, title)
{
    auto *layout = new QVBoxLayout(this);
    // The fixed true shows the picture's information, which the body from createIdeaImageEdit()
    // shows only while feature 139 is disabled. That body also passes true where this passes
    // false, and null for the spelling factory.
    m_editor = new IdeaImageEdit(idea, this, false, true,
        FeatureMan::FeatureManager::isFeatureEnabled(addBibliographyFeature),
        ViewMan::lineEditSpellFactory());
    layout->addWidget(m_editor, 0);
    setFocusProxy(m_editor);
    raise();
}

IdeaImageEditSubWindowWidget::~IdeaImageEditSubWindowWidget() = default;

void IdeaImageEditSubWindowWidget::showWindow()
{
    show();
}

void IdeaImageEditSubWindowWidget::closeWindow()
{ }

void IdeaImageEditSubWindowWidget::hideWindow()
{ }

void IdeaImageEditSubWindowWidget::setSafe()
{
    // Reached from the base's closeEvent() while the idea lives; does nothing once the editor is
    // destroyed.
    if (m_editor)
        m_editor->setSafe();
}

IdeaImageEdit *IdeaImageEditSubWindowWidget::editor() const
{
    return m_editor.data();
}

} // namespace Velto::DocUI
