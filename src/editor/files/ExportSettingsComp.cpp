/*
 * Lets the user edit the export settings held by the owning command object, with no copy and no
 * apply step. The mouse handlers write a setting and then call rebuild(), which derives the chips,
 * the row geometry and the estimate from the settings again. Painting and hit testing both use
 * that derived state, so a setting changed without a rebuild() leaves the chips and the summary
 * stale. Which ranges can be chosen is found out once, in the constructor.
 */
#include "editor/files/ExportSettingsComp.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorViews.h"
#include "editor/files/AudioExportCommands.h"
#include "prefs/ThemeStore.h"
#include "uikit/DesignSizeFont.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
namespace
{
// The row picks the line of the panel and the setting it edits. The column isn't stored: it is the
// option's place among those of the same row.
struct Option
{
    int row;
    const char* label;
    const char* tooltip;
};

// The order carries meaning. Columns are counted in table order and index `depths`, `rates` and
// `rangeOfColumn`, so moving an entry means moving its value there too. Options of one row must
// also stay together, as paint() finds the end of a row by looking at the next chip.
const Option options[] = {
    { 0, "WAV", "Uncompressed WAV - universal, largest files." },
    { 0, "FLAC", "Lossless FLAC - identical audio, roughly half the size. 16/24-bit only." },
    { 1, "16-bit", "CD depth. Smallest; fine for finished mixes." },
    { 1, "24-bit", "Production standard - use this unless you have a reason not to." },
    { 1, "32 float", "32-bit float (WAV only): survives any level without clipping." },
    { 2, "44.1k", "44.1 kHz - CD / streaming standard." },
    { 2, "48k", "48 kHz - video / most DAW projects." },
    { 2, "96k", "96 kHz - hi-res; double the file size." },
    { 3, "Loop region", "Render exactly the loop region." },
    { 3, "Selection", "Render only the span your selected notes cover." },
    { 3, "All content", "Render from bar 1 to the last note (rounded up to a bar)." },
};
const char* const rowNames[] = { "Format", "Depth", "Rate", "Range", "Tail" };
const char* const normaliseTip = "After rendering, scale the whole file so its loudest peak sits at -1 dBFS. Great for consistent one-shots; "
                                 "leave off to keep the synth's true level.";
const char* const effectsTip = "Render through the FX chain and master fader, so the file sounds like what you hear. Turn off for a dry "
                               "stem at the synth's own level, to process elsewhere.";
const char* const tailTip = "Extra seconds rendered after the range, so release tails and effects ring out.";
// Maps the column of a range chip to the stored range: "Loop region" is column 0 and stores 1,
// "Selection" is column 1 and stores 2, "All content" is column 2 and stores 0.
const int rangeOfColumn[] = { 1, 2, 0 };
const double rates[] = { 44100.0, 48000.0, 96000.0 };
const int depths[] = { 16, 24, 32 };
} // namespace

ExportSettingsComp::ExportSettingsComp (AudioExportCommands& o, EditorContext& c) : owner (o), ctx (c)
{
    // Setting the size already runs rebuild() through resized(), while both availability flags are
    // still false. The call at the end of the constructor gives the chips their real state.
    setSize (430, 266);
    auto& s = owner.settings;
    loopAvailable = owner.loopAvailable();
    // A remembered range that can't be used now falls back to all content. This writes to the
    // shared settings, so the earlier choice doesn't come back when a loop or a selection exists
    // again.
    if (! loopAvailable && s.range == 1)
        s.range = 0;
    double a = 0.0, b = 0.0;
    // Only the returned flag is used here; the two times just satisfy the call.
    selectionAvailable = ctx.views.roll.selectionTimeRange (a, b);
    if (! selectionAvailable && s.range == 2)
        s.range = 0;
    rebuild();
}

// The pointer refers into `chipList` and is dead after the next rebuild(), which clears that list.
const ExportSettingsComp::OptionChip* ExportSettingsComp::chip (const juce::String& label) const
{
    for (const auto& c : chipList)
        if (c.label == label)
            return &c;
    return nullptr;
}

