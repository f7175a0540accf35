/*
 * Shows the trigger pads, the takes of the selected pad and the state of teaching, and turns
 * clicks into calls on the shared teacher. The owner supplies the rectangles through setAreas and
 * calls advance once per tick to drive the pulse and flash, which request repaints of the parts
 * that move. Painting also records where the two add slots are, and the mouse handlers read those
 * positions back, so a slot can be clicked only after it has been drawn.
 */
#include "views/voice/triggers/TriggerCard.h"

#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "voice/setup/GuidedSetup.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::views
{
namespace
{
const juce::Colour cardRed (0xffef4444), cardGreen (0xff22c55e), cardAmber (0xffd7a44a);

juce::String padNoteName (int note)
{
    return voice::GuidedSetup::noteName (note);
}

// The stroker returns the dashes as closed shapes, so the result is filled, not stroked. Dashes
// are 4 long with gaps of 3, and the last argument has to match the array's length. The half-pixel
// inset keeps the one-pixel line inside r.
void dashedBorder (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    juce::Path outline;
    outline.addRoundedRectangle (r.reduced (0.5f), 4.0f);
    juce::Path dashed;
    const float dashes[] = { 4.0f, 3.0f };
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (colour);
    g.fillPath (dashed);
}
} // namespace

TriggerCard::TriggerCard (voice::TriggerTeacher& t, const prefs::ThemeStore& themeStore) : teacher (t), themes (themeStore)
{
    // The record symbol, drawn large in red.
    capture.getProperties().set ("vsGlyph", true);
    capture.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffef4444));
    addAndMakeVisible (capture);
}

void TriggerCard::setAreas (const Areas& a)
{
    areas = a;
    // Called by hand because the areas can change while the component keeps its size, and JUCE
    // would then not call it.
    resized();
    repaint();
}

void TriggerCard::resized()
{
    capture.setBounds (areas.capture);
    // Twelve take pads side by side, 3 apart, in the row between the capture button and CLEAR,
    // with the take count at the row's end.
    auto row = areas.takePads;
    // The count's cell is as wide as the row is high, but never more than a quarter of the row.
    takeCount = row.removeFromRight (std::min (row.getHeight(), row.getWidth() / 4));
    row.removeFromRight (3);
    // Eleven gaps of 3 come off before dividing by twelve. A 400 x 24 row loses 24 for the count
    // and 3 for its gap, leaving 373, so each pad is (373 - 33) / 12 = 28 wide. A row too narrow
    // for this gives empty rectangles, which no click can hit.
    const int tw = std::max ((row.getWidth() - 11 * 3) / 12, 0);
    for (int i = 0; i < 12; ++i)
        takes[(size_t) i] = tw > 0 ? juce::Rectangle<int> (row.getX() + i * (tw + 3), row.getY() + 4, tw, std::max (row.getHeight() - 8, 0))
                                   : juce::Rectangle<int>();
}

void TriggerCard::advance()
{
    // A full turn takes about 30 ticks, so the rings pulse roughly once a second at 30 ticks a
    // second. Subtracting the turn instead of resetting to 0 keeps the sine free of jumps.
    phase += 0.21f;
    if (phase > juce::MathConstants<float>::twoPi)
        phase -= juce::MathConstants<float>::twoPi;
    // An index with no cell gives an empty rectangle, so callers need no range check of their own.
    const auto cellOf = [this] (int pad) {
        return pad >= 0 && pad < (int) areas.cells.size() ? areas.cells[(size_t) pad] : juce::Rectangle<int>();
    };
    const auto* pad = teacher.selectedTrigger();
    if (triggersOn && teacher.isCapturing())
        repaint(); // a take may land or be replaced on any tick: the header, ring and take pads all move
    else if (triggersOn && pad != nullptr && pad->takeCount == 0)
    {
        // The ring is drawn outside the button, so the repainted area has to reach beyond it by
        // pulseReach.
        repaint (areas.capture.expanded (areas.pulseReach));
        repaint (cellOf (teacher.selectedIndex()).expanded (areas.pulseReach));
        // An untaught pad's takes card pulses its outline with the ring.
        repaint (areas.takesCard.expanded (2));
    }
    if (flash > 0)
    {
        // Counted down before the repaint, so the last step, from 1 to 0, paints the cell once
        // more without its glow.
        --flash;
        repaint (cellOf (flashing).expanded (2));
    }
}

