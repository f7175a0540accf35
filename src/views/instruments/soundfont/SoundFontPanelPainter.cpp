/*
 * Paints the whole SoundFont panel from three read-only inputs: sound values come from the player,
 * positions from the layout, and pointer, drag and status from the panel state. paint() works from
 * the header through the preset list and knobs to the notes, and later drawing covers earlier
 * drawing. The layout has to be computed for the same player and state beforehand, since the
 * preset count, first row, thumb and slider track are taken from it as they stand. Some text and
 * decoration positions are literals here that have to stay in step with the layout's rectangles.
 */
#include "views/instruments/soundfont/SoundFontPanelPainter.h"

#include "instruments/SoundFontControls.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "views/instruments/common/InstrumentCanvas.h"

#include <cmath>

namespace glimmerkey::views
{
namespace
{
using Rect = juce::Rectangle<float>;
const juce::Colour help (0xff7c8aa0), bendBlue (0xff38bdf8), pitchViolet (0xffa78bfa), dimLabel (0xff8fa0b5);

juce::Font regular (float size) { return scaleFontForUi (uikit::uiFont (size)); }
juce::Font semiBold (float size) { return scaleFontForUi (uikit::uiFontSemiBold (size)); }
juce::Font condensed (float size) { return scaleFontForUi (uikit::uiCondensedFontSemiBold (size)); }

// Shows a choice or button in one colour: the outline at 60% alpha (0x99) and the label are drawn
// either way, and only a lit pill gets the 20% fill (0x33) behind them.
void drawPillButton (juce::Graphics& g, Rect r, const juce::String& label, juce::Colour colour, bool lit)
{
    if (lit)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x33));
        g.fillRoundedRectangle (r, 4.0f);
    }
    g.setColour (colour.withAlpha ((juce::uint8) 0x99));
    g.drawRoundedRectangle (r, 4.0f, 1.0f);
    g.setColour (colour);
    g.setFont (semiBold (10.0f));
    g.drawText (label, r.toNearestInt(), juce::Justification::centred, true);
}

void drawSectionHeader (juce::Graphics& g, float x, float y, const juce::String& title, juce::Colour colour, float length)
{
    g.setColour (colour);
    g.fillRoundedRectangle (x, y + 2.0f, 3.0f, 10.0f, 1.5f);
    const auto font = condensed (10.5f);
    g.setFont (font);
    g.setColour (juce::Colour (0xffa8b8ce));
    g.drawText (title, Rect (x + 10.0f, y, 160.0f, 14.0f), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0x14ffffffu));
    // The rule starts 6 units after the title, which itself begins at x + 10. The width is
    // measured with the font the title was drawn in, so changing one font without the other would
    // run the line into the text or leave a gap.
    g.drawLine (x + font.getStringWidthFloat (title) + 16.0f, y + 7.0f, x + length, y + 7.0f, 1.0f);
}

void drawLine (juce::Graphics& g, const juce::String& text, Rect r, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (regular (10.5f));
    // The last argument lets JUCE shorten text that is too wide for r with an ellipsis.
    g.drawText (text, r, juce::Justification::centredLeft, true);
}

// Draws only the rows in view, starting at the layout's first row, then the scrollbar thumb. Row i
// on screen is preset firstRow + i, and that sum is what gets compared with the selection,
// numbered and named.
void drawPresetList (juce::Graphics& g, const instruments::SoundFontControls& player, const SoundFontPanelLayout& l, const SoundFontPanelState& s,
                     juce::Colour accent)
{
    const int n = l.presetCount, k = l.firstRow;
    {
        // Limits the clip and font changes to this block, so the thumb and everything painted
        // later start from the caller's graphics state.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (l.list.toNearestInt());
        g.setFont (regular (11.5f));
        const float textRight = l.rowsRight();
        const int selected = player.getPresetIndex();
        for (int i = 0; i < l.visibleRows && k + i < n; ++i)
        {
            const float y = SoundFontPanelLayout::firstRowTop + SoundFontPanelLayout::rowHeight * (float) i;
            const Rect row (11.0f, y, 558.0f, 22.0f);
            // The second test leaves the scrollbar lane out: with a scrollbar the hover ends at x
            // = 556, without one at the row's own edge. A pointer parked at (-1, -1) lies in no
            // row.
            const bool hovered = row.contains (s.mouse) && s.mouse.x < textRight;
            const bool isSelected = k + i == selected;
            if (isSelected || hovered)
            {
                // Selection wins over hover, so a selected row keeps its accent tint under the
                // pointer.
                g.setColour (isSelected ? accent.withAlpha ((juce::uint8) 46) : juce::Colour (0x10ffffffu));
                g.fillRoundedRectangle (12.0f, y + 1.0f, 556.0f, 20.0f, 4.0f);
            }
            g.setColour (isSelected ? accent : juce::Colour (0xff5b6c84));
            // The number shown is the zero-based list index padded to three digits, so the eighth
            // preset reads 007.
            g.drawText (juce::String (k + i).paddedLeft ('0', 3), Rect (21.0f, y, textRight - 21.0f, 22.0f), juce::Justification::centredLeft, true);
            g.setColour (isSelected ? juce::Colours::white : juce::Colour (0xffcbd5e1));
            g.drawText (player.presetName (k + i), Rect (59.0f, y, textRight - 59.0f, 22.0f), juce::Justification::centredLeft, true);
        }
    }
    if (l.hasScrollbar())
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (s.drag == SoundFontPanelState::Drag::scrollbar ? 0x60 : 0x30)));
        g.fillRoundedRectangle (l.thumb, 2.0f);
    }
}
} // namespace

