/*
 * Edits one settings value for an equation curve and draws the dialog around it, with its formula,
 * fields, sliders, chips and preview. User edits write into settings and hand the result to the
 * owner through onSettingsChanged; pushSettingsToControls carries values the other way without
 * raising change messages. layoutControls works out the rectangles that paint draws and mouseDown
 * tests, so it must run again when the text, width, mapping or open state changes. Notes are not
 * computed here: the preview draws whatever previewNotes holds. Edits that can alter the height
 * also call onSizeChanged, for which preferredHeight gives the matching size.
 */
#include "dialogs/equation/EquationDialog.h"

#include "engines/equation/EquationCompile.h"
#include "platform/CheckedNumbers.h"
#include "prefs/Preferences.h"
#include "uikit/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace glimmerkey::dialogs
{
namespace
{
const char* const eqEquationHelpText =
    "One statement per line:  K(d) = 4.7e^(-12d) - 2.2   u = x mod 4   c = (0, 7, 12)  (c[i] wraps)   y = ...   "
    "Piecewise: { a if cond, b otherwise } - no otherwise = silence.  defined for cond.  sin cos tan abs sqrt log exp "
    "floor ceil round min max mod clamp, pi e, |x|, a b c d = sliders";

const char* const eqStepLabels[] = { "1/4", "1/8", "1/16", "1/32" };
// Lengths in beats, index for index with eqStepLabels: "1/4" is 1 beat and "1/32" is 0.125.
constexpr double eqStepValues[] = { 1.0, 0.5, 0.25, 0.125 };
const char* const eqSnapLabels[] = { "Off", "Semitone", "Scale / grid" };

/** Three decimals, then trailing zeros and a trailing point dropped: 2.5, 4, 0.125. */
juce::String eqFieldNumber (double v)
{
    auto text = juce::String (v, 3);
    // Zeros may be trimmed only after a decimal point, or 100 would turn into 1.
    if (text.containsChar ('.'))
    {
        text = text.trimCharactersAtEnd ("0");
        text = text.trimCharactersAtEnd (".");
    }
    // A small negative such as -0.0001 is printed as -0.000 and trimmed to -0.
    if (text == "-0")
        text = "0";
    return text;
}

/** A field's number, read only when the text holds nothing but digits, signs, points, e and spaces. */
bool eqReadFieldNumber (const juce::String& text, double& out)
{
    // The character test keeps out words such as "inf" and "nan" as well as units and note names.
    if (text.isEmpty() || ! text.containsOnly ("0123456789.-+eE "))
        return false;
    // out may be overwritten even when the result is false, so callers use it only after true.
    out = platform::CheckedNumbers::doubleValue (text);
    return std::isfinite (out);
}

// Leaves a field alone when it already shows the text, which keeps the caret in place while the
// user types. The false argument stops setText from calling textEditorTextChanged, so pushing
// settings can't loop back as an edit.
void eqSetIfDifferent (juce::TextEditor& field, const juce::String& text)
{
    if (field.getText() != text)
        field.setText (text, false);
}

void eqStyleField (juce::TextEditor& field)
{
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0a0e18));
    field.setColour (juce::TextEditor::textColourId, juce::Colour (0xffe2e8f0));
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff243044));
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff22c55e));
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x4c22c55e));
}

juce::Font eqMonospaced (float height, bool bold)
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), height, bold ? juce::Font::bold : juce::Font::plain);
}
} // namespace

// Takes a bare Space away from the field and hands it to onSpace. The key is swallowed even when
// no callback is set. With Shift, Ctrl or Alt held it goes to the editor as usual.
bool EquationDialog::NumberEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::spaceKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        if (onSpace)
            onSpace();
        return true;
    }
    return juce::TextEditor::keyPressed (key);
}

// Text can also arrive without a key press, so a lone space is treated as the Space key here too.
// Spaces inside longer text are dropped: pasting "1 250" inserts "1250".
void EquationDialog::NumberEditor::insertTextAtCaret (const juce::String& text)
{
    if (text == " ")
    {
        if (onSpace)
            onSpace();
        return;
    }
    juce::TextEditor::insertTextAtCaret (text.removeCharacters (" "));
}

