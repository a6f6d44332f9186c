/*
 * Supplies the empty speech job that views build on: next() answers a null chunk whatever the
 * position, so a reading ends before anything is spoken. Focus tracking goes to the shared helper
 * along with the container and a fixed manager id.
 */
#include "app/views/speechview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::SpeechMan {

namespace {
constexpr int SpeechViewManagerId = 14;
}

SpeechView::SpeechView(VeltoBase::Container *container)
    : m_container(container)
{ }

SpeechView::~SpeechView() = default;

QPair<QVariant, QObject *> SpeechView::next(const QVariant &)
{
    return { QVariant(), nullptr };
}

QVariant SpeechView::start()
{
    return QVariant();
}

void SpeechView::finish(bool)
{ }

bool SpeechView::hasSpeechSelection() const
{
    return false;
}

void SpeechView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, SpeechViewManagerId, frame, focusWidget, flag);
}

void SpeechView::addSpeechMenuEntries(QMenu *, bool)
{ }

} // namespace Velto::SpeechMan
