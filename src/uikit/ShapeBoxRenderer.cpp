#include "uikit/ShapeBoxRenderer.h"

#include "uikit/PlainOutOfMemoryFrame.h"

#include <new>

namespace glimmerkey::uikit
{
namespace
{
/** Room around a shape's box for the smoothing of its edges (user pixels; at least one device
    pixel at every scale the window takes). */
constexpr int shapeBoxMargin = 2;
/** A clip no more than this many pixels taller than the shape's box is left as it is: cutting it
    would save less than the cut costs. */
constexpr int clipWorthCutting = 16;
} // namespace

ShapeBoxRenderer::ShapeBoxRenderer (std::unique_ptr<juce::LowLevelGraphicsContext> innerRenderer) : inner (std::move (innerRenderer))
{
    jassert (inner != nullptr);
}

ShapeBoxRenderer::~ShapeBoxRenderer()
{
    if (! plainFrame)
        return;
    try
    {
        // The window's paint is over and every state it saved is restored: what is left is the
        // window's own clip and scale.
        juce::Graphics g (*inner);
        plainOutOfMemoryFrame::paint (g, inner->getClipBounds(), plainBackground, plainText, plainOutOfMemoryFrame::windowWords);
    }
    catch (const std::bad_alloc&)
    {
        // The words did not fit: the window keeps what it showed.
    }
}

void ShapeBoxRenderer::paintPlainFrameInstead (juce::Colour background, juce::Colour text) noexcept
{
    drawNothing();
    plainFrame = true;
    plainBackground = background;
    plainText = text;
}

juce::LowLevelGraphicsContext& ShapeBoxRenderer::innermost (juce::LowLevelGraphicsContext& context) noexcept
{
    auto* c = &context;
    while (auto* window = dynamic_cast<ShapeBoxRenderer*> (c))
        c = window->inner.get();
    return *c;
}

void ShapeBoxRenderer::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    if (! drawing || inner->isClipEmpty())
        return;
    const auto shape = path.getBoundsTransformed (transform).getSmallestIntegerContainer();
    const auto box = shape.expanded (shapeBoxMargin);
    // A shape the repainted area misses fills nothing: JUCE's renderer finds that from the
    // clip's bounds, but a cut clip (a copy of the clip and its state) was made first, for each
    // of a panel's shapes beside a tall dirty area.
    if (! inner->clipRegionIntersects (box))
        return;
    if (box.getHeight() + clipWorthCutting >= inner->getClipBounds().getHeight())
    {
        inner->fillPath (path, transform);
        return;
    }
    inner->saveState();
    const bool shown = inner->clipToRectangle (box);
    // JUCE cuts a shape's edges at the sides of the clip's bounds, and where it cuts the top or
    // the right side its smoothing differs by a level from an uncut shape's. A shape that crosses
    // an edge of the dirty area (one the cut clip's bounds would then end on) is filled under the
    // clip as it was, so the window's pixels stay the same whatever was repainted with them.
    const bool whole = shown && inner->getClipBounds().contains (shape.expanded (1));
    if (whole)
        inner->fillPath (path, transform);
    inner->restoreState();
    if (shown && ! whole)
        inner->fillPath (path, transform);
}

void ShapeBoxRenderer::drawLine (const juce::Line<float>& line)
{
    if (! drawing)
        return;
    // A one-pixel line is a path too (JUCE's renderer fills one under the whole clip).
    juce::Path path;
    path.addLineSegment (line, 1.0f);
    fillPath (path, {});
}

bool ShapeBoxRenderer::isVectorDevice() const { return inner->isVectorDevice(); }
void ShapeBoxRenderer::setOrigin (juce::Point<int> origin) { inner->setOrigin (origin); }
void ShapeBoxRenderer::addTransform (const juce::AffineTransform& transform) { inner->addTransform (transform); }
float ShapeBoxRenderer::getPhysicalPixelScaleFactor() { return inner->getPhysicalPixelScaleFactor(); }
// A renderer that draws nothing shows an empty clip and cuts none of its own (a path's clip is
// an edge table as well): the clip it holds is the window's, for the plain frame at its end.
bool ShapeBoxRenderer::clipToRectangle (const juce::Rectangle<int>& r) { return drawing && inner->clipToRectangle (r); }
bool ShapeBoxRenderer::clipToRectangleList (const juce::RectangleList<int>& list) { return drawing && inner->clipToRectangleList (list); }
void ShapeBoxRenderer::excludeClipRectangle (const juce::Rectangle<int>& r)
{
    if (drawing)
        inner->excludeClipRectangle (r);
}
void ShapeBoxRenderer::clipToPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    if (drawing)
        inner->clipToPath (path, transform);
}
void ShapeBoxRenderer::clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& transform)
{
    if (drawing)
        inner->clipToImageAlpha (image, transform);
}
bool ShapeBoxRenderer::clipRegionIntersects (const juce::Rectangle<int>& r) { return drawing && inner->clipRegionIntersects (r); }
juce::Rectangle<int> ShapeBoxRenderer::getClipBounds() const { return drawing ? inner->getClipBounds() : juce::Rectangle<int>(); }
bool ShapeBoxRenderer::isClipEmpty() const { return ! drawing || inner->isClipEmpty(); }
void ShapeBoxRenderer::saveState() { inner->saveState(); }
void ShapeBoxRenderer::restoreState() { inner->restoreState(); }
// A layer is a window-sized image; drawing stays on or off for the renderer's whole life, so a
// layer left out at its beginning is left out at its end too.
void ShapeBoxRenderer::beginTransparencyLayer (float opacity)
{
    if (drawing)
        inner->beginTransparencyLayer (opacity);
}
void ShapeBoxRenderer::endTransparencyLayer()
{
    if (drawing)
        inner->endTransparencyLayer();
}
void ShapeBoxRenderer::setFill (const juce::FillType& fill) { inner->setFill (fill); }
void ShapeBoxRenderer::setOpacity (float opacity) { inner->setOpacity (opacity); }
void ShapeBoxRenderer::setInterpolationQuality (juce::Graphics::ResamplingQuality quality) { inner->setInterpolationQuality (quality); }
void ShapeBoxRenderer::fillAll()
{
    if (drawing)
        inner->fillAll();
}
void ShapeBoxRenderer::fillRect (const juce::Rectangle<int>& r, bool replaceExistingContents)
{
    if (drawing)
        inner->fillRect (r, replaceExistingContents);
}
void ShapeBoxRenderer::fillRect (const juce::Rectangle<float>& r)
{
    if (drawing)
        inner->fillRect (r);
}
void ShapeBoxRenderer::fillRectList (const juce::RectangleList<float>& list)
{
    if (drawing)
        inner->fillRectList (list);
}
void ShapeBoxRenderer::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
{
    if (drawing)
        inner->drawImage (image, transform);
}
void ShapeBoxRenderer::setFont (const juce::Font& font) { inner->setFont (font); }
const juce::Font& ShapeBoxRenderer::getFont() { return inner->getFont(); }
void ShapeBoxRenderer::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    if (drawing)
        inner->drawGlyph (glyphNumber, transform);
}
bool ShapeBoxRenderer::drawTextLayout (const juce::AttributedString& text, const juce::Rectangle<float>& area)
{
    // True: the text counts as drawn, so JUCE does not lay it out into glyphs to draw instead.
    return ! drawing || inner->drawTextLayout (text, area);
}
} // namespace glimmerkey::uikit
