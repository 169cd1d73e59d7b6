#pragma once

#include "platform/graphics/Graphics.h"
#include "toolkit/scrollviews/TAK_UI_ScrollView.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewMultiPanelTable.h"
#include "toolkit/scrollviews/TAK_UI_ScrollViewTable.h"
#include "toolkit/scrollviews/TAK_UI_TableCellView.h"

#include <QString>

#include <memory>

// Opens a scroll view class's protected state and steps to the tests and
// counts its redraw requests.
template <class Base>
class Probe : public Base {
public:
    using Base::Base;
    using Base::contentAlignModeH;
    using Base::contentAlignModeV;
    using Base::contentSizeRect;
    using Base::drawBackground;
    using Base::drawBorder;
    using Base::drawSubViews;
    using Base::findSubViewIndexByPoint;
    using Base::findSubViewIndexByTag;
    using Base::layoutIfNeeded;
    using Base::scrollPositionX;
    using Base::scrollPositionY;
    using Base::subViewsRectArray;
    using Base::updateScrollBars;

    int redraws = 0;

protected:
    void redraw() override
    {
        ++redraws;
        Base::redraw();
    }
};

using TestScrollView = Probe<TAK_UI_ScrollView>;
using TestTable = Probe<TAK_UI_ScrollViewTable>;
using TestMultiPanelTable = Probe<TAK_UI_ScrollViewMultiPanelTable>;

// A cell that writes its name at the top-left corner of its rectangle, so a
// recording shows which cells drew and where.
class NamedCell : public TAK_UI_TableCellView {
public:
    explicit NamedCell(const QString& name)
        : TAK_UI_TableCellView(name)
    {
    }

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override
    {
        g.drawString(name(), int(rect.x), int(rect.y));
    }
};

inline std::shared_ptr<NamedCell> cell(const QString& name)
{
    return std::make_shared<NamedCell>(name);
}

// The calls of a recording that draw a string.
inline QStringList stringCalls(const platform::RecordingGraphics& g)
{
    QStringList out;
    for (const QString& call : g.calls) {
        if (call.contains(QStringLiteral("string(")))
            out << call;
    }
    return out;
}