void TriggerCard::flashPad (int pad)
{
    flashing = pad;
    flash = 5; // a sixth of a second at the panel's 30 ticks: long enough to see, short enough for fast rolls
    if (pad >= 0 && pad < (int) areas.cells.size())
        repaint (areas.cells[(size_t) pad].expanded (2));
}

void TriggerCard::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    // Returns before paintPads, so the add slots keep their last positions. The mouse handlers
    // therefore test triggersOn themselves.
    if (! triggersOn)
    {
        capture.setVisible (false);
        g.setFont (uikit::uiFontSemiBold (13.0f));
        g.setColour (juce::Colour (0xffcbd5e1));
        g.drawText ("Triggers are off.", getLocalBounds().reduced (10).removeFromTop (24), juce::Justification::centredLeft);
        g.setFont (uikit::uiFont (11.0f));
        g.setColour (juce::Colour (0xff64748b));
        g.drawFittedText ("Switch them on above to teach percussive sounds and fire samples or notes from them. Your sung notes are untouched either way.",
                          getLocalBounds().reduced (10).withTrimmedTop (26).removeFromTop (40), juce::Justification::topLeft, 3);
        return;
    }
    capture.setVisible (true);
    // The two settings areas are set off by a faint wash, under the editors that stand on them.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 16));
    for (auto r : { areas.takesCard, areas.sampleCard })
        if (! r.isEmpty())
            g.fillRoundedRectangle (r.toFloat(), 4.0f);
    const auto* pad = teacher.selectedTrigger();
    // The title area is used up from the top: the first line takes half its height and the second
    // gets the rest. Teaching has priority over the status text.
    auto text = areas.title.withTrimmedLeft (4);
    if (teacher.isCapturing() && pad != nullptr)
    {
        g.setFont (uikit::uiFontSemiBold (12.0f));
        g.setColour (accent);
        // With 4 takes kept this reads take 5/12; with all 12 kept it stays at 12/12.
        g.drawText ("TEACHING " + pad->name + "  -  take " + juce::String (std::min (pad->takeCount + 1, 12)) + "/12",
                    text.removeFromTop (text.getHeight() / 2), juce::Justification::centredLeft);
        g.setFont (uikit::uiFont (10.5f));
        g.setColour (juce::Colour (0xff9aa7b8));
        g.drawText (pad->isReject() ? "Make NOISES - typing, breath, clicks. Every take counts."
                                    : "Vary each take a little - volume, brightness, length. Same sound.",
                    text, juce::Justification::centredLeft);
    }
    else if (status.isNotEmpty())
    {
        juce::StringArray lines;
        lines.addLines (status);
        g.setFont (uikit::uiFontSemiBold (12.0f));
        // The colour depends on the wording: a status line has to contain FIRED in capitals to get
        // the accent.
        g.setColour (lines[0].contains ("FIRED") ? accent : juce::Colour (0xff94a3b8));
        g.drawText (lines[0], text.removeFromTop (text.getHeight() / 2), juce::Justification::centredLeft);
        if (lines.size() > 1)
        {
            g.setFont (uikit::uiFont (10.5f));
            g.setColour (juce::Colour (0xff8b97a8));
            g.drawText (lines[1], text, juce::Justification::centredLeft);
        }
    }

    // The capture button's ring: red while capturing, green while the selected pad waits for takes.
    const float p = 0.5f * std::sin (phase) + 0.5f;
    const auto ring = capture.getBounds().toFloat().expanded (3.0f);
    if (teacher.isCapturing())
    {
        // p swings between 0 and 1, so this ring's opacity moves between 0.2 and 0.45, and the
        // green one's between 0.3 and 0.7.
        g.setColour (cardRed.withAlpha (0.25f * p + 0.2f));
        g.drawEllipse (ring, 2.0f);
    }
    else if (pad != nullptr && pad->takeCount == 0)
    {
        g.setColour (cardGreen.withAlpha (0.4f * p + 0.3f));
        g.drawEllipse (ring, 2.0f);
        // The untaught pad's takes card is where teaching starts: outline it too.
        if (! areas.takesCard.isEmpty())
        {
            g.setColour (cardGreen.withAlpha (0.35f * p + 0.25f));
            g.drawRoundedRectangle (areas.takesCard.toFloat().reduced (0.5f), 2.0f, 1.5f);
        }
    }

    paintPads (g);
    paintTakes (g);
    if (spanLine.isNotEmpty())
    {
        // The vowel span reads from the start of the title's right half, clear of the status line.
        g.setFont (uikit::uiFontSemiBold (10.0f));
        g.setColour (accent);
        g.drawText (spanLine, spanLineArea(), juce::Justification::centredLeft);
    }
}

