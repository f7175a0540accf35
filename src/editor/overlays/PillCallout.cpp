/*
 * Sizes, draws and dismisses the callout beside the output-mode pill. A paint asks wanted, then
 * boxFor, and the resulting box feeds closeMarkFor and hintFor. No component is moved during the
 * paint itself: the click target follows in a posted message, and only when the box or the close
 * mark differs from the last one placed. dismiss sets the preference that makes wanted answer
 * false.
 */
#include "editor/overlays/PillCallout.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "editor/deferred/PostedJob.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
namespace
{
// Ordered from longest to shortest. hintFor takes the first that fits and boxFor measures the last
// as the minimum, so a new hint must keep this order.
const char* const hints[] = {
    "Keep this matched to your synth's bend range, or bends won't sound right. PW for non-MPE synths.",
    "Match this to your synth's bend range, or bends sound wrong. PW for non-MPE synths.",
    "Match this to your synth's bend range. PW for non-MPE synths.",
    "Match this to your synth's bend range.",
    "Match your synth's bend range.",
};

// Measuring in boxFor and hintFor and drawing in paintCallout share this font; a different one in
// any of them would make the fit tests wrong.
juce::Font hintFont()
{
    return uikit::uiFont (10.0f);
}

juce::Font titleFont()
{
    return uikit::uiFontBold (10.5f);
}

/** Stores what was drawn and places the click target over it, on a later message. */
void placeHitLater (EditorContext& ctx, juce::Rectangle<float> box, juce::Rectangle<float> close)
{
    auto& o = ctx.state.overlays;
    // Runs on every paint, so an unchanged layout must post nothing. The placed values are stored
    // at once rather than in the job, so a second paint before the job runs does not post it
    // twice.
    if (box == o.placedCalloutBox && close == o.placedCloseBounds)
        return;
    o.placedCalloutBox = box;
    o.placedCloseBounds = close;
    auto* views = &ctx.views;
    auto* overlays = &ctx.state.overlays;
    postWhileAlive (ctx.window, [views, overlays, box, close] (juce::AudioProcessorEditor&) {
        overlays->calloutCloseBounds = close;
        auto& hit = views->pillCalloutHit;
        hit.setBounds (box.getSmallestIntegerContainer());
        // Must follow setBounds, because the mark is made relative to the component's new corner.
        // A box at x 483.4 gives a component at 483, so a mark at 765.4 becomes 282.4.
        hit.closeMark = close.translated (-(float) hit.getX(), -(float) hit.getY());
        hit.setVisible (! box.isEmpty());
    });
}
} // namespace

juce::Rectangle<float> PillCallout::boxFor (float leftGroupEnd, juce::Rectangle<int> pill, int bandHeight, float s)
{
    const float start = leftGroupEnd + 10.0f * s;
    // Leaves a 10 s gap before the pill plus 7 s for the arrow that sticks out of the box. With s
    // = 1, a left group ending at 400 and a pill at 800, the room runs from 410 to 783; the width
    // is capped at 300, so the box starts at 483.
    const float end = (float) pill.getX() - 10.0f * s - 7.0f * s;
    const float width = juce::jmin (end - start, 300.0f * s);
    // Shown only where its shortest hint fits whole beside the close mark (a cut hint reads as
    // a fault, and the pill says the same on hover).
    const float shortestHint = hintFont().getStringWidthFloat (hints[std::size (hints) - 1]);
    // The sum mirrors the text area in paintCallout: 8 s padding on both sides and 18 s for the
    // close mark, then 4 s + 1 to spare. A negative width, when the header parts overlap, ends
    // here too.
    if (width < juce::jmax (125.0f * s, shortestHint + 8.0f * s * 2.0f + 18.0f * s + 4.0f * s + 1.0f))
        return {};
    const float height = juce::jmin (40.0f * s, (float) (int) (48.0f * s) - 6.0f * s);
    juce::ignoreUnused (bandHeight);
    return { end - width, (float) pill.getCentreY() - height / 2.0f, width, height };
}

juce::Rectangle<float> PillCallout::closeMarkFor (juce::Rectangle<float> box, float s)
{
    // Takes 18 s from the box's right edge in all, the same 18 s that boxFor reserves.
    return { box.getRight() - 14.0f * s - 4.0f * s, box.getY() + 3.0f * s, 14.0f * s, 14.0f * s };
}

