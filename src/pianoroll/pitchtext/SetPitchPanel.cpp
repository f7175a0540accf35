/*
 * Runs the Set Pitch panel as a modal of the roll: it is drawn, hit-tested and typed into here,
 * without child components. open copies the targets and fills the three texts, press and key edit
 * them, and apply parses them, writes the notes and calls close. These functions share one
 * SetPitchState in the registries' folderStates, while the "setPitch" modal flag decides whether
 * the panel is painted. Painting uses the full-size layout under a transform and pressing uses the
 * transformed rectangles, so both must come from designLayoutFor.
 */
#include "pianoroll/pitchtext/SetPitchPanel.h"

#include "model/EditTransaction.h"
#include "model/NotePitchEdits.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/CardFit.h"
#include "pianoroll/core/PitchGrid.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollNotes.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollPaintContext.h"
#include "pianoroll/pitchtext/PitchText.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "platform/CheckedNumbers.h"
#include "prefs/ThemeStore.h"
#include "theory/TuningDefinition.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <cmath>
#include <vector>

namespace glimmerkey::pianoroll::setPitchPanel
{
namespace
{
constexpr int noticeMs = 3000;
// Limits typing, in characters; the texts that open fills in do not pass through this check.
constexpr int longestText = 64;

// Finds the state by its type, so this is the same object whose reference registerPanel hands to
// the paint function.
SetPitchState& panelOf (const RollContext& context) { return context.registries.folderStates.get<SetPitchState>(); }

// Equal-tempered conversion with MIDI 69 as the reference A: at 440 Hz, pitch 69 gives 440, 81
// gives 880 and 60 gives about 261.63.
double frequencyOf (double pitch, double referenceHz) { return std::pow (2.0, (pitch - 69.0) / 12.0) * referenceHz; }

/** The number a whole field holds; NaN when it holds anything else. */
double numberIn (const juce::String& text)
{
    const auto t = text.trim();
    // The character check refuses words and units before any conversion, so "440 Hz" or "inf" is
    // NaN rather than a partly read number. At least one digit is needed, which refuses "." and
    // "e".
    if (t.isEmpty() || ! t.containsOnly ("0123456789.+-eE") || ! t.containsAnyOf ("0123456789"))
        return std::numeric_limits<double>::quiet_NaN();
    const double value = platform::CheckedNumbers::doubleValue (t);
    // An overflowing value becomes NaN too, so callers have one kind of failure to test for.
    return std::isfinite (value) ? value : std::numeric_limits<double>::quiet_NaN();
}

void refresh (const RollContext& context) { context.host.repaintRoll(); }

// The examples follow the mode and the grid, so that a name shown in the hint is one the field can
// read on the current division.
juce::String hintFor (const RollState& state, const SetPitchState& panel)
{
    if (panel.mode == 1)
        return "e.g. 440.0, 261.63";
    const PitchGrid grid (state.grid, state.scale);
    if (! grid.usesEdoGrid())
        return "e.g. G#5, C4 +40, Eb3 -20";
    // On a division the examples are built from real grid pitches: one step below the grid pitch
    // nearest 64, and the grid pitch nearest 62 with cents added.
    const int n = grid.divisions();
    return "e.g. " + pitchText::formatPitchName (grid.snapToDivision (64.0) - grid.step(), n) + ", "
           + pitchText::formatPitchName (grid.snapToDivision (62.0), n) + " +10  (" + juce::String (n)
           + "-EDO names; C4 +40 works too)";
}

// The close tests come first, so a press outside the panel dismisses it before any part is tried.
// Switching the mode moves the focus to that mode's field and leaves both target texts as they
// were typed; neither is converted into the other.
bool press (const RollContext& context, const RollPress& p)
{
    auto& panel = panelOf (context);
    const auto g = context.surface.geometry();
    // The rectangles as shown, already scaled, because the press arrives in roll coordinates.
    const auto l = layoutFor (g.width(), g.height(), g.uiScale());
    const juce::Point<float> at { p.x, p.y };
    if (l.close.contains (at) || l.cancel.contains (at) || ! l.panel.contains (at))
        close (context);
    else if (l.apply.contains (at))
        apply (context);
    else if (l.noteMode.contains (at))
        panel.mode = 0, panel.focus (SetPitchState::noteField), refresh (context);
    else if (l.frequencyMode.contains (at))
        panel.mode = 1, panel.focus (SetPitchState::frequencyField), refresh (context);
    else
        for (const int f : { panel.mode == 0 ? (int) SetPitchState::noteField : (int) SetPitchState::frequencyField,
                             (int) SetPitchState::referenceField })
            if (l.fields[f].contains (at))
            {
                // A click in the focused field puts the caret at the end; in another it takes the focus.
                if (panel.focused == f)
                    panel.allSelected = false;
                else
                    panel.focus (f);
                refresh (context);
            }
    return true;
}

bool key (const RollContext& context, const juce::KeyPress& k)
{
    auto& panel = panelOf (context);
    // Bound to the field that has the focus on entry; Tab moves the focus but does not touch this
    // text.
    auto& text = panel.texts[panel.focused];
    if (k == juce::KeyPress::escapeKey)
        close (context);
    else if (k == juce::KeyPress::returnKey)
    {
        // Return applies from a target field; in the reference field it leaves the panel open.
        if (panel.focused != SetPitchState::referenceField)
            apply (context);
    }
    else if (k == juce::KeyPress::tabKey)
        panel.focus (panel.focused == SetPitchState::referenceField
                         ? (panel.mode == 0 ? SetPitchState::noteField : SetPitchState::frequencyField)
                         : SetPitchState::referenceField);
    else if (k == juce::KeyPress::backspaceKey || k == juce::KeyPress::deleteKey)
    {
        // The caret is always at the end, so Delete and Backspace both take the last character, or
        // the whole text while it is selected.
        text = panel.allSelected ? juce::String() : text.dropLastCharacters (1);
        panel.allSelected = false;
    }
    else if (k == juce::KeyPress::leftKey || k == juce::KeyPress::rightKey || k == juce::KeyPress::endKey)
        panel.allSelected = false; // the caret stays at the end: the selection goes
    else if (k.getTextCharacter() >= ' ')
    {
        // Typing over the selected text replaces it.
        if (panel.allSelected)
            text = {};
        panel.allSelected = false;
        // Tested after a selected text has been emptied, so a full field can still be typed over.
        // The length is checked before the append, which makes 64 characters the most that typing
        // can reach.
        if (text.length() < longestText)
            text += juce::String::charToString (k.getTextCharacter());
    }
    refresh (context);
    return true;
}

void drawBox (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour fill, juce::Colour outline, float corner)
{
    g.setColour (fill);
    g.fillRoundedRectangle (r, corner);
    g.setColour (outline);
    g.drawRoundedRectangle (r, corner, 1.0f);
}

// Returns the area drawn on: nothing while closed, and the whole roll while open, because the
// dimming behind the panel covers all of it.
juce::Rectangle<int> paint (const RollPaintContext& c, const SetPitchState& panel, bool open)
{
    if (! open)
        return {};
    auto& g = c.g;
    const float s = c.geometry.uiScale();
    // Full-size rectangles: the transform added below does the shrinking, so using layoutFor here
    // would scale the panel twice.
    const auto l = designLayoutFor (c.geometry.width(), c.geometry.height(), s);
    const auto accent = c.themes.accent();
    g.fillAll (juce::Colour (0x80000000));
    // Restores the graphics state when paint returns, so the panel's transform does not reach
    // whatever is drawn next.
    const juce::Graphics::ScopedSaveState shown (g);
    g.addTransform (l.fit);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf20e1220), l.panel.getTopLeft(), juce::Colour (0xf2060a12),
                                             l.panel.getBottomLeft(), false));
    g.fillRoundedRectangle (l.panel, 10.0f * s);
    g.setColour (juce::Colour (0xff39465e));
    g.drawRoundedRectangle (l.panel, 10.0f * s, 1.0f);
    const float x0 = l.panel.getX(), y0 = l.panel.getY();
    const auto label = [&] (const juce::String& text, float y, float size, juce::Colour colour, bool semi = false) {
        g.setColour (colour);
        g.setFont (semi ? uikit::uiFontSemiBold (size) : uikit::uiFont (size));
        g.drawText (text, juce::Rectangle<float> (x0 + 20 * s, y0 + y * s, 300 * s, 14 * s), juce::Justification::centredLeft);
    };
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (17));
    g.drawText ("Set Pitch", juce::Rectangle<float> (x0 + 20 * s, y0 + 16 * s, 270 * s, 22 * s), juce::Justification::centredLeft);
    // What the pointer is over lights up, so the panel's buttons read as buttons.
    const auto& hover = c.state.hover;
    // The pointer is in roll coordinates and the rectangles are at full size, so the pointer goes
    // through the inverse of the fit. press does the opposite and transforms the rectangles; both
    // agree on what lies under the pointer.
    const auto mouse = hover.mouse.transformedBy (l.fit.inverted());
    const auto hovered = [&hover, mouse] (juce::Rectangle<float> r) { return hover.mouseInside && r.contains (mouse); };
    uikit::drawCloseIcon (g, l.close, hovered (l.close));
    label ("CURRENT PITCH", 50, 10, juce::Colour (0xff94a3b8));
    const juce::Rectangle<float> current (x0 + 20 * s, y0 + 66 * s, 300 * s, 44 * s);
    g.setColour (juce::Colour (0xff1e293b));
    g.fillRoundedRectangle (current, 6 * s);
    const int n = c.state.grid.edo;
    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiFontSemiBold (15));
    g.drawText (pitchText::formatPitchName (panel.initial, n), current.reduced (10 * s, 2 * s), juce::Justification::centredLeft);
    // Shows the pitch found by open against the stored reference, so typing in the reference field
    // does not change this line.
    const double hz = frequencyOf (panel.initial, panel.referenceHz);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (12));
    // Two decimals below 1000 Hz and one from there on: 261.63 Hz, but 1046.5 Hz.
    g.drawText (juce::String (hz, hz >= 1000.0 ? 1 : 2) + " Hz", current.reduced (10 * s, 2 * s), juce::Justification::centredRight);
    label ("INPUT MODE", 118, 10, juce::Colour (0xff94a3b8));
    for (const int m : { 0, 1 })
    {
        const auto r = m == 0 ? l.noteMode : l.frequencyMode;
        const bool selected = panel.mode == m;
        const bool lit = hovered (r);
        drawBox (g, r, selected ? accent.withAlpha (lit ? 0.28f : 0.18f) : juce::Colour (lit ? 0xff2a3548 : 0xff1e293b),
                 selected ? accent : juce::Colour (0xff475569), 6 * s);
        g.setColour (selected ? juce::Colours::white : juce::Colour (0xff94a3b8));
        g.setFont (uikit::uiFontSemiBold (11));
        g.drawText (m == 0 ? "Note + Cents" : "Frequency", r, juce::Justification::centred);
    }
    label (panel.mode == 1 ? "TARGET FREQUENCY" : "TARGET PITCH", 172, 10, juce::Colour (0xff94a3b8));
    label ("REFERENCE PITCH (A4)", 238, 10, juce::Colour (0xff94a3b8));
    g.setColour (juce::Colour (0xff475569));
    g.setFont (uikit::uiFont (9));
    g.drawText (hintFor (c.state, panel), juce::Rectangle<float> (x0 + 20 * s, y0 + 218 * s, 300 * s, 12 * s),
                juce::Justification::centredLeft);

    // The fields: the mode's target and the reference, the focused one outlined in cyan.
    for (const int f : { panel.mode == 0 ? (int) SetPitchState::noteField : (int) SetPitchState::frequencyField,
                         (int) SetPitchState::referenceField })
    {
        const auto r = l.fields[f];
        drawBox (g, r, juce::Colour (0xff0f172a), panel.focused == f ? juce::Colour (0xff00e5ff) : juce::Colour (0xff334155), 3 * s);
        const auto font = uikit::uiFont (14);
        const auto textArea = r.reduced (6 * s, 0);
        if (panel.focused == f && panel.allSelected && panel.texts[f].isNotEmpty())
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, panel.texts[f], 0.0f, 0.0f);
            // Limited to the text area, so the highlight of a long text stays inside its box.
            const float width = juce::jmin (textArea.getWidth(), glyphs.getBoundingBox (0, -1, true).getWidth());
            g.setColour (juce::Colour (0x4c00e5ff));
            // As wide as the text and as tall as the font, centred on the field's height and
            // starting where the text starts.
            g.fillRect (textArea.withWidth (width).withSizeKeepingCentre (width, font.getHeight()).withX (textArea.getX()));
        }
        g.setColour (juce::Colours::white);
        g.setFont (font);
        // The caret is a bar appended to the drawn string, not to the stored text. It is left out
        // while the text is selected, as the highlight then shows the focus.
        g.drawText (panel.texts[f] + (panel.focused == f && ! panel.allSelected ? "|" : ""), textArea, juce::Justification::centredLeft);
    }
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (12));
    g.drawText ("Hz", juce::Rectangle<float> (x0 + 106 * s, y0 + 254 * s, 30 * s, 24 * s), juce::Justification::centredLeft);

    const bool cancelLit = hovered (l.cancel);
    drawBox (g, l.cancel, juce::Colour (cancelLit ? 0xff2a3548 : 0xff1e293b), juce::Colour (cancelLit ? 0xff64748b : 0xff475569), 6 * s);
    g.setColour (cancelLit ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFontSemiBold (12));
    g.drawText ("Cancel", l.cancel, juce::Justification::centred);
    // Divides the three colour channels and keeps the alpha, so a larger divisor is darker: 1.4
    // leaves about 71 % of the accent and 1.0 the accent itself. The hovered button uses smaller
    // divisors and so looks brighter.
    const auto divided = [&accent] (float by) {
        return juce::Colour::fromFloatRGBA (accent.getFloatRed() / by, accent.getFloatGreen() / by, accent.getFloatBlue() / by,
                                            accent.getFloatAlpha());
    };
    const bool applyLit = hovered (l.apply);
    g.setGradientFill (juce::ColourGradient (divided (applyLit ? 1.3f : 1.4f), l.apply.getTopLeft(), divided (applyLit ? 1.0f : 1.05f),
                                             l.apply.getBottomLeft(), false));
    g.fillRoundedRectangle (l.apply, 6 * s);
    // Dividing by 1 / 0.64516 multiplies by 0.64516, which makes the outline darker than either
    // end of the fill.
    g.setColour (divided (1.0f / 0.64516f));
    g.drawRoundedRectangle (l.apply, 6 * s, 1.0f);
    g.setColour (juce::Colours::white);
    g.drawText ("Apply", l.apply, juce::Justification::centred);
    return { 0, 0, c.geometry.width(), c.geometry.height() };
}
} // namespace

