#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

namespace glimmerkey::test
{
/** The software renderer, noting for every filled path of one colour its bounds on the image and
    the clip it was filled under.

    It holds JUCE's renderer through its base class and calls it only there: calls on a renderer
    held by value are direct calls that compile an unoptimised copy of every pixel filler of the
    renderer into this test's file, and the linker may keep that copy in place of the graphics
    module's optimised one for every paint of the whole test program. */
class FillWatcher : public juce::LowLevelGraphicsContext
{
public:
    struct Fill
    {
        juce::Rectangle<float> shape;
        juce::Rectangle<int> clip;
    };

    FillWatcher (const juce::Image& image, juce::Colour watchedColour)
        : inner (std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (image)), watched (watchedColour)
    {
    }

    std::vector<Fill> fills;

    bool isVectorDevice() const override { return false; }
    void setOrigin (juce::Point<int> o) override { inner->setOrigin (o); }
    void addTransform (const juce::AffineTransform& t) override { inner->addTransform (t); }
    float getPhysicalPixelScaleFactor() override { return inner->getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { return inner->clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return inner->clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { inner->excludeClipRectangle (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { inner->clipToPath (p, t); }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { inner->clipToImageAlpha (i, t); }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return inner->clipRegionIntersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return inner->getClipBounds(); }
    bool isClipEmpty() const override { return inner->isClipEmpty(); }
    void saveState() override
    {
        colours.push_back (colours.back());
        inner->saveState();
    }
    void restoreState() override
    {
        if (colours.size() > 1)
            colours.pop_back();
        inner->restoreState();
    }
    void beginTransparencyLayer (float opacity) override
    {
        colours.push_back (colours.back());
        inner->beginTransparencyLayer (opacity);
    }
    void endTransparencyLayer() override
    {
        if (colours.size() > 1)
            colours.pop_back();
        inner->endTransparencyLayer();
    }
    void setFill (const juce::FillType& f) override
    {
        colours.back() = f.isColour() ? f.colour : juce::Colour();
        inner->setFill (f);
    }
    void setOpacity (float o) override { inner->setOpacity (o); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { inner->setInterpolationQuality (q); }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override { inner->fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override { inner->fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& r) override { inner->fillRectList (r); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
    {
        if (colours.back() == watched)
            fills.push_back ({ p.getBoundsTransformed (t), inner->getClipBounds() });
        inner->fillPath (p, t);
    }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { inner->drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override { inner->drawLine (l); }
    void setFont (const juce::Font& f) override { inner->setFont (f); }
    const juce::Font& getFont() override { return inner->getFont(); }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override { inner->drawGlyph (glyph, t); }

private:
    std::unique_ptr<juce::LowLevelGraphicsContext> inner;
    juce::Colour watched;
    std::vector<juce::Colour> colours { juce::Colour() };
};

} // namespace glimmerkey::test
