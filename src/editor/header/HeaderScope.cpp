/*
 * Turns the processor's scope feed into a small live trace. The timer calls tick, which gathers
 * the feed, the note frequencies and the sounding pitches into one input record, lets the tracker
 * choose the window to show, and repaints only when the tracker asks for it. paint reads the
 * tracker's samples, position and gain without changing them, so both belong on the message
 * thread. The preferences are read anew on each tick and paint, so a menu choice takes effect
 * without being handed over.
 */
#include "editor/header/HeaderScope.h"

#include "editor/deferred/MemoryRefusal.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "windows/oscilloscope/ScopeInputs.h"
#include "uikit/MenuPlacement.h"

#include <cmath>

namespace glimmerkey::editor
{
HeaderScope::HeaderScope (prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse)
    : preferences (preferencesToUse), themes (themesToUse)
{
    setTooltip ("Output waveform, locked to the lowest note - click: open a Visualizer (O), right-click: settings");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

HeaderScope::~HeaderScope()
{
    // Ends the ticks before the members they use are destroyed.
    stopTimer();
}

// Takes ownership and drops the former inputs. The feed is not switched on here; the next tick
// does that.
void HeaderScope::setInputs (std::unique_ptr<windows::ScopeInputs> scopeInputs)
{
    inputs = std::move (scopeInputs);
}

void HeaderScope::setStatus (const juce::String& text, juce::Colour colour)
{
    // An unchanged status costs no repaint, so callers may set it as often as they like.
    if (text == statusText && colour == statusColour)
        return;
    statusText = text;
    statusColour = colour;
    repaint();
}

void HeaderScope::setStatusLabelWidth (float width)
{
    // The comparison is with the last accepted width, so small steps add up: from 40.0 a change to
    // 40.4 is ignored, but a following 40.6 is taken.
    if (std::abs (width - statusLabelWidth) <= 0.5f)
        return;
    statusLabelWidth = width;
    repaint();
}

void HeaderScope::startDisplay (int intervalMs)
{
    if (inputs != nullptr)
        inputs->setFeedEnabled (true);
    track.restart();
    // The interval is kept at 1 ms or more, whatever the caller passes.
    startTimer (juce::jmax (1, intervalMs));
    repaint();
}

void HeaderScope::tick()
{
    // The timer runs it from the message loop, outside any input's refusal: a tick that runs out
    // of memory (what sounds under the play head read again after an edit of a big sketch) is
    // refused by the window, with its warning, instead of ending the app; the next tick tries
    // again.
    outOfMemory::refusing (*this, [this] {
        if (inputs == nullptr)
            return;
        // Asked for on each tick, so inputs that were set after startDisplay get their feed as
        // well.
        inputs->setFeedEnabled (true);
        HeaderScopeInputs in;
        in.feed = &inputs->feed();
        in.frequencies = inputs->pitches();
        in.sampleRate = inputs->sampleRate();
        in.nowMs = nowMs ? nowMs() : juce::Time::getMillisecondCounterHiRes();
        // Without this callback the pitch list stays empty and the tracker locks to the single
        // note instead of the chord.
        if (soundingPitches)
            in.soundingPitches = soundingPitches();
        const auto repaintWanted = track.tick (in, HeaderScopeSettings::from (preferences));
        // When the tracker sees nothing new to draw, it leaves the decision to the hover state,
        // which only the component knows.
        if (repaintWanted == HeaderScopeTracker::Repaint::now
            || (repaintWanted == HeaderScopeTracker::Repaint::ifHovered && isMouseOver()))
            repaint();
    });
}

void HeaderScope::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        showSettingsMenu();
    else if (onOpenVisualizer)
        onOpenVisualizer();
}

void HeaderScope::showSettingsMenu()
{
    auto menu = headerScopeMenu (preferences);
    // The menu answers asynchronously, when the scope may already be gone; the SafePointer then
    // reads null and the choice is dropped.
    juce::Component::SafePointer<HeaderScope> safe (this);
    auto result = [safe] (int id) {
        if (safe != nullptr && id != 0)
            outOfMemory::refusing (*safe, [&] { safe->menuChosen (id); });
    };
    if (presentMenu)
        presentMenu (menu, std::move (result));
    else
        menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, *this), std::move (result));
}

// The choice is stored and saved first, so the callbacks below already see the new preference.
void HeaderScope::menuChosen (int id)
{
    const auto effect = applyHeaderScopeMenuChoice (id, preferences);
    if (effect.resetLock)
        track.resetLock();
    // A callback may destroy the scope. An id sets at most one of the three callback flags, so
    // after such a call the remaining tests stop at the local effect, and only this pointer
    // decides on the repaint.
    juce::Component::SafePointer<HeaderScope> safe (this);
    if (effect.openVisualizer && onOpenVisualizer)
        onOpenVisualizer();
    if (effect.tuningSnap && onTuningSnap)
        onTuningSnap();
    if (effect.hide && onHide)
        onHide();
    if (safe != nullptr)
        repaint();
}