EquationDialog::EquationDialog (const engines::EquationGen::Settings& initial) : settings (initial)
{
    // Layout and painting multiply by this scale, so it has to be set before the fonts and the
    // first layout below use it.
    s = prefs::currentUiScale();

    equationEditor.setMultiLine (true, true);
    equationEditor.setReturnKeyStartsNewLine (true);
    equationEditor.setJustification (juce::Justification::topLeft);
    equationEditor.setFont (eqMonospaced (14.0f * s, false));
    equationEditor.setTextToShowWhenEmpty ("y = sin(x)", juce::Colour (0xff475569));
    equationEditor.setSelectAllWhenFocused (false);
    equationEditor.setText (juce::String::fromUTF8 (settings.text.c_str()), false);

    juce::TextEditor* singleLine[] = { &startBarField, &lengthField, &spanField, &centreField, &xFromField,
                                       &xToField,      &perUnitField, &jumpField, &clipField };
    for (auto* field : singleLine)
    {
        field->setFont (uikit::uiFont (12.0f));
        field->setJustification (juce::Justification::centredLeft);
        field->setSelectAllWhenFocused (true);
    }
    juce::TextEditor* allFields[] = { &equationEditor, &startBarField, &lengthField, &spanField, &centreField,
                                      &xFromField,     &xToField,      &perUnitField, &jumpField, &clipField };
    for (auto* field : allFields)
    {
        eqStyleField (*field);
        field->addListener (this);
        // Added hidden. The five fields that are always on view are shown further down, and
        // layoutControls decides about the others from moreOpen and the mapping.
        addChildComponent (*field);
    }
    NumberEditor* numberFields[] = { &startBarField, &lengthField, &spanField, &xFromField, &xToField, &perUnitField, &jumpField, &clipField };
    // The callback is looked up when Space is pressed, so the owner may set onSpaceKey after
    // construction.
    for (auto* field : numberFields)
        field->onSpace = [this] { if (onSpaceKey) onSpaceKey(); };
    // A key listener is asked before the focused component itself, so keyPressed can catch its
    // shortcut before the formula editor turns Return into a new line.
    for (juce::Component* c : { (juce::Component*) &equationEditor, (juce::Component*) &startBarField, (juce::Component*) &lengthField,
                                (juce::Component*) &spanField, (juce::Component*) &xFromField, (juce::Component*) &xToField,
                                (juce::Component*) &perUnitField, (juce::Component*) &jumpField, (juce::Component*) &clipField })
        c->addKeyListener (this);
    juce::TextEditor* alwaysShown[] = { &equationEditor, &startBarField, &lengthField, &spanField, &centreField };
    for (auto* field : alwaysShown)
        field->setVisible (true);

    for (std::size_t i = 0; i < sliders.size(); ++i)
    {
        auto& slider = sliders[i];
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 44, 16);
        slider.setRange (-10.0, 10.0, 0.01);
        slider.setColour (juce::Slider::trackColourId, juce::Colour (0xcc22c55e));
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff1e293b));
        slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffffffff));
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffe2e8f0));
        slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff243044));
        slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff0a0e18));
        // Captures i by value because the loop variable is gone when the slider moves. Nothing is
        // laid out again here, as a new value leaves the formula and its rows unchanged.
        slider.onValueChange = [this, i]
        {
            // Must stay in the order of the sliders array: index 0 is a, index 3 is d.
            double* target[] = { &settings.a, &settings.b, &settings.c, &settings.d };
            *target[i] = sliders[i].getValue();
            repaint();
            if (onSettingsChanged)
                onSettingsChanged (settings);
        };
        slider.onDragStart = [this] { if (onReturnFocus) onReturnFocus(); };
        addChildComponent (slider);
    }

    placeButton.onClick = [this] { if (onPlace) onPlace(); };
    cancelButton.onClick = [this] { if (onClose) onClose(); };
    playButton.onClick = [this] { if (onPlay) onPlay(); };
    addAndMakeVisible (placeButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (playButton);

    pushSettingsToControls();
    // The dialog has no width yet, so these positions are provisional. resized repeats the layout
    // once the owner gives it a size.
    layoutControls();
    // Ten checks a second keep the Play label in step with playback that starts or stops
    // elsewhere.
    startTimer (100);
}

EquationDialog::~EquationDialog()
{
    // Stopped first, so that no tick reaches the dialog while it is being taken apart.
    stopTimer();
    for (juce::Component* c : { (juce::Component*) &equationEditor, (juce::Component*) &startBarField, (juce::Component*) &lengthField,
                                (juce::Component*) &spanField, (juce::Component*) &xFromField, (juce::Component*) &xToField,
                                (juce::Component*) &perUnitField, (juce::Component*) &jumpField, (juce::Component*) &clipField })
        c->removeKeyListener (this);
}

void EquationDialog::settingsChanged()
{
    repaint();
    if (onSettingsChanged)
        onSettingsChanged (settings);
}

// Writes the current settings into the controls and replaces field text that was never accepted.
// Code that changes settings other than through a field calls this so that the fields don't show
// old values.
void EquationDialog::pushSettingsToControls()
{
    // Keeps the divisions below from dividing by zero when the bar length is zero or negative.
    // With 4 beats to the bar, a start at beat 8 shows as bar 3 and a length of 6 beats as 1.5.
    const auto bar = barLengthBeats <= 1e-9 ? 1e-9 : barLengthBeats;
    eqSetIfDifferent (equationEditor, juce::String::fromUTF8 (settings.text.c_str()));
    eqSetIfDifferent (startBarField, eqFieldNumber (settings.startBeat / bar + 1.0));
    eqSetIfDifferent (lengthField, eqFieldNumber (settings.lengthBeats / bar));
    // One field serves both mappings: the total span when fitting, otherwise the semitones per
    // unit of y.
    eqSetIfDifferent (spanField, eqFieldNumber (settings.fitToSpan ? settings.spanSemitones : settings.semitonesPerUnit));
    eqSetIfDifferent (centreField, pitchToText ? pitchToText (settings.centrePitch) : eqFieldNumber (settings.centrePitch));
    eqSetIfDifferent (xFromField, eqFieldNumber (settings.xFrom));
    eqSetIfDifferent (xToField, eqFieldNumber (settings.xTo));
    eqSetIfDifferent (perUnitField, eqFieldNumber (settings.semitonesPerUnit));
    eqSetIfDifferent (jumpField, eqFieldNumber (settings.jumpSemitones));
    eqSetIfDifferent (clipField, eqFieldNumber (settings.clipSemitones));
    const double values[] = { settings.a, settings.b, settings.c, settings.d };
    // A slider limits what it shows to -10 to 10, but without a notification the value in settings
    // stays as it was.
    for (std::size_t i = 0; i < sliders.size(); ++i)
        sliders[i].setValue (values[i], juce::dontSendNotification);
}