// Maps each setting linearly onto the knob's arc. Level runs from -36 dB at 0 to +12 dB at 1, so
// -6 dB gives 30 / 48 = 0.625. A fixed bend range runs from 1 at 0 to 96 at 1, so 12 semitones
// give 11 / 95, about 0.12.
float SoundFontPanelPainter::knobValue (const instruments::SoundFontControls& player, int knob)
{
    switch (knob)
    {
        case SoundFontPanelLayout::levelKnob: return (player.getLevelDb() + 36.0f) / 48.0f;
        case SoundFontPanelLayout::pressureKnob: return player.getPressureAmount();
        default: return player.getBendAuto() ? -1.0f : (float) ((player.getFixedBendRange() - 1.0) / 95.0);
    }
}

juce::String SoundFontPanelPainter::knobText (const instruments::SoundFontControls& player, int knob)
{
    switch (knob)
    {
        case SoundFontPanelLayout::levelKnob: return juce::String (player.getLevelDb(), 1) + " dB";
        case SoundFontPanelLayout::pressureKnob: return juce::String (juce::roundToInt (player.getPressureAmount() * 100.0f)) + "%";
        // Any index other than the level and pressure knobs lands here, as in knobValue, so the
        // text and the arc agree on when the bend is automatic.
        default: return player.getBendAuto() ? juce::String ("AUTO") : juce::String ((int) player.getFixedBendRange()) + " st";
    }
}

