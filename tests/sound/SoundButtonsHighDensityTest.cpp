// On a high-density display (QT_SCALE_FACTOR=2) the sound buttons show the
// double-resolution twins of their icons, marked 144 dpi.
#include "resources/artwork/Artwork.h"
#include "sound/SoundButtons.h"

#include <gtest/gtest.h>

TEST(SoundButtonsHighDensity, EveryIconIsTheTwin)
{
    for (const SoundButtons::TableEntry& button : SoundButtons::kTable) {
        SCOPED_TRACE(button.stem);
        const platform::PicturePtr normal = SoundButtons::iconOfEffect(button.effectId, false);
        const platform::PicturePtr playing = SoundButtons::iconOfEffect(button.effectId, true);
        ASSERT_TRUE(normal && playing);
        EXPECT_EQ(normal, button.normal2x());
        EXPECT_EQ(playing, button.playing2x());
        EXPECT_EQ(normal->horizontalResolution, 144);
        EXPECT_EQ(playing->verticalResolution, 144);
    }
}
