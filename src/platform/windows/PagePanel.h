#pragma once

#include "platform/windows/Control.h"

namespace platform {

// A panel of pages that shows one page at a time. Controls are placed on a
// page by adding them with the panel as parent and the page's number
// (counted from 0); only the current page's controls are shown.
class PagePanel : public Control {
public:
    using Control::Control;

    int panelCount() const { return m_panelCount; }
    // At least 1 page; the current page stays within the count.
    void setPanelCount(int count);
    // The current page.
    int value() const { return m_value; }
    // Shows the page; a number outside the pages changes nothing.
    void setValue(int page);

    QWidget* childContainer(int panelIndex) const override;

protected:
    QWidget* createPeer(QWidget* parentPeer) override;
    void syncPeer() override;

private:
    int m_panelCount { 1 };
    int m_value { 0 };
};

} // namespace platform
