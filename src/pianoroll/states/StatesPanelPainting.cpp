/*
 * Paints the sketch-states panel from the copy of the list held in StatesPanelState and reports
 * the area it covered. One call works out the rectangles with statesPanelLayout and then draws
 * from back to front, each block setting its own colour and font before it draws. Press and hover
 * handling compute their layout from the same state count and help flag, which is what keeps a
 * drawn control and its hit area together. Painting never rereads the sketch's list, so the rows
 * are as fresh as the last readStates. It does write to the panel state: the parameter value it
 * showed and the cached thumbnails.
 */
#include "pianoroll/states/StatesPanelPainting.h"

#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/panels/HeaderButtons.h"
#include "pianoroll/states/SketchStateSwitching.h"
#include "pianoroll/states/StateThumbnail.h"
#include "pianoroll/states/StatesPanelLayout.h"
#include "pianoroll/states/StatesPanelState.h"
#include "prefs/ThemeStore.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <set>

namespace glimmerkey::pianoroll
{
namespace
{
// Multiplies red, green and blue by k and leaves alpha alone. Products are cut to whole numbers
// before the clamp, so 200 at 0.78125 gives 156; the clamp matters only for factors that leave
// 0..255.
juce::Colour scaledRgb (juce::Colour c, float k)
{
    return juce::Colour::fromRGBA ((juce::uint8) juce::jlimit (0, 255, (int) (c.getRed() * k)),
                                   (juce::uint8) juce::jlimit (0, 255, (int) (c.getGreen() * k)),
                                   (juce::uint8) juce::jlimit (0, 255, (int) (c.getBlue() * k)), c.getAlpha());
}

// A template because both the live notes of the roll and the stored list of a state are drawn
// through it.
template <typename Notes>
juce::Image thumbnailImage (juce::Rectangle<float> cell, const Notes& notes, juce::Colour colour)
{
    // Sizes are cut to whole pixels in the same way as cellWidth in the row loop, and kept at 1 or
    // more because an image cannot have an empty side. The image starts out transparent.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, (int) cell.getWidth()), juce::jmax (1, (int) cell.getHeight()), true);
    renderStateThumbnail (image, notes, thumbnailLength (notes), colour);
    return image;
}

const char* const helpText = "Switch states from your DAW: automate Glimmerkey's \"State\" parameter. Its value picks a row - Off, "
                             "then 1, 2, 3... (the numbers on the left). The dot on the rail shows where the automation is; the "
                             "ticks are where it switches. DAW switch sets when a change lands. Clicking a state yourself waits for "
                             "the loop.";
} // namespace

// A queued switch takes precedence over the automation text, and the click hint is what remains
// when neither applies.
juce::String statesStatusText (const juce::String& queuedName, bool hasProcessor, int parameterRow, bool playing, int dawSwitchTiming)
{
    if (queuedName.isNotEmpty())
    {
        // The default suffix holds while playing with no automation row. With row 2 automated and
        // timing 1 the text ends in "at the next bar"; while stopped it ends in "when playback
        // starts" whatever the timing.
        juce::String suffix = " at the next loop";
        if (! playing)
            suffix = " when playback starts";
        else if (parameterRow >= 1)
            suffix = dawSwitchTiming == 0 ? " now" : (dawSwitchTiming == 1 ? " at the next bar" : " at the next loop");
        return "Switching to " + queuedName + suffix;
    }
    // Row 0 is the parameter's Off position, so it falls through to the click hint.
    if (hasProcessor && parameterRow >= 1)
        return "DAW automation: State " + juce::String (parameterRow) + " (the numbers below)";
    return "Click a state to switch";
}

juce::Rectangle<int> drawStatesPanel (const RollPaintContext& c, StatesPanelState& panel)
{
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    const int n = panel.stateCount();
    const auto l = statesPanelLayout (c.geometry, n, panel.dawHelpOpen);
    const auto accent = c.themes.accent(), play = c.themes.playColour();
    const juce::Colour white (0xffffffff), grey (0xff94a3b8), dim (0xff64748b), amber (0xfff59e0b);
    auto* p = processor::settingsFacet (c.processor);
    // Without a processor the value and the row are both 0, the first timing pill is lit and the
    // rail gets no dot.
    const float v = p != nullptr ? juce::jlimit (0.0f, 1.0f, p->stateSelectValue()) : 0.0f;
    const int k = p != nullptr ? sketchStates::stateParameterIndex (v) : 0;
    // Clamped to the three pills, so exactly one of them is lit whatever number the setting holds.
    const int timing = p != nullptr ? juce::jlimit (0, 2, p->processorSettings().stateAutoTiming.load()) : 0;
    panel.shownStateParameter = v;

    // Frame.
    const auto box = l.panel;
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillRoundedRectangle (box.expanded (1.5f).translated (0.0f, 2.0f), 7.0f * s);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf80e1220), box.getY(), juce::Colour (0xf8060a12), box.getBottom()));
    g.fillRoundedRectangle (box, 6.0f * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (box.reduced (0.5f), 6.0f * s, 1.0f);

    // Header: close, "+ LOG", clock and title.
    g.setColour (grey);
    g.setFont (uikit::uiFontSemiBold (13.0f));
    g.drawText ("x", l.close, juce::Justification::centred, false);
    // Being full changes only how the tab looks here; the press code does not test it and calls
    // logSketchState either way.
    const bool full = n >= model::NoteSequence::maxStates;
    const auto tab = uikit::roundedTabPath (l.log.reduced (0.5f), 4.0f, 6.0f);
    if (! full)
    {
        g.setGradientFill (juce::ColourGradient::vertical (play, l.log.getY(), scaledRgb (play, 0.78125f), l.log.getBottom()));
        g.fillPath (tab);
        g.setColour (scaledRgb (play, 0.6896551f));
    }
    else
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xe0101820), l.log.getY(), juce::Colour (0xf0040810), l.log.getBottom()));
        g.fillPath (tab);
        g.setColour (juce::Colour (0xff2a3444));
    }
    g.strokePath (tab, juce::PathStrokeType (0.8f));
    // The label must stay readable on a play colour the theme chooses: near-black above a
    // brightness of 0.55, white at or below it, and grey when the list is full.
    g.setColour (full ? juce::Colour (0xff475569) : (brightnessOf (play) > 0.55f ? juce::Colour (0xff0a0e1a) : white));
    g.setFont (uikit::uiCondensedFontSemiBold (9.5f));
    g.drawText ("+ LOG", l.log, juce::Justification::centred, false);
    drawClockIcon (g, l.clock.getCentre(), 6.0f * s, 1.5f * s, accent);
    g.setColour (white);
    g.setFont (uikit::uiCondensedFontSemiBold (12.0f));
    g.drawText ("STATES", l.title, juce::Justification::centredLeft, true);

    // Status line.
    const auto* queued = panel.find (panel.queuedId);
    g.setFont (uikit::uiFont (10.5f));
    g.setColour (queued != nullptr ? amber : grey);
    g.drawText (statesStatusText (queued != nullptr ? queued->name : juce::String(), p != nullptr, k, c.state.transport.playing.load(), timing),
                l.status, juce::Justification::centredLeft, true);

    // DAW row.
    g.setColour (grey);
    g.setFont (uikit::uiFont (10.0f));
    g.drawText ("DAW switch", l.dawLabel, juce::Justification::centredLeft, true);
    // The hover half of this test shows only when the button is repainted, which hoverStatesPanel
    // asks for as the pointer moves over the panel.
    const bool helpLit = panel.dawHelpOpen || (c.state.hover.mouseInside && l.helpButton.contains (c.state.hover.mouse));
    g.setColour (helpLit ? accent : juce::Colour (0xff475569));
    g.drawEllipse (l.helpButton.reduced (0.5f), 1.2f);
    g.setFont (uikit::uiFontSemiBold (9.5f));
    g.drawText ("?", l.helpButton, juce::Justification::centred, false);
    // The order is the meaning of the timing value: 0, 1 and 2 are read the same way by
    // statesStatusText, and a press stores the index of its pill. Reordering the labels means
    // reordering all of them.
    const char* const pillLabels[] = { "Instant", "Next bar", "Next loop" };
    for (int i = 0; i < 3; ++i)
    {
        const auto pill = l.pills[(size_t) i];
        const bool on = i == timing;
        g.setColour (on ? accent.withAlpha (0.22f) : juce::Colour (0xff0d1320));
        g.fillRoundedRectangle (pill, 3.0f * s);
        g.setColour (on ? accent.withAlpha (0.9f) : juce::Colour (0xff243044));
        g.drawRoundedRectangle (pill.reduced (0.5f), 3.0f * s, 1.0f);
        g.setColour (on ? white : grey);
        g.setFont (on ? uikit::uiFontSemiBold (9.5f) : uikit::uiFont (9.5f));
        g.drawText (pillLabels[i], pill, juce::Justification::centred, true);
    }
    if (panel.dawHelpOpen)
    {
        g.setColour (juce::Colour (0xff0d1320));
        g.fillRoundedRectangle (l.helpBox, 4.0f * s);
        g.setColour (juce::Colour (0xff243044));
        g.drawRoundedRectangle (l.helpBox, 4.0f * s, 1.0f);
        g.setColour (juce::Colour (0xffcbd5e1));
        g.setFont (uikit::uiFont (10.0f));
        // At most seven lines, and the minimum scale of 1.0 forbids squeezing the letters to fit;
        // longer help text needs a taller box and a higher line limit.
        g.drawFittedText (helpText, l.helpBox.reduced (8.0f * s, 6.0f * s).toNearestInt(), juce::Justification::topLeft, 7, 1.0f);
    }

    if (n == 0)
    {
        g.setColour (juce::Colour (0xff0d1320));
        g.fillRoundedRectangle (l.emptyBox, 4.0f * s);
        g.setColour (dim);
        g.setFont (uikit::uiFont (10.5f));
        g.drawText ("No states yet  -  + LOG saves this sketch as A", l.emptyBox.reduced (8.0f * s, 0.0f),
                    juce::Justification::centredLeft, true);
    }
    else
    {
        // Rail, ticks between rows and the host parameter's dot.
        g.setColour (juce::Colour (0xff243044));
        g.fillRect (juce::Rectangle<float> (l.railX - 0.75f * s, l.rowsTop, 1.5f * s, l.rowsBottom - l.rowsTop));
        g.setColour (juce::Colour (0xff475569));
        // One tick more than there are rows, as both outer edges get one: three rows with a slot
        // of 28 have ticks at 0, 28, 56 and 84 below rowsTop.
        for (int j = 0; j <= n; ++j)
            g.fillRect (juce::Rectangle<float> (l.railX - 3.5f * s, l.rowsTop + l.slot * (float) j - 0.5f, 7.0f * s, 1.0f));
        if (p != nullptr)
        {
            // The value range spans eight slots, shifted up by half a slot so that multiples of
            // 1/8 land on row centres. With a slot of 28, 0.25 gives 1.5 slots, or 42 below
            // rowsTop, the middle of row 2. Zero would give -14 and is held 5 units above the
            // rail's top at scale 1; values past the last row are held just below it.
            const float yd = juce::jlimit (l.rowsTop - 5.0f * s, l.rowsBottom + 5.0f * s, l.rowsTop + (8.0f * v - 0.5f) * l.slot);
            const float d = 7.0f * s;
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.fillEllipse (juce::Rectangle<float> (d + 2.0f, d + 2.0f).withCentre ({ l.railX, yd }));
            // Dim when the value picks Off or a row number beyond the list.
            g.setColour (k >= 1 && k <= n ? accent : dim);
            g.fillEllipse (juce::Rectangle<float> (d, d).withCentre ({ l.railX, yd }));
        }

        std::set<const void*> inUse;
        for (int i = 0; i < n; ++i)
        {
            const auto& state = (*panel.states)[(size_t) i];
            const auto row = l.rows[(size_t) i];
            // A row can be both: the fill and the text then follow current, while the amber
            // outline of the queue replaces the accent one.
            const bool current = state.id == panel.currentId, isQueued = state.id == panel.queuedId;
            g.setColour (current ? accent.withAlpha (0.18f) : juce::Colour (0xff0d1320));
            g.fillRoundedRectangle (row, 4.0f * s);
            if (isQueued)
            {
                g.setColour (amber);
                g.drawRoundedRectangle (row.reduced (0.5f), 4.0f * s, 1.5f);
            }
            else
            {
                g.setColour (current ? accent.withAlpha (0.85f) : juce::Colour (0xff243044));
                g.drawRoundedRectangle (row.reduced (0.5f), 4.0f * s, 1.0f);
            }
            // Columns are cut off this strip in order, so changing one width moves those after it.
            // At scale 1 a row 240 wide leaves 228: number 12, gap 2, picture 56 and gap 8 from
            // the left, the count 44 from the right, and 106 for the name.
            auto content = juce::Rectangle<float> (row.getX() + 6.0f * s, l.rowsTop + l.slot * (float) i + 5.0f * s,
                                                   juce::jmax (0.0f, row.getWidth() - 12.0f * s), 18.0f * s);
            g.setColour (i + 1 == k ? accent : dim);
            g.setFont (uikit::uiCondensedFontSemiBold (9.5f));
            g.drawText (juce::String (i + 1), content.removeFromLeft (12.0f * s), juce::Justification::centredLeft, false);
            content.removeFromLeft (2.0f * s);
            const auto cell = content.removeFromLeft (56.0f * s);
            g.setColour (juce::Colour (0xff0d1117));
            g.fillRoundedRectangle (cell, 2.0f * s);
            const int cellWidth = juce::jmax (1, (int) cell.getWidth());
            const juce::Image* picture = nullptr;
            if (current)
            {
                // The notes being edited change in place, so their picture is keyed by version as
                // well as width.
                if (panel.currentThumbnailVersion != c.notesVersion || panel.currentThumbnailWidth != cellWidth)
                {
                    panel.currentThumbnail = thumbnailImage (cell, c.notes, accent);
                    panel.currentThumbnailVersion = c.notesVersion;
                    panel.currentThumbnailWidth = cellWidth;
                }
                picture = &panel.currentThumbnail;
            }
            else if (state.notes != nullptr)
            {
                // The address of the shared note list is the cache key, so states that share one
                // list share one picture.
                const void* key = state.notes.get();
                inUse.insert (key);
                auto& entry = panel.thumbnails[key];
                // A key seen for the first time gets an entry with an invalid image and width -1,
                // which makes it render here.
                if (! entry.image.isValid() || entry.width != cellWidth)
                {
                    entry.image = thumbnailImage (cell, *state.notes, accent.withAlpha (0.85f));
                    entry.width = cellWidth;
                }
                picture = &entry.image;
            }
            if (picture != nullptr && picture->isValid())
                g.drawImageAt (*picture, (int) cell.getX(), (int) cell.getY());
            content.removeFromLeft (8.0f * s);
            const auto count = content.removeFromRight (44.0f * s);
            g.setColour (dim);
            g.setFont (uikit::uiFont (9.5f));
            // The current row counts the live notes in the roll and not the list stored with the
            // state; a state without a list counts 0.
            const int noteCount = current ? (int) c.notes.size() : (state.notes != nullptr ? (int) state.notes->size() : 0);
            g.drawText (juce::String (noteCount) + " n", count, juce::Justification::centredRight, false);
            g.setColour (current ? white : (isQueued ? amber : juce::Colour (0xffcbd5e1)));
            g.setFont (current ? uikit::uiFontSemiBold (11.0f) : uikit::uiFont (11.0f));
            g.drawText (current ? state.name + "  (editing)" : state.name, content, juce::Justification::centredLeft, true);
        }
        // Drops pictures whose list no row used in this paint, including that of a state that has
        // just become current, unless another row shares its list. This must follow the row loop,
        // which fills inUse.
        for (auto it = panel.thumbnails.begin(); it != panel.thumbnails.end();)
            it = inUse.count (it->first) == 0 ? panel.thumbnails.erase (it) : std::next (it);
    }

    g.setColour (dim);
    g.setFont (uikit::uiFont (9.5f));
    // The separator is given as UTF-8 bytes; the plain char constructor of juce::String takes
    // ASCII only, hence the wrapper.
    g.drawText ("Double-click renames  " + juce::String (juce::CharPointer_UTF8 ("\xc2\xb7")) + "  right-click: keep / delete", l.footer,
                juce::Justification::centredLeft, true);
    // The margin of 4 takes in the shadow, which reaches 3.5 below the box (1.5 of growth plus 2
    // of shift).
    return box.expanded (4.0f).getSmallestIntegerContainer();
}
} // namespace glimmerkey::pianoroll
