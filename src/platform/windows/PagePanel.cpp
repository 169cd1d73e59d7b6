#include "platform/windows/PagePanel.h"

#include <QStackedWidget>

#include <algorithm>

namespace platform {

namespace {

// A page of the panel. It holds the keyboard focus when the stack gives it
// the focus of the page it hid (a control of that page had it, and the new
// page has none that takes it). It draws nothing of its own, so a change of
// that focus (a menu opening over the window and closing again) draws
// nothing either, where a plain widget repaints itself and every control
// on it.
class Page : public QWidget {
protected:
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
};

QWidget* newPage()
{
    auto* page = new Page;
    page->setAutoFillBackground(false);
    markDrawsNothingFromPalette(page);
    return page;
}

} // namespace

void PagePanel::setPanelCount(int count)
{
    m_panelCount = std::max(1, count);
    m_value = std::clamp(m_value, 0, m_panelCount - 1);
    if (peer())
        syncPeer();
}

void PagePanel::setValue(int page)
{
    if (page < 0 || page >= m_panelCount)
        return;
    m_value = page;
    if (auto* stack = qobject_cast<QStackedWidget*>(peer()))
        stack->setCurrentIndex(page);
}

QWidget* PagePanel::childContainer(int panelIndex) const
{
    auto* stack = qobject_cast<QStackedWidget*>(peer());
    if (!stack)
        return nullptr;
    return stack->widget(std::clamp(panelIndex, 0, stack->count() - 1));
}

QWidget* PagePanel::createPeer(QWidget* parentPeer)
{
    auto* stack = new QStackedWidget(parentPeer);
    stack->setAutoFillBackground(false);
    markDrawsNothingFromPalette(stack);
    return stack;
}

void PagePanel::syncPeer()
{
    auto* stack = qobject_cast<QStackedWidget*>(peer());
    while (stack->count() < m_panelCount)
        stack->addWidget(newPage());
    // Pages are only ever added: controls placed on a page keep it.
    stack->setCurrentIndex(m_value);
}

} // namespace platform
