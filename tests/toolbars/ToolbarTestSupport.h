#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/windows/Window.h"
#include "toolkit/sizing/TAK_UI_View.h"

#include <QApplication>

namespace toolbartest {

// A plain managed item of a toolbar.
class Item : public TAK_UI_View {
public:
    Item(const QString& name, int left, int width, bool flexible)
        : TAK_UI_View(name)
    {
        setBounds(left, 0, width, 40);
        setFlexibleResizeInToolbar(flexible);
    }
};

} // namespace toolbartest