// Unscaled height from the number of line breaks; wrapped lines are not counted. Three lines give
// 3 * 18 + 12 = 66, and from seven lines on it stays at 138.
int EquationDialog::equationEditorHeight() const
{
    const auto lines = 1 + (int) std::count (settings.text.begin(), settings.text.end(), '\n');
    if (settings.text.empty() || lines == 1)
        return 48;
    return std::min (lines, 7) * 18 + 12;
}

// Unscaled height of the preset chips, found by wrapping them as computePresetChips does. The
// widths, gaps and wrap rule in the two must agree, or the chips would overrun the space reserved
// for them. Three rows give 18 + 23 * 2 = 64.
int EquationDialog::presetRowsHeight() const
{
    // Before the dialog has a width, 460 stands in for it. The 28 is the left and right margin of
    // 14 each.
    const float available = (getWidth() > 0 ? (float) getWidth() / s : 460.0f) - 28.0f;
    const auto font = uikit::uiFont (10.5f);
    int rows = 1;
    float x = 0.0f;
    bool rowHasChip = false;
    for (const auto& preset : engines::equationPresets())
    {
        // The font measures in scaled pixels, so the text width is divided by s to compare with
        // the unscaled space.
        const float w = font.getStringWidthFloat (preset.name) / s + 16.0f;
        // The first chip doesn't wrap even when it is too wide, so no empty row is counted.
        if (rowHasChip && x + w > available)
        {
            ++rows;
            x = 0.0f;
        }
        x += w + 5.0f;
        rowHasChip = true;
    }
    return 18 + 23 * (rows - 1);
}

int EquationDialog::usedSliderCount() const
{
    const auto eq = engines::equationCompile (settings);
    return (eq.usesA ? 1 : 0) + (eq.usesB ? 1 : 0) + (eq.usesC ? 1 : 0) + (eq.usesD ? 1 : 0);
}

int EquationDialog::preferredHeight() const
{
    // In layoutControls the buttons end 304 below the top plus these variable heights, so 316
    // leaves 12 under them. With the extra section open the help text ends at 480, inside 316 +
    // 170 = 486. One line, one preset row and one slider give 48 + 18 + 22 + 316 = 404, or 606 at
    // a scale of 1.5.
    const double unscaled = equationEditorHeight() + presetRowsHeight() + 22.0 * usedSliderCount() + 316.0 + (moreOpen ? 170.0 : 0.0);
    return (int) std::ceil (s * unscaled);
}

// Reports which sliders get a row. A formula with an error or without a y shows none. The text is
// compiled anew on each call, and paint makes such a call too.
std::array<bool, 4> EquationDialog::shownSliders() const
{
    const auto eq = engines::equationCompile (settings);
    const bool ok = eq.error.empty() && eq.yRoot >= 0;
    return { ok && eq.usesA, ok && eq.usesB, ok && eq.usesC, ok && eq.usesD };
}

// Chips are stored in preset order, because mouseDown and paint use a chip's index as the preset's
// index.
void EquationDialog::computePresetChips()
{
    presetChips.clear();
    const auto font = uikit::uiFont (10.5f);
    float x = presetArea.getX(), y = presetArea.getY();
    for (const auto& preset : engines::equationPresets())
    {
        const float w = font.getStringWidthFloat (preset.name) + 16.0f * s;
        if (x > presetArea.getX() && x + w > presetArea.getRight())
        {
            x = presetArea.getX();
            y += 23.0f * s;
        }
        presetChips.emplace_back (x, y, w, 18.0f * s);
        x += w + 5.0f * s;
    }
}