juce::Colour HeaderScope::traceColour (const HeaderScopeSettings& settings) const
{
    const auto accent = themes.accent();
    if (! settings.volumeColour)
        return accent;
    // The peak before gain, so the colour tells the real level even when automatic gain enlarges a
    // quiet signal. A peak of 0.25 lies halfway from accent to amber, 0.75 halfway from amber to
    // red.
    const float peak = juce::jlimit (0.0f, 1.0f, track.windowPeak);
    const juce::Colour amber (0xfffbbf24), red (0xffef4444);
    return peak < 0.5f ? accent.interpolatedWith (amber, 2.0f * peak) : amber.interpolatedWith (red, 2.0f * (peak - 0.5f));
}

void HeaderScope::paint (juce::Graphics& g)
{
    const auto& theme = themes;
    const float s = preferences.uiScaleFactor();
    const float W = (float) getWidth(), H = (float) getHeight();
    const bool hovered = isMouseOver();
    const auto settings = HeaderScopeSettings::from (preferences);

    const auto panel = uikit::roundedTabPath (getLocalBounds().toFloat().reduced (0.5f), 4.0f, 7.0f);
    const auto top = theme.buttonFill (juce::Colour (hovered ? 0xe8101722u : 0xe0080c14u), hovered);
    const auto bottom = hovered ? juce::Colour (0xf0060d18u) : theme.buttonEdge (juce::Colour (0xf0040810u));
    g.setGradientFill (juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, H, false));
    g.fillPath (panel);
    // Asks the theme what it makes of a dark fill: a bright answer means a light skin, where the
    // top edge line must be black to show. The unhovered fill is tested, so hovering cannot flip
    // the line.
    const bool lightButtons = theme.buttonFill (juce::Colour (0xe0080c14u), false).getBrightness() > 0.5f;
    g.setColour (lightButtons ? juce::Colours::black.withAlpha ((juce::uint8) 0x10) : juce::Colours::white.withAlpha ((juce::uint8) 0x15));
    g.fillRect (juce::Rectangle<float> (4.5f, 1.0f, juce::jmax (0.0f, W - 9.0f), 1.0f));
    g.setColour (hovered ? theme.accent().withAlpha ((juce::uint8) 0xcc) : theme.buttonHighlight (juce::Colour (0xff475569u)));
    g.strokePath (panel, juce::PathStrokeType (0.8f));

    float labelWidth = 0.0f;
    if (statusText.isNotEmpty())
    {
        const auto font = uikit::uiFontSemiBold (9.0f);
        // Room for the dot (6), the gap (4) and 2 px of slack beside the text. At scale 1 a text
        // of 40 px gives 52, and the text itself gets 42.
        labelWidth = statusLabelWidth > 0.0f ? statusLabelWidth : font.getStringWidthFloat (statusText) + 10.0f * s + 2.0f;
        const float x = W - 9.0f * s - labelWidth, dot = 6.0f * s;
        g.setColour (statusColour);
        g.fillEllipse (x, (H - dot) / 2.0f, dot, dot);
        g.setColour (statusColour.withAlpha ((juce::uint8) 0xd9));
        g.setFont (font);
        g.drawText (statusText, juce::Rectangle<float> (x + dot + 4.0f * s, 0.0f, juce::jmax (0.0f, labelWidth - dot - 4.0f * s), H),
                    juce::Justification::centredLeft, false);
    }

    // What the label leaves over: at W = 200, scale 1 and a label of 52 the trace gets 187 - 63 =
    // 124 px, from 6.5 to 130.5, and the status dot starts at 139.
    float width = (W - 1.0f) - 12.0f;
    if (statusText.isNotEmpty())
        width -= 11.0f * s + labelWidth;
    // y0 works out as half the height. With H = 29, usable is 20 and the trace may swing 0.42 * 20
    // = 8.4 px either way.
    const float usable = (H - 1.0f) - 8.0f, y0 = usable / 2.0f + 4.5f;
    if (width < 2.0f)
        return;
    const juce::Rectangle<float> region (6.5f, 0.0f, width, H);
    // The clip keeps the wide strokes off the label; the saved state restores it on return.
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (region.getSmallestIntegerContainer());
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x16));
    g.fillRect (juce::Rectangle<float> (region.getX(), std::floor (y0), width, 1.0f));
    // With no window yet, as in the beat view before its first snapshot, only the zero line shows.
    if (track.count > 1 && track.windowLength > 1)
        drawTrace (g, region, y0, 0.42f * usable, settings, hovered);
}

