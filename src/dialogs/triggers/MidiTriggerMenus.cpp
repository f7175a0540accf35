// The trigger dialog's cue menus and prompts: what each shows, and what its result does.
#include "dialogs/triggers/MidiTriggerDialog.h"

#include "model/NoteSequence.h"
#include "platform/CheckedNumbers.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSketch.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
// The tolerance decides which menu entry is ticked: with a start at 0 and four-beat bars, an end
// of 4.005 still ticks "+1 Bar", while 4.02 ticks none.
bool beatsNear (double a, double b)
{
    return std::abs (a - b) < 0.01;
}

/** A prompt's number: text that is no number reads as 0. */
double promptNumber (const juce::String& text)
{
    return platform::CheckedNumbers::doubleValue (text.trim());
}

/** Where a cue ends for its loop-back choices: its end beat when set after its start; for Loop End,
    the last note end of the sketch past the start (at least one bar), rounded up to a whole bar. */
double effectiveEnd (const processor::TriggerCue& cue, double B, processor::WindowFacingProcessor* p)
{
    const double s0 = cue.beat;
    if (cue.endBeat > s0)
        return cue.endBeat;
    double N = s0 + B;
    if (p != nullptr)
        for (const auto& note : processor::sketchFacet (p)->getMainSequence().copyNotes())
            N = juce::jmax (N, note.endBeat());
    // Bars are counted from the cue's start, not from beat 0. With a start at 2, four-beat bars
    // and a last note end at 11, (11 - 2) / 4 rounds up to 3 bars, so the end is 2 + 12 = 14.
    // Starting N one bar past the start keeps the result at least a bar long for an empty sketch
    // or a null processor.
    return s0 + std::ceil ((N - s0) / B) * B;
}

// Menu ids are positions in these tables plus one, and the menu loops and id checks use the
// lengths 5 and 4, so a change of length must be made in all of them.
const int endBars[] = { 1, 2, 4, 8, 16 };
const int loopBackBars[] = { 1, 2, 4, 8 };
} // namespace

// The index is not checked here, so callers must pass a valid cue. The entry ids are a contract
// with endMenuResult, and 0 stays free because it reports a dismissed menu.
juce::PopupMenu MidiTriggerDialog::endMenu (int i) const
{
    juce::PopupMenu menu;
    const auto& cue = cues[(std::size_t) i];
    const double B = beatsPerBar(), s0 = cue.beat, e = cue.endBeat;
    menu.addItem (100, "Loop End (global)", true, e < 0);
    menu.addSeparator();
    for (int k = 0; k < 5; ++k)
    {
        const double value = s0 + endBars[k] * B;
        menu.addItem (k + 1, endBars[k] == 1 ? juce::String ("+1 Bar") : "+" + juce::String (endBars[k]) + " Bars", true,
                      e > 0 && beatsNear (e, value));
    }
    menu.addSeparator();
    menu.addItem (200, "Custom (beat)...");
    return menu;
}

void MidiTriggerDialog::endMenuResult (int i, int id)
{
    // The result arrives after the menu call has returned, so the cue may have been removed by
    // then and the index is checked again.
    if (i < 0 || i >= (int) cues.size())
        return;
    auto& cue = cues[(std::size_t) i];
    if (id == 100)
    {
        // A negative end stands for Loop End, and the stored length is cleared along with it so
        // that the two agree.
        cue.endBeat = -1.0;
        cue.loopDur = -1.0;
    }
    else if (id >= 1 && id <= 5)
    {
        // With a start at 2 and four-beat bars, id 3 picks endBars[2] = 4, giving an end of 18 and
        // a length of 16.
        const double value = cue.beat + endBars[id - 1] * beatsPerBar();
        cue.endBeat = value;
        cue.loopDur = value - cue.beat;
    }
    else if (id == 200)
    {
        prompt ("Set End Beat", "Enter the end beat position:", "beat", cue.endBeat > 0 ? juce::String (cue.endBeat, 2) : juce::String ("16"),
                [this, i] (const juce::String& t) { endPromptResult (i, t); });
        // Nothing has changed yet, so this path skips the commit; endPromptResult commits once a
        // number is accepted.
        return;
    }
    else
    {
        return;
    }
    commit();
}