// Draws up to eight pads and then offers the next free cells for adding. The loop indexes cells
// without a check, so the areas need a cell for each of those pads.
void TriggerCard::paintPads (juce::Graphics& g)
{
    const auto& pads = areas.cells;
    const int count = std::min ((int) teacher.pads.size(), 8);
    // The empty case is handled first because clamping to count - 1 would otherwise get an upper
    // bound of -1, below the lower one.
    const int sel = teacher.pads.empty() ? -1 : std::clamp (teacher.selectedIndex(), 0, count - 1);
    // Cleared on each paint so that a slot which is no longer offered cannot still be clicked.
    addSlot = addRejectSlot = {};
    for (int i = 0; i < count; ++i)
    {
        const auto& pad = teacher.pads[(size_t) i];
        auto box = pads[(size_t) i].toFloat();
        uikit::drawCard (g, box, i == sel, false, pad.isReject() ? cardRed : themes.accent());
        if (pad.isReject())
        {
            g.setColour (cardRed.withAlpha (i == sel ? 0.22f : 0.12f));
            g.fillRoundedRectangle (box.reduced (1.0f), 4.0f);
        }
        if (i == flashing && flash > 0)
        {
            // The glow fades with the counter, from 0.5 opacity at 5 down to 0.1 at 1.
            g.setColour (juce::Colours::white.withAlpha (0.1f * (float) flash));
            g.fillRoundedRectangle (box, 4.0f);
        }
        if (pad.sampleThumbValid)
        {
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            // Forty-eight bars share the cell's width: 192 pixels give 4 each, painted 3.5 wide.
            // They go in before the name and note so that the text stays on top.
            const float bw = box.getWidth() / 48.0f;
            for (int k = 0; k < 48; ++k)
            {
                const float h = std::clamp (pad.sampleThumb[(size_t) k], 0.0f, 1.0f) * box.getHeight() * 0.8f;
                g.fillRect (box.getX() + k * bw, box.getCentreY() - h / 2.0f, std::max (1.0f, bw - 0.5f), h);
            }
        }
        g.setColour (juce::Colours::white.withAlpha (0.92f));
        g.setFont (uikit::uiFontSemiBold (11.5f));
        g.drawText (pad.name, box.reduced (6.0f, 4.0f).removeFromTop (16.0f), juce::Justification::centredLeft);
        g.setFont (uikit::uiFont (10.0f));
        g.setColour (pad.isReject() ? cardRed : juce::Colour (0xff94a3b8));
        g.drawText (pad.isReject() ? juce::String ("silences noises") : padNoteName (pad.note), box.reduced (6.0f, 4.0f).withTrimmedTop (17.0f).removeFromTop (14.0f),
                    juce::Justification::centredLeft);
        if (pad.takeCount > 0)
        {
            g.setColour (themes.accent().withAlpha (0.5f));
            // Twelve takes fill the bar: in a cell 100 wide, 6 takes give 96 x 6 / 12 = 48 pixels.
            g.fillRect (box.getX() + 2.0f, box.getBottom() - 3.0f, (box.getWidth() - 4.0f) * (float) pad.takeCount / 12.0f, 2.0f);
        }
    }
    int next = count;
    if (next < 8 && ! pads[(size_t) next].isEmpty())
    {
        // Moving next on puts the reject slot in the cell after this one. With 3 pads the slots
        // are cells 3 and 4; with 7 the add slot takes the last cell and no reject slot is
        // offered.
        addSlot = pads[(size_t) next++];
        g.setColour (juce::Colour (0xff10141b));
        g.fillRoundedRectangle (addSlot.toFloat(), 4.0f);
        dashedBorder (g, addSlot.toFloat(), juce::Colour (0xff2a3240));
        g.setColour (juce::Colour (0xff64748b));
        g.setFont (uikit::uiFontSemiBold (16.0f));
        g.drawText ("+", addSlot, juce::Justification::centred);
    }
    if (next < 8 && teacher.canAddRejectPad() && ! pads[(size_t) next].isEmpty())
    {
        addRejectSlot = pads[(size_t) next];
        g.setColour (juce::Colour (0xff1a0e10));
        g.fillRoundedRectangle (addRejectSlot.toFloat(), 4.0f);
        dashedBorder (g, addRejectSlot.toFloat(), cardRed.withAlpha (0.55f));
        g.setColour (cardRed);
        g.setFont (uikit::uiFontSemiBold (11.0f));
        g.drawText ("+ REJECT", addRejectSlot.withTrimmedBottom (16), juce::Justification::centred);
        g.setColour (cardRed.withAlpha (0.7f));
        g.setFont (uikit::uiFont (9.5f));
        g.drawText ("teach it your noises", addRejectSlot.withTrimmedTop (26), juce::Justification::centred);
    }
}