// Places the dialog from top to bottom, each block hanging off the one above it, so a change in
// editor height, preset rows or shown sliders moves all that follows. Unscaled constants are
// multiplied by s here. It changes no settings.
void EquationDialog::layoutControls()
{
    const float W = (float) getWidth();
    const float Wi = W - 28.0f * s;
    // The title bar ends at W - 34 and the close box starts at W - 32 before scaling, so dragging
    // and closing have separate areas.
    titleBar = { 14 * s, 10 * s, Wi - 20 * s, 22 * s };
    closeBox = { W - 32 * s, 10 * s, 18 * s, 22 * s };
    const juce::Rectangle<float> editorArea (14 * s, 38 * s, Wi, (float) equationEditorHeight() * s);
    equationEditor.setBounds (editorArea.toNearestInt());
    statusLine = { 14 * s, editorArea.getBottom() + 4 * s, Wi, 14 * s };
    presetArea = { 14 * s, statusLine.getY() + 20 * s, Wi, (float) presetRowsHeight() * s };
    computePresetChips();

    float y = presetArea.getBottom() + 8 * s;
    const auto shown = shownSliders();
    for (std::size_t i = 0; i < sliders.size(); ++i)
    {
        // A hidden slider takes no height, so the graph moves up by 22 for each one that is
        // missing.
        sliders[i].setVisible (shown[i]);
        if (shown[i])
        {
            sliders[i].setBounds (juce::Rectangle<float> (32 * s, y, Wi - 18 * s, 22 * s).toNearestInt());
            y += 22 * s;
        }
    }
    graphArea = { 14 * s, y + 6 * s, Wi, 110 * s };
    modeRow = { 14 * s, graphArea.getY() + 118 * s, Wi, 20 * s };
    glideChip = { modeRow.getX(), modeRow.getY(), 64 * s, modeRow.getHeight() };
    notesChip = glideChip.translated (68 * s, 0);
    beatsChip = { modeRow.getRight() - 118 * s, modeRow.getY(), 118 * s, modeRow.getHeight() };

    const float mainTop = modeRow.getY() + 42 * s;
    // Four equal columns with three gaps of 8. At an unscaled width of 460, Wi is 432 and F is
    // 102, so the columns start at 14, 124, 234 and 344 and the last ends at 446, the right
    // margin.
    const float F = (Wi - 24 * s) / 4;
    juce::TextEditor* mainFields[] = { &startBarField, &lengthField, &spanField, &centreField };
    for (int k = 0; k < 4; ++k)
        mainFields[k]->setBounds (juce::Rectangle<float> (14 * s + (float) k * (F + 8 * s), mainTop, F, 26 * s).toNearestInt());

    moreToggle = { 14 * s, mainTop + 40 * s, 80 * s, 28 * s };
    // The buttons are measured from the right edge. At a width of 460 they span 160 to 250, 256 to
    // 346 and 352 to 446.
    playButton.setBounds (juce::Rectangle<float> (W - 300 * s, moreToggle.getY(), 90 * s, 28 * s).toNearestInt());
    cancelButton.setBounds (juce::Rectangle<float> (W - 204 * s, moreToggle.getY(), 90 * s, 28 * s).toNearestInt());
    placeButton.setBounds (juce::Rectangle<float> (W - 108 * s, moreToggle.getY(), 94 * s, 28 * s).toNearestInt());

    // The rectangles from here on are set even when the section is closed. paint and mouseDown
    // must check moreOpen before using them.
    const float Y = moreToggle.getY() + 60 * s;
    juce::TextEditor* moreFields[] = { &xFromField, &xToField, &jumpField, &clipField };
    for (int k = 0; k < 4; ++k)
    {
        moreFields[k]->setVisible (moreOpen);
        moreFields[k]->setBounds (juce::Rectangle<float> (14 * s + (float) k * (F + 8 * s), Y, F, 24 * s).toNearestInt());
    }
    mappingLabel = { 14 * s, Y + 26 * s, 90 * s, 20 * s };
    spanFitChip = { 104 * s, Y + 26 * s, 80 * s, 20 * s };
    perUnitChip = { 188 * s, Y + 26 * s, 80 * s, 20 * s };
    // The width is chosen so that the field ends at the right margin: 276 + (W - 28) - 262 = W -
    // 14.
    perUnitField.setBounds (juce::Rectangle<float> (276 * s, Y + 26 * s, Wi - 262 * s, 20 * s).toNearestInt());
    // With the span mapping in force this value isn't used for fitting, so the field is hidden
    // even in the open section.
    perUnitField.setVisible (moreOpen && ! settings.fitToSpan);
    stepLabel = { 14 * s, Y + 52 * s, 90 * s, 20 * s };
    for (int k = 0; k < 4; ++k)
        stepChips[(std::size_t) k] = { 104 * s + 50 * s * (float) k, Y + 52 * s, 46 * s, 20 * s };
    snapLabel = { 14 * s, Y + 78 * s, 90 * s, 20 * s };
    for (int k = 0; k < 3; ++k)
        snapChips[(std::size_t) k] = { 104 * s + 82 * s * (float) k, Y + 78 * s, 78 * s, 20 * s };
    helpArea = { 14 * s, Y + 108 * s, Wi, 36 * s };
    repaint();
}

void EquationDialog::resized()
{
    layoutControls();
}

// A message takes the place of the note count. The remark about breaks appears only in glide mode
// with at least two notes, since a single note has no break to explain.
juce::String EquationDialog::statusText() const
{
    if (! message.empty())
        return juce::String::fromUTF8 (message.c_str());
    const auto count = (int) previewNotes.size();
    auto text = juce::String (count) + (count == 1 ? " note" : " notes");
    if (! settings.notesMode && count > 1)
        text << "  -  breaks where the curve jumps or leaves the window";
    return text;
}

