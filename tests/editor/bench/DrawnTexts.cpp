#include "editor/bench/DrawnTexts.h"

#include "support/ForwardingRenderer.h"
#include "uikit/SoftwareRendererState.h"

#include <functional>
#include <map>
#include <utility>

namespace glimmerkey::test
{
namespace
{
/** One glyph as the renderer was asked to draw it, in picture pixels. */
struct GlyphMark
{
    juce::juce_wchar character = 0;
    float x = 0.0f, baseline = 0.0f, advanceEnd = 0.0f, height = 0.0f, horizontalScale = 1.0f;
    juce::Rectangle<float> ink, clip;
    int box = -1;
};

/** What a pass of the renderer is for. */
enum class Pass
{
    picture, ///< draws everything and notes the glyphs
    noted,   ///< notes the glyphs as the picture pass does, fills no pixel
    measure, ///< hands the painters fonts squeezed to a sliver (nothing is cut), draws nothing
    dry      ///< runs the painters as they are (their layout, their measuring), draws nothing
};

/** The software renderer, noting every glyph and every area tested against the clip (drawText
    and drawFittedText test their box first). */
class TextNotingRenderer : public ForwardingRenderer
{
public:
    TextNotingRenderer (const juce::Image& image, Pass pass) : ForwardingRenderer (image), pass (pass) {}

    bool clipRegionIntersects (const juce::Rectangle<int>& area) override
    {
        const bool hit = ForwardingRenderer::clipRegionIntersects (area);
        if (hit)
        {
            boxes.push_back (area.toFloat().transformedBy (state().transform.getTransform()));
            currentBox = (int) boxes.size() - 1;
        }
        return hit;
    }

    const juce::Font& getFont() override
    {
        if (pass != Pass::measure)
            return ForwardingRenderer::getFont();
        squeezed = state().font;
        squeezed.setHorizontalScale (state().font.getHorizontalScale() * 0.02f);
        return squeezed;
    }

