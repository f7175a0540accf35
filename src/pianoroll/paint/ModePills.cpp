/*
 * Lays out and paints the row of small status labels for tuning, snapping, grid division, points
 * and scale lock. One layout function decides which pills exist, their text and their places, and
 * both the painting and the registering of hit targets go through it with inputs read from the
 * same state, so what is drawn and what can be clicked agree. Colours are filled in just for
 * painting, as they do not affect the layout.
 */
#include "pianoroll/paint/ModePills.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/TimeGrid.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintFrame.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// Used for the text of switched-off pills and for the dots between pills.
const juce::Colour offColour (0xff64748b);

// Asked inside the layout, so a hidden strip is neither painted nor given hit targets.
bool stripHidden (const RollState& state)
{
    const auto& panels = state.panels;
    const auto open = [&state] (const char* modal) { return isModalOpen (state, modal); };
    return panels.quickStartShown || open ("design") || open ("preferences") || open ("camera") || open ("export")
           || panels.helpShown || state.tool.tool == toolPerform || panels.expression.open;
}

/** What the pills show; their colours are the painter's, from its theme store. */
ModePillInputs inputsNow (const RollState& state, const RollGeometry& geometry, const prefs::Preferences& prefs)
{
    ModePillInputs in;
    // A bar length that is zero, negative or not finite is replaced by four beats before the grid
    // is built from it.
    double bpb = state.time.beatsPerBar();
    if (! (std::isfinite (bpb) && bpb > 0.0))
        bpb = 4.0;
    in.divisionsPerBeat = TimeGrid (state.grid, geometry.pixelsPerBeat(), prefs.autoGridDensity, bpb, &state.groove.current)
                              .divisionsPerBeat();
    in.showPitchPoints = prefs.showPitchPoints;
    in.altDown = state.hover.altDown;
    in.ctrlDown = state.hover.ctrlDown;
    return in;
}
} // namespace

// Names a division as a fraction of a whole note, taking a beat as a quarter: 4 a beat is "1/16",
// and 6 a beat in triplets is "1/16T". Zero or less means a step of no beat division, shown as
// "Bar".
juce::String divisionLabel (int d, bool triplet)
{
    if (d <= 0)
        return "Bar";
    if (triplet)
        return d == 1 ? juce::String ("1/4") : "1/" + juce::String ((d / 3) * 8) + "T"; // three a beat are eighth triplets
    return "1/" + juce::String (4 * d);
}

juce::String gridDivisionLabel (const RollState& state, int divisionsPerBeat)
{
    // A dotted grid is named from the setting rather than from the divisions: setting 3 gives 4 <<
    // 2, so "1/16D". The n > 0 test also keeps the shift count from going negative. A negative
    // setting is the automatic one and gets the prefix.
    const int n = TimeGrid::validSetting (state.grid.gridSetting);
    if (state.grid.dotted && n > 0)
        return "1/" + juce::String (4 << (n - 1)) + "D";
    const auto label = divisionLabel (divisionsPerBeat, state.grid.triplet);
    return n >= 0 ? label : "Auto " + label;
}