void SoundFontPanelPainter::paint (juce::Graphics& g, const prefs::ThemeStore& themes, const instruments::SoundFontControls& player, const SoundFontPanelLayout& l,
                                   const SoundFontPanelState& s)
{
    const auto& theme = themes;
    const auto accent = theme.accent();
    const bool loaded = player.isLoaded();

    // Header: LOAD, the font's name, the instrument tabs, the gear.
    drawPillButton (g, l.load, "LOAD", accent, true);
    g.setFont (regular (12.0f));
    g.setColour (loaded ? theme.textPrimary() : theme.textSecondary());
    g.drawText (loaded ? player.fileName() : juce::String ("No SoundFont loaded"), Rect (77.0f, 5.0f, 557.0f, 32.0f),
                juce::Justification::centredLeft, true);
    std::array<Rect, 3> tabs;
    // The origin (644, 9) repeats the one compute() uses for the layout's tabs; moving only one of
    // them would separate the drawn tabs from the rectangles presses are tested against.
    drawInstrumentTabs (g, 644.0f, 9.0f, 2, condensed (11.0f), tabs);
    drawGearButton (g, l.gear, l.gear.contains (s.mouse));

    // PRESETS.
    drawSectionHeader (g, 10.0f, 46.0f, "PRESETS", accent, 560.0f);
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (l.list, 6.0f);
    g.setColour (s.fileDragOver ? accent : juce::Colour (0xff27324a));
    g.drawRoundedRectangle (l.list, 6.0f, s.fileDragOver ? 2.0f : 1.0f);
    // The count is 0 without a font and also for a loaded font that holds no presets, so the drop
    // hint appears in both cases.
    if (l.presetCount > 0)
    {
        drawPresetList (g, player, l, s, accent);
    }
    else
    {
        g.setFont (regular (13.0f));
        g.setColour (theme.textSecondary());
        g.drawText (s.fileDragOver ? "Drop the .sf2 here" : "Drag & drop a .sf2 here, or click LOAD", l.list, juce::Justification::centred, true);
    }

    // SOUND.
    drawSectionHeader (g, 586.0f, 46.0f, "SOUND", accent, 364.0f);
    static const char* const labels[] { "LEVEL", "PRESS>VOL", "BEND" };
    const juce::Colour colours[] { accent, juce::Colour (0xfff97316), bendBlue };
    // Labels, colours and drag kinds are parallel arrays in the order of the layout's levelKnob,
    // pressureKnob and bendKnob; a new order has to be applied to all of them and to knobCentreX.
    static constexpr SoundFontPanelState::Drag drags[] { SoundFontPanelState::Drag::level, SoundFontPanelState::Drag::pressure,
                                                        SoundFontPanelState::Drag::bend };
    for (int i = 0; i < 3; ++i)
    {
        const float cx = l.knobCentreX[(std::size_t) i];
        // A knob is active within 22 units of its centre, and stays active during its own drag
        // even when the pointer has left that circle.
        const bool active = s.mouse.getDistanceFrom ({ cx, SoundFontPanelLayout::knobTop + 22.0f }) < 22.0f || s.drag == drags[i];
        drawInstrumentKnob (g, cx, SoundFontPanelLayout::knobTop, labels[i], knobText (player, i), knobValue (player, i), colours[i], active,
                            { { -44.0f, 24.0f, 88.0f, 12.0f }, dimLabel });
    }
    drawPillButton (g, l.bendMode, player.getBendAuto() ? "AUTO" : "MANUAL", bendBlue, player.getBendAuto());

    // PITCH.
    drawSectionHeader (g, 586.0f, 172.0f, "PITCH", accent, 364.0f);
    // The same test decides in compute() whether the slider track has a size; in any other mode
    // the track is empty and must not be drawn.
    const bool crossfading = player.getPitchMode() == 1;
    drawPillButton (g, l.resample, "RESAMPLE", pitchViolet, ! crossfading);
    drawPillButton (g, l.crossfade, "CROSSFADE", pitchViolet, crossfading);
    if (crossfading)
    {
        drawLine (g, "SMOOTHNESS", Rect (586.0f, 222.0f, 80.0f, 16.0f), dimLabel);
        const auto& track = l.smoothnessTrack;
        g.setColour (juce::Colour (0xff10151f));
        g.fillRoundedRectangle (track, 3.0f);
        // The track spans 50 to 300 ms: 175 ms gives 0.5, which fills 112 of the 224 units and
        // centres the handle at x = 782. Clamping keeps the handle on the track for times outside
        // that span.
        const float f = juce::jlimit (0.0f, 1.0f, (player.getCrossfadeMs() - 50.0f) / 250.0f);
        g.setColour (juce::Colour (0xd9a78bfau));
        g.fillRoundedRectangle (track.withWidth (f * track.getWidth()), 3.0f);
        g.setColour (juce::Colours::white);
        g.fillEllipse (track.getX() + f * track.getWidth() - 6.0f, 224.0f, 12.0f, 12.0f);
        drawLine (g, juce::String (juce::roundToInt (player.getCrossfadeMs())) + " ms", Rect (902.0f, 222.0f, 48.0f, 16.0f), pitchViolet);
        drawLine (g, "Blends to the nearest recording as it bends - less chipmunk", Rect (586.0f, 242.0f, 364.0f, 14.0f), help);
    }
    else
    {
        drawLine (g, "One recording speeds up and slows down with the bend -", Rect (586.0f, 222.0f, 364.0f, 14.0f), help);
        drawLine (g, "the classic sampler sound", Rect (586.0f, 237.0f, 364.0f, 14.0f), help);
    }

    // BENDS.
    drawSectionHeader (g, 586.0f, 268.0f, "BENDS", accent, 364.0f);
    static const char* const styles[] { "SMOOTH", "GLISSANDO", "FRETTED" };
    static const char* const styleHelp[] { "Follows the bend smoothly", "Steps by semitone and re-strikes each key with its own sample",
                                           "Steps by semitone under one attack - a slide over frets" };
    // The clamp matters beyond the highlight: the value also indexes styleHelp, which has three
    // entries.
    const int style = juce::jlimit (0, 2, player.getBendsMode());
    for (int i = 0; i < 3; ++i)
        drawPillButton (g, l.bendStyles[(std::size_t) i], styles[i], bendBlue, i == style);
    drawLine (g, styleHelp[style], Rect (586.0f, 318.0f, 364.0f, 14.0f), help);

    // Notes and status.
    drawLine (g, ".sf2 SoundFont 2 - presets carry their own envelopes, LFOs and filter", Rect (586.0f, 348.0f, 364.0f, 14.0f), help);
    drawLine (g, "MPE: every note keeps its own bend and pressure (14 voices + preview)", Rect (586.0f, 363.0f, 364.0f, 14.0f), help);
    // Shows the range in force, automatic or fixed; the cast below drops any fraction of a
    // semitone.
    const double range = player.getBendAuto() ? player.getAutoBendRange() : player.getFixedBendRange();
    drawLine (g, "Bend AUTO = Glimmerkey's MPE range (" + juce::String ((int) range) + " st now)", Rect (586.0f, 378.0f, 364.0f, 14.0f), help);
    if (loaded)
        drawLine (g, juce::String (player.presetCount()) + " presets  |  " + juce::String (player.activeVoiceCount()) + " voices sounding  |  max 256",
                  Rect (586.0f, 393.0f, 364.0f, 14.0f), help);
    if (s.status.isNotEmpty())
        drawLine (g, s.status, Rect (586.0f, loaded ? 408.0f : 393.0f, 364.0f, 14.0f), juce::Colour (0xfff59e0b));
}
} // namespace glimmerkey::views
