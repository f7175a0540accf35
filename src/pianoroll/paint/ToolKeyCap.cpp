/*
 * Shows a key cap under a tool's button while its key is down, then raises it and fades it out.
 * show() starts or replaces the cap, step() moves it on with the timer, and draw() paints it and
 * records where it lies. They share one ToolKeyCapState from the registries, and the recorded area
 * is what a later tick repaints.
 */
#include "pianoroll/paint/ToolKeyCap.h"

#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/paint/RollIconPictures.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/core/RollPaintPasses.h"
#include "pianoroll/paint/ToolIcons.h"

#include <cmath>

namespace glimmerkey::pianoroll::toolkeycap
{
namespace
{
ToolKeyCapState& capOf (const RollContext& context)
{
    return context.registries.folderStates.get<ToolKeyCapState>();
}

void repaintCap (const RollContext& context, const ToolKeyCapState& cap)
{
    // No area is recorded until draw() has placed the cap, so until then the whole roll is
    // repainted.
    if (cap.drawnArea.isEmpty())
        context.host.repaintRoll();
    else
        context.host.repaintRollArea (cap.drawnArea.expanded (2));
}

const juce::Image& pictureOf (ToolKeyCapState& cap, int tool, bool pressed, float s)
{
    if (cap.pictureScale != s)
    {
        for (auto& p : cap.pictures)
            p = {};
        cap.pictureScale = s;
    }
    // Pressed caps follow the raised ones: with seven caps, tool 4 is at 4 raised and at 11
    // pressed.
    auto& picture = cap.pictures[(size_t) (tool + (pressed ? RollIconPictures::keyCapCount : 0))];
    if (! picture.isValid())
        picture = iconpictures::drawKeyCap (tool, pressed, s);
    return picture;
}
} // namespace

void show (const RollContext& context, int tool, int keyCode)
{
    auto& cap = capOf (context);
    const bool shown = juce::isPositiveAndBelow (tool, RollIconPictures::keyCapCount);
    // A tool without a cap goes on from here only to take away a cap that still shows.
    if (! shown && cap.tool < 0)
        return;
    if (cap.tool >= 0)
        repaintCap (context, cap); // the earlier cap goes, under another button maybe
    cap.tool = shown ? tool : -1;
    cap.keyCode = keyCode;
    cap.held = shown;
    cap.shownAtMs = context.nowMs();
    cap.releasedAtMs = 0;
    cap.opacity = shown ? 1.0f : 0.0f;
    cap.drawnArea = {};
    // A running timer is left alone: starting it again would put off its next tick at every key repeat.
    if (shown && ! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
    context.host.repaintRoll();
}

TickResult step (const RollContext& context)
{
    auto& cap = capOf (context);
    if (cap.tool < 0)
        return {};
    const auto now = context.nowMs();
    // A quick tap still shows pressed for 120 ms, as the key is not asked about before then.
    if (cap.held && now - cap.shownAtMs >= minimumPressMs && ! keyboardnotes::keyIsDown (cap.keyCode))
    {
        cap.held = false;
        cap.releasedAtMs = now;
        repaintCap (context, cap);
    }
    if (! cap.held)
    {
        const auto up = now - cap.releasedAtMs;
        // 750 ms after the key is found up, the fade is 150 of 300 ms in and the opacity is 0.5;
        // at 900 ms it reaches 0.
        const float opacity = up < raisedMs ? 1.0f : 1.0f - (float) (up - raisedMs) / (float) fadeMs;
        if (opacity <= 0.0f)
        {
            // This comes before the area is cleared, or the whole roll would be repainted.
            repaintCap (context, cap);
            cap.tool = -1;
            cap.opacity = 0.0f;
            cap.drawnArea = {};
            return {};
        }
        if (opacity != cap.opacity)
        {
            cap.opacity = opacity;
            repaintCap (context, cap);
        }
    }
    TickResult result;
    result.busy = true;
    return result;
}

juce::Rectangle<int> capBounds (juce::Rectangle<float> button, bool pressed, float s, int rollWidth)
{
    const auto size = iconpictures::keyCapSize (pressed, s);
    const float top = button.getBottom() + (pressed ? 8.0f : 6.0f) * s;
    const int x = juce::roundToInt (button.getCentreX() - (float) size.getWidth() * 0.5f);
    // In a roll narrower than the cap the inner jmax keeps the upper limit at 0, so the cap starts
    // at the left side.
    return size.withPosition (juce::jlimit (0, juce::jmax (0, rollWidth - size.getWidth()), x), juce::roundToInt (top));
}

juce::Rectangle<int> draw (const RollPaintContext& c, ToolKeyCapState& cap)
{
    const auto& strip = c.layout.transport;
    if (cap.tool < 0 || cap.tool >= juce::jmin (strip.count, ToolIconSet::count) || ! (strip.buttonWidth > 0.0f) || cap.opacity <= 0.0f)
    {
        cap.drawnArea = {};
        return {};
    }
    const float s = c.geometry.uiScale();
    const auto box = capBounds (toolButtonBounds (strip, cap.tool), cap.held, s, c.geometry.width());
    c.g.setOpacity (juce::jlimit (0.0f, 1.0f, cap.opacity));
    c.g.drawImageAt (pictureOf (cap, cap.tool, cap.held, s), box.getX(), box.getY());
    // Full opacity is put back so that a fading cap does not make later drawing faint.
    c.g.setOpacity (1.0f);
    // A tick repaints where either look of the cap lies (the pressed one sits lower).
    cap.drawnArea = box.getUnion (capBounds (toolButtonBounds (strip, cap.tool), ! cap.held, s, c.geometry.width()));
    return box;
}

void registerToolKeyCap (RollRegistries& r)
{
    // The paint pass holds this pointer, so the state must stay at its address while the pass is
    // bound.
    auto* cap = &r.folderStates.get<ToolKeyCapState>();
    r.timerSteps.bind ("toolKeyCap", step);
    r.paintPasses.bind (
        "toolKeyCap", [cap] (const RollPaintContext& c) { return draw (c, *cap); }, [cap] (const RollPaintContext&) { return cap->tool >= 0; });
}
} // namespace glimmerkey::pianoroll::toolkeycap