// Pills are placed from left to right in the order they are added; the kind is an identifier for
// the hit target, not a position. textLeft receives the x of the first pill's text, or 0 when the
// result is empty.
std::vector<ModePill> layoutModePills (const RollState& state, const RollGeometry& geometry, const ModePillInputs& in,
                                       float& textLeft)
{
    std::vector<ModePill> pills;
    textLeft = 0.0f;
    if (stripHidden (state) || ! geometry.hasGrid())
        return pills;
    const auto& grid = state.grid;
    // A held Alt or Ctrl shows its snap as off while the stored setting stays as it is. It never
    // turns a snap on.
    const bool timeOn = grid.timeSnap && ! in.altDown;
    const bool pitchOn = grid.pitchSnap && ! in.ctrlDown;
    const auto onOff = [&] (bool on) { return on ? in.playColour : offColour; };
    const int edo = grid.edo;
    const auto add = [&pills] (int kind, const juce::String& text, juce::Colour colour, bool dimmed) {
        ModePill p;
        p.kind = kind;
        p.text = text;
        p.colour = colour;
        p.dimmed = dimmed;
        pills.push_back (p);
    };
    add (7, edo < 2 || edo == 12 ? juce::String ("12-TET") : juce::String (edo) + "-EDO", in.accent, false);
    add (1, timeOn ? "Time Snap" : "Time Snap OFF", onOff (timeOn), ! timeOn);
    add (6, gridDivisionLabel (state, in.divisionsPerBeat), onOff (timeOn), ! timeOn);
    add (2, pitchOn ? "Pitch Snap" : "Pitch Snap OFF", onOff (pitchOn), ! pitchOn);
    add (4, in.showPitchPoints ? "Points" : "Points OFF", onOff (in.showPitchPoints), ! in.showPitchPoints);
    if (grid.tuningSnap && grid.snapTuning != nullptr)
    {
        // Keeps a long tuning name from stretching the strip: 25 characters become the first 18
        // and an ellipsis.
        auto name = grid.snapTuning->name;
        if (name.length() > 20)
            name = name.substring (0, 18) + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
        add (5, juce::String (juce::CharPointer_UTF8 ("\xe2\x99\xab ")) + name, amber, false);
    }
    if (state.scale.highlight && state.scale.lock)
        add (3, "Scale Lock", amber, false);

    const float S = geometry.uiScale();
    const auto font = uikit::uiFontSemiBold (11.0f);
    float total = 0.0f;
    for (auto& p : pills)
        total += p.textWidth = std::ceil (textWidth (font, p.text));
    // Five pills are added unconditionally, so the unsigned size minus one cannot wrap.
    total += (float) (pills.size() - 1) * 16.0f * S;

    const float W = (float) geometry.width();
    const float right = geometry.noteGridArea().getRight();
    const float y = geometry.modePillsY() - 20.0f * S;
    // The text normally ends 46 * S left of the note grid's right edge, and at least 10 * S inside
    // the view. With S = 1, a width of 1000, a grid edge at 980 and a total of 400, x is 534 and
    // the text ends at 934.
    float x = W - total - juce::jmax (W - (right - 32.0f * S) + 14.0f * S, 10.0f * S);
    // Staying clear of the expression strip takes precedence, even if the pills then move further
    // right.
    x = juce::jmax (x, state.panels.expression.stripRight + 8.0f * S);
    textLeft = x;
    for (auto& p : pills)
    {
        // The box reaches 4 * S past the text on both sides, leaving 8 * S of the 16 * S gap
        // between neighbours unclaimed.
        p.hit = { x - 4.0f * S, y - 4.0f * S, p.textWidth + 8.0f * S, 24.0f * S };
        x += p.textWidth + 6.0f * S + 4.0f * S + 6.0f * S;
    }
    return pills;
}

// Returns the whole pixels the strip touches, or an empty rectangle when nothing was drawn.
juce::Rectangle<int> drawModePills (const RollPaintContext& c)
{
    const auto& geo = c.geometry;
    auto in = inputsNow (c.state, geo, c.preferences);
    in.accent = c.themes.accent();
    in.playColour = c.themes.playColour();
    in.showPitchPoints = c.preferences.showPitchPoints;
    float x = 0.0f;
    const auto pills = layoutModePills (c.state, geo, in, x);
    if (pills.empty())
        return {};
    auto& g = c.g;
    const float S = geo.uiScale();
    const float y = geo.modePillsY() - 20.0f * S;
    float total = (float) (pills.size() - 1) * 16.0f * S;
    for (const auto& p : pills)
        total += p.textWidth;
    const juce::Rectangle<float> strip (x - 8.0f * S, y - 4.0f * S, total + 16.0f * S, 24.0f * S);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 217));
    g.fillRoundedRectangle (strip, 4.0f * S);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 48));
    g.drawRoundedRectangle (strip.reduced (0.5f), 4.0f * S, 1.0f);
    // Must be the font the layout measured with, or the text would not fit its width.
    g.setFont (uikit::uiFontSemiBold (11.0f));
    for (std::size_t i = 0; i < pills.size(); ++i)
    {
        const auto& p = pills[i];
        g.setColour (p.colour.withAlpha ((juce::uint8) (p.dimmed ? 128 : 255)));
        // The extra 4 * S makes up for the fractions the integer casts drop, which could otherwise
        // shorten the text with an ellipsis.
        g.drawText (p.text, juce::Rectangle<int> ((int) x, (int) y, (int) (4.0f * S + p.textWidth), (int) (16.0f * S)),
                    juce::Justification::centredLeft, true);
        if (i + 1 == pills.size())
            break;
        // Gap, dot and gap add up to the 16 * S the layout advances by; a change here must be made
        // there too, or the text drifts off its hit boxes.
        x += p.textWidth + 6.0f * S;
        g.setColour (offColour.withAlpha ((juce::uint8) 128));
        g.fillEllipse (x, y + 6.0f * S, 4.0f * S, 4.0f * S);
        x += 4.0f * S + 6.0f * S;
    }
    return strip.getSmallestIntegerContainer();
}

void layoutModePillTargets (const RollState& state, const RollGeometry& geometry, const prefs::Preferences& preferences, RollLayout& layout)
{
    float left = 0.0f;
    for (const auto& p : layoutModePills (state, geometry, inputsNow (state, geometry, preferences), left))
        layout.addTarget ("modePill", p.hit, p.kind);
}
} // namespace glimmerkey::pianoroll
