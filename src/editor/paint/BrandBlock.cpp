/*
 * Draws the logo and, to its right, the version above "MIDI FX", and works out how wide these
 * parts are. paintBrand takes its sizes from measure but adds the gaps before the text itself, so
 * the 14 s after the logo stands in both and must change in both. The logo's rectangle is left in
 * state.header.brandBounds. Gaps and logo grow with the UI scale, while the two fonts keep one
 * size.
 */
#include "editor/paint/BrandBlock.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorState.h"
#include "editor/paint/BrandLogo.h"
#include "prefs/Theme.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::editor
{
// Sized so the version's digits and the label's capitals stand at least 7 px tall at 100 %
// (at 10 and 8 they were 6 px, too small to read).
juce::Font BrandBlock::versionFont()
{
    return uikit::uiFontSemiBold (12.5f);
}

juce::Font BrandBlock::labelFont()
{
    return uikit::uiCondensedFontBold (9.5f);
}

BrandBlock::Metrics BrandBlock::measure (float s)
{
    Metrics m;
    // At scale 1 a unit is 11 / 193 = 0.057 px: the logo's 1888 units take 107.6 px, logoEnd falls
    // at 18 + 107.6 + 6 = 131.6 and textStart at 145.6.
    m.unit = 11.0f * s / 193.0f;
    m.logoEnd = 18.0f * s + 1888.0f * m.unit + 6.0f * s;
    m.textStart = m.logoEnd + 14.0f * s;
    const auto version = versionFont();
    m.vWidth = version.getStringWidthFloat ("v");
    m.versionWidth = version.getStringWidthFloat (versionText);
    m.versionHeight = version.getHeight();
    m.labelHeight = labelFont().getHeight();
    m.row = 2.0f * s + m.vWidth + m.versionWidth + 2.0f * s;
    return m;
}

juce::Colour BrandBlock::logoAccent (juce::Colour a, bool lightTopBar)
{
    const float r = a.getFloatRed(), gr = a.getFloatGreen(), b = a.getFloatBlue();
    // Brightness as the eye weighs it, 0 to 1, with green counting most. Pure green gives 0.83 and
    // turns near-black on a light header; pure red gives 0.49 and stays.
    const float perceived = std::sqrt (0.241f * r * r + 0.691f * gr * gr + 0.068f * b * b);
    return lightTopBar && perceived > 0.62f ? juce::Colour (0xff111111) : a;
}

juce::Rectangle<int> BrandBlock::paintBrand (juce::Graphics& g, PaintScene& scene)
{
    auto& state = scene.ctx.state;
    const auto& flags = state.layout.header.flags;
    const float s = scene.s;
    const float mid = (float) scene.hh / 2.0f;
    const auto a = logoAccent (scene.theme.accentColour(), ! scene.darkTopBar);
    const auto ink = scene.darkTopBar ? juce::Colours::white : juce::Colours::black;

    const auto m = measure (s);
    float x1 = 18.0f * s;
    juce::Rectangle<int> covered;
    // Cleared first, so no old rectangle remains when the logo is hidden or could not be built.
    state.header.brandBounds = {};
    if (auto* logo = scene.logo.get (a, ink, scene.topBar))
    {
        if (flags.brandShown)
        {
            const float shownWidth = flags.brandMarkOnly ? m.widthMark() : BrandLogo::width * m.unit;
            state.header.brandBounds = { 18.0f * s, mid - 0.9f * 11.0f * s, shownWidth, 1.8f * 11.0f * s };
            // For the mark alone the whole logo is still drawn and the clip cuts its wordmark off;
            // leaving this scope lifts the clip.
            juce::Graphics::ScopedSaveState keep (g);
            if (flags.brandMarkOnly)
                g.reduceClipRegion (state.header.brandBounds.expanded (1.0f, 0.0f).getSmallestIntegerContainer());
            // Scaled first, then moved, so the anchor lands at 18 s on the header's middle line.
            logo->draw (g, 1.0f,
                        juce::AffineTransform::scale (m.unit).translated (18.0f * s - BrandLogo::anchorX * m.unit,
                                                                          mid - BrandLogo::anchorY * m.unit));
            covered = state.header.brandBounds.getSmallestIntegerContainer();
        }
        x1 = m.logoEnd;
    }

    if (! (flags.brandShown && flags.brandNameShown) || flags.brandMarkOnly)
        return covered;

    // Equals textStart when there is a logo; without one x1 is still 18 s and the text starts at
    // 32 s.
    const float x0 = x1 + 14.0f * s;
    const float h1 = m.versionHeight, h2 = m.labelHeight;
    const float top = mid - (3.0f * s + h1 + h2) / 2.0f;
    auto text = [&g] (const juce::String& t, juce::Colour c, float x, float y, float w, float h) {
        g.setColour (c);
        g.drawText (t, juce::Rectangle<float> ((float) (int) x, (float) (int) y, w, h), juce::Justification::centredLeft, false);
    };
    g.setFont (versionFont());
    text ("v", a, x0 - 2.0f * s, top, m.vWidth + 1.0f, h1);
    text (versionText, ink, x0 + m.vWidth + 2.0f * s, top, m.versionWidth + 2.0f * s, h1);
    g.setFont (labelFont());
    const float labelW = labelFont().getStringWidthFloat ("MIDI FX");
    text ("MIDI FX", juce::Colour (scene.darkTopBar ? 0xfffbbf24 : 0xff111111), x0 + (m.row - labelW) / 2.0f,
          top + h1 + 3.0f * s, labelW + 4.0f * s, h2);
    const auto block = juce::Rectangle<float> (x0 - 2.0f * s, top, m.row + 2.0f * s, h1 + 3.0f * s + h2).getSmallestIntegerContainer();
    return covered.isEmpty() ? block : covered.getUnion (block);
}
} // namespace glimmerkey::editor
