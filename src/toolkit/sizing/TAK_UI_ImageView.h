#pragma once

#include "platform/graphics/Picture.h"
#include "toolkit/sizing/TAK_UI_View.h"

// A view that draws one picture into its rectangle as a nine-slice picture:
// four caps cut it into a three-by-three grid whose corners keep their size,
// whose edges stretch, and whose centre is sized by the resize mode. A
// negative cap crops that many pixels off that edge instead. Sizes are in the
// picture's pixels.
class TAK_UI_ImageView : public TAK_UI_View {
public:
    explicit TAK_UI_ImageView(const QString& name = {});

    int32_t leftCapWidth = 0;
    int32_t rightCapWidth = 0;
    int32_t topCapHeight = 0;
    int32_t bottomCapHeight = 0;
    // 0 picture size, 1 width follows, 2 height follows, 3 both follow,
    // 4 height in proportion to width, 5 width in proportion to height,
    // 6 fit, 7 fill; anything else acts as 3.
    int32_t resizeMode = 0;
    // 0 none, 1 never larger than the picture, 2 never smaller.
    int32_t resizeLimit = 0;
    // 0 centred, 1 left/top, 2 right/bottom; anything else as 1.
    int32_t imageAlignH = 0;
    int32_t imageAlignV = 0;
    double scaleFactor = 1.0;

    const platform::PicturePtr& sourceImage() const { return sourceImage_; }
    // Stores the picture with an alpha channel (the same object when it has one).
    virtual void setSourceImage(const platform::PicturePtr& picture);

protected:
    void drawView(platform::Graphics& g, TAK_UI_Rect& rect) override;
    virtual void drawBackground(platform::Graphics& g, const TAK_UI_Rect& rect, const platform::Picture* picture,
                                int32_t top, int32_t left, int32_t right, int32_t bottom);

private:
    platform::PicturePtr sourceImage_;
};
