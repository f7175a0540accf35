/*
 * Builds the LFO panel, lays it out for the open tab and carries a PitchLfo between the model and
 * the controls. loadSettings spreads an LFO over two sliders and three canvases, and currentLfo
 * gathers it from them again. A change on a canvas runs updateCyclesLabel, which renders the
 * result for the owner; a slider goes through its own handler first. The children are wired once
 * in the constructor and stay for the dialog's life. resized() places them by activeTab and
 * editingExisting, so a change of either needs a new layout.
 */
#include "dialogs/lfo/LFODialog.h"

#include "engines/FactoryLfoShapes.h"
#include "dialogs/lfo/LfoCurveJson.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
float uiScale (const prefs::Preferences& preferences)
{
    return preferences.uiScaleFactor();
}

// Truncates toward zero: at a scale of 1.25, 22 becomes 27, not 27.5. Each length is cut on its
// own, so positions must be summed from the same scaled parts to meet without gaps.
int si (const prefs::Preferences& preferences, float v)
{
    return (int) (v * uiScale (preferences));
}

void styleValueBox (juce::Label& box)
{
    box.setFont (uikit::uiFont (13.0f));
    box.setColour (juce::Label::textColourId, juce::Colour (0xff4ade80));
    box.setColour (juce::Label::outlineWhenEditingColourId, juce::Colour (0xff4ade80));
    box.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xff1e293b));
    // A Label copies its explicit colours to the editor it opens, so this TextEditor colour keeps
    // the text green while typing.
    box.setColour (juce::TextEditor::textColourId, juce::Colour (0xff4ade80));
    box.setJustificationType (juce::Justification::centredRight);
    // One click opens the editor. The last argument keeps the typed text when focus is lost, so
    // clicking elsewhere commits it just as Return does.
    box.setEditable (true, true, false);
}

void styleCaption (juce::Label& caption)
{
    caption.setFont (uikit::uiFontSemiBold (16.0f));
    caption.setColour (juce::Label::textColourId, juce::Colours::white);
}

void styleToolLabel (juce::Label& label)
{
    label.setFont (uikit::uiFont (10.0f));
    label.setColour (juce::Label::textColourId, juce::Colour (0xff94a3b8));
    label.setJustificationType (juce::Justification::centredRight);
}

// The neutral speed envelope: two points at value 1.0, the "1x rate" top of the speed canvas. The
// first point keeps the default time of PitchPoint.
std::vector<model::PitchPoint> flatSpeed()
{
    std::vector<model::PitchPoint> points (2);
    points[0].pitch = 1.0;
    points[1].time = 1.0;
    points[1].pitch = 1.0;
    return points;
}
} // namespace

double lfoSliderSkew (double min, double max, double mid)
{
    // JUCE maps a value to the track as proportion to the power of skew; solving for 0.5 gives
    // this quotient. With 0..24 and mid 6 the proportion is 0.25 and the skew 0.5, as the square
    // root of 0.25 is 0.5. `mid` must lie strictly between `min` and `max`, or a logarithm here
    // becomes infinite or zero.
    return std::log (0.5) / std::log ((mid - min) / (max - min));
}

LFODialog::HouseComboLnF::HouseComboLnF (const prefs::ThemeStore& themesToUse) : themes (themesToUse)
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff0a0f1a));
    setColour (juce::PopupMenu::textColourId, juce::Colour (0xffcbd5e1));
    // The cast picks the 0..255 overload of withAlpha, where 0x40 is about a quarter opaque; the
    // float overload expects 0..1.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, themes.accent().withAlpha ((juce::uint8) 0x40));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

void LFODialog::HouseComboLnF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                  bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                  const juce::String& text, const juce::String& shortcutKeyText,
                                                  const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Read at each drawing: a theme chosen while the dialog is open shows in its next menu.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, themes.accent().withAlpha ((juce::uint8) 0x40));
    // Named explicitly, so JUCE's own V4 drawing runs, with the colours stored in this object.
    juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                                             shortcutKeyText, icon, textColour);
}

juce::Font LFODialog::HouseComboLnF::getComboBoxFont (juce::ComboBox&)
{
    return uikit::uiFont (13.0f);
}

