#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace glimmerkey::test
{
/** JUCE's software renderer over an image, reached through its base class only: a test renderer
    that counts or notes calls derives from this and overrides what it watches, calling the
    forwarding member on.

    Deriving from juce::LowLevelGraphicsSoftwareRenderer itself (or calling one held by value)
    compiles a copy of every pixel filler of JUCE's renderer into the test's file, unoptimised and
    instrumented, and the linker may keep that copy in place of the graphics module's for every
    paint of the whole test program: one such file made every paint of the roll's tests ten times
    slower. Calls through the base are virtual and copy nothing. */
class ForwardingRenderer : public juce::LowLevelGraphicsContext
{
public:
    explicit ForwardingRenderer (const juce::Image& image)
        : inner (std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (image))
    {
    }

    /** The renderer the calls go on to, for a watcher that reads its state. */
    juce::LowLevelGraphicsSoftwareRenderer& software() noexcept
    {
        return static_cast<juce::LowLevelGraphicsSoftwareRenderer&> (*inner);
    }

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
    void saveState() override { inner->saveState(); }
    void restoreState() override { inner->restoreState(); }
    void beginTransparencyLayer (float opacity) override { inner->beginTransparencyLayer (opacity); }
    void endTransparencyLayer() override { inner->endTransparencyLayer(); }
    void setFill (const juce::FillType& f) override { inner->setFill (f); }
    void setOpacity (float o) override { inner->setOpacity (o); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { inner->setInterpolationQuality (q); }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override { inner->fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override { inner->fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& r) override { inner->fillRectList (r); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { inner->fillPath (p, t); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { inner->drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override { inner->drawLine (l); }
    void setFont (const juce::Font& f) override { inner->setFont (f); }
    const juce::Font& getFont() override { return inner->getFont(); }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override { inner->drawGlyph (glyph, t); }

private:
    std::unique_ptr<juce::LowLevelGraphicsContext> inner;
};
} // namespace glimmerkey::test