// Colours each take by how well it agrees with the pad's other takes and outlines those closer to
// another pad. self and cross hold a take's best cosine within its own pad and against the others.
// It is all recomputed on each paint: eight full pads need 12 x 11 + 12 x 84 = 1140 comparisons.
void TriggerCard::paintTakes (juce::Graphics& g)
{
    const auto* pad = teacher.selectedTrigger();
    const int n = pad != nullptr ? std::min (pad->takeCount, 12) : 0;
    std::array<double, 12> self {}, cross {};
    // Both start outside the cosine range of -1 to 1, so the first take replaces them.
    double lo = 2.0, hi = -2.0;
    for (int i = 0; i < n; ++i)
    {
        // -1 is the lowest possible cosine, and it stays in self when the pad has just one take.
        self[(size_t) i] = cross[(size_t) i] = -1.0;
        for (int j = 0; j < n; ++j)
            if (j != i)
                self[(size_t) i] = std::max (self[(size_t) i], voice::triggerCosine (pad->bank[(size_t) i].data(), pad->bank[(size_t) j].data(), 32));
        // The selected pad is left out by address, which relies on selectedTrigger pointing into
        // teacher.pads rather than at a copy.
        for (const auto& other : teacher.pads)
            if (&other != pad)
                for (int j = 0; j < std::min (other.takeCount, 12); ++j)
                    cross[(size_t) i] = std::max (cross[(size_t) i], voice::triggerCosine (pad->bank[(size_t) i].data(), other.bank[(size_t) j].data(), 32));
        lo = std::min (lo, self[(size_t) i]);
        hi = std::max (hi, self[(size_t) i]);
    }
    const double spread = hi - lo;
    const auto accent = themes.accent();
    if (pad != nullptr && ! takeCount.isEmpty())
    {
        g.setFont (uikit::uiFontSemiBold (10.0f));
        g.setColour (juce::Colour (0xff94a3b8));
        g.drawText (juce::String (n) + "/12", takeCount, juce::Justification::centred, false);
    }
    for (int i = 0; i < 12; ++i)
    {
        const auto r = takes[(size_t) i].toFloat();
        if (i >= n)
        {
            g.setColour (juce::Colour (0xff141922));
            g.fillRoundedRectangle (r, 2.0f);
            continue;
        }
        // Ranks a take between the pad's worst and best: with 0.70, 0.85 and 0.90, the middle one
        // gets 0.15 / 0.20 = 0.75. A lone take, or a spread of 0.02 or less, counts as fully good,
        // so tiny differences are not blown up into amber.
        const double q = n < 2 || spread <= 0.02 ? 1.0 : std::clamp ((self[(size_t) i] - lo) / spread, 0.0, 1.0);
        g.setColour (cardAmber.interpolatedWith (accent, (float) q).withAlpha ((float) (0.35 + 0.55 * q)));
        g.fillRoundedRectangle (r, 2.0f);
        // Outlined in red when another pad matches clearly better than its own: a self of 0.70
        // needs a cross of 0.75, and a self of 0.40 needs 0.65. The 0.65 floor keeps weak matches
        // from being marked, which matters for a lone take whose self is -1.
        if (cross[(size_t) i] >= std::max (self[(size_t) i] + 0.05, 0.65))
        {
            g.setColour (cardRed.withAlpha (242.0f / 255.0f));
            g.drawRoundedRectangle (r, 2.0f, 1.4f);
        }
        // Drawn after the red outline on the same rectangle, so the white of the take being redone
        // covers it.
        if (teacher.isCapturing() && teacher.redoIndex() == i)
        {
            g.setColour (juce::Colours::white);
            g.drawRoundedRectangle (r, 2.0f, 1.4f);
        }
    }
}

