// Picture accessors: load on first use, keep the picture, retry while missing.
#include "TestSupport.h"

#include "platform/Graphics.h"
#include "resources/PictureSlot.h"
#include "resources/artwork/Artwork.h"
#include "toolkit/drawing/TAK_UI_Module.h"
#include "toolkit/sizing/TAK_UI_MultiStateImageView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdlib>

namespace fs = std::filesystem;
using testsupport::TempFolder;

namespace {
// Points the resources folder at a folder for the length of a test.
class ResourcesFolder {
public:
    explicit ResourcesFolder(const fs::path& folder)
        : m_old(qEnvironmentVariable("VEREVU_RESOURCES_DIR"))
    {
        ::setenv("VEREVU_RESOURCES_DIR", folder.c_str(), 1);
    }
    ~ResourcesFolder() { ::setenv("VEREVU_RESOURCES_DIR", m_old.toLocal8Bit().constData(), 1); }

private:
    QString m_old;
};

void writePng(const fs::path& file, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    image.save(QString::fromStdString(file.string()));
}
} // namespace

TEST(PictureAccessor, MissingFileIsTriedAgainAndALoadedPictureIsKept)
{
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    PictureSlot slot("pending.png");
    EXPECT_EQ(slot.get(), nullptr);
    testsupport::writeFile(temp / "pending.png", "not a picture");
    EXPECT_EQ(slot.get(), nullptr);
    writePng(temp / "pending.png", 4, 3);
    const platform::PicturePtr first = slot.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 4);
    fs::remove(temp / "pending.png");
    EXPECT_EQ(slot.get(), first); // the same object, without the file
}

TEST(PictureAccessor, PreloadedPictureIsTheFilesAndAFailedPreloadIsTriedAgain)
{
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    writePng(temp / "early.png", 5, 2);
    PictureSlot early("early.png");
    early.preload();
    early.preload(); // a second call while decoding changes nothing
    const platform::PicturePtr picture = early.get();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 5);
    EXPECT_EQ(picture->pixel(1, 1).red, 255);
    early.preload(); // already loaded: kept
    EXPECT_EQ(early.get(), picture);

    PictureSlot late("late.png");
    late.preload(); // the file is not there yet
    writePng(temp / "late.png", 3, 3);
    const platform::PicturePtr found = late.get();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->height(), 3);
}

TEST(PictureAccessor, SlotsAskedForWhileTheirBatchIsDecodedGetTheirOwnFiles)
{
    // A slot asked for before the worker reaches it reads its file itself;
    // either way each slot gets its own picture, once, and the worker ends.
    TempFolder temp;
    ResourcesFolder resources(temp.path());
    constexpr int kCount = 40;
    std::vector<std::string> names;
    for (int i = 0; i < kCount; ++i) {
        names.push_back("batch" + std::to_string(i) + ".png");
        writePng(temp / names.back(), 1 + i, 2);
    }
    std::vector<std::unique_ptr<PictureSlot>> batch;
    std::vector<PictureSlot*> targets;
    for (const std::string& name : names) {
        batch.push_back(std::make_unique<PictureSlot>(name.c_str()));
        targets.push_back(batch.back().get());
    }
    PictureSlot::preload(targets);
    for (int i = kCount - 1; i >= 0; --i) {
        const platform::PicturePtr picture = batch[size_t(i)]->get();
        ASSERT_TRUE(picture) << i;
        EXPECT_EQ(picture->width(), 1 + i);
        EXPECT_EQ(batch[size_t(i)]->get(), picture);
    }
    PictureSlot::finishPreloads();
}

TEST(PictureAccessor, EveryArtworkFileLoadsThroughItsAccessorAt72Dpi)
{
    for (size_t i = 0; i < artwork::kArtworkFiles.size(); ++i) {
        const artwork::ArtworkFile& file = artwork::kArtworkFiles[i];
        const platform::PicturePtr picture = artwork::kAccessors[i]();
        ASSERT_TRUE(picture) << file.fileName;
        EXPECT_EQ(picture->width(), file.width) << file.fileName;
        EXPECT_EQ(picture->height(), file.height) << file.fileName;
        EXPECT_FALSE(TAK_UI_Module::isRetinaPicture(picture.get())) << file.fileName;
        EXPECT_EQ(artwork::kAccessors[i](), picture);
    }
    // The twin choice on a standard display marks neither picture.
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
