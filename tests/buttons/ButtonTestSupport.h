#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/windows/PopupMenu.h"
#include "platform/windows/Window.h"
#include "toolkit/buttons/TAK_UI_Button.h"

#include <QApplication>

#include <memory>

namespace buttontest {

// A button whose inner state the tests can read, which counts its redraws
// and can measure with a recording surface.
class TestButton : public TAK_UI_Button {
public:
    using TAK_UI_Button::TAK_UI_Button;
    using TAK_UI_BaseButton::getImageForState;
    using TAK_UI_BaseButton::getState;
    using TAK_UI_BaseButton::defaultValue;
    using TAK_UI_BaseButton::movingInsideMenuArea;
    using TAK_UI_BaseButton::overing;
    using TAK_UI_BaseButton::pressing;
    using TAK_UI_MultiStateImageView::cachedImageForState;

    int redraws = 0;
    std::unique_ptr<platform::RecordingGraphics> measuring;

protected:
    void redraw() override
    {
        ++redraws;
        TAK_UI_Button::redraw();
    }
    platform::Graphics& ownGraphics() override
    {
        if (measuring)
            return *measuring;
        return TAK_UI_Button::ownGraphics();
    }
};

// A shown window made the active one (and a second window to take the
// activation away).
struct Windows {
    platform::Window main;
    platform::Window other;

    Windows()
    {
        main.setBounds(40, 40, 300, 200);
        other.setBounds(400, 40, 200, 100);
        main.show();
        other.show();
        activateMain();
    }
    void activateMain()
    {
        main.activate();
        QApplication::processEvents();
    }
    void activateOther()
    {
        other.activate();
        QApplication::processEvents();
    }
};

// Answers every pop-up menu with a chosen entry (or none) and counts them.
struct PopupAnswer {
    int shown = 0;
    std::shared_ptr<platform::MenuItem> answer;
    PopupAnswer()
    {
        platform::setPopupMenuResponder([this](const platform::MenuItem&) {
            ++shown;
            return answer;
        });
    }
    ~PopupAnswer() { platform::setPopupMenuResponder(nullptr); }
};

inline std::shared_ptr<platform::MenuItem> menuOf(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    auto root = std::make_shared<platform::MenuItem>();
    for (const auto& [text, tag] : entries) {
        auto item = std::make_shared<platform::MenuItem>(QString(), text);
        item->tag = tag;
        root->append(item);
    }
    return root;
}

} // namespace buttontest