// Loads a preset's formula, its a and b and its x range. The values of c and d stay as they are,
// and an index outside the list does nothing.
void EquationDialog::applyPreset (int index)
{
    const auto& presets = engines::equationPresets();
    if (index < 0 || index >= (int) presets.size())
        return;
    const auto& p = presets[(std::size_t) index];
    settings.text = p.formula;
    settings.a = p.a;
    settings.b = p.b;
    settings.xFrom = p.xFrom;
    settings.xTo = p.xTo;
    if (p.beats)
    {
        // In beats presets one unit of y is an octave, hence 12 semitones.
        settings.semitonesPerUnit = 12.0;
        settings.beatsMode = true;
        settings.fitToSpan = false;
        // Raises the clip range to at least 60 but keeps a wider one: 24 becomes 60, 72 stays.
        settings.clipSemitones = std::max (60.0, settings.clipSemitones);
        // A length of zero means the preset has none, and the current length is kept.
        if (p.length > 0.0)
            settings.lengthBeats = p.length;
        settings.notesMode = p.notes;
        // Once the user has picked a snap mode, presets no longer change it.
        if (! snapChosen)
            settings.snapMode = p.notes ? 1 : 0;
    }
    else
    {
        // Other presets return to the fitted span and leave the glide or notes choice untouched.
        settings.beatsMode = false;
        settings.fitToSpan = true;
    }
    pushSettingsToControls();
    // A new formula can change the editor height and the sliders in use. The layout is redone
    // before the owner is told, so its callbacks meet positions that match the new settings.
    layoutControls();
    settingsChanged();
    if (onSizeChanged)
        onSizeChanged();
}

// Tests the areas in a fixed order and stops at the first hit. A click that hits nothing still
// returns the focus to the owner.
void EquationDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (onReturnFocus)
        onReturnFocus();
    if (closeBox.contains (p))
    {
        if (onClose)
            onClose();
        return;
    }
    if (titleBar.contains (p))
    {
        dragger.startDraggingComponent (this, e);
        // Marks the drag as a move of the dialog. Without it, mouseDrag would also move the dialog
        // for drags that began on a chip.
        draggingDialog = true;
        return;
    }
    for (std::size_t i = 0; i < presetChips.size() && i < engines::equationPresets().size(); ++i)
        if (presetChips[i].contains (p))
        {
            applyPreset ((int) i);
            return;
        }
    if (glideChip.contains (p))
    {
        settings.notesMode = false;
        // Leaving notes mode turns semitone snap off, and entering it turns it on, unless the user
        // chose a snap mode. Scale snap (2) is kept in both directions.
        if (settings.snapMode == 1 && ! snapChosen)
            settings.snapMode = 0;
        settingsChanged();
        return;
    }
    if (notesChip.contains (p))
    {
        settings.notesMode = true;
        if (settings.snapMode == 0 && ! snapChosen)
            settings.snapMode = 1;
        settingsChanged();
        return;
    }
    if (beatsChip.contains (p))
    {
        // The chip counts as on only in beats mode without fitting, the same test paint uses to
        // light it. If the user has since switched to the span mapping, a click therefore restores
        // the full beats setup rather than turning it off.
        if (! settings.beatsMode || settings.fitToSpan)
        {
            settings.semitonesPerUnit = 12.0;
            settings.beatsMode = true;
            settings.fitToSpan = false;
            settings.xFrom = 0.0;
            settings.clipSemitones = std::max (60.0, settings.clipSemitones);
        }
        else
        {
            // Turning it off flips just the two mode flags; the x start, clip range and semitones
            // per unit keep the values set above.
            settings.beatsMode = false;
            settings.fitToSpan = true;
        }
        pushSettingsToControls();
        // The per-unit field appears or disappears with the mapping, so the layout has to follow.
        layoutControls();
        settingsChanged();
        return;
    }
    if (moreToggle.contains (p))
    {
        moreOpen = ! moreOpen;
        layoutControls();
        // The section adds to the preferred height, so the owner has to resize the dialog.
        if (onSizeChanged)
            onSizeChanged();
        return;
    }
    // The chips below have positions even while the section is closed, and without this return a
    // click on the empty area could change a setting.
    if (! moreOpen)
        return;
    if (spanFitChip.contains (p) || perUnitChip.contains (p))
    {
        // The two chips don't overlap, so a click that misses the span chip must be on the
        // per-unit one.
        settings.fitToSpan = spanFitChip.contains (p);
        pushSettingsToControls();
        layoutControls();
        settingsChanged();
        return;
    }
    for (std::size_t k = 0; k < stepChips.size(); ++k)
        if (stepChips[k].contains (p))
        {
            settings.stepBeats = eqStepValues[k];
            settingsChanged();
            return;
        }
    for (std::size_t k = 0; k < snapChips.size(); ++k)
        if (snapChips[k].contains (p))
        {
            settings.snapMode = (int) k;
            // From here on, presets and the Glide and Notes chips leave the snap mode alone.
            snapChosen = true;
            settingsChanged();
            return;
        }
}