void LFODialog::HouseComboLnF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // The half-pixel inset keeps the thin outline inside the component; jmax stops a box under one
    // pixel from getting a negative size.
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f), juce::jmax (0.0f, (float) height - 1.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xe0080c14), 0.0f, r.getY(), juce::Colour (0xf0040810), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, 2.5f);
    g.setColour (juce::Colour (0x15ffffff));
    // A faint light line along the top edge, 3 px short at both ends to stay off the rounded
    // corners.
    g.fillRect (3.0f, 0.5f, juce::jmax (0.0f, (float) width - 6.0f), 1.0f);
    g.setColour (juce::Colour (box.isMouseOver (true) ? 0xff64748b : 0xff475569));
    g.drawRoundedRectangle (r, 2.5f, 0.8f);
}

// Children whose visibility depends on the tab or on editing are added hidden with
// addChildComponent; the first layout shows those of the open tab. libraryRoot starts at the
// documents folder and can be replaced by the owner afterwards.
LFODialog::LFODialog (const prefs::Preferences& preferencesToUse, const prefs::ThemeStore& themesToUse, const prefs::ShortcutRegistry& shortcutsToUse)
    : preferences (preferencesToUse), themes (themesToUse), shortcuts (shortcutsToUse), libraryRoot (documentsRoot())
{
    const auto accent2 = themes.accent2();

    shapeCanvas.linkEnds = true;
    // Matches what applyRowsRule gives for the starting depth of 2: four rows from +2 to -2 st,
    // one semitone each.
    shapeCanvas.gridRows = 4;
    depthCanvas.rangeMin = 0.0;
    depthCanvas.rangeMax = 1.0;
    // The sign is passed as UTF-8 bytes because juce::String expects plain ASCII in a char
    // literal. The digit is appended separately: within the same literal it would be read as part
    // of the hex escape.
    depthCanvas.topLabel = juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + "1  (full depth)";
    depthCanvas.bottomLabel = juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + "0";
    depthCanvas.curveColour = juce::Colour (0xfffbbf24);
    depthCanvas.points = engines::lfoShapeFlat();
    speedCanvas.rangeMin = 0.0;
    speedCanvas.rangeMax = 1.0;
    speedCanvas.topLabel = "1x rate";
    speedCanvas.bottomLabel = "stopped";
    speedCanvas.curveColour = accent2;
    speedCanvas.points = flatSpeed();
    for (auto* c : { &shapeCanvas, &depthCanvas, &speedCanvas })
        addChildComponent (c);
    attachCanvasCallbacks();

    // The order here must match the index chain in onClick below, or a button would show one curve
    // and load another. The handler builds its curve anew, since this local array is gone by the
    // time of a click.
    const std::vector<model::PitchPoint> shapes[] = { engines::lfoShapeSine(),  engines::lfoShapeBipolarTriangle(), engines::lfoShapeSaw(),   engines::lfoShapeSquare(),
                                                      engines::lfoShapeDecay(), engines::lfoShapeBump(),            engines::lfoShapePulse(), engines::lfoShapeSwell() };
    for (int i = 0; i < 8; ++i)
    {
        shapeButtons[(size_t) i].setCurve (shapes[i], false);
        shapeButtons[(size_t) i].onClick = [this, i] {
            shapeCanvas.setPoints (i == 0 ? engines::lfoShapeSine() : i == 1 ? engines::lfoShapeBipolarTriangle() : i == 2 ? engines::lfoShapeSaw()
                                   : i == 3 ? engines::lfoShapeSquare() : i == 4 ? engines::lfoShapeDecay() : i == 5 ? engines::lfoShapeBump()
                                   : i == 6 ? engines::lfoShapePulse() : engines::lfoShapeSwell());
            selectShapeButton (i);
        };
        addChildComponent (shapeButtons[(size_t) i]);
    }
    shapeButtons[0].selected = true;

    flipValuesButton.glyph = 'V';
    flipTimeButton.glyph = 'H';
    nudgeLeftButton.glyph = '<';
    nudgeRightButton.glyph = '>';
    flipValuesButton.onClick = [this] { flipValues(); };
    flipTimeButton.onClick = [this] {
        shapeCanvas.reverse();
        // A reversed curve is no longer the one its button stands for, so the highlight goes.
        clearShapeHighlight();
    };
    nudgeLeftButton.onClick = [this] { nudge (-1); };
    nudgeRightButton.onClick = [this] { nudge (1); };
    for (auto* b : { &flipValuesButton, &flipTimeButton, &nudgeLeftButton, &nudgeRightButton })
        addChildComponent (b);

    const std::vector<model::PitchPoint> envelopes[] = { engines::lfoShapeFlat(), engines::lfoEnvelopeFadeIn(), engines::lfoEnvelopeFadeOut(), engines::lfoShapeTriangle(),
                                                         engines::lfoShapeArch() };
    for (int i = 0; i < 5; ++i)
    {
        envelopeButtons[(size_t) i].setCurve (envelopes[i], true);
        // The canvas is looked up at the click, not now. These buttons show on the depth and speed
        // tabs alone, so one row serves both envelopes.
        envelopeButtons[(size_t) i].onClick = [this, i] {
            activeCanvas().setPoints (i == 0 ? engines::lfoShapeFlat() : i == 1 ? engines::lfoEnvelopeFadeIn() : i == 2 ? engines::lfoEnvelopeFadeOut()
                                      : i == 3 ? engines::lfoShapeTriangle() : engines::lfoShapeArch());
        };
        addChildComponent (envelopeButtons[(size_t) i]);
    }

    styleToolLabel (nudgeLabel);
    nudgeLabel.setTooltip ("Nudge the shape by 1/8 cycle - Shift-click: fine (1/64), Cmd/Ctrl-click: coarse (1/4)");
    styleToolLabel (flipLabel);
    addChildComponent (nudgeLabel);
    addChildComponent (flipLabel);

    styleCaption (cyclesCaption);
    addAndMakeVisible (cyclesCaption);
    styleValueBox (cyclesBox);
    // Runs when an edit is committed. Text set with dontSendNotification, as in loadSettings, does
    // not come through here, so filling the box cannot change the slider in turn.
    cyclesBox.onTextChange = [this] { cyclesTyped(); };
    addAndMakeVisible (cyclesBox);
    cyclesSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    cyclesSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    cyclesSlider.setLookAndFeel (&sliderLook);
    // The step of 0.1 matches the one decimal shown in the value box.
    cyclesSlider.setRange (lfoMinCycles, lfoMaxCycles, 0.1);
    // Puts 8 cycles at the middle of the track, leaving more travel for the low counts; the depth
    // slider does the same around 6 semitones.
    cyclesSlider.setSkewFactor (lfoSliderSkew (lfoMinCycles, lfoMaxCycles, 8.0));
    cyclesSlider.onValueChange = [this] { cyclesMoved(); };
    // On release the final value is rendered at once. The timer is stopped first, so a pending
    // tick does not follow with another update.
    cyclesSlider.onDragEnd = [this] {
        stopTimer();
        updateCyclesLabel();
    };
    addAndMakeVisible (cyclesSlider);

    styleCaption (depthCaption);
    addAndMakeVisible (depthCaption);
    styleValueBox (depthBox);
    depthBox.setText ("2.0", juce::dontSendNotification);
    depthBox.onTextChange = [this] { depthTyped(); };
    addAndMakeVisible (depthBox);
    depthSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    depthSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    depthSlider.setLookAndFeel (&sliderLook);
    depthSlider.setRange (0.0, lfoMaxDepth, 0.1);
    depthSlider.setSkewFactor (lfoSliderSkew (0.0, lfoMaxDepth, 6.0));
    depthSlider.onValueChange = [this] { depthMoved(); };
    addAndMakeVisible (depthSlider);

    rateLabel.setFont (uikit::uiFont (10.0f));
    rateLabel.setColour (juce::Label::textColourId, accent2);
    rateLabel.setJustificationType (juce::Justification::centredRight);
    rateLabel.setMinimumHorizontalScale (0.8f);
    // The label lies over the speed canvas; without this it would swallow presses meant for the
    // curve points beneath it.
    rateLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (rateLabel);

    applyButton.setLabel ("Apply");
    applyButton.accentColour = juce::Colour (0xff22c55e);
    applyButton.filled = true;
    bakeButton.setLabel ("Bake");
    bakeButton.accentColour = juce::Colour (0xfff59e0b);
    cancelButton.setLabel ("Cancel");
    cancelButton.accentColour = juce::Colour (0xffef4444);
    deleteButton.setLabel ("Delete");
    deleteButton.accentColour = juce::Colour (0xff991b1b);
    // An unset std::function would throw when called, hence the test here and in the next three.
    // The call comes last in each handler because the owner may close the dialog from it.
    applyButton.onClick = [this] { if (onApply) onApply(); };
    bakeButton.onClick = [this] { if (onBake) onBake(); };
    cancelButton.onClick = [this] { if (onCancel) onCancel(); };
    deleteButton.onClick = [this] { if (onDelete) onDelete(); };
    for (auto* b : { &applyButton, &bakeButton, &cancelButton })
        addAndMakeVisible (b);
    // Hidden until setEditingExisting (true): a new LFO has nothing to delete.
    addChildComponent (deleteButton);

    saveButton.setLabel ("Save");
    savedButton.setLabel ("Saved");
    addShapeButton.setLabel ("+");
    for (auto* b : { &saveButton, &savedButton, &addShapeButton })
    {
        b->accentColour = juce::Colour (0xff475569);
        addAndMakeVisible (b);
    }
    saveButton.onClick = [this] { savePreset(); };
    savedButton.onClick = [this] { showShapeLibrary(); };
    addShapeButton.onClick = [this] { writeShapeFile(); };

    presetBox.setLookAndFeel (&houseLook);
    presetBox.onChange = [this] { applyPreset (presetBox.getSelectedId()); };
    // The combo box is added hidden, and resized() leaves it so. It still holds the selection and
    // reports changes, while its bounds are copied to presetButtonBounds as the area of the preset
    // button.
    addChildComponent (presetBox);
    // Added after the controls above so that it lies over them and catches their presses while the
    // preset panel is open.
    addChildComponent (panelShield);
    tooltips.setLookAndFeel (&tipLook);
    refreshPresetList();

    // Announced asynchronously: the first run of the handlers writes the labels and renders once
    // the owner has set the span and the callbacks.
    cyclesSlider.setValue (4.0, juce::sendNotificationAsync);
    depthSlider.setValue (2.0, juce::sendNotificationAsync);
}