// Overwrites every field of the state, so nothing from an earlier opening remains. The pitch shown
// comes from one target, the first point or else the first note, although Apply writes to all of
// them.
void open (const RollContext& context, const PointSelection& points, const std::set<int>& notes)
{
    auto& panel = panelOf (context);
    panel.points = points;
    panel.notes = notes;
    panel.mode = 0;
    // A grid without a positive reference falls back to 440 Hz.
    panel.referenceHz = context.state.grid.tuningReferenceHz > 0.0 ? context.state.grid.tuningReferenceHz : 440.0;
    const auto& copy = context.model.notes();
    bool found = false;
    // Used when the target is not found; MIDI 60 matches the "C5" put in the note field in that
    // case.
    double p = 60.0;
    if (! points.empty())
    {
        const auto [noteId, index] = *points.begin();
        // The point is looked up with care because the selection holds ids and indices, which may
        // no longer match the notes.
        if (const auto* n = copy.findById (noteId); n != nullptr && index >= 0 && index < (int) n->pitchPoints.size())
        {
            // A point's pitch is an offset from the note's own: key 60 with micro pitch 0.2 and a
            // point at 0.3 sounds at 60.5.
            p = n->noteNumber + n->microPitch + n->pitchPoints[(size_t) index].pitch;
            found = true;
        }
    }
    else if (! notes.empty())
        if (const auto* n = copy.findById (*notes.begin()))
        {
            // A note with points is represented by its first point, and one without by its key and
            // micro pitch.
            p = n->noteNumber + n->microPitch + (n->pitchPoints.empty() ? 0.0 : n->pitchPoints.front().pitch);
            found = true;
        }
    panel.initial = p;
    const int divisions = context.state.grid.edo;
    panel.texts[SetPitchState::noteField] = found ? pitchText::formatPitchName (p, divisions) : juce::String ("C5");
    panel.texts[SetPitchState::frequencyField] = juce::String (frequencyOf (p, panel.referenceHz), 2);
    panel.texts[SetPitchState::referenceField] = juce::String (panel.referenceHz, 1);
    // Selects the suggested text, so the first character typed replaces it.
    panel.focus (SetPitchState::noteField);
    setModalOpen (context.state, "setPitch", true);
    refresh (context);
}

