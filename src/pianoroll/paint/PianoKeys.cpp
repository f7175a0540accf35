/*
 * Paints the keyboard strip row by row, from the header's bottom edge down, and returns the
 * rectangle it covered. A LitKeys built once per call reduces auditions, playback, scrubbing,
 * chords and MIDI input to sets of pitches, so each row only tests bits. A row is layered in a
 * fixed order: key body, scale tint, lit overlays, ratio root, label, marker dot. The paint memory
 * supplies the frame's playing flag and playhead, which must be current beforehand, and lends its
 * note index, scratch list and label drawer.
 */
#include "pianoroll/paint/PianoKeys.h"

#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RowNames.h"
#include "pianoroll/paint/CueVoices.h"
#include "pianoroll/paint/PaintColours.h"
#include "pianoroll/paint/PaintHelpers.h"
#include "pianoroll/paint/RatioKeyLabels.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/paint/TextPictures.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingFeeds.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <bitset>
#include <cmath>

namespace glimmerkey::pianoroll
{
namespace
{
// The double modulo keeps negative pitches within 0 to 11: -1 gives 11, a white key. The key edges
// below need this, as they ask about pitch - 1 even for pitch 0.
bool isBlackKey (int pitch) noexcept
{
    const int pc = ((pitch % 12) + 12) % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

/** Which pitches light up, worked out once per paint rather than once per row. */
struct LitKeys
{
    // Kept as separate sets because each is drawn at its own strength, and a pitch found in
    // several gets several overlays.
    std::bitset<128> auditioned, sounding, scrubbed, chord, held;

    // Drops pitches outside 0 to 127, so a field holding a value such as -1 lights nothing;
    // std::bitset::set would throw for it.
    static void set (std::bitset<128>& bits, int pitch)
    {
        if (pitch >= 0 && pitch < 128)
            bits.set ((std::size_t) pitch);
    }

    LitKeys (const RollPaintContext& c, RollPaintMemory& m)
    {
        const auto& f = m.frame;
        const auto& audition = c.state.audition;
        set (auditioned, audition.pianoKeyHeld);
        set (auditioned, audition.dragAuditionPitch);
        set (auditioned, audition.dragAuditionBentPitch);
        if (c.state.overlays.computerKeyboardMidi)
            for (int p : audition.keyboardHeldPitches)
                set (auditioned, p);

        if (f.playing)
        {
            // While cues play side by side, each voice sounds the sketch at its own beat.
            const auto cues = c.cuePlayback != nullptr ? *c.cuePlayback : CuePlayback::read (c.processor);
            // The index has to match the current notes before soundAt queries it below.
            m.timeIndex.refresh (c.notes, c.notesVersion);
            const auto soundAt = [&] (double beat) {
                // The query's result is narrowed to notes that are not ghosted and whose half-open
                // span holds the beat: a note at beat 4 of length 1 lights at 4.0 but no longer at
                // 5.0.
                m.timeIndex.query (c.notes, beat, beat, m.atPlayhead);
                for (const auto* n : m.atPlayhead)
                    if (! n->ghosted && n->startBeat <= beat && beat < n->startBeat + n->lengthBeats)
                        set (sounding, n->noteNumber);
            };
            if (cues.poly)
            {
                // All active voices add to the same set, so the keys show their union; a voice
                // whose sketch beat comes out negative adds nothing.
                for (const auto& voice : cues.voices)
                    if (voice.active)
                        if (const double beat = cueSketchBeat (voice, f.playheadBeat); beat >= 0.0)
                            soundAt (beat);
            }
            else
                soundAt (f.playheadBeat);
        }

        // Ids that no longer match a note are skipped.
        for (int id : audition.scrubNoteIds)
            if (const auto* n = c.notes.findById (id))
                set (scrubbed, n->noteNumber);
        set (scrubbed, c.state.gesture.perform.auditionNote);

        // A chord being stamped takes precedence: the held notes are shown only when it has no
        // pitches.
        if (! audition.stampChordPitches.empty())
            for (int p : audition.stampChordPitches)
                set (chord, p);
        else
            for (const auto& held : audition.heldNotes)
                set (chord, held.key);

        if (c.processor != nullptr)
        {
            // The mask is two 64-bit words, the lower pitches first: word 1, bit 5 is pitch 69.
            // The highest index is 127, so the range check in set is not needed here.
            const auto mask = processor::feedsFacet (c.processor)->heldInputKeys();
            for (int word = 0; word < 2; ++word)
            {
                const auto bits = mask.words[(std::size_t) word];
                for (int b = 0; b < 64; ++b)
                    if ((bits >> b) & 1u)
                        held.set ((std::size_t) (word * 64 + b));
            }
        }
    }
};
} // namespace

juce::Rectangle<int> drawPianoKeys (const RollPaintContext& c, RollPaintMemory& memory)
{
    const auto& geo = c.geometry;
    auto& g = c.g;
    const int L = geo.keyboardWidth();
    const float T = (float) geo.headerHeight(), H = (float) geo.height();
    const float h = geo.rowHeight();
    // Written as a negated comparison so that a NaN row height is turned away along with zero and
    // negative ones.
    if (L <= 0 || H <= T || ! (h > 0.0f))
        return {};

    const auto& state = c.state;
    const auto& themes = c.themes;
    const bool realistic = c.preferences.realisticPianoKeys;
    // Kept above zero because the label size is divided by it.
    const float u = juce::jmax (0.01f, geo.uiScale());
    const auto accent = themes.accent();
    const auto whiteBody = themes.keyboardBackground();
    const auto blackBody = darken (themes.background(), 0.7407407f);
    const bool lightKeyboard = brightnessOf (whiteBody) > 0.5f;
    // Width of the dark part of a realistic black key, cut to whole pixels: a strip 80 wide gives
    // 59.
    const int b = (int) (0.74f * (float) L);
    const PitchGrid pitchGrid (state.grid, state.scale);
    const bool scaleOn = state.scale.highlight;
    const int root = ((state.scale.root % 12) + 12) % 12;
    const auto rootTint = at (lighten (accent, 1.0f / 1.35f), 0.16f);
    const LitKeys lit (c, memory);
    static const theory::KeySpelling plainSpelling;
    const auto& spelling = c.spelling != nullptr ? *c.spelling : plainSpelling;
    const auto& customRows = state.panels.customRows;
    const bool ratio = ratioModeActive (state);
    // The 0 is only a filler; ratioRoot is read only while ratio is true.
    const int ratioRoot = ratio ? ratioRootPitchClass (state, c.notes, &c.preferences) : 0;
    const juce::Colour ratioAmber (251, 191, 36);

    // Clamped before the casts below, since converting a double beyond int's range is undefined.
    // With top at 12.7 and 20 visible rows, first is 12 and last is 33, one spare row for the
    // partly scrolled one, capped at the last existing row.
    const double top = juce::jlimit (-1.0e6, 1.0e6, (double) geo.scrollRows());
    const int first = juce::jmax (0, (int) top);
    const int last = juce::jmin ((int) juce::jmin (1.0e6, (double) geo.visibleRowCount() + top) + 1, geo.rowCount() - 1);

    // Tints one row across the strip and, if barAlpha is above 0, adds a stronger bar 3 units wide
    // at the right edge.
    const auto overlay = [&] (float y, float fillAlpha, float barAlpha, juce::Colour colour) {
        g.setColour (at (colour, fillAlpha));
        g.fillRect (juce::Rectangle<float> (0.0f, y, (float) L, h));
        if (barAlpha > 0.0f)
        {
            g.setColour (at (colour, barAlpha));
            g.fillRect (juce::Rectangle<float> ((float) L - 3.0f, y, 3.0f, h));
        }
    };

    for (int r = first; r <= last; ++r)
    {
        const int pitch = geo.pitchAtRow (r);
        const float y = geo.noteRowToY (pitch);
        if (y + h < T || y > H)
            continue;
        // Both edges are floored so neighbouring bands meet without a gap or overlap: a row at
        // 20.4 of height 10.5 fills 20 to 30, and the next starts at 30. The minimum of one pixel
        // below keeps very thin rows visible.
        const float bandTop = std::floor (juce::jmax (y, T));
        const float bandBottom = std::floor (juce::jmax (y + h, T));
        const float bandH = juce::jmax (1.0f, bandBottom - bandTop);
        const bool black = isBlackKey (pitch);
        // Keeps tints, labels and dots of a row scrolled partly under the header from starting
        // above the strip.
        const float keyTop = juce::jmax (y, T);

        // Picks dark or light label text. Themed keys go by the body's measured brightness,
        // because a theme may make its white keys dark.
        bool lightKey;
        if (realistic)
        {
            g.setColour (juce::Colour (0xffedf0f4));
            g.fillRect (juce::Rectangle<float> (0.0f, bandTop, (float) L, bandH));
            if (black)
            {
                // The light base stays visible to the right of the dark part, as on a real
                // keyboard.
                g.setColour (juce::Colour (0xff1b2027));
                g.fillRect (juce::Rectangle<float> (0.0f, bandTop, (float) b, bandH));
                g.setColour (juce::Colour (0x33000000));
                g.fillRect (juce::Rectangle<float> ((float) b - 1.0f, bandTop, 1.0f, bandH));
            }
            if (h >= 4.0f)
            {
                // Pitch - 1 is taken as the row below and pitch + 1 as the row above.
                const bool nextBlack = isBlackKey (pitch - 1), previousBlack = isBlackKey (pitch + 1);
                g.setColour (juce::Colour (0x2e000000));
                const float lastRow = bandTop + bandH - 1.0f;
                // The dividing line spans the strip only between two white keys: under F (65) it
                // runs full width because E is white, under E (64) it stops at b because D sharp
                // is black.
                g.fillRect (juce::Rectangle<float> (0.0f, lastRow, (black || nextBlack) ? (float) b : (float) L, 1.0f));
                // Beside a black key, the white keys above and below meet halfway down the row.
                if (black)
                    g.fillRect (juce::Rectangle<float> ((float) b, bandTop + (float) ((int) bandH / 2), (float) (L - b), 1.0f));
                g.setColour (juce::Colour (black ? 0x12ffffffu : 0x26ffffffu));
                g.fillRect (juce::Rectangle<float> (0.0f, keyTop + 1.0f, (black || previousBlack) ? (float) b : (float) L, 1.0f));
            }
            lightKey = ! black;
        }
        else
        {
            const auto body = black ? blackBody : whiteBody;
            g.setColour (body);
            g.fillRect (juce::Rectangle<float> (0.0f, bandTop, (float) L, bandH));
            lightKey = brightnessOf (body) > 0.45f;
        }

        const int pc = ((pitch % 12) + 12) % 12;
        const bool inScale = scaleOn && pitchGrid.isInScale (pitch);
        if (inScale)
            overlay (keyTop, pc == root ? rootTint.getFloatAlpha() : 0.06f, 0.0f, pc == root ? rootTint : accent);
        // Later overlays blend over earlier ones, so states add up. Indexing a bitset with [] is
        // unchecked, so every row's pitch must lie in 0 to 127.
        if (lit.auditioned[(std::size_t) pitch])
            overlay (keyTop, 0.45f, 0.7f, accent);
        if (lit.sounding[(std::size_t) pitch])
            overlay (keyTop, 0.35f, 0.6f, accent);
        if (lit.scrubbed[(std::size_t) pitch])
            overlay (keyTop, 0.35f, 0.6f, accent);
        if (lit.chord[(std::size_t) pitch])
            overlay (keyTop, 102.0f / 255.0f, 166.0f / 255.0f, accent);
        if (lit.held[(std::size_t) pitch])
            overlay (keyTop, 0.5f, 0.8f, accent);
        if (ratio && pc == ratioRoot)
            overlay (keyTop, 76.0f / 255.0f, 166.0f / 255.0f, ratioAmber);

        // Labels: every C; every row once rows are tall enough; named rows (and, folded, the
        // root's rows) in between.
        const auto custom = customRows.find (pitch);
        const bool named = custom != customRows.end();
        // Folding lowers the height at which every row is labelled from 14 to 10.
        const bool labelled = pc == 0 || h >= 14.0f
                              || named || (geo.isFolded() && (pc == root || h >= 10.0f));
        if (labelled)
        {
            juce::Colour colour;
            float sizeLimit = 13.0f;
            if (ratio)
            {
                sizeLimit = 12.0f;
                if (pc == ratioRoot)
                    colour = lightKey ? juce::Colour (180, 83, 9) : juce::Colour (0xfffbbf24);
                else
                    colour = lightKey ? juce::Colour (0xff1e293b).withAlpha (0.85f) : juce::Colours::white.withAlpha (0.9f);
            }
            else if (scaleOn && inScale)
                colour = lightKey ? darken (accent, 0.7692308f) : accent;
            else if (scaleOn)
                colour = (lightKeyboard ? juce::Colour (42, 42, 42) : juce::Colour (176, 190, 197)).withAlpha (0.32f);
            else
                colour = juce::Colour (lightKey ? 0xff555555u : 0xffb0bec5u);
            // The condensed font applies its own 1.14 and the UI scale.
            const float size = juce::jmin ((h - 1.0f) / u, sizeLimit);
            // A row of height 1 or less gives a size of zero or below, so its label is skipped
            // before a font is made. Named rows can get here at any height.
            if (size * 1.14f * u > 0.5f)
            {
                const auto font = uikit::uiCondensedFontSemiBold (size).withExtraKerningFactor (0.01f);
                // On a realistic black key the text must stay within the dark part, whose
                // brightness its colour was chosen for.
                const int available = juce::jmax (12, (realistic && black) ? b - 4 : L - 4);
                auto text = rowNameForPitch (pitch, state.scale, customRows, spelling);
                if (ratio)
                {
                    // snapTuning is dereferenced unchecked, relying on ratioModeActive being true
                    // only while one is set.
                    const auto ratioText = ratioDegreeText (*state.grid.snapTuning, pitch, ratioRoot);
                    if (ratioText.isNotEmpty())
                    {
                        const auto full = text + "  " + ratioText;
                        // Text up to a tenth too wide is still kept whole: with 60 available, 66
                        // passes and anything wider takes the short label.
                        text = textWidth (font, full) > 1.1f * (float) available ? shortRatioLabel (text, ratioText) : full;
                    }
                }
                TextDrawing label { text, font, colour, juce::Rectangle<int> (2, (int) keyTop, available, (int) h).toFloat(),
                                    juce::Justification::centred, true, 0.55f };
                memory.labels.draw (g, label);
            }
        }
        // Drawn even when the label was too small to draw. The dot ends 3 units from the right
        // edge, just where an overlay's bar begins.
        if (named && custom->second.ownColour)
        {
            g.setColour (juce::Colour ((juce::uint32) custom->second.colour));
            g.fillEllipse ((float) L - 8.0f, keyTop + 2.0f, 5.0f, 5.0f);
        }
    }

    // The edge line sits at x = L, one unit past the keys, hence the L + 1 in the returned width.
    g.setColour (themes.gridLineStrongColour());
    g.fillRect (juce::Rectangle<float> ((float) L, T, 1.0f, H - T));
    return { 0, (int) T, L + 1, (int) std::ceil (H - T) };
}
} // namespace glimmerkey::pianoroll