// Clears the shared flag first: a callback that holds a copy of `alive` can then tell that the
// dialog is gone. The components then let go of the look-and-feel members, so none refers to a
// look that is being destroyed.
LFODialog::~LFODialog()
{
    *alive = false;
    stopTimer();
    presetBox.setLookAndFeel (nullptr);
    tooltips.setLookAndFeel (nullptr);
    cyclesSlider.setLookAndFeel (nullptr);
    depthSlider.setLookAndFeel (nullptr);
}

int LFODialog::preferredWidth() const
{
    return si (preferences, 480.0f);
}

int LFODialog::preferredHeight() const
{
    return si (preferences, 430.0f);
}

// Called by the constructor and again by loadSettings, which takes the handlers off while it fills
// the canvases.
void LFODialog::attachCanvasCallbacks()
{
    shapeCanvas.onChange = [this] { updateCyclesLabel(); };
    depthCanvas.onChange = [this] { updateCyclesLabel(); };
    speedCanvas.onChange = [this] {
        // The rate label is brought up to date before the render; during a drag, onPointDrag below
        // feeds it the moving value directly.
        updateRateLabel (selectedSpeedValue());
        updateCyclesLabel();
    };
    speedCanvas.onPointDrag = [this] (int, double, double value) { updateRateLabel (value); };
}