    // Anything done between a box test and a glyph means the glyph did not come from a text drawn
    // in that box.
    void saveState() override { endBox(); ForwardingRenderer::saveState(); }
    void restoreState() override { endBox(); ForwardingRenderer::restoreState(); }
    void setOrigin (juce::Point<int> o) override { endBox(); ForwardingRenderer::setOrigin (o); }
    void addTransform (const juce::AffineTransform& t) override { endBox(); ForwardingRenderer::addTransform (t); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { endBox(); return ForwardingRenderer::clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { endBox(); return ForwardingRenderer::clipToRectangleList (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { endBox(); ForwardingRenderer::clipToPath (p, t); }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override { endBox(); if (drawing()) ForwardingRenderer::fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override { endBox(); if (drawing()) ForwardingRenderer::fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& r) override { endBox(); if (drawing()) ForwardingRenderer::fillRectList (r); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { endBox(); if (drawing()) ForwardingRenderer::fillPath (p, t); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { endBox(); if (drawing()) ForwardingRenderer::drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override { endBox(); if (drawing()) ForwardingRenderer::drawLine (l); }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& placement) override
    {
        if (pass != Pass::dry)
            note (glyphNumber, placement);
        if (drawing())
            ForwardingRenderer::drawGlyph (glyphNumber, placement);
    }

    std::vector<GlyphMark> marks;
    std::vector<juce::Rectangle<float>> boxes;

private:
    bool drawing() const noexcept { return pass == Pass::picture; }
    uikit::SoftwareRendererState& state() { return uikit::SoftwareRendererAccess::current (software()); }
    void endBox() noexcept { currentBox = -1; }

    /** A glyph's outline bounds at height 1, looked up once per face and glyph. */
    juce::Rectangle<float> outlineBounds (juce::Typeface& typeface, int glyphNumber)
    {
        const auto key = std::make_pair (&typeface, glyphNumber);
        if (const auto found = outlines.find (key); found != outlines.end())
            return found->second;
        juce::Path outline;
        typeface.getOutlineForGlyph (glyphNumber, outline);
        return outlines[key] = outline.getBounds();
    }

    std::map<std::pair<const juce::Typeface*, int>, juce::Rectangle<float>> outlines;

    void note (int glyphNumber, const juce::AffineTransform& placement)
    {
        const auto& font = state().font;
        auto typeface = font.getTypefacePtr();
        if (typeface == nullptr)
            return;
        const float h = font.getHeight(), squeezeFactor = font.getHorizontalScale();
        const auto toPicture = state().transform.getTransformWith (juce::AffineTransform::scale (h * squeezeFactor, h).followedBy (placement));
        const auto pixelScale = state().transform.getPhysicalPixelScaleFactor();

        GlyphMark mark;
        // The embedded faces are custom typefaces, whose glyph numbers are the characters.
        mark.character = dynamic_cast<juce::CustomTypeface*> (typeface.get()) != nullptr ? (juce::juce_wchar) glyphNumber : '?';
        const auto origin = state().transform.getTransformWith (placement);
        mark.x = origin.getTranslationX();
        mark.baseline = origin.getTranslationY();
        mark.height = h * pixelScale;
        mark.horizontalScale = squeezeFactor;
        const float advance = typeface->getStringWidth (juce::String::charToString (mark.character));
        mark.advanceEnd = mark.x + advance * h * squeezeFactor * pixelScale;
        mark.ink = outlineBounds (*typeface, glyphNumber).transformedBy (toPicture);
        mark.box = currentBox;
        if (state().clip != nullptr)
            mark.clip = state().clip->getClipBounds().toFloat();
        marks.push_back (mark);
    }

    const Pass pass;
    juce::Font squeezed;
    int currentBox = -1;
};

/** An image whose pixels nobody reads, for the passes that fill none (what painters copy into it
    past the renderer lands there and is dropped). One is kept from a pass to the next while the
    size holds: a window-sized image made afresh costs a page fault for every page the painters'
    copies touch (a roll at 200 % is ten megabytes), more than the copies themselves. JUCE deletes
    it at shutdown, before its leak checks. */
class UnreadPixels : public juce::DeletedAtShutdown
{
public:
    ~UnreadPixels() override { clearSingletonInstance(); }

    static juce::Image ofSize (int width, int height)
    {
        auto& kept = getInstance()->image;
        if (kept.getWidth() != width || kept.getHeight() != height)
            kept = juce::Image (juce::Image::ARGB, width, height, false);
        return kept;
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (UnreadPixels)

private:
    juce::Image image;
};

JUCE_IMPLEMENT_SINGLETON (UnreadPixels)

/** A box is known by where it lies and how many boxes of the same place came before it, so the
    two passes' boxes pair up even where one pass tested an area the other did not. */
using BoxKey = std::pair<juce::String, int>;

std::vector<BoxKey> boxKeys (const std::vector<juce::Rectangle<float>>& boxes)
{
    std::map<juce::String, int> seen;
    std::vector<BoxKey> keys;
    keys.reserve (boxes.size());
    for (const auto& b : boxes)
    {
        const auto place = b.toNearestInt().toString();
        keys.emplace_back (place, seen[place]++);
    }
    return keys;
}

/** A line and the box it was drawn in (-1: none). */
struct BoxedLine
{
    DrawnText line;
    int box = -1;
};

/** The marks grouped into lines: a new line at another box, baseline or size, or where the pen
    moves back. A gap wider than a thin space reads as a space. */
std::vector<BoxedLine> linesOf (const TextNotingRenderer& r)
{
    std::vector<BoxedLine> lines;
    const GlyphMark* previous = nullptr;
    for (const auto& m : r.marks)
    {
        const bool sameLine = previous != nullptr && previous->box == m.box && std::abs (previous->baseline - m.baseline) < 0.5f
                              && std::abs (previous->height - m.height) < 0.01f && m.x >= previous->x - 0.5f
                              && previous->clip == m.clip; // labels side by side in components of their own
        if (! sameLine)
        {
            BoxedLine boxed;
            boxed.box = m.box;
            boxed.line.height = m.height;
            boxed.line.horizontalScale = m.horizontalScale;
            boxed.line.ink = m.ink;
            boxed.line.clip = m.clip;
            if (m.box >= 0)
                boxed.line.box = r.boxes[(size_t) m.box];
            lines.push_back (boxed);
        }
        else if (m.x - previous->advanceEnd > 0.1f * m.height * m.horizontalScale)
            lines.back().line.text << ' ';
        auto& line = lines.back().line;
        line.text << juce::String::charToString (m.character);
        line.ink = line.ink.getUnion (m.ink);
        line.horizontalScale = juce::jmin (line.horizontalScale, m.horizontalScale);
        previous = &m;
    }
    return lines;
}

juce::String withoutSpaces (const juce::String& text)
{
    return text.removeCharacters (" \t\r\n");
}

/** Each box's lines, joined, by box key. */
std::map<BoxKey, juce::String> textByBox (const std::vector<BoxKey>& keys, const std::vector<BoxedLine>& lines)
{
    std::map<BoxKey, juce::String> out;
    for (const auto& boxed : lines)
        if (boxed.box >= 0)
        {
            auto& text = out[keys[(size_t) boxed.box]];
            text << (text.isEmpty() ? "" : " ") << boxed.line.text;
        }
    return out;
}
} // namespace

const DrawnText* RenderedTexts::find (const juce::String& text) const
{
    for (const auto& line : lines)
        if (line.text == text)
            return &line;
    return nullptr;
}

const DrawnText* RenderedTexts::findStarting (const juce::String& prefix) const
{
    for (const auto& line : lines)
        if (line.text.startsWith (prefix))
            return &line;
    return nullptr;
}

RenderedTexts renderWithTexts (juce::Component& root, const std::function<void()>& beforeEachPass, Pixels pixels)
{
    RenderedTexts out;
    const int width = juce::jmax (1, root.getWidth()), height = juce::jmax (1, root.getHeight());
    // Without pixels, the painters' own copies go to the unread image and the picture is left
    // unmade (no page of it touched).
    out.image = juce::Image (juce::Image::ARGB, width, height, pixels == Pixels::filled);
    TextNotingRenderer seen (pixels == Pixels::filled ? out.image : UnreadPixels::ofSize (width, height),
                             pixels == Pixels::filled ? Pass::picture : Pass::noted);
    if (beforeEachPass)
        beforeEachPass();
    {
        juce::Graphics g (seen);
        root.paintEntireComponent (g, true);
    }
    // Kept pictures are copied straight into the target image, past the renderer: the unseen pass
    // gets an image of its own.
    TextNotingRenderer measured (UnreadPixels::ofSize (width, height), Pass::measure);
    if (beforeEachPass)
        beforeEachPass();
    {
        juce::Graphics g (measured);
        root.paintEntireComponent (g, true);
    }

    const auto seenLines = linesOf (seen);
    const auto keys = boxKeys (seen.boxes);
    const auto asked = textByBox (boxKeys (measured.boxes), linesOf (measured));
    const auto drawn = textByBox (keys, seenLines);
    for (const auto& boxed : seenLines)
    {
        auto line = boxed.line;
        line.asked = line.text;
        if (boxed.box >= 0)
        {
            const auto key = keys[(size_t) boxed.box];
            if (const auto whole = asked.find (key); whole != asked.end() && withoutSpaces (drawn.at (key)) != withoutSpaces (whole->second))
            {
                line.cutShort = true;
                line.asked = whole->second;
            }
        }
        out.lines.push_back (line);
    }
    return out;
}
void paintWithoutPixels (juce::Component& root)
{
    TextNotingRenderer dry (UnreadPixels::ofSize (juce::jmax (1, root.getWidth()), juce::jmax (1, root.getHeight())), Pass::dry);
    juce::Graphics g (dry);
    root.paintEntireComponent (g, true);
}
} // namespace glimmerkey::test