// Clears the targets as well as the texts, so apply may call this only after its last use of them.
// The mode and the reference stay, and open sets both again.
void close (const RollContext& context)
{
    auto& panel = panelOf (context);
    setModalOpen (context.state, "setPitch", false);
    panel.points.clear();
    panel.notes.clear();
    for (auto& t : panel.texts)
        t = {};
    refresh (context);
}

// All input is checked before the transaction starts, so a refused value changes no note and
// leaves the typed texts in place. The reference is checked in both modes, even though only a
// frequency needs it to find the target.
void apply (const RollContext& context)
{
    auto& panel = panelOf (context);
    auto* sequence = context.model.model();
    if (sequence == nullptr)
        return close (context);
    // An empty or unreadable field is NaN, which fails both comparisons of the negated range test
    // below and is refused like a value out of range.
    const double reference = numberIn (panel.texts[SetPitchState::referenceField]);
    // The roll's tuning keeps its reference A between 380 and 480 Hz; another one is refused here
    // rather than stored as something else than typed.
    if (! (reference >= 380.0 && reference <= 480.0))
    {
        context.showToast ("Set Pitch: the A4 reference must lie between 380 and 480 Hz", noticeMs);
        return;
    }
    double target = -1.0;
    if (panel.mode == 0)
    {
        // The parser signals unreadable text with -1, hence the test for a negative target.
        target = pitchText::parseTypedPitch (panel.texts[SetPitchState::noteField].trim(), context.state.grid.edo);
        if (target < 0.0)
        {
            context.showToast ("Set Pitch: \"" + panel.texts[SetPitchState::noteField].trim().substring (0, 24)
                                   + "\" is not a pitch (e.g. G#5, C4 +40)",
                               noticeMs);
            return;
        }
    }
    else
    {
        const double hz = numberIn (panel.texts[SetPitchState::frequencyField]);
        // Written as a negation so that NaN is refused together with zero and negative numbers.
        if (! (hz > 0.0))
        {
            context.showToast ("Set Pitch: the frequency must be a number above 0 Hz", noticeMs);
            return;
        }
        // Uses the reference just typed, not the roll's: 442 Hz against a reference of 442 is MIDI
        // 69.
        target = theory::frequencyToMidiNote (hz, reference);
    }
    // Catches what parsed but cannot be stored: with C5 at 60, "G#10" reads as 128 and is refused
    // here.
    if (! std::isfinite (target) || target < 0.0 || target > 127.99)
    {
        context.showToast ("Set Pitch: the pitch must lie between C0 and G10", noticeMs);
        return;
    }
    panel.referenceHz = reference;

    model::EditTransaction edit (*sequence);
    // Each pass rewrites its notes under one lock, found through one index: a note looked up per
    // point would make the Apply grow with the square of the notes.
    std::vector<int> pointNotes;
    std::vector<std::vector<int>> pointIndices;
    // Groups the indices by note, which relies on the points of one note following each other.
    // Points (3, 0), (3, 2), (7, 1) give the notes 3, 7 and the index lists {0, 2}, {1}; both
    // vectors grow together, so position k means the same note in each.
    for (const auto& [noteId, index] : panel.points)
    {
        if (pointNotes.empty() || pointNotes.back() != noteId)
        {
            pointNotes.push_back (noteId);
            pointIndices.emplace_back();
        }
        pointIndices.back().push_back (index);
    }
    sequence->rewriteNotes (pointNotes, [&] (std::size_t k, model::NoteData& note) {
        // Indices beyond the note's points are skipped. The time passed is the point's own, so the
        // pitch alone is set, as an offset: a target of 64.2 on key 62 with micro pitch 0.1 gives
        // 2.1.
        for (const int index : pointIndices[k])
            if (index >= 0 && index < (int) note.pitchPoints.size())
                model::pitchedits::movePitchPoint (note, index, note.pitchPoints[(size_t) index].time,
                                                   target - (note.noteNumber + note.microPitch));
    });
    moveNotesToPitch (*sequence, panel.notes, target);
    edit.commit();
    // A changed reference becomes the roll's (inside the tuning's own range), and the user hears
    // how many notes still follow the old tuning.
    if (std::abs (context.state.grid.tuningReferenceHz - reference) > 1.0e-9)
        tuningactions::setReferencePitch (context, reference);
    // The edits went to the sequence, while the roll reads its notes from a copy; the copy is
    // brought up to date before close repaints.
    context.model.syncNotes();
    close (context);
}

