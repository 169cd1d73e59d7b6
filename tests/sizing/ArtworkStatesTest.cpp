// The built-in artwork as the toolkit shows it: the twin chosen by the
// screen's density, and every state of every picture strip drawn through the
// multi-state view.
#include "TestSupport.h"

#include "platform/graphics/Graphics.h"
#include "resources/ArtworkCatalogue.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/sizing/TAK_UI_MultiStateImageView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>

TEST(PictureAccessor, TheTwinChoiceOnAStandardDisplayMarksNeitherPicture)
{
    EXPECT_EQ(TAK_UI_Module::chooseImageByScreenDPI(score_box_on(), score_box_on2x()), score_box_on());
    EXPECT_FALSE(TAK_UI_Module::isRetinaPicture(score_box_on2x().get()));
}

namespace {
// Draws every state of a strip through the multi-state view, as the toolkit shows it.
class StripView : public TAK_UI_MultiStateImageView {
public:
    void drawStateInto(platform::Graphics& g, int state, const TAK_UI_Rect& rect)
    {
        TAK_UI_Rect r = rect;
        drawState(g, r, state);
    }
};
} // namespace

TEST(PictureAccessor, ContactSheetOfEveryPictureInAllItsStates)
{
    // Lay out: one row per file, its states side by side, at 1x and at 2x.
    const int margin = 8;
    int sheetWidth = 0, sheetHeight = margin;
    for (const artwork::ArtworkFile& file : artwork::kArtworkFiles) {
        const int stateHeight = file.height / file.states;
        const int displayW = file.retinaTwin ? file.width / 2 : file.width;
        const int displayH = file.retinaTwin ? stateHeight / 2 : stateHeight;
        sheetWidth = std::max(sheetWidth, margin + file.states * (std::min(displayW, 400) + margin));
        sheetHeight += std::min(displayH, 300) + margin;
    }
    for (int scale : {1, 2}) {
        QImage sheet(sheetWidth * scale, sheetHeight * scale, QImage::Format_ARGB32);
        sheet.fill(QColor(236, 236, 236));
        QPainter painter(&sheet);
        painter.scale(scale, scale);
        platform::PainterGraphics g(&painter, sheetWidth, sheetHeight);
        int y = margin;
        for (size_t i = 0; i < artwork::kArtworkFiles.size(); ++i) {
            const artwork::ArtworkFile& file = artwork::kArtworkFiles[i];
            platform::PicturePtr picture = artwork::kAccessors[i]();
            ASSERT_TRUE(picture);
            // Twins are laid out at their display size, as on a high-density
            // screen (on a copy: the accessor's picture stays unmarked).
            if (file.retinaTwin)
                picture = TAK_UI_Module::setRetinaPicture(platform::Picture::fromImage(picture->image()));
            StripView view;
            view.setSourceImage(picture);
            view.setNumberOfStatesProperty(file.states);
            view.resizeMode = 3;
            const int stateW = std::min(TAK_UI_Module::displayWidth(picture.get()), 400);
            const int stateH = std::min(TAK_UI_Module::displayHeight(picture.get()) / file.states, 300);
            for (int state = 1; state <= file.states; ++state)
                view.drawStateInto(g, state, TAK_UI_Rect(margin + (state - 1) * (stateW + margin), y, stateW, stateH));
            y += stateH + margin;
        }
        painter.end();
        const QString folder = QString::fromStdString((testsupport::buildDir() / "test-output").string());
        QDir().mkpath(folder);
        EXPECT_TRUE(sheet.save(folder + QStringLiteral("/artwork-states-%1x.png").arg(scale)));
    }
}
