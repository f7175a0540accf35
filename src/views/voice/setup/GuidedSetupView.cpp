/*
 * Draws a three-stage voice setup and turns clicks into calls on the shared GuidedSetup, which
 * holds the progress, the open stage and the captured data. Painting, hit testing and the change
 * key all start from layoutAreas, so what is drawn and what can be clicked come from one geometry.
 * The owner calls repaintIfChanged regularly; it hashes what the picture depends on and asks for a
 * paint when the hash differs from the last one. A click on a stage header calls one callback
 * before the setup changes and another after it.
 */
#include "views/voice/setup/GuidedSetupView.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "views/voice/PaintKeyHasher.h"
#include "views/voice/setup/VowelHoldGrid.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::views
{
namespace
{
const juce::Colour setupGreen (0xff22c55e), setupAmber (0xffeab308), setupRed (0xffef4444);
} // namespace

GuidedSetupView::GuidedSetupView (voice::GuidedSetup& s, const prefs::ThemeStore& t) : setup (s), themes (t) {}

// Stands in for geometryInputs when that callback is unset, so the view can lay itself out from
// the setup alone. With no stage open the take fields keep their defaults.
CalTabGeometry::Inputs GuidedSetupView::setupInputs() const
{
    CalTabGeometry::Inputs in;
    in.running = setup.isRunning();
    // Starts true and is and-ed with each stage, so a single stage below 1.0 clears it for good.
    in.allStagesComplete = true;
    for (int s = 0; s < 3; ++s)
        in.allStagesComplete = in.allStagesComplete && setup.setupStepProgress (s) >= 1.0f;
    in.sourceNote = hasSourceNote();
    in.openStage = setup.openStage;
    if (in.openStage >= 0)
    {
        in.takeCount = voice::GuidedSetup::stageSteps (in.openStage);
        // The stored step is clamped before it indexes a slot: with three takes, a stored 5
        // selects take 2. This needs a take count of at least 1, since std::clamp requires its
        // upper bound not to lie below its lower one.
        in.selectedTake = std::clamp (setup.currentStep[(size_t) in.openStage], 0, in.takeCount - 1);
        const auto& slot = setup.slot (in.openStage, in.selectedTake);
        // A take counts as in use from the moment its capture starts, even while its count is
        // still 0.
        in.takeInUse = slot.done || slot.count > 0 || (setup.captureStage == in.openStage && setup.captureStep == in.selectedTake);
    }
    return in;
}

// Works everything out afresh from the bounds, the scale and the setup's state on each call and
// keeps nothing. A caller that changes the setup afterwards holds rectangles of the old layout.
GuidedSetupView::Areas GuidedSetupView::layoutAreas() const
{
    Areas a;
    const auto g = CalTabGeometry::compute (getLocalBounds(), scale, geometryInputs ? geometryInputs() : setupInputs());
    a.header = g.setupStatus;
    a.sourceNote = g.sourceNote;
    const int open = setup.openStage;
    // The open stage's click target shrinks to its title band, 25 pixels high at scale 1.
    // mouseDown tests stage headers first, so a full-height rectangle here would swallow the
    // clicks meant for the steps and holds below the title.
    for (int s = 0; s < 3; ++s)
        a.stages[(size_t) s] = s == open ? g.stages[(size_t) s].withHeight (px (7) + px (18)) : g.stages[(size_t) s];
    if (open >= 0)
    {
        a.openBox = g.stages[(size_t) open];
        a.title = g.stageTitle;
        a.vowelsDone = g.vowelsDone;
        a.steps = g.takes;
        a.meter = g.meter;
        a.result = g.readout;
        a.instruction = g.instruction;
        if (open == 2)
        {
            // Filled for the vowel stage alone; for the other stages the grid and its circles stay
            // empty rectangles.
            a.holdGrid = g.vowelColumns;
            a.holds = vowelgrid::circles (a.holdGrid, scale);
        }
    }
    return a;
}

void GuidedSetupView::paint (juce::Graphics& g)
{
    const auto a = layoutAreas();
    const auto accent = themes.accent();
    if (setup.isRunning() && ! a.header.isEmpty())
    {
        int done = 0;
        for (int s = 0; s < 3; ++s)
            done += setup.setupStepProgress (s) >= 1.0f ? 1 : 0;
        auto header = a.header;
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.setColour (accent);
        g.drawText ("GUIDED SETUP   (" + juce::String (done) + "/3 done)", header, juce::Justification::centredLeft);
    }
    // What the setup would measure, when it is not the user's room: said before it starts too.
    if (! a.sourceNote.isEmpty())
        if (const auto note = sourceNote ? sourceNote() : std::pair<juce::String, juce::Colour> {}; note.first.isNotEmpty())
        {
            g.setFont (uikit::uiFont (10.5f));
            g.setColour (note.second);
            g.drawFittedText (note.first, a.sourceNote, juce::Justification::centredLeft, 1, 0.7f);
        }
    const int open = setup.openStage;
    // All three boxes are painted before any step row, because paintStage fills the open box with
    // an opaque colour that would cover rows drawn earlier. The open stage passes openBox, as its
    // entry in a.stages is just the title band.
    for (int s = 0; s < 3; ++s)
    {
        // The title band: 8 below the row's top, 20 high, 10 in from either side.
        const auto row = s == open ? a.openBox : a.stages[(size_t) s];
        paintStage (g, s, row, row.withTrimmedTop (px (8)).withHeight (px (20)).reduced (px (10), 0));
    }
    if (open < 0)
        return;
    if (! a.vowelsDone.isEmpty())
    {
        g.setFont (uikit::uiFont (10.0f));
        g.setColour (setupGreen.withAlpha (0.8f));
        // The text is the vowel stage's summary whichever stage is open; the geometry decides
        // whether the row exists.
        g.drawText (juce::String::fromUTF8 ("\xe2\x9c\x93  ") + setup.stageSummaryText (2), a.vowelsDone.reduced (px (10), 0), juce::Justification::centredLeft);
    }
    if (open == 2)
    {
        // The grid knows nothing of GuidedSetup, so the hold state is copied into a plain State
        // for each paint.
        vowelgrid::State grid;
        grid.taken = setup.holdShownDone;
        grid.armed = setup.selectedHold;
        grid.capturing = setup.holdCaptureArmed;
        grid.accent = themes.accent();
        vowelgrid::paint (g, a.holdGrid, scale, grid);
    }
    const int steps = voice::GuidedSetup::stageSteps (open);
    const int current = std::clamp (setup.currentStep[(size_t) open], 0, steps - 1);
    for (int i = 0; i < steps; ++i)
    {
        // Areas has room for six rows, so no stage may have more than six steps.
        const auto r = a.steps[(size_t) i];
        if (r.isEmpty())
            continue;
        // The current step's row is drawn as a panel with instruction, meter and result; the rest
        // get one line each.
        if (i == current)
        {
            paintCurrentStep (g, open, i, r, a);
            continue;
        }
        const auto& slot = setup.slot (open, i);
        // Kept result text marks a step as done even when its done flag is not set.
        const bool done = slot.done || slot.resultText.isNotEmpty();
        g.setFont (uikit::uiFont (10.5f));
        g.setColour (done ? setupGreen : juce::Colours::white.withAlpha (0.55f));
        g.drawText ((done ? juce::String::fromUTF8 ("\xe2\x9c\x93  ") : juce::String()) + voice::GuidedSetup::setupStepLabel (open, i),
                    r.reduced (px (11), 0), juce::Justification::centredLeft);
        g.setFont (uikit::uiFont (10.0f));
        g.setColour (setupGreen.withAlpha (0.8f));
        // The text kept in the slot wins. Without it a finished step asks the setup for its
        // wording, and an unfinished one shows nothing on the right.
        g.drawText (slot.resultText.isNotEmpty() ? slot.resultText : (slot.done ? setup.stepResultText (open, i) : juce::String()), r.reduced (px (11), 0),
                    juce::Justification::centredRight);
    }
}

// Hashes what paint and its helpers read. Anything new that changes the picture has to be added
// here too, or the view keeps showing the old picture until something else changes the key.
std::size_t GuidedSetupView::pictureKey() const
{
    PaintKeyHasher h;
    const auto a = layoutAreas();
    for (auto r : { getLocalBounds(), a.header, a.sourceNote, a.openBox, a.vowelsDone, a.instruction, a.holdGrid, a.meter, a.result })
        h.rect (r);
    for (auto r : a.stages)
        h.rect (r);
    for (auto r : a.steps)
        h.rect (r);
    h.value (scale);
    h.colour (themes.accent());
    // Hover is part of the key although the mouse handlers repaint by themselves. They leave
    // requestedKey alone, so the next repaintIfChanged asks for one more paint.
    h.value (hoverSetupStage);
    h.value (setup.isRunning());
    for (int s = 0; s < 3; ++s)
    {
        h.value (setup.setupStepProgress (s));
        h.text (setup.stageSummaryText (s));
    }
    if (sourceNote)
    {
        const auto note = sourceNote();
        h.text (note.first);
        h.colour (note.second);
    }
    const int open = setup.openStage;
    h.value (open);
    // What follows is drawn for an open stage alone, and open is used as an index from here on.
    if (open < 0)
        return h.key;
    if (open == 2)
    {
        for (bool taken : setup.holdShownDone)
            h.value (taken);
        h.value (setup.selectedHold);
        h.value (setup.holdCaptureArmed);
    }
    const int steps = voice::GuidedSetup::stageSteps (open);
    const int current = std::clamp (setup.currentStep[(size_t) open], 0, steps - 1);
    h.value (current);
    for (int i = 0; i < steps; ++i)
    {
        const auto& slot = setup.slot (open, i);
        h.value (slot.done);
        h.text (slot.resultText);
        if (slot.done)
            h.text (setup.stepResultText (open, i));
    }
    // The current step's live result and meter.
    const auto [result, colour] = stepResult (open, current);
    // Hashing the finished text rather than the raw countdown or level means that a change too
    // small to alter the wording, such as 4.8 to 4.6 seconds left, does not change this part of
    // the key.
    h.text (result);
    h.colour (colour);
    // These choose the meter's colours and place its marker, which the result text does not fully
    // reflect.
    h.value (setup.captureStage);
    h.value (setup.captureStep);
    h.value (setup.liveMarker);
    for (int note : setup.pickedNote)
        h.value (note);
    const auto& slot = setup.slot (open, current);
    // Just the filled part of the ring is hashed, with the count held to the ring's size so that
    // the read stays inside it.
    h.array (slot.ring.data(), (std::size_t) std::clamp (slot.count, 0, (int) slot.ring.size()));
    return h.key;
}

void GuidedSetupView::repaintIfChanged()
{
    // The key is stored when the paint is requested, not when it happens, so repeated calls with
    // an unchanged picture ask once.
    if (const auto key = pictureKey(); key != requestedKey)
    {
        requestedKey = key;
        repaint();
    }
}

// r is the whole box to fill and band is the title row inside it; for a collapsed stage r is just
// the header. An empty box draws nothing.
void GuidedSetupView::paintStage (juce::Graphics& g, int stage, juce::Rectangle<int> r, juce::Rectangle<int> band)
{
    if (r.getWidth() <= 0 || r.getHeight() <= 0)
        return;
    const bool open = stage == setup.openStage;
    auto box = r.toFloat();
    if (open)
    {
        g.setColour (juce::Colour (0xff04060a));
        g.fillRoundedRectangle (box, 5.0f);
        g.setColour (setupGreen.withAlpha (0.6f));
        g.drawRoundedRectangle (box, 5.0f, 1.5f);
    }
    else
    {
        uikit::drawCard (g, box, stage == hoverSetupStage, false, themes.accent());
    }
    const float progress = setup.setupStepProgress (stage);
    const bool complete = progress >= 1.0f;
    const float d = (float) px (10);
    // The progress dot sits at the band's left edge, centred on its height: at scale 1, a band
    // from y 108 to 128 gives a dot from 113 to 123.
    const juce::Rectangle<float> dot ((float) band.getX(), band.getCentreY() - d / 2.0f, d, d);
    if (complete)
    {
        g.setColour (setupGreen.withAlpha (0.25f));
        g.fillEllipse (dot.expanded (2.5f));
        g.setColour (setupGreen);
        g.fillEllipse (dot);
    }
    else
    {
        g.setColour (juce::Colour (0xff14141c));
        g.fillEllipse (dot);
        if (progress > 0.0f)
        {
            juce::Path pie;
            // JUCE measures these angles clockwise from the top, and an inner proportion of 0
            // makes a full slice. Progress 0.25 therefore fills the quarter from twelve to three
            // o'clock.
            pie.addPieSegment (dot, 0.0f, progress * juce::MathConstants<float>::twoPi, 0.0f);
            g.setColour (setupAmber);
            g.fillPath (pie);
        }
        g.setColour (juce::Colour (0xff2a2a36));
        g.drawEllipse (dot, 1.0f);
    }
    auto text = band.withTrimmedLeft (px (20));
    g.setFont (uikit::uiFontSemiBold (12.5f));
    g.setColour (complete ? setupGreen : juce::Colours::white.withAlpha (0.92f));
    const auto label = voice::GuidedSetup::stageLabel (stage);
    // Measured with the font set just above, so the font has to be set first. The label takes its
    // own width plus 2, at most px (100), which lets the arrow follow the text directly instead of
    // standing in a fixed column.
    const int labelWidth = std::min (px (100), g.getCurrentFont().getStringWidth (label) + 2);
    g.drawText (label, text.removeFromLeft (labelWidth), juce::Justification::centredLeft);
    text.removeFromLeft (std::min (px (12), text.getWidth()));
    g.setFont (uikit::uiFontSemiBold (9.0f));
    g.setColour (open || stage == hoverSetupStage ? juce::Colour (0xff94a3b8) : juce::Colour (0xff4b5563));
    g.drawText (open ? juce::String::fromUTF8 ("\xe2\x96\xbe") : juce::String::fromUTF8 ("\xe2\x96\xb8"), text.removeFromLeft (px (10)),
                juce::Justification::centredLeft);
    text.removeFromLeft (px (4));
    g.setFont (uikit::uiFont (11.0f));
    g.setColour (complete ? setupGreen.withAlpha (0.8f) : juce::Colour (0xff64748b));
    // The summary gets whatever width the dot, label and arrow have left over.
    g.drawText (setup.stageSummaryText (stage), text, juce::Justification::centredRight);
}

void GuidedSetupView::paintCurrentStep (juce::Graphics& g, int stage, int step, juce::Rectangle<int> r, const Areas& a)
{
    const auto accent = themes.accent();
    g.setColour (juce::Colour (0xff07070c));
    g.fillRoundedRectangle (r.toFloat(), 2.0f);
    g.setColour (setupGreen.withAlpha (0x73 / 255.0f));
    g.drawRoundedRectangle (r.toFloat(), 2.0f, 0.8f);
    // A working copy that is cut from the top: with 48 pixels at scale 1, the heading takes 16 and
    // the gap 3, leaving 29 for an instruction of up to two lines.
    auto inner = a.instruction;
    g.setFont (uikit::uiFontSemiBold (11.5f));
    g.setColour (accent);
    g.drawText (voice::GuidedSetup::setupStepLabel (stage, step), inner.removeFromTop (px (16)), juce::Justification::centredLeft);
    inner.removeFromTop (px (3));
    g.setFont (uikit::uiFont (10.5f));
    g.setColour (juce::Colour (0xffc2ccd8));
    g.drawFittedText (voice::GuidedSetup::setupStepInstruction (stage, step), inner, juce::Justification::topLeft, 2);

    paintMeter (g, stage, step, a.meter);

    const auto [result, colour] = stepResult (stage, step);
    if (result.isNotEmpty())
    {
        g.setFont (uikit::uiFont (11.0f));
        g.setColour (colour);
        g.drawFittedText (result, a.result, juce::Justification::centredRight, 2);
    }
}

std::pair<juce::String, juce::Colour> GuidedSetupView::stepResult (int stage, int step) const
{
    // Capture state belongs to one stage and step at a time, so a step that is not the one
    // capturing falls back to its stored result.
    if (setup.captureStage != stage || setup.captureStep != step)
    {
        const auto& slot = setup.slot (stage, step);
        // The vowel step's result is the evaluation of the hold last chosen or taken.
        if (stage == 2)
            return { setup.holdTextLine, setupGreen };
        // The text the step kept when it was taken or applied (a refusal stays with its own step).
        if (slot.resultText.isNotEmpty())
            return { slot.resultText, setupGreen };
        if (slot.done)
            return { setup.stepResultText (stage, step), setupGreen };
        // Empty text tells paintCurrentStep to draw no result.
        return {};
    }
    if (stage == 1)
    {
        // The countdown is in ticks of a thirtieth of a second and rounds up: 150 reads 5s, 121
        // still reads 5s, 120 reads 4s, and 0s appears only once it has run out.
        const int seconds = (int) std::ceil (setup.countdown / 30.0);
        // The marker is a fractional note number, with 0 or less meaning that no pitch is heard.
        // It is rounded before conversion, so 57.4 shows the frequency of note 57 and the reading
        // moves in whole notes.
        return { juce::String (seconds) + "s   "
                     + (setup.liveMarker > 0.0f ? juce::String (voice::GuidedSetup::noteHz (std::nearbyint (setup.liveMarker))) + " Hz"
                                                : juce::String ("--")),
                 setupRed };
    }
    // A level step or a vowel hold: how loud the input is right now.
    const float level = inputLevel ? inputLevel() : 0.0f;
    // The inner floor keeps log10 away from zero, and the outer one stops the reading at -90.0. A
    // level of 1.0 reads 0.0 dB, 0.5 reads -6.0 and silence reads -90.0.
    return { juce::String (std::max (20.0f * std::log10 (std::max (level, 1e-9f)), -90.0f), 1) + " dB", setupRed };
}

// Draws one of two meters: a strip of note positions for the pitch stage, and a row of level bars
// for the other stages.
void GuidedSetupView::paintMeter (juce::Graphics& g, int stage, int step, juce::Rectangle<int> r)
{
    if (r.isEmpty())
        return;
    const bool capturing = setup.captureStage == stage && setup.captureStep == step;
    if (stage == 1)
    {
        auto box = r.toFloat();
        g.setColour (juce::Colour (0xff07090d));
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (capturing ? setupRed.withAlpha (0.55f) : juce::Colour (0xff1e242e));
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
        // Maps notes 33 to 81 across the box: note 57 is (57 - 33) / 48 = 0.5, the middle. Notes
        // outside that span are pinned to the nearer edge, so a marker cannot leave the box.
        const auto xOf = [&box] (float note) { return box.getX() + box.getWidth() * std::clamp ((note - 33.0f) / 48.0f, 0.0f, 1.0f); };
        g.setColour (juce::Colours::white.withAlpha (0x1a / 255.0f));
        // Guide lines an octave apart, at 1/16, 5/16, 9/16 and 13/16 of the width.
        for (int n : { 36, 48, 60, 72 })
            g.drawVerticalLine ((int) xOf ((float) n), box.getY(), box.getBottom());
        if (capturing && setup.liveMarker > 0.0f)
        {
            const float x = xOf (setup.liveMarker);
            g.setColour (setupGreen.withAlpha (0.22f));
            // The shading covers the side where the range would lie: upwards from the marker for
            // the lowest note, downwards from it for the highest.
            if (step == 0)
                g.fillRect (juce::Rectangle<float> (x, box.getY(), box.getRight() - x, box.getHeight()));
            else
                g.fillRect (juce::Rectangle<float> (box.getX(), box.getY(), x - box.getX(), box.getHeight()));
            g.setColour (juce::Colours::white);
            g.fillRect (x - 1.0f, box.getY(), 2.0f, box.getHeight());
        }
        // Each of the two pitch steps has its own picked note, and a negative value means none. It
        // is drawn last, over the live marker, and also shows when nothing is being captured.
        const int picked = setup.pickedNote[(size_t) std::clamp (step, 0, 1)];
        if (picked >= 0)
        {
            g.setColour (setupGreen);
            g.fillRect (xOf ((float) picked) - 1.0f, box.getY(), 2.0f, box.getHeight());
        }
        return;
    }
    const auto& slot = setup.slot (stage, step);
    // A step that is neither recorded nor recording leaves its meter blank.
    if (! capturing && slot.count == 0)
        return;
    // The width is shared out for 110 bars: 440 pixels give each 4, of which 3 are painted and 1
    // is the gap.
    const float w = (float) r.getWidth() / 110.0f;
    g.setColour (capturing ? setupRed : setupGreen.withAlpha (0.55f));
    for (int i = 0; i < slot.count; ++i)
    {
        // Full level reaches 42% of the height on either side of the centre, so a 50-pixel meter
        // shows a 42-pixel bar. The minimum of 1 keeps silence visible as a thin line.
        const float half = std::max (1.0f, std::clamp (slot.ring[(size_t) i], 0.0f, 1.0f) * (float) r.getHeight() * 0.42f);
        g.fillRect (r.getX() + i * w, r.getCentreY() - half, std::max (1.0f, w - 1.0f), 2.0f * half);
    }
}

// Tests stage headers, then vowel holds, then step rows, and stops at the first hit. The layout is
// taken before any change, so the press is judged against the state it was made in.
void GuidedSetupView::mouseDown (const juce::MouseEvent& e)
{
    const auto a = layoutAreas();
    const auto at = e.getPosition();
    for (int s = 0; s < 3; ++s)
        if (a.stages[(size_t) s].contains (at))
        {
            // Runs before clickStage, so the handler still sees the old open stage; onLayoutChange
            // follows once the setup has changed.
            if (onStageChange)
                onStageChange();
            setup.clickStage (s);
            if (onLayoutChange)
                onLayoutChange();
            return;
        }
    // The grid is tested only while its stage is open. A hold click asks for a repaint and calls
    // neither callback.
    if (setup.openStage == 2)
        if (const int h = vowelgrid::holdAt (a.holdGrid, scale, at); h >= 0)
        {
            setup.clickHold (h);
            repaint();
            return;
        }
    // Rows without a rectangle are empty and contain no point, so all six can be tested whatever
    // stage is open, or with none open.
    for (int i = 0; i < 6; ++i)
        if (a.steps[(size_t) i].contains (at))
        {
            setup.clickStep (i);
            if (onLayoutChange)
                onLayoutChange();
            return;
        }
}

juce::String GuidedSetupView::stageHelp (int stage)
{
    switch (stage)
    {
        case 0:
            return "Three short takes: your room, your quietest real note, your loudest. Sets Gate On, Gate Off and the "
                   "Loudness Range (QUIET / FULL on INPUT).";
        case 1:
            return "Two 5-second captures: lowest note, then highest. Sets the trusted range (RANGE on TUNE); notes an "
                   "octave outside it fold back in as octave errors.";
        case 2:
            return "One armed pass, ten short holds. Sets your own F1/F2 vowel space and the brightness curve behind the "
                   "JAW and TONGUE routes.";
        // mouseMove passes -1 when no collapsed header is under the pointer, and the empty text
        // then clears the tooltip.
        default:
            return {};
    }
}

// Works out two separate things: whether a click here would do something, which sets the cursor,
// and which collapsed header is lit, which sets the tooltip and highlight. The open stage's title
// is clickable but never lit.
void GuidedSetupView::mouseMove (const juce::MouseEvent& e)
{
    const auto a = layoutAreas();
    const auto at = e.getPosition();
    int hover = -1;
    bool clickable = false;
    for (int s = 0; s < 3; ++s)
        if (a.stages[(size_t) s].contains (at))
        {
            clickable = true;
            if (s != setup.openStage)
                hover = s;
        }
    if (setup.openStage == 2 && vowelgrid::holdAt (a.holdGrid, scale, at) >= 0)
        clickable = true;
    if (const int open = setup.openStage; open >= 0)
    {
        // The open stage's other takes can be chosen; the current one is the live step.
        const int steps = voice::GuidedSetup::stageSteps (open);
        const int current = std::clamp (setup.currentStep[(size_t) open], 0, steps - 1);
        for (int i = 0; i < steps; ++i)
            clickable = clickable || (i != current && a.steps[(size_t) i].contains (at));
    }
    const auto cursor = clickable ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
    // Cursor, tooltip and highlight are touched only when they differ, so moving within one row
    // causes no repaint.
    if (getMouseCursor() != juce::MouseCursor (cursor))
        setMouseCursor (cursor);
    if (const auto help = stageHelp (hover); help != getTooltip())
        setTooltip (help);
    if (hover != hoverSetupStage)
    {
        hoverSetupStage = hover;
        repaint();
    }
}

// No further mouseMove arrives once the pointer has left, so the highlight has to be dropped here.
void GuidedSetupView::mouseExit (const juce::MouseEvent&)
{
    hoverSetupStage = -1;
    repaint();
}
} // namespace glimmerkey::views