// Stores the span and renders at once. The times are taken as given, with no check of their order.
void LFODialog::setAnchors (double startTime, double startValue, double endTime, double endValue)
{
    spanStart = startTime;
    startPitch = startValue;
    spanEnd = endTime;
    endPitch = endValue;
    updateCyclesLabel();
}

// Unlike setAnchors, this renders nothing; call updateCyclesLabel or setAnchors afterwards for the
// new curve to show.
void LFODialog::setBaseCurve (std::function<double (double)> curve)
{
    baseCurve = std::move (curve);
}

void LFODialog::setEditingExisting (bool editing)
{
    editingExisting = editing;
    deleteButton.setVisible (editing);
    // Before the first layout the width is 0 and there is nothing to arrange; the later sizing
    // calls resized() itself. Afterwards the button row must be centred again for three or four
    // buttons.
    if (getWidth() > 0)
        resized();
}

void LFODialog::applyRowsRule (double depthValue)
{
    // Whole semitones, at least 1: a depth of 0.3 still labels the canvas +1 and -1 st, and 2.5
    // rounds up to 3.
    const int k = juce::jmax (1, (int) std::round (depthValue));
    shapeCanvas.topLabel = "+" + juce::String (k) + " st";
    shapeCanvas.bottomLabel = "-" + juce::String (k) + " st";
    // Keeps the row count readable as the depth grows: 3 st gives 6 rows of one semitone, 12 gives
    // 12 rows of two, 24 gives 12 rows of four. Once the user has picked a row count it stays, and
    // just the labels follow the depth.
    if (! rowsSetByUser)
        shapeCanvas.gridRows = juce::jmax (2, k <= 4 ? 2 * k : k <= 16 ? k : k <= 32 ? k / 2 : k / 4);
}

