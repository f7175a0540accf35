/*
 * Turns a choice of slices or a rhythm, shaped by a speed curve, into slice cuts and hands them to
 * the owner for preview. Mode 0 cuts by a slice count and mode 1 by the selected rhythm at a rate.
 * User changes that affect the result end in notifyChanged, which recomputes the cuts, stores
 * them, repaints and calls onPreview; the set... methods stay quiet instead. resized() works out
 * the rectangles that the mouse handlers test, and sets the dialog's own height. Saving, baking
 * and cancelling are passed to the owner's callbacks.
 */
#include "dialogs/chop/ChopDialog.h"

#include "platform/AppFolders.h"
#include "platform/CheckedNumbers.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>
#include <new>

namespace glimmerkey::dialogs
{
namespace
{
float chopScale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

// Each part is truncated on its own, so at scale 1.25 a length of 22 becomes 27, not 27.5. Sums of
// scaled parts can therefore differ by a pixel or so from the scaled sum.
int scaled (const prefs::Preferences& preferences, float v)
{
    return (int) (v * chopScale (preferences));
}

void styleCaptionLabel (juce::Label& label, float size)
{
    label.setFont (uikit::uiFont (size));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
}

void styleValueLabel (juce::Label& label, juce::Colour accent)
{
    label.setFont (uikit::uiFont (13.0f));
    label.setColour (juce::Label::textColourId, accent);
    label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff1e293b));
    label.setColour (juce::Label::outlineWhenEditingColourId, accent);
    // A JUCE label passes its explicitly set colours on to the editor it opens, so this one
    // colours the text while it is typed.
    label.setColour (juce::TextEditor::textColourId, accent);
    label.setJustificationType (juce::Justification::centredRight);
}

void styleSlider (juce::Slider& slider, juce::LookAndFeel& look, double lo, double hi, double step, double value)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The slider keeps a pointer to the look and does not own it; the destructor detaches it
    // again.
    slider.setLookAndFeel (&look);
    // The range comes before the value, because the slider clamps and snaps a value to the range
    // it has at that moment.
    slider.setRange (lo, hi, step);
    // Quietly: the owner previews the first settings itself once it has wired the dialog.
    slider.setValue (value, juce::dontSendNotification);
}

void styleButton (GlowButton& button, const juce::String& label, juce::uint32 accent)
{
    button.setLabel (label);
    button.setAccentColour (juce::Colour (accent));
}

/** The leading digits of a typed number (anything else gives 0). */
int leadingInteger (const juce::String& text)
{
    // " 12%" gives 12, "7.5" gives 7, and "abc" or "-5" gives 0. Callers can pass a label's text
    // with its unit still attached.
    const auto trimmed = text.trim();
    int value = 0, digits = 0;
    for (const auto c : trimmed)
    {
        // Nine digits at most, leading zeros included: 999999999 still fits an int, while ten
        // digits might not.
        if (c < '0' || c > '9' || ++digits > 9)
            break;
        value = value * 10 + (int) (c - '0');
    }
    return value;
}

juce::String rateText (double r)
{
    return juce::String (r, 1) + "x";
}
} // namespace

// Runs a change and, if memory runs out, undoes what the controls show and reports it to the
// owner. putBack must carry the earlier state in its captures, which are filled before change
// runs. Exceptions other than bad_alloc pass through.
template <typename Change, typename PutBack>
void ChopDialog::changeOrRefuse (Change&& change, PutBack&& putBack)
{
    try
    {
        change();
    }
    catch (const std::bad_alloc&)
    {
        // With no handler to tell, the failure goes on to the caller and nothing is put back.
        if (! onOutOfMemory)
            throw;
        // Putting back may run out of memory as well. That second failure is swallowed so that the
        // owner is still told of the first.
        try
        {
            // A label's text and a slider's value are put back in what they already hold.
            putBack();
        }
        catch (const std::bad_alloc&)
        {
        }
        onOutOfMemory();
    }
}