void EquationDialog::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingDialog)
        dragger.dragComponent (this, e, nullptr);
}

void EquationDialog::mouseUp (const juce::MouseEvent&)
{
    draggingDialog = false;
}

// Takes over a field's text as it is typed. Text that can't be used leaves the last good value in
// settings and is not corrected on screen, so half-typed numbers such as "-" don't disturb the
// user.
void EquationDialog::textEditorTextChanged (juce::TextEditor& field)
{
    const auto text = field.getText();
    double v = 0.0;
    if (&field == &equationEditor)
    {
        // Height and sliders are read before and after the text changes, and the owner is asked to
        // resize only when one of them differs.
        const auto heightBefore = equationEditorHeight();
        const auto slidersBefore = shownSliders();
        settings.text = text.toStdString();
        layoutControls();
        if ((heightBefore != equationEditorHeight() || slidersBefore != shownSliders()) && onSizeChanged)
            onSizeChanged();
    }
    else if (&field == &startBarField)
    {
        // Bars count from 1, so bar 3 with 4 beats to the bar starts at (3 - 1) * 4 = 8. Anything
        // below 1 is ignored.
        if (eqReadFieldNumber (text, v) && v >= 1.0)
            settings.startBeat = (v - 1.0) * barLengthBeats;
    }
    else if (&field == &lengthField)
    {
        if (eqReadFieldNumber (text, v) && v > 0.0)
            settings.lengthBeats = v * barLengthBeats;
    }
    else if (&field == &spanField)
    {
        // Zero would flatten the curve and is refused; a negative value is accepted.
        if (eqReadFieldNumber (text, v) && v != 0.0)
            (settings.fitToSpan ? settings.spanSemitones : settings.semitonesPerUnit) = v;
    }
    else if (&field == &centreField)
    {
        // A negative pitch marks text that wasn't understood, which is also the case when no
        // converter is set. Plain digits are then read as a note number, so "60.5" gives 60.5.
        double pitch = pitchFromText ? pitchFromText (text) : -1.0;
        if (pitch < 0.0 && text.isNotEmpty() && text.containsOnly ("0123456789."))
            pitch = platform::CheckedNumbers::doubleValue (text);
        // Keeps the centre within the MIDI note range; a value outside it leaves the old centre in
        // place.
        if (pitch >= 0.0 && pitch <= 127.0)
            settings.centrePitch = pitch;
    }
    else if (&field == &xFromField)
    {
        if (eqReadFieldNumber (text, v))
            settings.xFrom = v;
    }
    else if (&field == &xToField)
    {
        if (eqReadFieldNumber (text, v))
            settings.xTo = v;
    }
    else if (&field == &perUnitField)
    {
        if (eqReadFieldNumber (text, v) && v != 0.0)
            settings.semitonesPerUnit = v;
    }
    else if (&field == &jumpField)
    {
        // Unreadable text keeps the old value, while a negative number becomes 0: typing -3 sets
        // 0. The clip field below works the same way.
        settings.jumpSemitones = std::max (0.0, eqReadFieldNumber (text, v) ? v : settings.jumpSemitones);
    }
    else if (&field == &clipField)
    {
        settings.clipSemitones = std::max (0.0, eqReadFieldNumber (text, v) ? v : settings.clipSemitones);
    }
    settingsChanged();
}

// Return puts the accepted values back into the fields, so rejected text gives way to the number
// in force. The formula editor doesn't come here, because Return starts a new line there.
void EquationDialog::textEditorReturnKeyPressed (juce::TextEditor&)
{
    pushSettingsToControls();
    if (onReturnFocus)
        onReturnFocus();
}

void EquationDialog::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    if (onClose)
        onClose();
}

// Returning true keeps the field from also acting on the shortcut. Other keys return false and go
// on to the field.
bool EquationDialog::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() == juce::KeyPress::returnKey && key.getModifiers().isCtrlDown())
    {
        if (onPlace)
            onPlace();
        return true;
    }
    return false;
}

void EquationDialog::timerCallback()
{
    if (! isPlaying)
        return;
    const bool playing = isPlaying();
    // The label is set only when the state changes, not on each tick.
    if (playing == lastPlaying)
        return;
    lastPlaying = playing;
    playButton.setLabel (playing ? "Stop" : "Play");
}