// Fills the controls silently and renders once at the end, so the owner never gets a preview mixed
// from old and new settings. An empty shape becomes a sine; an empty depth or speed envelope
// leaves that canvas's present points.
void LFODialog::loadSettings (const model::PitchLfo& lfo)
{
    spanStart = lfo.startTime;
    startPitch = lfo.startPitch;
    spanEnd = lfo.endTime;
    endPitch = lfo.endPitch;
    cyclesSlider.setValue (lfo.cycles, juce::dontSendNotification);
    depthSlider.setValue (lfo.depth, juce::dontSendNotification);
    // The text is read back from the slider, which clamps to its range and snaps to its step: a
    // depth of 3.14 is shown, and later returned, as 3.1.
    cyclesBox.setText (juce::String (cyclesSlider.getValue(), 1), juce::dontSendNotification);
    depthBox.setText (juce::String (depthSlider.getValue(), 1), juce::dontSendNotification);
    applyRowsRule (depthSlider.getValue());

    for (auto* c : { &shapeCanvas, &depthCanvas, &speedCanvas })
    {
        c->onChange = nullptr;
        c->onPointDrag = nullptr;
    }
    shapeCanvas.points = lfo.shapePoints.empty() ? engines::lfoShapeSine() : lfo.shapePoints;
    // The old selection counted points of the old curve and could lie beyond the end of a shorter
    // new one.
    shapeCanvas.selectedIndex = -1;
    shapeCanvas.linkEnds = lfo.tied;
    shapeCanvas.repaint();
    perpMode = lfo.perpendicular;
    // Out-of-range modes are clamped to the three anchors. With the anchor disabled the stored
    // mode is ignored, so disableSpeedAnchor may be called before or after loading.
    speedAnchor = speedAnchorEnabled ? juce::jlimit (0, 2, lfo.syncMode) : 0;
    if (! lfo.depthPoints.empty())
    {
        depthCanvas.points = lfo.depthPoints;
        depthCanvas.selectedIndex = -1;
        depthCanvas.repaint();
    }
    if (! lfo.speedPoints.empty())
    {
        speedCanvas.points = lfo.speedPoints;
        speedCanvas.selectedIndex = -1;
        speedCanvas.repaint();
    }
    attachCanvasCallbacks();
    updateCyclesLabel();
    repaint();
}

void LFODialog::disableSpeedAnchor()
{
    speedAnchorEnabled = false;
    speedAnchor = 0;
    repaint();
}