void ExportSettingsComp::rebuild()
{
    const auto& s = owner.settings;
    const float w = (float) getWidth();
    chipList.clear();
    // Four entries cover the chip rows 0 to 3; the tail row has no chips. A further chip row in
    // the table needs larger arrays here.
    int counts[4] = {}, columns[4] = {};
    for (const auto& o : options)
        ++counts[o.row];
    for (const auto& o : options)
    {
        OptionChip c;
        c.row = o.row;
        c.column = columns[o.row]++;
        c.label = o.label;
        c.tooltip = o.tooltip;
        // The chips of a row share the width right of the row names equally. At a width of 430
        // that is 360, so the two formats get 180 each and the three depths 120 each.
        const float cw = (w - 70.0f) / (float) counts[o.row];
        c.bounds = { 66.0f + (float) c.column * cw, (float) (o.row * 36 + 8), cw, 24.0f };
        switch (o.row)
        {
            case 0: c.selected = s.flac == (c.column == 1); break;
            case 1:
                // Only the third depth, 32 float, depends on the format: it is disabled while FLAC
                // is chosen.
                c.enabled = c.column < 2 || ! s.flac;
                c.selected = s.bitDepth == depths[c.column];
                break;
            // Comparing doubles exactly works because a click stores a value from this same table,
            // and the default of 48000 is in it as well.
            case 2: c.selected = s.sampleRate == rates[c.column]; break;
            default:
                c.enabled = c.column == 2 || (c.column == 0 ? loopAvailable : selectionAvailable);
                c.selected = s.range == rangeOfColumn[c.column];
                break;
        }
        // A disabled chip is never shown as selected, even if the setting still holds its value.
        c.selected = c.selected && c.enabled;
        chipList.push_back (c);
    }

    // Lays out the fifth row, at y = 4 * 36 + 8 = 152. At a width of 430, e is 360 and f is 56, so
    // the value box spans x 370 to 426 and the track starts at 72 with a width of 360 - 56 - 10 -
    // 12 = 282. Both are centred on y = 164.
    const float e = w - 70.0f, f = juce::jmin (e, 56.0f);
    valueBox = { e + 66.0f - f, 152.0f, f, 24.0f };
    track = { 72.0f, 161.5f, e - f - juce::jmin (e - f, 10.0f) - 12.0f, 5.0f };
    normaliseRow = { 8.0f, 188.0f, w - 16.0f, 22.0f };
    effectsRow = { 8.0f, 212.0f, w - 16.0f, 22.0f };

    double start = 0.0, end = 0.0;
    owner.exportRangeBeats (s.range, start, end);
    const double tempo = owner.exportTempo();
    // Beats become seconds through the tempo, and the tail is added on top: 16 beats at 120 per
    // minute last 8 s, which gives 10 s with a tail of 2 s.
    const double seconds = (end - start) / (tempo / 60.0) + s.tailSeconds;
    const int bytes = s.bitDepth == 32 ? 4 : juce::jmax (2, s.bitDepth / 8);
    // Those 10 s at 48000 and 24-bit give 10 * 48000 * 2 * 3 / 1048576 = 2.75, shown as "~3 MB".
    // FLAC takes 0.6 of that as a rough guess, 1.65 or "~2 MB", which is why its figure is marked
    // as an estimate.
    const double mb = seconds * s.sampleRate * 2.0 * bytes / 1048576.0 * (s.flac ? 0.6 : 1.0);
    // Fractions of a second are dropped, so 125.7 s reads 2:05.
    const int whole = (int) seconds;
    const juce::String dot ("  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  ");
    // Whole numbers: a String of a double with 0 places would print every digit it has.
    summaryText = juce::String (juce::roundToInt (end)) + " beats" + dot + juce::String (whole / 60) + ":" + juce::String (whole % 60).paddedLeft ('0', 2)
                  + dot + "~" + juce::String (juce::roundToInt (mb)) + " MB" + (s.flac ? " (est.)" : "") + (s.includeEffects ? "" : dot + "dry");
    repaint();
}

// Rounds to one of 21 positions, which keeps the tail on half seconds from 0 to 10. On a track
// from 72 with a width of 282, x = 213 is the middle: 0.5 * 20 = 10 steps, or 5.0 s. Positions
// beyond the ends are clamped, and the minimum width of 1 avoids a division by zero. The caller
// has to rebuild.
void ExportSettingsComp::setTailFrom (float x)
{
    const float fraction = juce::jlimit (0.0f, 1.0f, (x - track.getX()) / juce::jmax (track.getWidth(), 1.0f));
    owner.settings.tailSeconds = juce::roundToInt (fraction * 20.0f) * 0.5;
}