// Serves both Apply and the prompt's answer, inside the transaction that the caller has opened.
void moveNotesToPitch (model::NoteSequence& sequence, const std::set<int>& notes, double target)
{
    // One pass under one lock, each note found through one index.
    const std::vector<int> wholeNotes (notes.begin(), notes.end());
    // Declared outside the callback so that its storage is reused from note to note.
    std::vector<double> times;
    sequence.rewriteNotes (wholeNotes, [&] (std::size_t, model::NoteData& note) {
        if (note.pitchPoints.empty())
        {
            // The nearest key, and what is left over as micro pitch (at most half a semitone: 127.8
            // is key 127 at +0.5).
            const int key = juce::jlimit (0, 127, (int) std::round (target));
            model::pitchedits::moveNote (note, key, note.startBeat);
            // The remainder can be negative: 61.7 becomes key 62 with micro pitch -0.3.
            model::pitchedits::setMicroPitch (note, juce::jlimit (-0.5, 0.5, target - key));
            return;
        }
        // Every point keeps the time it had when the note's turn came.
        times.clear();
        for (const auto& p : note.pitchPoints)
            times.push_back (p.time);
        // Key and micro pitch stay as they are in this branch, so one offset fits all points: key
        // 60 without micro pitch and a target of 61.5 puts each of them at 1.5.
        const double offset = target - (note.noteNumber + note.microPitch);
        for (std::size_t i = 0; i < times.size(); ++i)
            model::pitchedits::movePitchPoint (note, (int) i, times[i], offset);
    });
}