// Styles the controls, wires them to notifyChanged or the owner's callbacks, and adds them as
// children. Values are set without notification here, since onPreview cannot be assigned until the
// dialog exists.
ChopDialog::ChopDialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse, const prefs::ShortcutRegistry& shortcutsToUse)
    : preferences (preferencesToUse), themes (themesToUse), shortcuts (shortcutsToUse), presetsFolder (platform::AppFolders::documents().getChildFile ("Chop Presets")),
      userRhythmsFolder (platform::AppFolders::userData().getChildFile ("Rhythms"))
{
    auto& theme = themes;
    const auto accent = theme.accent();

    // A slider's move is refused whole near the memory limit: a label's text or the slice cuts
    // that could not be made would otherwise leave the message loop from the slider's drag.
    styleSlider (slicesSlider, sliderLookAndFeel, 2.0, 256.0, 1.0, 4.0);
    slicesSlider.onValueChange = [this] {
        changeOrRefuse (
            [this] {
                slicesValueLabel.setText (juce::String (sliceCount()), juce::dontSendNotification);
                notifyChanged();
            },
            [this, shown = slicesValueLabel.getText()] {
                // During a drag the slider has already moved, but the label still shows the
                // previous count when it is captured, so its text tells where to return to. Quiet
                // calls keep this handler from running again.
                slicesSlider.setValue (leadingInteger (shown), juce::dontSendNotification);
                slicesValueLabel.setText (shown, juce::dontSendNotification);
            });
    };
    styleCaptionLabel (slicesLabel, 15.0f);
    styleValueLabel (slicesValueLabel, accent);
    // One click opens the editor, and losing focus keeps what was typed. The rate label below
    // needs a double click.
    slicesValueLabel.setEditable (true, true, false);
    slicesValueLabel.onTextChange = [this] { slicesTyped(); };

    styleSlider (gapSlider, sliderLookAndFeel, 0.0, 99.0, 1.0, 10.0);
    gapSlider.onValueChange = [this] {
        changeOrRefuse (
            [this] {
                gapValueLabel.setText (juce::String ((int) gapSlider.getValue()) + "%", juce::dontSendNotification);
                notifyChanged();
            },
            [this, shown = gapValueLabel.getText()] {
                // The label reads like "10%"; the leading digits are the slider value.
                gapSlider.setValue (leadingInteger (shown), juce::dontSendNotification);
                gapValueLabel.setText (shown, juce::dontSendNotification);
            });
    };
    styleCaptionLabel (gapLabel, 15.0f);
    styleValueLabel (gapValueLabel, accent);

    styleSlider (rateSlider, sliderLookAndFeel, 0.1, 8.0, 0.1, 1.0);
    rateSlider.onValueChange = [this] {
        changeOrRefuse (
            [this] {
                // The cuts are computed from the rate member, not from the slider, so it must be
                // set before notifyChanged.
                rate = rateSlider.getValue();
                rateValueLabel.setText (rateText (rate), juce::dontSendNotification);
                notifyChanged();
            },
            [this, shownRate = rate, shown = rateValueLabel.getText()] {
                // The rate is put back from its own number, because the label shows it rounded to
                // one decimal.
                rate = shownRate;
                rateSlider.setValue (rate, juce::dontSendNotification);
                rateValueLabel.setText (shown, juce::dontSendNotification);
            });
    };
    rateLabel.setFont (uikit::uiFontSemiBold (11.0f));
    rateLabel.setColour (juce::Label::textColourId, juce::Colour (0xff94a3b8));
    rateValueLabel.setFont (uikit::uiFontSemiBold (11.0f));
    rateValueLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    rateValueLabel.setEditable (false, true, false);
    rateValueLabel.onTextChange = [this] { rateTyped(); };

    for (auto* c : { &slicesSlider, &gapSlider })
        addAndMakeVisible (c);
    for (auto* l : { &slicesLabel, &slicesValueLabel, &gapLabel, &gapValueLabel })
        addAndMakeVisible (l);
    // Added hidden, since these belong to rhythm mode; applyMode shows them.
    addChildComponent (rateSlider);
    addChildComponent (rateLabel);
    addChildComponent (rateValueLabel);

    const std::pair<WaveformCanvas*, juce::Colour> canvases[] = { { &speedCanvas, accent }, { &gapCanvas, theme.accent2() },
                                                                  { &velocityCanvas, theme.playColour() } };
    // All three curves start flat over 0 to 1 and stay hidden until showCurveTab picks one. An
    // edit to any of them triggers a new preview.
    for (const auto& [canvas, colour] : canvases)
    {
        canvas->rangeMin = 0.0;
        canvas->rangeMax = 1.0;
        canvas->curveColour = colour;
        canvas->points = flatChopCurve();
        addChildComponent (canvas);
        canvas->onChange = [this] { notifyChanged(); };
    }

    styleButton (followCurveButton, "Follow Curve", 0xff6366f1);
    styleButton (saveButton, "Save", 0xff22c55e);
    styleButton (bakeButton, "Bake", 0xfff59e0b);
    styleButton (cancelButton, "Cancel", 0xffef4444);
    styleButton (scanButton, "Scan", 0xff475569);
    styleButton (openButton, "Open", 0xff475569);
    styleButton (presetSaveButton, "Save", 0xff475569);
    followCurveButton.onClick = [this] {
        followCurve = ! followCurve;
        notifyChanged();
        repaint();
    };
    // An owner that leaves a callback unset gets a button that does nothing.
    saveButton.onClick = [this] { if (onSave) onSave(); };
    bakeButton.onClick = [this] { if (onBake) onBake(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
    presetSaveButton.onClick = [this] { writeChopPreset(); };
    // The rows are laid out after the load because the list may have changed, and the cuts are
    // made again because selectedRhythm is an index into that list.
    scanButton.onClick = [this] {
        loadUserRhythms();
        layoutRhythmList();
        notifyChanged();
    };
    openButton.onClick = [this] {
        // Created first, so that there is a folder to reveal even before the user has stored a
        // rhythm.
        userRhythmsFolder.createDirectory();
        userRhythmsFolder.revealToUser();
    };
    for (auto* b : { &followCurveButton, &saveButton, &bakeButton, &cancelButton, &presetSaveButton })
        addAndMakeVisible (b);
    addChildComponent (scanButton);
    addChildComponent (openButton);

    // False leaves ownership of the list with the dialog; the viewport must not delete it. Only
    // the vertical scroll bar is enabled.
    rhythmViewport.setViewedComponent (&rhythmList, false);
    rhythmViewport.setScrollBarsShown (true, false);
    addChildComponent (rhythmViewport);

    showCurveTab();
    buildRhythms();
    workTicker.owner = this;
}

ChopDialog::~ChopDialog()
{
    // Stopped first, so that no tick asks a half destroyed dialog to repaint.
    workTicker.stopTimer();
    *alive = false;
    // JUCE requires a look and feel to be detached from its components before it is destroyed.
    for (auto* s : { &slicesSlider, &gapSlider, &rateSlider })
        s->setLookAndFeel (nullptr);
}

// Shows a running job with its progress. The counter is polled by a timer ten times a second, so
// whoever advances it need not notify the dialog.
void ChopDialog::showWork (const juce::String& what, std::shared_ptr<const std::atomic<float>> progress)
{
    workWhat = what;
    // A non-null workProgress is what marks work as running. A job without a counter gets a
    // constant 0, so workText shows it at 0%.
    workProgress = progress != nullptr ? std::move (progress) : std::make_shared<const std::atomic<float>> (0.0f);
    workTicker.startTimerHz (10);
    repaint();
}

// May be called when nothing is running; it then returns without repainting.
void ChopDialog::endWork()
{
    if (workProgress == nullptr)
        return;
    workProgress.reset();
    workWhat.clear();
    workTicker.stopTimer();
    repaint();
}

juce::String ChopDialog::workText() const
{
    if (workProgress == nullptr)
        return {};
    // Relaxed order is enough, as nothing but the number itself is read. It is limited to 0 to 1
    // before display, so 0.426 shows as 43% and 1.2 as 100%.
    const auto done = juce::jlimit (0.0f, 1.0f, workProgress->load (std::memory_order_relaxed));
    return workWhat + "... " + juce::String (juce::roundToInt (done * 100.0f)) + "%";
}

void ChopDialog::WorkTicker::timerCallback()
{
    if (owner != nullptr)
        owner->repaint();
}

// Sets the count without a preview, as setGap and setRate do for theirs. The label reads the count
// back because the slider limits n to 2 to 256: a request for 500 leaves the slider at 256.
void ChopDialog::setSlices (int n)
{
    slicesSlider.setValue (n, juce::dontSendNotification);
    slicesValueLabel.setText (juce::String (sliceCount()), juce::dontSendNotification);
}

void ChopDialog::setGap (double fraction)
{
    // The slider snaps to whole percents before the cast below. 0.29 * 100 falls just under 29 in
    // floating point, and without the snap the cast would show 28%.
    gapSlider.setValue (fraction * 100.0, juce::dontSendNotification);
    gapValueLabel.setText (juce::String ((int) gapSlider.getValue()) + "%", juce::dontSendNotification);
}

void ChopDialog::setRate (double r)
{
    // NaN and both infinities become 1.0; finite rates are clamped, so 20 becomes 8.0.
    rate = juce::jlimit (0.1, 8.0, std::isfinite (r) ? r : 1.0);
    rateSlider.setValue (rate, juce::dontSendNotification);
    rateValueLabel.setText (rateText (rate), juce::dontSendNotification);
}

// A count from 2 to 256 goes through the slider with a synchronous notification, so the slider's
// own handler updates the label and the preview. Other input leaves the slider alone.
void ChopDialog::slicesTyped()
{
    const int n = leadingInteger (slicesValueLabel.getText());
    if (n >= 2 && n <= 256)
        slicesSlider.setValue (n, juce::sendNotificationSync);
}

void ChopDialog::rateTyped()
{
    // Drops the unit, so "1.5x" can be edited in place.
    const auto text = rateValueLabel.getText().removeCharacters ("xX ");
    const double r = platform::CheckedNumbers::doubleValue (text);
    // Digits and points alone are let through, which rules out signs and exponents before the
    // range is checked.
    if (text.containsOnly ("0123456789.") && text.isNotEmpty() && r >= 0.1 && r <= 8.0)
    {
        rate = r;
        // Quiet on purpose: the slider snaps to tenths, and its handler would replace a typed 1.25
        // with the snapped value. That is why notifyChanged is called here directly.
        rateSlider.setValue (r, juce::dontSendNotification);
        notifyChanged();
    }
    // Runs for refused input too, restoring the rate in force. An accepted "2" is rewritten as
    // "2.0x".
    rateValueLabel.setText (rateText (rate), juce::dontSendNotification);
}

// Swaps the controls of one mode for those of the other. It does not recompute the cuts, so the
// caller follows it with notifyChanged.
void ChopDialog::applyMode()
{
    const bool slicesMode = mode == 0;
    for (juce::Component* c : { (juce::Component*) &slicesSlider, (juce::Component*) &slicesLabel, (juce::Component*) &slicesValueLabel })
        c->setVisible (slicesMode);
    for (juce::Component* c : { (juce::Component*) &rhythmViewport, (juce::Component*) &scanButton, (juce::Component*) &openButton,
                                (juce::Component*) &rateSlider, (juce::Component*) &rateLabel, (juce::Component*) &rateValueLabel })
        c->setVisible (! slicesMode);
    if (! slicesMode)
        layoutRhythmList();
    showCurveTab();
    // The two modes have rows of different heights, so everything below them moves and the dialog
    // changes height.
    resized();
    repaint();
}

// The canvases share the same bounds, so just the one matching curveTab may be visible. Hidden
// ones keep their points.
void ChopDialog::showCurveTab()
{
    speedCanvas.setVisible (curveTab == 0);
    gapCanvas.setVisible (curveTab == 1);
    velocityCanvas.setVisible (curveTab == 2);
}

void ChopDialog::notifyChanged()
{
    // Stored before the preview goes out, so the callback and the member agree. If the computation
    // throws, the previous cuts remain.
    sliceCuts = computeSliceCuts();
    repaint();
    if (onPreview)
        onPreview (sliceCuts);
}

// Only the speed curve shapes the cuts; the gap and velocity curves do not enter here.
std::vector<double> ChopDialog::computeSliceCuts() const
{
    if (mode == 1)
        return rhythmSliceCuts (rhythmSlices());
    return chopSliceCuts (sliceCount(), speedCanvas.points);
}

std::vector<std::pair<double, double>> ChopDialog::rhythmSlices() const
{
    // Outside rhythm mode, or when the index does not fall inside the list, there are no slices.
    if (mode != 1 || selectedRhythm < 0 || selectedRhythm >= (int) rhythms.size())
        return {};
    return chopRhythmSlices (rhythms[(size_t) selectedRhythm], speedCanvas.points, rate);
}

double ChopDialog::selectedRhythmLength() const
{
    // Without a valid selection the length falls back to 4.0. Unlike rhythmSlices, this does not
    // look at the mode.
    return selectedRhythm >= 0 && selectedRhythm < (int) rhythms.size() ? rhythms[(size_t) selectedRhythm].length : 4.0;
}

int ChopDialog::divisionSlices (int chip) const
{
    return chopDivisionSlices (noteBeats, chip, feel);
}

// Finds the division chip to light, or -1. It keeps going after a match, so if chips 1 and 2 both
// give the current 8 slices, chip 2 is returned. Counts the slider cannot hold are passed over.
int ChopDialog::selectedDivision() const
{
    int selected = -1;
    for (int k = 0; k < 4; ++k)
    {
        const int count = divisionSlices (k);
        if (count >= 2 && count <= 256 && count == sliceCount())
            selected = k;
    }
    return selected;
}

// Lays the rows out from top to bottom, each starting from the one above, then fits the height to
// the result. Width, scale and mode decide the layout; the current height does not.
void ChopDialog::resized()
{
    const int W = getWidth(), p = scaled (preferences, 12.0f), d = scaled (preferences, 4.0f);
    // The box takes what the Save button leaves. At scale 1 and W = 500 it runs from 12 to 432,
    // and the button from 436 to 488.
    presetBoxBounds = { p, scaled (preferences, 54.0f), W - 2 * p - d - scaled (preferences, 52.0f), scaled (preferences, 24.0f) };
    presetSaveButton.setBounds (W - scaled (preferences, 52.0f) - p, scaled (preferences, 54.0f), scaled (preferences, 52.0f), scaled (preferences, 24.0f));
    modeRowY = scaled (preferences, 54.0f) + d + scaled (preferences, 24.0f);
    scanButton.setBounds (W - 2 * scaled (preferences, 48.0f) - d - p, modeRowY + scaled (preferences, 16.0f), scaled (preferences, 48.0f), scaled (preferences, 22.0f));
    openButton.setBounds (W - scaled (preferences, 48.0f) - p, modeRowY + scaled (preferences, 16.0f), scaled (preferences, 48.0f), scaled (preferences, 22.0f));
    // The mode toggle keeps its size at every scale.
    modeToggleBounds[0] = { (float) p, (float) modeRowY + 2.0f, 80.0f, 28.0f };
    modeToggleBounds[1] = { (float) p + 80.0f, (float) modeRowY + 2.0f, 80.0f, 28.0f };

    separatorY[0] = modeRowY + scaled (preferences, 42.0f);
    const int y = separatorY[0] + scaled (preferences, 6.0f);
    // Top of the slider row, set by both branches. In each, the next separator lies one 32 unit
    // row and one gap of d further down; at scale 1 that is 178 and 214 for slices, 224 and 260
    // for rhythms.
    int r = 0;
    if (mode == 1)
    {
        rhythmViewport.setBounds (p, y, W - 2 * p, scaled (preferences, 90.0f));
        layoutRhythmList();
        r = y + d + scaled (preferences, 90.0f);
        separatorY[1] = scaled (preferences, 32.0f) + scaled (preferences, 90.0f) + 2 * d + y;
    }
    else
    {
        divisionRowY = y;
        r = y + scaled (preferences, 48.0f);
        separatorY[1] = scaled (preferences, 32.0f) + d + r;
        const float s = chopScale (preferences);
        // The feel chips have a fixed total width and the division chips share the rest. At scale
        // 1 and W = 500, v is 104 and dw is 242, so a division chip is 60.5 wide and the feel
        // chips span 356 to 488.
        const float v = 92.0f * s + (float) p, gap = 10.0f * s, fw = 132.0f * s;
        const float dw = (float) W - (float) p - v - gap - fw, h = 22.0f * s;
        for (int k = 0; k < 4; ++k)
            divisionChipBounds[(size_t) k] = { v + (float) k * dw / 4.0f, (float) y, dw / 4.0f, h };
        for (int k = 0; k < 3; ++k)
            feelChipBounds[(size_t) k] = { v + dw + gap + (float) k * fw / 3.0f, (float) y, fw / 3.0f, h };
    }

    const int h = scaled (preferences, 32.0f);
    const int sw = W - (p + scaled (preferences, 80.0f) + p + scaled (preferences, 50.0f) + d);
    // One row serves both modes: the rate controls take the place of the slice controls. The
    // hidden set keeps its old bounds.
    auto& label = mode == 1 ? (juce::Label&) rateLabel : slicesLabel;
    auto& slider = mode == 1 ? rateSlider : slicesSlider;
    auto& value = mode == 1 ? rateValueLabel : slicesValueLabel;
    label.setBounds (p, r, scaled (preferences, 80.0f), h);
    slider.setBounds (p + scaled (preferences, 80.0f), r, sw, h);
    value.setBounds (W - scaled (preferences, 50.0f) - p, r, scaled (preferences, 50.0f), h);

    const int g = separatorY[1] + scaled (preferences, 6.0f);
    gapLabel.setBounds (p, g, scaled (preferences, 80.0f), h);
    gapSlider.setBounds (p + scaled (preferences, 80.0f), g, sw, h);
    gapValueLabel.setBounds (W - scaled (preferences, 50.0f) - p, g, scaled (preferences, 50.0f), h);

    const int t = scaled (preferences, 32.0f) + d + g + scaled (preferences, 2.0f);
    const int A = W - 2 * p, B = A / 3;
    tabBounds[0] = { p, t, B, scaled (preferences, 24.0f) };
    tabBounds[1] = { p + B, t, B, scaled (preferences, 24.0f) };
    // The last tab takes the remainder of the division by three: 476 gives widths of 158, 158 and
    // 160.
    tabBounds[2] = { p + std::min (A, 2 * B), t, A - std::min (A, 2 * B), scaled (preferences, 24.0f) };
    const juce::Rectangle<int> canvas (p, t + scaled (preferences, 24.0f), A, (int) ((float) scaled (preferences, 60.0f) * 1.6f));
    for (auto* c : { &speedCanvas, &gapCanvas, &velocityCanvas })
        c->setBounds (canvas);
    showCurveTab();

    separatorY[2] = canvas.getBottom() + scaled (preferences, 6.0f);
    const int b = separatorY[2] + scaled (preferences, 6.0f), bh = scaled (preferences, 36.0f);
    const int G = scaled (preferences, 100.0f), q = scaled (preferences, 6.0f);
    followCurveButton.setBounds (p, b, scaled (preferences, 120.0f), bh);
    saveButton.setBounds (W - 2 * q - 3 * G - p, b, G, bh);
    bakeButton.setBounds (W - p - q - 2 * G, b, G, bh);
    cancelButton.setBounds (W - p - G, b, G, bh);

    const int H = b + bh + scaled (preferences, 12.0f);
    // setBounds calls resized() again when the height changes. The second pass arrives at the same
    // H, so this test ends the recursion.
    if (getHeight() != H)
        setBounds (getX(), getY(), W, H);
}

void ChopDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();
    // Tested before the drag strip, whose 52 pixels do not scale. At scale 0.75 the box starts at
    // 40, and a click on its upper part would otherwise move the dialog.
    if (presetBoxBounds.contains (pos))
    {
        showPresetMenu();
        return;
    }
    if (pos.y < 52)
    {
        dragger.startDraggingComponent (this, e);
        dragging = true;
        return;
    }
    for (int j = 0; j < 3; ++j)
        if (tabBounds[(size_t) j].contains (pos))
        {
            // Changing tabs alters only which curve is shown, so no new preview is needed.
            if (j != curveTab)
            {
                curveTab = j;
                showCurveTab();
                repaint();
            }
            return;
        }
    const auto fp = pos.toFloat();
    for (int j = 0; j < 2; ++j)
        if (modeToggleBounds[(size_t) j].contains (fp))
        {
            // The cuts now come from another source, so after the layout they are recomputed and
            // previewed.
            mode = j;
            applyMode();
            resized();
            notifyChanged();
            return;
        }
    // In rhythm mode the chips are not drawn up by resized(), and their rectangles still hold the
    // last slices layout. Clicks there must not reach them.
    if (mode != 0)
        return;
    for (int j = 0; j < 3; ++j)
        if (feelChipBounds[(size_t) j].contains (fp))
        {
            // The feel changes what the division chips stand for, not the current slice count, so
            // a repaint is enough.
            feel = j;
            repaint();
            return;
        }
    for (int j = 0; j < 4; ++j)
        if (divisionChipBounds[(size_t) j].contains (fp))
        {
            // A division acts by moving the slider, whose handler updates the label and the
            // preview. Counts outside 2 to 256 are ignored rather than clamped.
            const int count = divisionSlices (j);
            if (count >= 2 && count <= 256)
                slicesSlider.setValue (count, juce::sendNotificationSync);
            return;
        }
}

void ChopDialog::mouseDrag (const juce::MouseEvent& e)
{
    // Only a press on the top strip sets dragging, so drags begun elsewhere do not move the
    // dialog. The null constrainer puts no limits on its position.
    if (dragging)
        dragger.dragComponent (this, e, nullptr);
}

void ChopDialog::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void ChopDialog::mouseMove (const juce::MouseEvent& e)
{
    // -1 means nothing is hovered. In rhythm mode both stay -1, which also clears a hover left
    // over from slices mode.
    int division = -1, feelHover = -1;
    if (mode == 0)
    {
        const auto fp = e.getPosition().toFloat();
        for (int j = 0; j < 4; ++j)
            if (divisionChipBounds[(size_t) j].contains (fp))
                division = j;
        for (int j = 0; j < 3; ++j)
            if (feelChipBounds[(size_t) j].contains (fp))
                feelHover = j;
    }
    // Mouse moves arrive in quick succession, so the dialog is repainted only when the pointer
    // enters or leaves a chip.
    if (division != hoveredDivision || feelHover != hoveredFeel)
    {
        hoveredDivision = division;
        hoveredFeel = feelHover;
        repaint();
    }
}
} // namespace glimmerkey::dialogs