// Chips are tested first, then the two toggles, then the slider. A disabled chip is passed over,
// so clicking it changes nothing.
void ExportSettingsComp::mouseDown (const juce::MouseEvent& e)
{
    auto& s = owner.settings;
    for (const auto& c : chipList)
    {
        if (! c.enabled || ! c.bounds.contains (e.position))
            continue;
        switch (c.row)
        {
            case 0:
                s.flac = c.column == 1;
                // FLAC and 32-bit float can't go together, so the choice made last wins: picking
                // FLAC at 32 bits lowers the depth to 24, and the 32-bit branch below turns FLAC
                // off.
                if (s.flac && s.bitDepth == 32)
                    s.bitDepth = 24;
                break;
            case 1:
                s.bitDepth = depths[c.column];
                if (s.bitDepth == 32)
                    s.flac = false;
                break;
            case 2: s.sampleRate = rates[c.column]; break;
            default: s.range = rangeOfColumn[c.column]; break;
        }
        // rebuild() clears the list this loop walks, so `c` and the iterators are invalid
        // afterwards and the method must return at once.
        rebuild();
        return;
    }
    if (normaliseRow.contains (e.position))
        s.normalize = ! s.normalize;
    else if (effectsRow.contains (e.position))
        s.includeEffects = ! s.includeEffects;
    else if (sliderZone().contains (e.position))
    {
        // Stays set until the mouse button is released, so a drag goes on when the pointer leaves
        // the slider zone, and a drag begun elsewhere never moves the tail.
        dragging = true;
        setTailFrom (e.position.x);
    }
    rebuild();
}

void ExportSettingsComp::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    setTailFrom (e.position.x);
    rebuild();
}

void ExportSettingsComp::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! sliderZone().contains (e.position) && ! valueBox.contains (e.position))
        return;
    auto& tail = owner.settings.tailSeconds;
    // One wheel event is one step of 0.5 s, however large its delta is.
    tail = juce::jlimit (0.0, 10.0, tail + (wheel.deltaY > 0.0f ? 0.5 : -0.5));
    rebuild();
}

// Works out what is under the pointer as a chip index or, failing that, an item number: 1
// normalise, 2 effects, 3 tail, 0 nothing. Disabled chips count as nothing and show no tooltip.
void ExportSettingsComp::mouseMove (const juce::MouseEvent& e)
{
    int chipIndex = -1, item = 0;
    juce::String tip;
    for (int i = 0; i < (int) chipList.size(); ++i)
        if (chipList[(size_t) i].enabled && chipList[(size_t) i].bounds.contains (e.position))
        {
            chipIndex = i;
            tip = chipList[(size_t) i].tooltip;
            break;
        }
    if (chipIndex < 0)
    {
        if (normaliseRow.contains (e.position))
            item = 1, tip = normaliseTip;
        else if (effectsRow.contains (e.position))
            item = 2, tip = effectsTip;
        else if (sliderZone().contains (e.position) || valueBox.contains (e.position))
            item = 3, tip = tailTip;
    }
    // Mouse moves come in quick succession, so the panel repaints only when the hovered part or
    // its tooltip has changed.
    if (chipIndex == hoveredChip && item == hoveredItem && tip == getTooltip())
        return;
    hoveredChip = chipIndex;
    hoveredItem = item;
    setTooltip (tip);
    repaint();
}

void ExportSettingsComp::mouseExit (const juce::MouseEvent&)
{
    hoveredChip = -1;
    hoveredItem = 0;
    setTooltip ({});
    repaint();
}

