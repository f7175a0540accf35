#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace glimmerkey::uikit
{
/** The renderer a window paints with: JUCE's software renderer (`inner`), except that a shape (a
    filled or outlined path, an ellipse, a rounded box, a line) is filled with the clip cut to the
    shape's own box first. JUCE builds a shape's coverage table as tall as the clip, and a window
    that repaints whole has a clip as tall as the window: each small rounded pill or light of a
    full repaint built a table of the window's height (a fresh allocation too big to be reused),
    which was most of what a repainting window cost. The pixels are the same: the box holds every
    pixel the shape covers, with room for its smoothing.

    It hands every call to `inner` rather than deriving from JUCE's renderer: a class derived from
    it would compile a copy of every pixel filler of the renderer in this file, and the linker may
    keep that copy for the whole program in place of the graphics module's optimised one. */
class ShapeBoxRenderer : public juce::LowLevelGraphicsContext
{
public:
    explicit ShapeBoxRenderer (std::unique_ptr<juce::LowLevelGraphicsContext> inner);

    /** The renderer `context` paints into in the end: the one a window renderer hands its calls
        to, any other context itself. Code that writes a renderer's pixels itself (a kept
        picture's blit) reaches JUCE's software renderer through this. */
    static juce::LowLevelGraphicsContext& innermost (juce::LowLevelGraphicsContext& context) noexcept;

    /** Paints the plain out-of-memory frame, when asked for (paintPlainFrameInstead). */
    ~ShapeBoxRenderer() override;

    /** From now on the renderer draws nothing, builds no clip of its own and shows an empty clip:
        a frame near the address-space limit, whose fills JUCE could not refuse (frameRoom),
        leaves the pixels the window showed last. With the clip empty none of the window's
        components paints at all (only the window's own background), which matters as much:
        a component's paint builds its strokes and its lines of glyphs with JUCE's unchecked
        mallocs before any fill of them reaches a renderer. */
    void drawNothing() noexcept { drawing = false; }
    /** As drawNothing, and once the frame is over (with the window's own transform, so at its
        scale) the clip is filled with `background` and the words of the plain out-of-memory
        frame are written on it in `text`. */
    void paintPlainFrameInstead (juce::Colour background, juce::Colour text) noexcept;

    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override;
    void drawLine (const juce::Line<float>& line) override;

    bool isVectorDevice() const override;
    void setOrigin (juce::Point<int> origin) override;
    void addTransform (const juce::AffineTransform& transform) override;
    float getPhysicalPixelScaleFactor() override;
    bool clipToRectangle (const juce::Rectangle<int>& r) override;
    bool clipToRectangleList (const juce::RectangleList<int>& list) override;
    void excludeClipRectangle (const juce::Rectangle<int>& r) override;
    void clipToPath (const juce::Path& path, const juce::AffineTransform& transform) override;
    void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& transform) override;
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;
    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;
    void setFill (const juce::FillType& fill) override;
    void setOpacity (float opacity) override;
    void setInterpolationQuality (juce::Graphics::ResamplingQuality quality) override;
    void fillAll() override;
    void fillRect (const juce::Rectangle<int>& r, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>& r) override;
    void fillRectList (const juce::RectangleList<float>& list) override;
    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override;
    void setFont (const juce::Font& font) override;
    const juce::Font& getFont() override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override;
    bool drawTextLayout (const juce::AttributedString& text, const juce::Rectangle<float>& area) override;

private:
    std::unique_ptr<juce::LowLevelGraphicsContext> inner;
    bool drawing = true;
    bool plainFrame = false;
    juce::Colour plainBackground, plainText;
};
} // namespace glimmerkey::uikit