void TriggerCard::mouseMove (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    bool clickable = triggersOn && (addSlot.contains (at) || addRejectSlot.contains (at));
    // Walks the taught pads alone, so a free cell without an add slot keeps the normal cursor.
    for (int i = 0; i < std::min ((int) teacher.pads.size(), 8) && triggersOn && ! clickable; ++i)
        clickable = areas.cells[(size_t) i].contains (at);
    const auto cursor = clickable ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
    if (getMouseCursor() != juce::MouseCursor (cursor))
        setMouseCursor (cursor);
}

// Tries the add slots, then the pads, then the selected pad's takes. A press that hits none of
// them changes nothing and calls no callback.
void TriggerCard::mouseDown (const juce::MouseEvent& e)
{
    if (! triggersOn)
        return;
    const auto at = e.getPosition();
    if (addSlot.contains (at))
        teacher.addPad();
    else if (addRejectSlot.contains (at))
        teacher.addRejectPad();
    else
    {
        bool hit = false;
        for (int i = 0; i < std::min ((int) teacher.pads.size(), 8) && ! hit; ++i)
            if (areas.cells[(size_t) i].contains (at))
            {
                teacher.select (i);
                hit = true;
            }
        const auto* pad = teacher.selectedTrigger();
        // Skipped once a pad was hit, so one press cannot both select a pad and act on a take.
        // Positions beyond the recorded takes do not respond.
        for (int k = 0; k < 12 && ! hit && pad != nullptr; ++k)
            if (takes[(size_t) k].contains (at) && k < pad->takeCount)
            {
                hit = true;
                // A popup-menu click plays the take and any other click marks it for redoing. A
                // popup click on a take without audio plays nothing but still counts as a hit.
                if (e.mods.isPopupMenu())
                {
                    if (pad->takeHasAudio[(size_t) k] && onAuditionTake)
                        onAuditionTake (k);
                }
                else
                {
                    teacher.redoTake (k);
                }
            }
        if (! hit)
            return;
    }
    // Runs after the teacher has changed, so the listener sees the new pads and selection. It also
    // runs after a take was merely played.
    if (onPadsChanged)
        onPadsChanged();
    repaint();
}
} // namespace glimmerkey::views