// The chips and the summary come from the last rebuild(), while the tail and the toggles are read
// straight from the settings.
void ExportSettingsComp::paint (juce::Graphics& g)
{
    const auto accent = ctx.services.themes.accent();
    const auto& s = owner.settings;
    g.setFont (uikit::atDesignSize (uikit::uiFontSemiBold (11.0f)));
    g.setColour (juce::Colour (0xFF94A3B8));
    for (int r = 0; r < 5; ++r)
        g.drawText (rowNames[r], juce::Rectangle<float> (6.0f, (float) (r * 36 + 8), 54.0f, 24.0f), juce::Justification::centredLeft, false);

    for (int i = 0; i < (int) chipList.size(); ++i)
    {
        const auto& c = chipList[(size_t) i];
        const bool hot = i == hoveredChip && c.enabled;
        // Each row reads as one segmented control: only its two outer ends are rounded.
        const bool first = c.column == 0;
        const bool last = i + 1 >= (int) chipList.size() || chipList[(size_t) i + 1].row != c.row;
        const auto box = c.bounds.reduced (0.5f);
        juce::Path shape;
        shape.addRoundedRectangle (box.getX(), box.getY(), box.getWidth(), box.getHeight(), 4.0f, 4.0f, first, last, first, last);
        if (c.selected)
            g.setGradientFill (juce::ColourGradient::vertical (accent.withAlpha (0.55f), c.bounds.getY(), accent.withAlpha (0.35f), c.bounds.getBottom()));
        else
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (hot ? 0xFF0C1222 : 0xFF050810), c.bounds.getY(),
                                                               juce::Colour (hot ? 0xFF121828 : 0xFF0A0E18), c.bounds.getBottom()));
        g.fillPath (shape);
        g.setColour (juce::Colour (0x15FFFFFF));
        g.fillRect (c.bounds.getX() + (first ? 2.0f : 0.0f), c.bounds.getY(), c.bounds.getWidth() - (first ? 2.0f : 0.0f) - (last ? 2.0f : 0.0f), 1.0f);
        g.setColour (c.selected ? juce::Colours::white
                     : ! c.enabled ? juce::Colour (0xFF3F4A5C)
                     : hot        ? juce::Colour (0xFFE2E8F0)
                                  : juce::Colour (0xFF94A3B8));
        g.setFont (uikit::atDesignSize (uikit::uiCondensedFontSemiBold (11.0f)));
        g.drawText (c.label, c.bounds, juce::Justification::centred, false);
    }

    const bool tailHot = hoveredItem == 3 || dragging;
    g.setColour (juce::Colour (0x1EFFFFFF));
    g.fillRoundedRectangle (track, 2.5f);
    // The fill is at least 3 wide, so the thumb sits slightly inside the track at a tail of 0. A
    // tail of 5 s fills 141 of 282.
    const float fill = juce::jmax (3.0f, (float) (s.tailSeconds / 10.0) * track.getWidth());
    g.setColour (accent.withAlpha (tailHot ? 1.0f : 0.85f));
    g.fillRoundedRectangle (track.withWidth (fill), 2.5f);
    const juce::Point<float> thumb (track.getX() + fill, track.getCentreY());
    g.setColour (accent.withAlpha (tailHot ? 0.3f : 0.18f));
    g.fillEllipse (juce::Rectangle<float> (13.0f, 13.0f).withCentre (thumb));
    g.setColour (juce::Colours::white);
    g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (thumb));
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xFF050810), valueBox.getY(), juce::Colour (0xFF0A0E18), valueBox.getBottom()));
    g.fillRoundedRectangle (valueBox, 4.0f);
    g.setColour (juce::Colour (0xFFE2E8F0));
    g.setFont (uikit::atDesignSize (uikit::uiFont (11.0f)));
    g.drawText (juce::String (s.tailSeconds, 1) + " s", valueBox, juce::Justification::centred, false);

    // Weighted brightness of the accent, from 0 to 1, which picks a tick colour that stands out on
    // it. Pure green gives about 0.83 and a dark tick; pure blue gives about 0.26 and a white one.
    const auto brightness = std::sqrt (0.241f * accent.getFloatRed() * accent.getFloatRed() + 0.691f * accent.getFloatGreen() * accent.getFloatGreen()
                                       + 0.068f * accent.getFloatBlue() * accent.getFloatBlue());
    // The order must match the hover numbers of mouseMove(), as row t lights up when `hoveredItem`
    // is t + 1.
    const std::pair<juce::Rectangle<float>, std::pair<bool, const char*>> toggles[] = {
        { normaliseRow, { s.normalize, "Normalize peak to -1 dB" } }, { effectsRow, { s.includeEffects, "Include effects and master level" } }
    };
    for (int t = 0; t < 2; ++t)
    {
        const auto& [row, state] = toggles[t];
        const juce::Rectangle<float> box (row.getX() + 2.0f, row.getCentreY() - 7.0f, 14.0f, 14.0f);
        g.setColour (state.first ? accent : juce::Colour (hoveredItem == t + 1 ? 0xFF3E4A5E : 0xFF334155));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (juce::Colour (0x25FFFFFF));
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
        if (state.first)
        {
            juce::Path tick;
            tick.startNewSubPath (box.getX() + 3.5f, box.getCentreY());
            tick.lineTo (box.getX() + 6.0f, box.getBottom() - 3.5f);
            tick.lineTo (box.getRight() - 3.0f, box.getY() + 3.5f);
            g.setColour (brightness > 0.6f ? juce::Colour (0xFF0F172A) : juce::Colours::white);
            g.strokePath (tick, juce::PathStrokeType (1.6f));
        }
        g.setColour (juce::Colour (0xFFE2E8F0));
        g.setFont (uikit::atDesignSize (uikit::uiFontSemiBold (11.5f)));
        g.drawText (state.second, row.withTrimmedLeft (24.0f), juce::Justification::centredLeft, true);
    }

    g.setColour (juce::Colour (0xFF64748B));
    g.setFont (uikit::atDesignSize (uikit::uiFont (10.5f)));
    g.drawText (summaryText, juce::Rectangle<float> (8.0f, 236.0f, (float) getWidth() - 16.0f, 18.0f), juce::Justification::centredLeft, true);
}
} // namespace glimmerkey::editor