// Draws the tracker's window across the region in one of three ways: an interpolated line when
// there are few samples per pixel, a line through each column's extremes when there are many, or a
// filled envelope.
void HeaderScope::drawTrace (juce::Graphics& g, juce::Rectangle<float> region, float y0, float deflection,
                             const HeaderScopeSettings& settings, bool hovered) const
{
    const float gain = settings.gain != 0 ? (float) settings.gain : track.autoGain;
    const float width = region.getWidth();
    // Samples per pixel column; it decides between the drawing methods below.
    const double v = track.windowLength / (double) width;
    const auto colour = traceColour (settings);
    // Index of the window's start within the sample buffer. It keeps its fraction, which lets a
    // locked trace stand still to less than one sample.
    const double origin = track.displayStart - track.samplesBasePosition;
    const auto& x = track.samples;
    const int n = track.count;
    // Interpolates between neighbouring samples; positions outside the buffer read as silence.
    auto valueAt = [&] (double position) {
        const int i = (int) std::floor (position);
        if (i < 0 || i >= n)
            return 0.0f;
        const float a = x[(size_t) i], b = i + 1 < n ? x[(size_t) i + 1] : a;
        return a + (b - a) * (float) (position - i);
    };
    auto yOf = [&] (float value) { return y0 - juce::jlimit (-1.0f, 1.0f, value * gain) * deflection; };
    // A wide faint stroke under a thin full one gives the line its glow.
    auto stroke = [&] (const juce::Path& p) {
        g.setColour (colour.withAlpha ((juce::uint8) 0x38));
        g.strokePath (p, juce::PathStrokeType (2.6f));
        g.setColour (colour);
        g.strokePath (p, juce::PathStrokeType (1.1f));
    };

    const int columns = (int) width;
    // True when one period covers at least 6 px. Outside the locked view the period is 0, so only
    // v < 1.5 selects the plain line there: 60 ms at 44100 Hz on 124 px is 21 samples per pixel
    // and goes by columns.
    const bool periodWide = track.displayedPeriod * width / track.windowLength >= 6.0;
    if (settings.style == 0 && (v < 1.5 || (v < 12.0 && periodWide)))
    {
        juce::Path p;
        for (int i = 0; i < columns; ++i)
        {
            const float y = yOf (valueAt (origin + i * v));
            if (i == 0)
                p.startNewSubPath (6.5f, y);
            else
                p.lineTo ((float) i + 6.5f, y);
        }
        stroke (p);
        return;
    }

    // Each column's extremes, in time order, so that a dense window still shows its envelope.
    juce::Path line, upper, lower;
    std::vector<juce::Point<float>> tops, bottoms;
    tops.reserve ((size_t) columns);
    bottoms.reserve ((size_t) columns);
    for (int i = 0; i < columns; ++i)
    {
        const double start = origin + i * v;
        // At least one sample per column, so that a filled trace has no gaps when v is below 1.
        const int from = (int) std::floor (start), to = std::max (from + 1, (int) std::floor (start + v));
        float lo = 0.0f, hi = 0.0f;
        int loAt = from, hiAt = from;
        bool any = false;
        for (int k = std::max (0, from); k < std::min (n, to); ++k)
        {
            const float value = juce::jlimit (-1.0f, 1.0f, x[(size_t) k] * gain);
            if (! any || value < lo) { lo = value; loAt = k; }
            if (! any || value > hi) { hi = value; hiAt = k; }
            any = true;
        }
        float yHi = y0 - hi * deflection, yLo = y0 - lo * deflection;
        // A flat column is widened to 1 px around its middle, else silence would have no visible
        // height.
        if (yLo - yHi < 1.0f)
        {
            const float mid = (yLo + yHi) / 2.0f;
            yHi = mid - 0.5f;
            yLo = mid + 0.5f;
        }
        auto xOf = [&] (int k) { return 6.5f + (float) ((k - origin) / v); };
        if (settings.style == 0)
        {
            // The earlier extreme comes first, so the line runs forward in time within the column
            // as well.
            const juce::Point<float> first { xOf (std::min (loAt, hiAt)), loAt <= hiAt ? yLo : yHi };
            const juce::Point<float> second { xOf (std::max (loAt, hiAt)), loAt <= hiAt ? yHi : yLo };
            if (i == 0)
                line.startNewSubPath (first);
            else
                line.lineTo (first);
            line.lineTo (second);
        }
        else
        {
            // Both edges are held to the zero line, so a column wholly above or below it is still
            // filled down or up to it.
            tops.push_back ({ (float) i + 6.5f, std::min (yHi, y0) });
            bottoms.push_back ({ (float) i + 6.5f, std::max (yLo, y0) });
        }
    }
    if (settings.style == 0)
    {
        stroke (line);
        return;
    }
    juce::Path shape;
    for (size_t i = 0; i < tops.size(); ++i)
        i == 0 ? shape.startNewSubPath (tops[i]) : shape.lineTo (tops[i]);
    // Goes back along the lower edge from right to left, so the two edges enclose one shape. The
    // decrement inside the test lets the unsigned index stop after 0.
    for (size_t i = bottoms.size(); i-- > 0;)
        shape.lineTo (bottoms[i]);
    shape.closeSubPath();
    g.setColour (colour.withAlpha (hovered ? 0.95f : 0.85f));
    g.fillPath (shape);
    g.setColour (colour.withAlpha (hovered ? 1.0f : 0.95f));
    g.strokePath (shape, juce::PathStrokeType (0.8f));
}
} // namespace glimmerkey::editor
