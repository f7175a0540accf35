/*
 * Builds the controls that decide how sung pitch becomes notes and ties them to the engine's live
 * settings. build() runs first: it stores the context that applyStyle() relies on, fills each
 * control from the current setting and installs callbacks that write changes straight back. The
 * style box goes through applyStyle(), which sets two engine limits at once, while the remaining
 * controls each write one setting of their own. rows() and controls() then hand the same
 * components out for layout and for handling as a flat list.
 */
#include "views/voice/VoiceTrackTab.h"

#include "views/voice/VoicePanelLayout.h"

#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"

#include <algorithm>

namespace glimmerkey::views
{
namespace
{
struct StyleRow
{
    const char* name;
    float slew, clarity;
};
// Row order is the Style box's id order: id 2 reads index 1, so Instrument gives 200 and 0.55.
// build() repeats the labels in its own list and applyStyle() clamps to 1..5, so a new or moved
// row means changing all three places.
const StyleRow styles[] = { { "Vocal", 45.0f, 0.75f },
                            { "Instrument", 200.0f, 0.55f },
                            { "Whistle", 80.0f, 0.85f },
                            { "Bass / low", 25.0f, 0.70f },
                            { "Talk (speech)", 120.0f, 0.60f } };
// Indexed by the note entry mode, 0 to 3, in the same order as the items of the Note Entry box. A
// text moved here without moving its item would describe the wrong mode.
const char* entryTexts[] = {
    "INSTANT - fires the moment it hears you and sends the slide with the note, so the scoop becomes part of the "
    "performance. The pitch is committed mid-slide, which is why it can land sharp.",
    "SMOOTH - waits about 46 ms, holds the attack back, and takes the note from where you landed rather than where you "
    "started. Still feels live.",
    "MELODY - waits about 93 ms, the longest wait and the most likely to give you the note you actually meant. For "
    "writing lines rather than playing along.",
    "STACCATO - a different rule, not a longer wait: one gate is one note, flat, with no bend at all. For percussive "
    "singing where every hit should be its own clean note.",
};
} // namespace

// Stores the choice in the editor state and pushes the row's two limits into the engine. The
// values are exchanged one after the other, so a reader on another thread can briefly see the new
// slew with the old clarity. Needs ctx, hence build() must have run.
void VoiceTrackTab::applyStyle (int id)
{
    // The clamp makes an id of 0, a box with nothing selected, act as Vocal, and an id above 5 act
    // as Talk. The state below stores the clamped id too, so it agrees with the row used.
    const auto& row = styles[juce::jlimit (1, 5, id) - 1];
    auto& s = ctx->engine.liveSettings();
    ctx->state.style = juce::jlimit (1, 5, id);
    s.styleMaxSlew.exchange (row.slew);
    s.styleSolidClarity.exchange (row.clarity);
    if (id == 5)
    {
        // Only Talk touches auto-tune, and nothing here restores the old amount when another style
        // is picked. The knob is moved silently because the engine already holds the new value; it
        // may also be null when no knob has been handed over.
        s.autoTuneAmount.exchange (0.0f);
        if (autoTuneKnob != nullptr)
            autoTuneKnob->setValue (0.0, juce::dontSendNotification);
    }
}

// Takes the mode from the box rather than from the engine, so it has to be called after the
// selection has changed. Id 3 gives index 2, the Melody text; with nothing selected, 0 - 1 clamps
// to 0 and the Instant text is shown.
juce::String VoiceTrackTab::noteEntryTooltip() const
{
    return juce::String ("How long to wait before believing your pitch. Humming SLIDES INTO a note, so the start of one is "
                         "approach, not intent.\n\n")
           + entryTexts[juce::jlimit (0, 3, noteEntry.getSelectedId() - 1)]
           + "\n\nTIP: the Delay readout at the bottom shows what this costs here. Live play only - recorded takes are "
             "always re-analysed at full accuracy.";
}

void VoiceTrackTab::build (VoiceTabBuild& b)
{
    // Kept as a pointer for callbacks that run long after build() returns. Several of them also
    // hold a reference to the live settings, so both the context and the engine must outlive these
    // controls.
    ctx = &b.ctx;
    auto& s = b.ctx.engine.liveSettings();
    configureCaption (b.panel, styleCaption, "Style");
    configureCaption (b.panel, entryCaption, "Note Entry");
    b.combo (style, { "Vocal", "Instrument", "Whistle", "Bass / low", "Talk (speech)" }, 1, b.ctx.state.style,
             "Sets hidden physics assumptions for the source - how fast pitch can legitimately move at a given confidence. "
             "Your sliders are never changed. Vocal: breath-sweep protection. Instrument: fast bends allowed. Whistle: "
             "demands clean tone. Bass: slow + strong octave guard.");
    style.onChange = [this] { applyStyle (style.getSelectedId()); };
    // The engine counts modes from 0 and the box counts ids from 1: mode 2 is shown as id 3,
    // Melody. The tooltip is left empty here because its text depends on the selection, which
    // exists only after this call.
    b.combo (noteEntry, { "Instant - lowest delay", "Smooth - balanced", "Melody - best pitch", "Staccato - one per hit" }, 1, juce::jlimit (0, 3, s.noteEntryMode.load()) + 1, {});
    noteEntry.setTooltip (noteEntryTooltip());
    noteEntry.onChange = [this, &s] {
        s.noteEntryMode.exchange (std::max (noteEntry.getSelectedId() - 1, 0)); // nothing selected: instant
        noteEntry.setTooltip (noteEntryTooltip());
    };

    b.panel.addAndMakeVisible (waveBox);
    // The engine keeps sensitivity as a fraction and the knob shows percent, so 0.45 appears as 45
    // and the callback divides by 100 on the way back. Breath works the same way; the three knobs
    // after it use the engine's own units and need no scaling.
    b.rangeKnob (clarity, 20, 70, 1, s.sensitivity.load() * 100.0, " %",
            "How much pitch confidence a frame needs before it can START a note. Guards SUNG onsets; "
            "voiceless starts have their own detector.\nLowest: eager - breathy and soft onsets get "
            "through\nHighest: strict - only clean tone starts a note\nTIP: A threshold, so higher is "
            "STRICTER - the same direction as NOTE ON. Holding a note on needs 55% of this.");
    b.rangeKnob (breath, 0, 100, 1, s.breathGuard.load() * 100.0, " %",
            "How hard breath and air are ignored on a SUNG onset - it raises the clarity a note must reach. "
            "Nothing to do with the voiceless-start checkbox, which never consults it.\nLowest: breath can "
            "start notes\nHighest: only clearly-pitched sound starts notes\nTIP: Raise for a breathy voice "
            "or a close mic. In Instant it also sets how long pitch must hold steady; in Smooth and Melody "
            "that part comes from Note Entry instead.");
    b.rangeKnob (velWin, 0, 60, 1, s.velLookaheadMs.load(), " ms",
            "How long the start of a note is watched to set its velocity.\nLowest: velocity from the very "
            "first instant\nHighest: velocity from a fuller look\nTIP: Longer gives steadier velocities but "
            "delays the note slightly.");
    b.rangeKnob (split, 3, 24, 1, s.splitInterval.load(), " st",
            "How far you must jump for a new note instead of a bend.\nLowest: small moves split into "
            "separate notes\nHighest: even big leaps stay one bending note\nTIP: Lower for stepwise "
            "melodies, higher for slides and scoops.");
    b.rangeKnob (release, 0, 400, 5, s.releaseMs.load(), " ms",
            "How long a note is held after you stop.\nLowest: cuts off the moment you stop\nHighest: rings "
            "on after you stop\nTIP: Longer smooths over gaps between words.");
    clarity.onValueChange = [this, &s] { s.sensitivity.exchange ((float) clarity.getValue() / 100.0f); };
    breath.onValueChange = [this, &s] { s.breathGuard.exchange ((float) breath.getValue() / 100.0f); };
    velWin.onValueChange = [this, &s] { s.velLookaheadMs.exchange ((float) velWin.getValue()); };
    split.onValueChange = [this, &s] { s.splitInterval.exchange ((float) split.getValue()); };
    release.onValueChange = [this, &s] { s.releaseMs.exchange ((float) release.getValue()); };

    b.toggle (holdThroughConsonants, "Hold notes through consonants", s.offOnGateOffOnly.load(),
              "Note-off follows Gate OFF alone: voiceless sounds that keep level (/s/ /t/ /f/) sustain the note instead of "
              "chopping it, and the NOISE route voices them. Turn off for hard staccato gating.");
    // The button's state is read after the click has flipped it, so the stored flag is the new
    // one. This holds for the second toggle as well.
    holdThroughConsonants.onClick = [this, &s] { s.offOnGateOffOnly.exchange (holdThroughConsonants.getToggleState()); };
    b.toggle (voicelessStarts, "Voiceless sounds start notes", s.noiseStartsNotes.load(),
              "A deliberate /sss/ with no pitch fires a note within ~6 ms (at your last sung pitch) so the NOISE route can "
              "voice it - no more waiting for the tracker to find pitch in pure noise.\n\nNeeds the NOISE route switched on "
              "in ROUTES: this decides WHEN the note fires, the route is what actually makes the sound.\n\nIt has its own "
              "detector and does not use Clarity or Breath - those guard sung onsets, which is a different question. Gate On "
              "still applies, so a voiceless sound must be loud enough to count.");
    voicelessStarts.onClick = [this, &s] { s.noiseStartsNotes.exchange (voicelessStarts.getToggleState()); };
}

std::vector<VoicePanelRow> VoiceTrackTab::rows()
{
    VoicePanelRow wave { {}, 132, { { &waveBox, 0 } } };
    wave.gapAfter = 8;
    VoicePanelRow entry { {}, 24, { { &entryCaption, 72 }, { &noteEntry, comboWidthFor (noteEntry, 190), 2 } } };
    entry.itemGap = 0;
    entry.gapAfter = 6;
    VoicePanelRow styleRow { {}, 26, { { &styleCaption, 88 }, { &style, comboWidthFor (style, 110), 2 } } };
    styleRow.itemGap = 0;
    styleRow.gapAfter = 6;
    auto knobs = VoicePanelLayout::knobGroupsRow ({ { "Detect", { &clarity, &breath } }, { "Note", { &velWin, &split, &release } } }, 10);
    VoicePanelRow toggles { {}, 22, { { &holdThroughConsonants, 0 }, { &voicelessStarts, 0 } } };
    toggles.itemGap = 10;
    return { wave, entry, styleRow, knobs, toggles };
}

// Holds the same twelve components that rows() places, captions included. A control added to one
// list belongs in the other as well.
std::vector<juce::Component*> VoiceTrackTab::controls()
{
    return { &waveBox, &styleCaption, &entryCaption, &style, &noteEntry, &clarity, &breath, &velWin, &split, &release,
             &holdThroughConsonants, &voicelessStarts };
}
} // namespace glimmerkey::views