void registerPanel (RollRegistries& r)
{
    auto& panel = r.folderStates.get<SetPitchState>();
    RollModalRecord record;
    record.press = press;
    record.key = key;
    record.paintPass = "drawSetPitchModal";
    // Captures the state by reference, so the object in folderStates must outlive the record and
    // keep its address.
    record.paint = [&panel] (const RollPaintContext& c) { return paint (c, panel, isModalOpen (c.state, "setPitch")); };
    r.addModal ("setPitch", std::move (record));
}

Layout layoutFor (int width, int height, float scale) noexcept
{
    auto l = designLayoutFor (width, height, scale);
    if (l.fit.isIdentity())
        return l;
    // Each rectangle of Layout has to be in this list. One left out would be pressed at its
    // full-size place while being drawn at the scaled one.
    for (auto* r : { &l.panel, &l.close, &l.cancel, &l.apply, &l.noteMode, &l.frequencyMode, &l.fields[0], &l.fields[1], &l.fields[2] })
        *r = r->transformedBy (l.fit);
    return l;
}

Layout designLayoutFor (int width, int height, float scale) noexcept
{
    // A scale that is zero, negative or NaN counts as 1. The panel is a square of 340 units.
    const float s = scale > 0.0f ? scale : 1.0f, w = 340.0f * s;
    // Centres the panel and rounds down to whole pixels: at scale 1 in a roll of 800 by 600 its
    // corner is at 230, 130.
    const float x0 = std::floor ((width - w) * 0.5f), y0 = std::floor ((height - w) * 0.5f);
    Layout l;
    l.panel = { x0, y0, w, w };
    l.close = { x0 + 298 * s, y0 + 14 * s, 26 * s, 26 * s };
    l.noteMode = { x0 + 20 * s, y0 + 136 * s, 146 * s, 28 * s };
    l.frequencyMode = { x0 + 174 * s, y0 + 136 * s, 146 * s, 28 * s };
    l.fields[SetPitchState::noteField] = juce::Rectangle<float> (x0 + 20 * s, y0 + 188 * s, 300 * s, 28 * s).toNearestInt().toFloat();
    // Both target fields share one place, so painting and pressing must pick the field by mode.
    l.fields[SetPitchState::frequencyField] = l.fields[SetPitchState::noteField];
    l.fields[SetPitchState::referenceField] = { x0 + 20 * s, y0 + 254 * s, 80 * s, 24 * s };
    l.cancel = { x0 + 20 * s, y0 + 292 * s, 145 * s, 32 * s };
    l.apply = { x0 + 175 * s, y0 + 292 * s, 145 * s, 32 * s };
    // At a small window or a large UI scale the panel is shown smaller, whole.
    l.fit = cardFit (l.panel, cardRoom ((float) width, (float) height));
    return l;
}
} // namespace glimmerkey::pianoroll::setPitchPanel