void EquationDialog::drawToggleChip (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& text, bool selected) const
{
    // The mouse position is known even when the pointer is elsewhere, for instance in a window
    // above, so isMouseOver is needed as well. Its true argument counts child components as part
    // of the dialog.
    const bool over = r.contains (getMouseXYRelative().toFloat()) && isMouseOver (true);
    g.setColour (juce::Colour (selected ? 0x2e22c55eu : 0xff0d1320u));
    g.fillRoundedRectangle (r, 3 * s);
    g.setColour (juce::Colour (selected ? 0xe622c55eu : (over ? 0xff475569u : 0xff243044u)));
    // Half a pixel inwards, so that the one-pixel outline falls within a single row of pixels.
    g.drawRoundedRectangle (r.reduced (0.5f), 3 * s, 1.0f);
    g.setColour (selected ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (selected ? uikit::uiFontSemiBold (10.5f) : uikit::uiFont (10.5f));
    g.drawText (text, r, juce::Justification::centred, false);
}

// Scales the preview notes to fill the graph in both directions, so the picture shows the shape of
// the curve and not its absolute pitch or position.
void EquationDialog::paintGraph (juce::Graphics& g) const
{
    g.setColour (juce::Colour (0xff12161d));
    g.fillRoundedRectangle (graphArea, 4 * s);
    g.setColour (juce::Colour (0xff1f2630));
    for (int q = 1; q <= 3; ++q)
    {
        // Rounded down to a whole pixel, or the one-pixel lines would blur across two rows.
        const float y = std::floor (graphArea.getY() + graphArea.getHeight() * (float) q / 4.0f);
        g.fillRect (juce::Rectangle<float> (graphArea.getX(), y, graphArea.getWidth(), 1.0f));
    }
    // front() below needs at least one note.
    if (previewNotes.empty())
        return;
    double t0 = previewNotes.front().startBeat, t1 = previewNotes.front().endBeat();
    double lo = 1e9, hi = -1e9;
    for (const auto& n : previewNotes)
    {
        t0 = std::min (t0, n.startBeat);
        t1 = std::max (t1, n.endBeat());
        const double base = n.noteNumber + n.microPitch;
        // Pitch points are offsets from the note's own pitch. A note without points is a flat line
        // at that pitch.
        if (n.pitchPoints.empty())
        {
            lo = std::min (lo, base);
            hi = std::max (hi, base);
        }
        for (const auto& p : n.pitchPoints)
        {
            lo = std::min (lo, base + p.pitch);
            hi = std::max (hi, base + p.pitch);
        }
    }
    // A flat curve would give a range of zero and a division by zero in yOf. Widened, a single
    // pitch of 60 runs from 59.5 to 60.5 and is drawn halfway up.
    if (hi - lo < 1.0)
    {
        lo -= 0.5;
        hi += 0.5;
    }
    const auto area = graphArea.reduced (8 * s).withWidth (std::max (0.0f, graphArea.getWidth() - 16 * s))
                          .withHeight (std::max (0.0f, graphArea.getHeight() - 16 * s));
    // Guards the division in xOf when the notes have no length at all.
    const double span = std::max (1e-9, t1 - t0);
    auto xOf = [&] (double t) { return area.getX() + (float) ((t - t0) / span) * area.getWidth(); };
    // Screen y grows downwards, so the lowest pitch maps to the bottom edge and the highest to the
    // top.
    auto yOf = [&] (double p) { return area.getBottom() - (float) ((p - lo) / (hi - lo)) * area.getHeight(); };
    g.setColour (juce::Colour (0xff22c55e));
    const juce::PathStrokeType stroke (2.2f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    for (const auto& n : previewNotes)
    {
        juce::Path path;
        const double base = n.noteNumber + n.microPitch;
        if (n.pitchPoints.empty())
        {
            path.startNewSubPath (xOf (n.startBeat), yOf (base));
            // Stops one pixel short of the end, so that two notes in a row on the same pitch don't
            // join up exactly.
            path.lineTo (xOf (n.endBeat()) - 1.0f, yOf (base));
        }
        else
        {
            for (std::size_t i = 0; i < n.pitchPoints.size(); ++i)
            {
                const auto& p = n.pitchPoints[i];
                // A point's time is a fraction of the note: in a note at beat 4 that lasts 2
                // beats, time 0.5 lies at beat 5.
                const juce::Point<float> at (xOf (n.startBeat + p.time * n.lengthBeats), yOf (base + p.pitch));
                if (i == 0)
                    path.startNewSubPath (at);
                else
                    path.lineTo (at);
            }
        }
        g.strokePath (path, stroke);
    }
}

// Draws from the rectangles and component bounds that layoutControls left, and reads the mode
// flags from settings directly, so a repaint is enough to show a changed chip.
void EquationDialog::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float W = bounds.getWidth();
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xf40e1220), 0.0f, juce::Colour (0xf4060a12), bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 6 * s);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6 * s, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.drawHorizontalLine (0, 6 * s, W - 6 * s);

    g.setColour (juce::Colours::white);
    g.setFont (uikit::uiCondensedFontSemiBold (13.0f));
    g.drawText ("EQUATION", titleBar, juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (10.5f));
    const juce::String hint = juce::String (settings.beatsMode ? "x = beats from the start, 1 y = an octave" : "x runs across the bars, y is pitch")
                              + "  -  Cmd/Ctrl+Enter: place  (Y)";
    g.drawText (hint, titleBar.withTrimmedLeft (84 * s), juce::Justification::centredLeft, true);

    const bool overClose = isMouseOver (true) && closeBox.contains (getMouseXYRelative().toFloat());
    g.setColour (overClose ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFontSemiBold (14.0f));
    g.drawText ("x", closeBox, juce::Justification::centred, false);

    g.setFont (uikit::uiFont (10.5f));
    g.setColour (juce::Colour (statusIsFailure() ? 0xfff87171u : 0xff94a3b8u));
    g.drawText (statusText(), statusLine, juce::Justification::centredLeft, true);

    const auto& presets = engines::equationPresets();
    // A preset is lit while the text equals its formula exactly. One changed character unlights
    // it; moving a slider doesn't.
    for (std::size_t i = 0; i < presetChips.size() && i < presets.size(); ++i)
        drawToggleChip (g, presetChips[i], presets[i].name, settings.text == presets[i].formula);

    const auto shown = shownSliders();
    const char* letters[] = { "a", "b", "c", "d" };
    g.setColour (juce::Colour (0xff94a3b8));
    g.setFont (eqMonospaced (12.0f * s, true));
    for (std::size_t i = 0; i < sliders.size(); ++i)
        if (shown[i])
        {
            const auto r = sliders[i].getBounds().toFloat();
            // The letter sits in the indent layoutControls leaves before the slider: unscaled, the
            // slider starts at 32 and the letter spans 16 to 28.
            g.drawText (letters[i], juce::Rectangle<float> (r.getX() - 16 * s, r.getY(), 12 * s, r.getHeight()),
                        juce::Justification::centredRight, false);
        }

    paintGraph (g);

    drawToggleChip (g, glideChip, "Glide", ! settings.notesMode);
    drawToggleChip (g, notesChip, "Notes", settings.notesMode);
    drawToggleChip (g, beatsChip, juce::String::fromUTF8 ("Beats \xc2\xb7 octaves"), settings.beatsMode && ! settings.fitToSpan);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (10.0f));
    g.drawText (settings.notesMode ? "one note per step" : "one bending MPE note per piece",
                juce::Rectangle<float> (modeRow.getX() + 140 * s, modeRow.getY(), std::max (0.0f, modeRow.getWidth() - 140 * s - 124 * s),
                                        modeRow.getHeight()),
                juce::Justification::centredLeft, true);

    // The third label follows the mapping, because the field under it edits a different setting in
    // each.
    const juce::String mainLabels[] = { "Start bar", "Length (bars)", settings.fitToSpan ? "Pitch span (st)" : "1 y = (st)", "Centre" };
    const juce::TextEditor* mainFields[] = { &startBarField, &lengthField, &spanField, &centreField };
    for (int k = 0; k < 4; ++k)
    {
        const auto r = mainFields[k]->getBounds().toFloat();
        g.drawText (mainLabels[k], juce::Rectangle<float> (r.getX(), r.getY() - 14 * s, r.getWidth(), 13 * s), juce::Justification::bottomLeft,
                    true);
    }

    const bool overMore = isMouseOver (true) && moreToggle.contains (getMouseXYRelative().toFloat());
    g.setColour (overMore ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (uikit::uiFont (11.0f));
    g.drawText (moreOpen ? "More  ^" : "More  v", moreToggle, juce::Justification::centredLeft, false);

    if (! moreOpen)
        return;
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (10.0f));
    const char* moreLabels[] = { "x from", "x to", "Break at jumps over (st)", "Clip past span (st)" };
    const juce::TextEditor* moreFields[] = { &xFromField, &xToField, &jumpField, &clipField };
    for (int k = 0; k < 4; ++k)
    {
        const auto r = moreFields[k]->getBounds().toFloat();
        g.drawText (moreLabels[k], juce::Rectangle<float> (r.getX(), r.getY() - 14 * s, r.getWidth(), 13 * s), juce::Justification::bottomLeft,
                    true);
    }
    g.setFont (uikit::uiFont (10.5f));
    g.drawText ("Mapping", mappingLabel, juce::Justification::centredLeft, false);
    g.drawText ("Step (Notes)", stepLabel, juce::Justification::centredLeft, false);
    g.drawText ("Snap", snapLabel, juce::Justification::centredLeft, false);
    drawToggleChip (g, spanFitChip, "Span (fit)", settings.fitToSpan);
    drawToggleChip (g, perUnitChip, "1 y = N st", ! settings.fitToSpan);
    // The tolerance absorbs rounding in the stored step. A step that matches none of the four
    // leaves the whole row unlit.
    for (std::size_t k = 0; k < stepChips.size(); ++k)
        drawToggleChip (g, stepChips[k], eqStepLabels[k], std::abs (settings.stepBeats - eqStepValues[k]) <= 1e-9);
    for (std::size_t k = 0; k < snapChips.size(); ++k)
        drawToggleChip (g, snapChips[k], eqSnapLabels[k], settings.snapMode == (int) k);
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uikit::uiFont (9.5f));
    // At most three lines, and the scale of 1.0 keeps the text from being squeezed sideways to
    // fit.
    g.drawFittedText (eqEquationHelpText, helpArea.toNearestInt(), juce::Justification::topLeft, 3, 1.0f);
}
} // namespace glimmerkey::dialogs