// The counterpart of loadSettings. It reads the three canvases whichever tab is open, and takes
// the cycles and depth from the sliders, not from text still being typed.
model::PitchLfo LFODialog::currentLfo() const
{
    model::PitchLfo lfo;
    lfo.startTime = spanStart;
    lfo.endTime = spanEnd;
    lfo.startPitch = startPitch;
    lfo.endPitch = endPitch;
    lfo.cycles = cyclesSlider.getValue();
    lfo.depth = depthSlider.getValue();
    lfo.tied = shapeCanvas.linkEnds;
    lfo.perpendicular = perpMode;
    lfo.syncMode = speedAnchor;
    lfo.shapePoints = shapeCanvas.points;
    lfo.depthPoints = depthCanvas.points;
    lfo.speedPoints = speedCanvas.points;
    return lfo;
}

WaveformCanvas& LFODialog::activeCanvas()
{
    return activeTab == 1 ? depthCanvas : activeTab == 2 ? speedCanvas : shapeCanvas;
}

void LFODialog::setActiveTab (int tab)
{
    activeTab = juce::jlimit (0, 2, tab);
    // Called directly because the size has not changed, so JUCE would not do it. The layout also
    // switches the visible canvas and buttons and moves "Saved".
    resized();
    repaint();
}

void LFODialog::resized()
{
    const float s = uiScale (preferences);
    const int W = getWidth(), H = getHeight();
    const int pad = si (preferences, 4), margin = si (preferences, 10), row = si (preferences, 22);
    // The caption column is 72 wide or as wide as the longer caption needs, so both sliders start
    // at the same x.
    const int L = juce::jmax (si (preferences, 72), (int) (uikit::uiFontSemiBold (16.0f).getStringWidthFloat ("Depth (st)") + 8.0f * s));

    presetBox.setBounds (margin, si (preferences, 48), W - 2 * margin - si (preferences, 52) - pad, row);
    presetButtonBounds = presetBox.getBounds();
    saveButton.setBounds (presetBox.getRight() + pad, si (preferences, 48), si (preferences, 52), row);

    const int tabY = pad + si (preferences, 48) + row, tabH = si (preferences, 24);
    // The tabs share what the two spinners leave. At scale 1 and width 480, A is 346 and each tab
    // 112 wide; the last tab also takes the rounding remainder, so the row ends exactly at A.
    const int A = W - 2 * (si (preferences, 58) + pad) - margin;
    const int T = (A - margin) / 3;
    tabRects[0] = { margin, tabY, T, tabH };
    tabRects[1] = { margin + T, tabY, T, tabH };
    const int x2 = juce::jmin (A, margin + 2 * T);
    tabRects[2] = { x2, tabY, A - x2, tabH };
    rowsSpinner = { A + pad, tabY, si (preferences, 58), tabH };
    columnsSpinner = { W - margin - si (preferences, 58), tabY, si (preferences, 58), tabH };

    const int y0 = si (preferences, 24) + si (preferences, 48) + 2 * pad + row;
    // The canvas gets the height the fixed rows leave, with a floor of 120. At scale 1 and height
    // 430, y0 is 102 and C is 194; the action buttons then end at 420, one margin above the edge.
    // A row added below must be subtracted here too.
    const int C = juce::jmax (si (preferences, 120), H - y0 - margin - 4 * pad - 3 * row - si (preferences, 34) - si (preferences, 8));
    for (auto* c : { &shapeCanvas, &depthCanvas, &speedCanvas })
        c->setBounds (margin, y0, W - 2 * margin, C);

    const int y1 = y0 + C + pad, M = si (preferences, 26);
    // Laid out from the right edge leftwards, each item from the one before, so the order of these
    // lines matters.
    flipValuesButton.setBounds (W - margin - M, y1, M, row);
    flipTimeButton.setBounds (W - margin - 2 * M - pad, y1, M, row);
    flipLabel.setBounds (flipTimeButton.getX() - pad - si (preferences, 30), y1, si (preferences, 30), row);
    nudgeRightButton.setBounds (flipLabel.getX() - 2 * pad - M, y1, M, row);
    nudgeLeftButton.setBounds (nudgeRightButton.getX() - pad - M, y1, M, row);
    nudgeLabel.setBounds (nudgeLeftButton.getX() - pad - si (preferences, 38), y1, si (preferences, 38), row);
    // The eight shape buttons share the space left of "Nudge:", after "Saved", "+" and ten gaps.
    // At width 480 and scale 1 the label starts at 274, so B is 146 / 8 = 18.
    const int B = (nudgeLabel.getX() - 10 * pad - si (preferences, 56) - row - margin) / 8;
    for (int i = 0; i < 8; ++i)
        shapeButtons[(size_t) i].setBounds (margin + i * (B + pad), y1, B, row);
    for (int i = 0; i < 5; ++i)
        envelopeButtons[(size_t) i].setBounds (margin + i * (si (preferences, 48) + pad), y1, si (preferences, 48), row);
    // Both button rows use the same line, one visible at a time; "Saved" follows the last button
    // of the row on show.
    const int savedX = activeTab == 0 ? margin + 8 * (B + pad) : margin + 5 * (si (preferences, 48) + pad);
    savedButton.setBounds (savedX, y1, si (preferences, 56), row);
    addShapeButton.setBounds (savedButton.getRight() + pad, y1, row, row);
    const int x3 = margin + row + 5 * si (preferences, 48) + 9 * pad + si (preferences, 56);
    // Three equal segments right of "+": 35 each at width 480 and scale 1, with x3 at 364. On a
    // narrow panel the width would turn negative, so it becomes 0, and bothX is held at the right
    // margin to keep the last segment from going below zero.
    int Z = (W - x3 - margin) / 3;
    if (Z < 1)
        Z = 0;
    anchorRects[0] = { x3, y1, Z, row };
    anchorRects[1] = { x3 + Z, y1, Z, row };
    const int bothX = juce::jmin (W - margin, x3 + 2 * Z);
    anchorRects[2] = { bothX, y1, W - margin - bothX, row };

    rateLabel.setBounds (speedCanvas.getRight() - margin - si (preferences, 240), speedCanvas.getBottom() - si (preferences, 6) - si (preferences, 16), si (preferences, 240), si (preferences, 16));
    // Raised above the canvas without taking keyboard focus, or the curve would cover it.
    rateLabel.toFront (false);

    const int cyclesY = y0 + C + row + 2 * pad, depthY = y0 + C + 2 * row + 3 * pad;
    for (const auto& [caption, slider, box, y] : { std::tuple { &cyclesCaption, &cyclesSlider, &cyclesBox, cyclesY },
                                                   std::tuple { &depthCaption, &depthSlider, &depthBox, depthY } })
    {
        caption->setBounds (margin, y, L, row);
        slider->setBounds (margin + L, y, W - si (preferences, 48) - 2 * margin - L - pad, row);
        box->setBounds (W - si (preferences, 48) - margin, y, si (preferences, 48), row);
    }
    separatorY = y0 + C + 3 * row + 4 * pad;

    // Centres the row: at width 480 and scale 1 three buttons start at x = 90, four at 39. `n`
    // must agree with the buttons the loop below places, where Delete is skipped for a new LFO.
    const int n = editingExisting ? 4 : 3, bw = si (preferences, 96), bh = si (preferences, 34), gap = si (preferences, 6);
    int x = (W - (n - 1) * gap - n * bw) / 2;
    const int by = separatorY + si (preferences, 8);
    for (auto* b : { &applyButton, &bakeButton, &deleteButton, &cancelButton })
    {
        if (b == &deleteButton && ! editingExisting)
            continue;
        b->setBounds (x, by, bw, bh);
        x += bw + gap;
    }

    // Visibility follows the tab here alone, so a new tab-dependent child needs its line in this
    // block.
    shapeCanvas.setVisible (activeTab == 0);
    depthCanvas.setVisible (activeTab == 1);
    speedCanvas.setVisible (activeTab == 2);
    for (auto& b : shapeButtons)
        b.setVisible (activeTab == 0);
    for (auto* c : std::initializer_list<juce::Component*> { &flipValuesButton, &flipTimeButton, &nudgeLeftButton, &nudgeRightButton,
                                                             &nudgeLabel, &flipLabel })
        c->setVisible (activeTab == 0);
    for (auto& b : envelopeButtons)
        b.setVisible (activeTab != 0);
    rateLabel.setVisible (activeTab == 2);
}
} // namespace glimmerkey::dialogs