juce::String PillCallout::hintFor (float width, float s)
{
    const auto font = hintFont();
    for (const auto* hint : hints)
        if (font.getStringWidthFloat (hint) <= width)
            return hint;
    return hints[std::size (hints) - 1];
}

bool PillCallout::wanted (EditorContext& ctx)
{
    const auto& pill = ctx.views.outputModePill;
    return ! ctx.services.preferences.pillCalloutDismissed && pill.isVisible() && ! pill.getBounds().isEmpty()
           && ctx.state.tab == Tab::roll && ! ctx.parts.isAnyOverlayOpen();
}

juce::Rectangle<int> PillCallout::paintCallout (juce::Graphics& g, PaintScene& scene)
{
    auto& ctx = scene.ctx;
    const float s = scene.s;
    juce::Rectangle<float> box;
    if (wanted (ctx))
    {
        const float leftEnd = juce::jmax (ctx.state.layout.header.leftGroupWidth, ctx.state.header.brandBounds.getRight());
        box = boxFor (leftEnd, ctx.views.outputModePill.getBounds(), scene.hh, s);
    }
    // Stored even when empty, so the state never keeps the box of a callout that is no longer
    // drawn.
    ctx.state.overlays.calloutBox = box;
    if (box.isEmpty())
    {
        // Empty bounds hide the click target; without this call it would go on taking clicks after
        // the callout has gone.
        placeHitLater (ctx, {}, {});
        return {};
    }

    const auto accent = ctx.services.themes.accent();
    juce::Path shape;
    shape.addRoundedRectangle (box.expanded (1.5f), 6.0f);
    g.setColour (accent.withAlpha (0.18f));
    g.fillPath (shape);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf8060a12), 0.0f, box.getY(), juce::Colour (0xf80e1220), 0.0f,
                                             box.getBottom(), false));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (accent.withAlpha (0.7f));
    g.drawRoundedRectangle (box, 6.0f, 1.0f);
    juce::Path arrow;
    const float midY = box.getCentreY();
    arrow.addTriangle (box.getRight(), midY - 5.0f * s, box.getRight(), midY + 5.0f * s, box.getRight() + 7.0f * s, midY);
    g.setColour (accent.withAlpha (0.9f));
    g.fillPath (arrow);

    const auto close = closeMarkFor (box, s);
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (11.0f));
    g.drawText (juce::String::fromUTF8 ("\xe2\x9c\x95"), close, juce::Justification::centred);

    auto text = box.reduced (8.0f * s, 3.0f * s).withTrimmedRight (close.getWidth() + 4.0f * s);
    const auto title = titleFont();
    const juce::String longTitle ("Output mode & bend range");
    g.setFont (title);
    // A dark accent is brightened for the title, which would be hard to read on the near-black
    // fill.
    g.setColour (accent.getBrightness() < 0.45f ? accent.brighter (0.6f) : accent);
    // removeFromTop leaves only the lower half in text, where the hint goes next. It does not
    // change the width, so the order in which the arguments are evaluated does not matter.
    g.drawText (title.getStringWidthFloat (longTitle) <= text.getWidth() ? longTitle : juce::String ("Bend range"),
                text.removeFromTop (text.getHeight() / 2.0f), juce::Justification::bottomLeft, false);
    g.setFont (hintFont());
    g.setColour (juce::Colour (0xffe2e8f0));
    g.drawText (hintFor (text.getWidth(), s), text, juce::Justification::topLeft, false);

    placeHitLater (ctx, box, close);
    // The union starts 1.5 left of the box, so the added 1.5 of width puts the right edge exactly
    // on the arrow's tip: a box from 483 to 783 at s = 1 gives 481.5 to 790 before rounding
    // outwards.
    return box.getUnion (box.expanded (1.5f)).withWidth (box.getWidth() + 7.0f * s + 1.5f).getSmallestIntegerContainer();
}

void PillCallout::dismiss (EditorContext& ctx)
{
    ctx.services.preferences.pillCalloutDismissed = true;
    ctx.services.preferences.save();
    ctx.state.overlays.calloutCloseBounds = {};
    // Hidden right away instead of waiting for the next paint to post it.
    ctx.views.pillCalloutHit.setVisible (false);
    ctx.window.repaint();
}
} // namespace glimmerkey::editor
