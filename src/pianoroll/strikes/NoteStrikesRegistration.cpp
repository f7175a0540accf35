/*
 * Connects the strike labels to the roll through a timer step and a paint pass that share one
 * label state. The timer step gathers preferences, transport and clock into plain inputs, updates
 * the labels and asks for a repaint of the area they touched. The paint pass only reads the labels
 * and computes their position and opacity again for its own moment.
 */
#include "pianoroll/strikes/NoteStrikesRegistration.h"

#include "pianoroll/core/NoteTimeIndex.h"
#include "pianoroll/core/PitchNaming.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/strikes/NoteStrikes.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::pianoroll
{
namespace
{
// Draws each visible label as a note name with cents beside it, and returns the drawn label bounds
// cut to the clip, empty when nothing was drawn.
juce::Rectangle<int> drawNoteStrikes (const RollPaintContext& c, const NoteStrikeState& st)
{
    if (st.labels.empty())
        return {};
    auto& g = c.g;
    const auto grid = c.geometry.noteGridArea();
    // Taking the smaller of the two keeps the clip's height from going negative when the grid
    // begins below the visible height.
    const float top = juce::jmin (grid.getY(), (float) c.geometry.height());
    const juce::Rectangle<float> clip (grid.getX(), top, grid.getWidth(), (float) c.geometry.height() - top);
    // Restores the caller's clip region on return, so passes drawn later are not cut to the note
    // grid.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip.getSmallestIntegerContainer());
    const auto nameFont = uikit::uiFontSemiBold (12.0f), centsFont = uikit::uiFont (8.5f);
    static const theory::KeySpelling plain {};
    const auto& spelling = c.spelling != nullptr ? *c.spelling : plain;
    const auto accent = c.themes.accent();
    // Label times come from the high-resolution counter, so the fallback must read the same clock;
    // another one would give wrong ages.
    const double now = c.nowHiResMs > 0.0 ? c.nowHiResMs : juce::Time::getMillisecondCounterHiRes();
    juce::Rectangle<float> drawn;
    for (const auto& label : st.labels)
    {
        const auto look = noteStrikeLayout (label, now, c.geometry);
        const auto b = look.bounds;
        // A label has width and is placed by its left edge, so one that starts a little left of
        // the grid can still reach into it. The margin keeps it from vanishing too early.
        if (look.opacity <= 0.0f || b.getX() < grid.getX() - 80.0f || b.getX() > grid.getRight() + 40.0f)
            continue;
        // The same rounding as in the layout and the cents text, so name, row and cents refer to
        // one key. A pitch of 60.6 shows key 61 with -40 cents.
        const int v = juce::jlimit (0, 127, (int) std::lround (label.pitch));
        const auto name = spellNoteName (spelling, v, 0);
        const float nameW = nameFont.getStringWidthFloat (name) + 2.0f;
        const juce::Rectangle<float> nameBox (b.getX(), b.getY(), nameW, b.getHeight());
        g.setFont (nameFont);
        // A dark copy one pixel down and right goes first, as a shadow under the accent text. It
        // fades with the label.
        g.setColour (juce::Colours::black.withAlpha (look.opacity * 0.6f));
        g.drawText (name, nameBox.translated (1.0f, 1.0f), juce::Justification::centredLeft, false);
        g.setColour (accent.withAlpha (look.opacity));
        g.drawText (name, nameBox, juce::Justification::centredLeft, false);
        if (const auto cents = strikeCentsText (label.pitch); cents.isNotEmpty())
        {
            const juce::Rectangle<float> centsBox (b.getX() + nameW + 2.0f, b.getY() + 1.0f, 34.0f, b.getHeight());
            g.setFont (centsFont);
            g.setColour (juce::Colours::black.withAlpha (look.opacity * 0.6f));
            g.drawText (cents, centsBox.translated (1.0f, 1.0f), juce::Justification::centredLeft, false);
            g.setColour (accent.withAlpha (look.opacity * 0.85f));
            g.drawText (cents, centsBox, juce::Justification::centredLeft, false);
        }
        drawn = drawn.isEmpty() ? b : drawn.getUnion (b);
    }
    return drawn.getIntersection (clip).getSmallestIntegerContainer();
}
} // namespace

void registerNoteStrikes (RollRegistries& r)
{
    // Both callbacks keep this pointer, so the folder state must outlive the bindings made below.
    auto* st = &r.folderStates.get<NoteStrikeState>();
    // The roll's own time index, which the note edges' hover reads too: one index of the notes
    // to keep up with their edits, not one more.
    auto* byTime = &r.folderStates.get<NoteTimeIndex>();
    r.timerSteps.bind ("noteStrikes", [st, byTime] (const RollContext& c) {
        NoteStrikeInputs in;
        // Missing preferences count as switched off, which makes the update clear the labels.
        in.enabled = c.services.preferences != nullptr && c.services.preferences->noteStrikeAnim;
        in.playing = c.state.transport.playing.load();
        in.playhead = c.state.transport.playheadBeat.load();
        in.now = juce::Time::getMillisecondCounterHiRes();
        in.notesVersion = c.model.copiedVersion();
        const auto area = updateNoteStrikes (*st, c.model.notes(), *byTime, in, c.surface.geometry());
        // Rounded outwards to whole pixels, so fractional edges are repainted too.
        if (! area.isEmpty())
            c.host.repaintRollArea (area.getSmallestIntegerContainer());
        c.state.flashes.liveNoteStrikes = (int) st->labels.size();
        // The first value stays true while labels remain, including those still fading after
        // playback has stopped.
        return TickResult { ! st->labels.empty(), false };
    });
    r.paintPasses.bind ("drawNoteStrikes", [st] (const RollPaintContext& c) { return drawNoteStrikes (c, *st); });
}
} // namespace glimmerkey::pianoroll