juce::PopupMenu MidiTriggerDialog::loopBackMenu (int i) const
{
    juce::PopupMenu menu;
    const auto& cue = cues[(std::size_t) i];
    const double B = beatsPerBar(), u = beatUnit(), s0 = cue.beat, k = cue.loopBack;
    menu.addItem (100, "Auto (start)", true, k < 0);
    menu.addSeparator();
    const double E = effectiveEnd (cue, B, processor);
    const double fromEnd[] = { E - u, E - B, E - 2 * B };
    const char* const fromEndNames[] = { "1 Beat from End", "1 Bar from End", "2 Bars from End" };
    for (int j = 0; j < 3; ++j)
    {
        // Choices at or before the start are greyed out. For a start at 0, an end at 8, four-beat
        // bars and a one-beat unit the values are 7, 4 and 0, so "2 Bars from End" is disabled.
        const bool enabled = fromEnd[j] > s0;
        menu.addItem (50 + j, fromEndNames[j], enabled, k >= 0 && enabled && beatsNear (k, fromEnd[j]));
    }
    menu.addSeparator();
    for (int j = 0; j < 4; ++j)
    {
        // The bar that begins at the cue counts as Bar 1, so one bar past the start is labelled
        // "Bar 2". The same beat can also match an entry counted from the end, and then both are
        // ticked.
        const double value = s0 + loopBackBars[j] * B;
        menu.addItem (j + 1, "Bar " + juce::String (loopBackBars[j] + 1), true, k >= 0 && beatsNear (k, value));
    }
    menu.addSeparator();
    menu.addItem (200, "Custom (beat)...");
    return menu;
}

void MidiTriggerDialog::loopBackMenuResult (int i, int id)
{
    if (i < 0 || i >= (int) cues.size())
        return;
    auto& cue = cues[(std::size_t) i];
    const double B = beatsPerBar(), s0 = cue.beat;
    if (id == 100)
    {
        cue.loopBack = -1.0;
    }
    else if (id >= 50 && id <= 52)
    {
        // The end is worked out afresh rather than carried over from the menu, as notes may have
        // changed meanwhile. That is why the test against the start is repeated below.
        const double E = effectiveEnd (cue, B, processor);
        const double value = id == 50 ? E - beatUnit() : (id == 51 ? E - B : E - 2 * B);
        if (value <= s0)
            return;
        cue.loopBack = value;
    }
    else if (id >= 1 && id <= 4)
    {
        cue.loopBack = s0 + loopBackBars[id - 1] * B;
    }
    else if (id == 200)
    {
        prompt ("Set Loop Back Beat", "Enter the beat position to loop back to:", "beat",
                juce::String (cue.loopBack >= 0 ? cue.loopBack : cue.beat + B, 2),
                [this, i] (const juce::String& t) { loopBackPromptResult (i, t); });
        return;
    }
    else
    {
        return;
    }
    commit();
}

juce::PopupMenu MidiTriggerDialog::syncMenu (int i) const
{
    static const char* const names[] = { "Off", "2 beats", "1 bar", "2 bars", "4 bars", "8 bars", "16 bars", "32 bars" };
    juce::PopupMenu menu;
    // A stored sync outside 0 to 7 ticks the nearest entry instead of none.
    const int current = juce::jlimit (0, 7, cues[(std::size_t) i].sync);
    for (int k = 0; k < 8; ++k)
        menu.addItem (400 + k, names[k], true, k == current);
    return menu;
}

void MidiTriggerDialog::syncMenuResult (int i, int id)
{
    if (i < 0 || i >= (int) cues.size() || id < 400 || id > 407)
        return;
    cues[(std::size_t) i].sync = id - 400;
    commit();
}

juce::PopupMenu MidiTriggerDialog::keyMenu (int i) const
{
    const auto& cue = cues[(std::size_t) i];
    juce::PopupMenu menu;
    menu.addItem (300, learnCue == i ? "Stop Learning" : "LEARN (play a key)", true, learnCue == i);
    menu.addSeparator();
    menu.addItem (200, "ALL KEYS (any note)", true, cue.anyKey);
    menu.addSeparator();
    for (int o = 0; o <= 10; ++o)
    {
        juce::PopupMenu octave;
        // Octave 10 would run from 120 to 131, so it is cut at 127 and holds eight notes.
        for (int note = 12 * o; note <= juce::jmin (127, 12 * o + 11); ++note)
        {
            processor::TriggerCue named;
            named.note = note;
            // Ids are the note plus one, because note 0 would otherwise share id 0 with a
            // dismissed menu. The highest, 128 for note 127, stays below the special ids 200 and
            // 300.
            octave.addItem (note + 1, keyText (named), true, ! cue.anyKey && cue.note == note);
        }
        menu.addSubMenu ("Octave " + juce::String (o), octave);
    }
    return menu;
}

void MidiTriggerDialog::keyMenuResult (int i, int id)
{
    if (i < 0 || i >= (int) cues.size())
        return;
    auto& cue = cues[(std::size_t) i];
    if (id == 300)
    {
        // The same entry starts and stops learning, depending on whether this cue is the one being
        // learned.
        setLearnCue (learnCue == i ? -1 : i);
    }
    else if (id == 200)
    {
        cue.anyKey = true;
        cue.allOctaves = true;
        setLearnCue (-1);
    }
    else if (id >= 1 && id <= 128)
    {
        cue.note = id - 1;
        cue.anyKey = false;
        setLearnCue (-1);
    }
    else
    {
        return;
    }
    commit();
}

void MidiTriggerDialog::showKeyMenu (int i)
{
    // The callback keeps the index, not a reference to the cue, since the vector may reallocate or
    // shrink before the user chooses.
    popUp (keyMenu (i), [this, i] (int id) { keyMenuResult (i, id); });
}

void MidiTriggerDialog::startPromptResult (int i, const juce::String& text)
{
    const double value = promptNumber (text);
    // The finite test is needed beside the sign test, because a NaN compares false with 0.0 and
    // would otherwise be stored as the start.
    if (i < 0 || i >= (int) cues.size() || ! std::isfinite (value) || value < 0.0)
        return;
    cues[(std::size_t) i].beat = value;
    commit();
}

void MidiTriggerDialog::endPromptResult (int i, const juce::String& text)
{
    const double value = promptNumber (text);
    if (i < 0 || i >= (int) cues.size() || ! std::isfinite (value))
        return;
    auto& cue = cues[(std::size_t) i];
    // An end must lie strictly after the start; anything else leaves the cue as it was, without a
    // commit.
    if (value <= cue.beat)
        return;
    cue.endBeat = value;
    cue.loopDur = value - cue.beat;
    commit();
}

void MidiTriggerDialog::loopBackPromptResult (int i, const juce::String& text)
{
    const double value = promptNumber (text);
    if (i < 0 || i >= (int) cues.size() || ! std::isfinite (value))
        return;
    auto& cue = cues[(std::size_t) i];
    // The loop-back beat is an absolute position that must lie past the start. Returning to the
    // start itself is expressed by the negative "Auto" value, set from the menu.
    if (value <= cue.beat)
        return;
    cue.loopBack = value;
    commit();
}

void MidiTriggerDialog::renamePromptResult (int i, const juce::String& text)
{
    // A name of nothing but spaces counts as empty and keeps the old name.
    const auto name = text.trim();
    if (i < 0 || i >= (int) cues.size() || name.isEmpty())
        return;
    cues[(std::size_t) i].name = name;
    commit();
}
} // namespace glimmerkey::dialogs
