/*
 * Builds, lays out and paints the strip and the look of its macro selector. The constructor wires
 * the controls and leaves them hidden; setSynthInfo() then shows or hides them, with an empty
 * synth name standing for "no synth". resized() shares out the width and leaves the room for the
 * name in shownNameWidth, which paint() reads, so a new name has to be laid out before it is
 * painted. refreshParamList() copies the binding names from the mappings into the selector's
 * items. The glow in paint() follows `learning` and `pulsePhase`, which the learn code advances on
 * the strip's timer.
 */
#include "views/strip/ParamMappingStrip.h"

#include "hosting/MacroLearn.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"

#include <cmath>

using glimmerkey::uikit::uiCondensedFontSemiBold;
using glimmerkey::uikit::uiFont;
using glimmerkey::uikit::uiFontSemiBold;

namespace
{
// The long texts the Learn button can show. resized() reserves room for the widest of them, so the
// row keeps its place while the countdown runs. The countdown starts at 12, so its first text has
// two digits.
const char* const noKnobMoveText = "No knob move seen";
const char* const loadSynthFirstText = "Load a synth first";
const char* const countdownWidestText = "Move a knob  12s";
} // namespace

ParamMappingStrip::ParamMappingStrip (glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore)
{
    paramSelector.setLookAndFeel (&comboLook);
    paramSelector.setTextWhenNothingSelected ("Select Parameter");
    // A JUCE combo box keeps id 0 for "nothing selected", so the ids run from 1 to 128 while macro
    // slots run from 0 to 127. Id 5 is slot 4, which is why the code subtracts one wherever it
    // hands an id to the mappings.
    for (int n = 1; n <= 128; ++n)
        paramSelector.addItem ("Param " + juce::String (n), n);
    paramSelector.setColour (juce::ComboBox::backgroundColourId, themes.surface());
    paramSelector.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe2e8f0));
    paramSelector.setColour (juce::ComboBox::outlineColourId, themes.surfaceRaised());
    paramSelector.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffb0bec5));
    paramSelector.setScrollWheelEnabled (true);
    paramSelector.onChange = [this] { refreshParamList(); };

    // JUCE flips the toggle before it calls onClick, so learnClicked() reads the new state: on
    // means start a learn, off means the running one is cancelled.
    learnButton.setClickingTogglesState (true);
    learnButton.onClick = [this] { learnClicked(); };
    learnButton.setLookAndFeel (&skyLook);
    clearButton.setLookAndFeel (&greyLook);
    clearButton.onClick = [this] {
        if (mappings.clear)
            mappings.clear (paramSelector.getSelectedId() - 1);
        // The binding is gone by now, so the walk gives the item its "Param n" text back.
        refreshParamList();
    };
    learnHelpButton.setLookAndFeel (&greyLook);
    learnHelpButton.onClick = [this] {
        if (onLearnHelp)
            onLearnHelp();
    };
    guideButton.setLookAndFeel (&slateLook);
    guideButton.onClick = [this] {
        // A synth without a guide of its own gets the general steps rather than an empty page.
        if (onShowMpeGuide)
            onShowMpeGuide (name, glimmerkey::hosting::MacroLearn::guideText (guide));
    };
    checkMpeButton.setLookAndFeel (&greyLook);
    checkMpeButton.setTooltip ("Tests a hidden copy of this synth: is MPE on, does its bend range match Glimmerkey's, does it react to pressure and slide?");
    checkMpeButton.onClick = [this] {
        if (onCheckMpe)
            onCheckMpe();
    };
    newSynthButton.setLookAndFeel (&newSynthLook);
    newSynthButton.onClick = [this] {
        if (onNewSynth)
            onNewSynth();
    };
    detachButton.setLookAndFeel (&greyLook);
    detachButton.onClick = [this] {
        if (onDetachToggle)
            onDetachToggle();
    };
    resetSizeButton.setLookAndFeel (&greyLook);
    resetSizeButton.onClick = [this] {
        if (onResetSize)
            onResetSize();
    };
    spaceButton.setLookAndFeel (&mintLook);
    spaceButton.setClickingTogglesState (true);
    spaceButton.setTooltip ("Space Lock: spacebar toggles Glimmerkey playback while the synth window has focus (the synth still sees the key)");
    showSpaceLock();
    spaceButton.onClick = [this] {
        auto& prefs = preferences;
        // The click has already flipped the toggle, so this is the new state. It is stored and
        // saved before the listener hears of it, so a listener that reads the preference finds the
        // same value.
        const bool locked = spaceButton.getToggleState();
        prefs.synthSpaceLock = locked;
        prefs.save();
        spaceButton.setButtonText (locked ? "Space: Roll" : "Space: Synth");
        if (onSpaceLockChanged)
            onSpaceLockChanged (locked);
    };

    // addChildComponent() leaves the controls invisible. setSynthInfo() shows those that need just
    // a synth; the three that also depend on `detached` get their visibility in resized().
    for (auto* c : std::initializer_list<juce::Component*> { &paramSelector, &learnButton, &clearButton, &learnHelpButton, &guideButton,
                                                              &checkMpeButton, &newSynthButton, &detachButton, &resetSizeButton, &spaceButton })
        addChildComponent (c);
}

ParamMappingStrip::~ParamMappingStrip()
{
    // Stops the ticks and unhooks the looks first, so no control still refers to one of the
    // strip's look members while the members are destroyed.
    stopTimer();
    paramSelector.setLookAndFeel (nullptr);
    for (auto* b : { &learnButton, &clearButton, &learnHelpButton, &guideButton, &checkMpeButton, &newSynthButton, &detachButton,
                     &resetSizeButton, &spaceButton })
        b->setLookAndFeel (nullptr);
}

// Replaces the whole set of callbacks and renames the items from it. With an empty `assign` the
// refresh returns early and the items keep the names they had.
void ParamMappingStrip::setMappings (Mappings m)
{
    mappings = std::move (m);
    refreshParamList();
}

void ParamMappingStrip::setSynthInfo (const juce::String& newName, const juce::String& newGuide, int newKind)
{
    name = newName;
    guide = newGuide;
    kind = newKind;
    // The guide button's colour tells how well the synth does MPE; a kind without a verdict is slate.
    guideButton.setLookAndFeel (kind == 0 ? static_cast<juce::LookAndFeel*> (&mintLook) : kind == 1 ? &amberLook : kind == 2 ? &redLook : &slateLook);
    // These seven need just a synth. The learn row's four are switched here even while lent,
    // because visibility belongs to the control and not to its parent.
    const bool withSynth = name.isNotEmpty();
    for (auto* c : std::initializer_list<juce::Component*> { &paramSelector, &learnButton, &clearButton, &learnHelpButton, &guideButton,
                                                              &checkMpeButton, &newSynthButton })
        c->setVisible (withSynth);
    // Called directly because the strip's size has not changed, so JUCE would not lay it out
    // again, yet the name's width and the set of buttons may differ. It has to follow the
    // assignment of `name`, which the layout measures.
    resized();
    repaint();
    // Comes last, so a listener that asks the strip for its name or kind gets the new values. It
    // is raised on each call, even when the kind stays the same.
    if (onSynthKindChanged)
        onSynthKindChanged (kind);
}

void ParamMappingStrip::refreshParamList()
{
    // Counted before the early return, so the number tells how often a refresh was asked for, not
    // how often names were rebuilt.
    ++paramListRefreshes;
    if (! mappings.assign)
        return;
    // One walk over the list's items: the box's changeItemText searches the list from its start
    // for each id, which for the 128 macros was some 8,000 item visits at every window opening.
    for (juce::PopupMenu::MenuItemIterator items (*paramSelector.getRootMenu()); items.next();)
    {
        auto& item = items.getItem();
        const int n = item.itemID;
        if (n < 1 || n > 128)
            continue;
        // The numbered name is the fallback: it stays when the slot is unbound, a callback is
        // unset or the bound name is empty. Item 5 asks for slot 4 and shows "Cutoff" if that is
        // the bound name, else "Param 5".
        juce::String text = "Param " + juce::String (n);
        if (mappings.isBound && mappings.isBound (n - 1) && mappings.boundName)
            if (const auto bound = mappings.boundName (n - 1); bound.isNotEmpty())
                text = bound;
        item.text = text;
    }
    // Reselecting makes the shown text follow its item's new name.
    if (const int selected = paramSelector.getSelectedId(); selected != 0)
    {
        // Both steps are silent because the box's onChange calls this very method; a notification
        // here would lead straight back into it.
        paramSelector.setSelectedId (0, juce::dontSendNotification);
        paramSelector.setSelectedId (selected, juce::dontSendNotification);
    }
    paramSelector.repaint();
}

void ParamMappingStrip::showSpaceLock()
{
    // Silent, so that showing the preference does not run onClick, which would save it again and
    // raise onSpaceLockChanged.
    spaceButton.setToggleState (preferences.synthSpaceLock, juce::dontSendNotification);
    spaceButton.setButtonText (spaceButton.getToggleState() ? "Space: Roll" : "Space: Synth");
}

// Hiding or showing the strip does not change the parent's size, so the parent is told to lay out
// its children again.
void ParamMappingStrip::visibilityChanged()
{
    if (auto* parent = getParentComponent())
        parent->resized();
}

// Measures `text` in the font the button's current look would use at this height, without padding.
// The text is passed in so that a button can be sized for a longer label than the one it shows
// now.
int ParamMappingStrip::buttonTextWidth (juce::TextButton& button, const juce::String& text, int height) const
{
    return juce::roundToInt (button.getLookAndFeel().getTextButtonFont (button, height).getStringWidthFloat (text));
}

// Measures what the groups want, shrinks them in steps until they fit, then places the right group
// from the right edge inwards, the name's group from the left and the learn row between them. A
// learn row lent elsewhere takes no room and is not moved, since its bounds count in another
// parent's coordinates.
void ParamMappingStrip::resized()
{
    const float s = preferences.uiScaleFactor();
    const int W = getWidth(), H = getHeight();
    const int padX = juce::roundToInt (6.0f * s), padY = juce::roundToInt (4.0f * s);
    const int h = juce::jmax (0, H - 2 * padY);
    const bool withSynth = name.isNotEmpty();
    const bool ownLearnRow = ! learnRowElsewhere;
    const int b = juce::roundToInt (24.0f * s);

    // What each group wants, before the room is shared out.
    const int nameFull = withSynth ? (int) (uiFontSemiBold (15.0f).getStringWidthFloat (name) + 10.0f * s) : 0;
    const int checkW = juce::roundToInt (uiFontSemiBold (12.0f).getStringWidthFloat ("Check MPE") + 20.0f * s);
    const bool rightGroup = withSynth && ! detached;
    // Docked, the right group has four buttons with three gaps; with a floating editor just "New
    // Synth" is left, with no gap.
    const int buttonCount = ! withSynth ? 0 : rightGroup ? 4 : 1;
    const auto rightWidth = [&] (int extra) {
        if (! withSynth)
            return 0;
        // Measured by the longer of each button's labels, "Re-dock" and "Space: Synth", so a
        // change of label does not shift the row.
        int w = buttonTextWidth (newSynthButton, "New Synth", h) + extra;
        if (rightGroup)
            w += buttonTextWidth (detachButton, "Re-dock", h) + buttonTextWidth (resetSizeButton, "Reset Size", h)
                 + buttonTextWidth (spaceButton, "Space: Synth", h) + 3 * extra;
        return w + (buttonCount - 1) * padY;
    };
    int learnW = 0;
    for (const char* t : { noKnobMoveText, loadSynthFirstText, countdownWidestText })
        learnW = juce::jmax (learnW, buttonTextWidth (learnButton, t, h));
    // A quarter of the window within limits: at scale 1 a width of 600 gives 150, and 1000 gives
    // the upper limit of 180.
    int comboW = juce::jlimit (juce::roundToInt (90.0f * s), juce::roundToInt (180.0f * s), W / 4);
    const auto learnGroup = [&] { return ownLearnRow ? 3 * padY + learnW + comboW + 2 * b : 0; };
    const auto leftWidth = [&] (int nameW) { return withSynth ? nameW + 2 * padY + b + checkW : 0; };

    // In a narrow window the groups give room in this order, so none ever lies over another: the
    // buttons lose their spare padding, the macro list narrows, the synth's name is cut short.
    int extra = juce::roundToInt (22.0f * s), nameW = nameFull;
    learnW += extra;
    // The lambdas capture by reference, so each call measures again with the current widths. Each
    // step below therefore sees what the one before it has gained. A positive result is the number
    // of pixels missing.
    const auto overflow = [&] { return 2 * padX + leftWidth (nameW) + rightWidth (extra) + learnGroup() + 4 * padY - W; };
    if (overflow() > 0)
    {
        const int lean = juce::roundToInt (10.0f * s);
        // learnW already contains the padding, so just the difference comes off. At scale 1 the
        // padding falls from 22 to 10: Learn gives 12 pixels and four right-hand buttons give 48.
        learnW -= extra - lean;
        extra = lean;
    }
    // Takes just what is missing: at scale 1, 30 pixels too many turn a list of 150 into 120. It
    // stops at 56, and what is still missing then falls to the name.
    if (overflow() > 0)
        comboW = juce::jmax (juce::roundToInt (56.0f * s), comboW - overflow());
    if (overflow() > 0)
        nameW = juce::jmax (juce::roundToInt (40.0f * s), nameW - overflow());
    shownNameWidth = nameW;

    // The room not yet used, counted from the left padding; the right group eats into it from its
    // far end.
    int free = juce::jmax (0, W - 2 * padX);
    detachButton.setVisible (rightGroup);
    spaceButton.setVisible (rightGroup);
    resetSizeButton.setVisible (rightGroup);
    if (! withSynth)
        for (auto* button : { &newSynthButton, &detachButton, &resetSizeButton, &spaceButton })
            button->setBounds ({});
    else
    {
        // Places a button at the right end of the free room, then takes off a gap. At scale 1 with
        // W = 600, `free` starts at 588; a button 80 wide leaves 508 and lands at x = 514, ending
        // at 594, and the gap leaves 504. Capping by `free` gives a button zero width once the
        // room is gone, never a negative one.
        const auto take = [&] (juce::TextButton& button, int width) {
            const int w = juce::jmin (free, width);
            free -= w;
            button.setBounds (padX + free, padY, w, h);
            free -= juce::jmin (free, padY);
        };
        take (newSynthButton, buttonTextWidth (newSynthButton, "New Synth", h) + extra);
        if (! detached)
        {
            detachButton.setButtonText ("Detach");
            take (detachButton, buttonTextWidth (detachButton, "Re-dock", h) + extra);
            take (resetSizeButton, buttonTextWidth (resetSizeButton, "Reset Size", h) + extra);
            take (spaceButton, buttonTextWidth (spaceButton, "Space: Synth", h) + extra);
        }
    }
    // With a synth, take() has already removed a gap after the last button, so this lies one gap
    // left of the group while there is room.
    const int rightStart = withSynth ? padX + free : W - padX;

    int leftEnd = padX;
    if (withSynth)
    {
        guideButton.setBounds (padX + nameW + padY, padY, b, h);
        checkMpeButton.setBounds (padX + nameW + 2 * padY + b, padY, checkW, h);
        leftEnd = checkMpeButton.getRight();
    }
    else
    {
        guideButton.setBounds ({});
        checkMpeButton.setBounds ({});
    }

    if (ownLearnRow)
    {
        // In the middle of the window while it fits there, else in the middle of the gap.
        const int need = learnGroup();
        // Starts from the window's centre and is held between the neighbours. With W = 1000 and
        // need = 400 it is 300; if the left group pushes `lo` to 340, the row starts there. When
        // even the smallest widths do not fit, `hi` falls below `lo` and the row stays just right
        // of "Check MPE".
        int x0 = W / 2 - need / 2;
        const int lo = leftEnd + padY, hi = rightStart - padY - need;
        x0 = hi >= lo ? juce::jlimit (lo, hi, x0) : lo;
        learnHelpButton.setBounds (x0, padY, b, h);
        paramSelector.setBounds (x0 + b + padY, padY, comboW, h);
        clearButton.setBounds (x0 + b + 2 * padY + comboW, padY, b, h);
        learnButton.setBounds (x0 + 2 * b + 3 * padY + comboW, padY, learnW, h);
    }
}

// Adding a child takes it from its former parent and, with addChildComponent(), keeps its
// visibility as it was. The bounds still come from the other parent until resized() runs with
// `learnRowElsewhere` cleared.
void ParamMappingStrip::takeBackLearnRow()
{
    for (juce::Component* c : { (juce::Component*) &learnHelpButton, (juce::Component*) &paramSelector, (juce::Component*) &clearButton,
                                (juce::Component*) &learnButton })
        if (c->getParentComponent() != this)
            addChildComponent (c);
}

void ParamMappingStrip::paint (juce::Graphics& g)
{
    const float s = preferences.uiScaleFactor();
    const int W = getWidth(), H = getHeight();
    const auto& theme = themes;
    if (name.isEmpty())
    {
        g.fillAll (theme.panelShadeDeep());
        if (W > 0)
        {
            g.setColour (juce::Colour (0x1affffff));
            g.fillRect (0, 0, W, 1);
        }
        const auto f13 = uiCondensedFontSemiBold (13.0f), f11 = uiFont (11.0f);
        const juce::String hint ("Click a synth to load it   -   the ? opens that synth's guide");
        const float a = f13.getStringWidthFloat ("// "), b = f13.getStringWidthFloat ("SYNTH BROWSER"), c = f11.getStringWidthFloat (hint);
        // The hint is shown only if title, gap and hint fit with 40 scaled pixels to spare. At
        // scale 1 a title of 120 and a hint of 280 need more than 458. The choice comes before
        // `x`, because what is shown is centred as one block.
        const bool showHint = (float) W - 40.0f * s > a + b + 18.0f * s + c;
        const float x = ((float) W - (a + b + (showHint ? c + 18.0f * s : 0.0f))) / 2.0f;
        g.setFont (f13);
        g.setColour (theme.accent());
        // The casts to int cut off fractions, so a few pixels are added; a box narrower than its
        // text would make drawText() shorten it with an ellipsis.
        g.drawText ("// ", juce::Rectangle<int> ((int) x, 0, (int) a + 2, H), juce::Justification::centredLeft, true);
        g.setColour (juce::Colour (0xfff1f5f9));
        g.drawText ("SYNTH BROWSER", juce::Rectangle<int> ((int) (x + a), 0, (int) b + 4, H), juce::Justification::centredLeft, true);
        if (showHint)
        {
            g.setFont (f11);
            g.setColour (juce::Colour (0xffb0bec5));
            g.drawText (hint, juce::Rectangle<int> ((int) (x + a + b + 18.0f * s), 0, (int) c + 4, H), juce::Justification::centredLeft, true);
        }
        return;
    }
    g.fillAll (theme.panelShade());
    if (W > 0)
    {
        g.setColour (theme.surfaceRaised());
        g.fillRect (0, 0, W, 1);
    }
    const auto font = uiFontSemiBold (15.0f);
    const int pad = juce::roundToInt (4.0f * s);
    g.setFont (font);
    // Dark text on a light skin, light text on a dark one.
    g.setColour (theme.background().getBrightness() > 0.5f ? juce::Colour (0xff111111) : juce::Colour (0xfff1f5f9));
    // The left edge and width have to match padX and nameW in resized(), or the name would run
    // under the guide button. A name cut short there ends in an ellipsis.
    g.drawText (name, juce::Rectangle<int> (juce::roundToInt (6.0f * s), pad, shownNameWidth, juce::jmax (0, H - 2 * pad)),
                juce::Justification::centredLeft, true);

    // The glow around "Learn" while it learns, wherever the button is lent to (drawn here only when it is ours).
    if (learning && learnButton.getParentComponent() == this)
    {
        // Swings between 0.05 and 0.55, so the inner ring's alpha runs from 13 to 140 and never
        // fades out fully. The outer ring has 0.4 of that level.
        const float level = std::sin (pulsePhase) * 0.25f + 0.3f;
        const auto bounds = learnButton.getBounds().toFloat();
        const auto alpha = [] (float l) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (l * 255.0f)); };
        g.setColour (juce::Colour (0xff22c55e).withAlpha (alpha (level)));
        g.drawRoundedRectangle (bounds.expanded (3.0f * s), 6.0f * s, 2.5f * s);
        g.setColour (juce::Colour (0xff22c55e).withAlpha (alpha (level * 0.4f)));
        g.drawRoundedRectangle (bounds.expanded (6.0f * s), 8.0f * s, 1.5f * s);
    }
}

//==============================================================================
void ParamMappingStrip::GlassComboLF::drawComboBox (juce::Graphics& g, int w, int h, bool, int, int, int, int, juce::ComboBox& box)
{
    const float s = preferences.uiScaleFactor();
    const auto accent = themes.accent();
    const bool over = box.isMouseOver (true);
    // The half-pixel inset keeps the thin outline inside the component, where its outer edge would
    // otherwise be clipped.
    const auto shape = glimmerkey::uikit::roundedTabPath ({ 0.5f, 0.5f, (float) juce::jmax (0, w - 1), (float) juce::jmax (0, h - 1) }, 4.0f, 7.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (over ? 0xe8101820 : 0xe0080c14), 0.0f, 0.0f, juce::Colour (0xf0040810), 0.0f,
                                             (float) h, false));
    g.fillPath (shape);
    g.setColour (juce::Colour (0x15ffffff));
    g.fillRect (4.0f * s + 0.5f, 0.5f, (float) juce::jmax (0, w - 1) - 9.0f * s, 1.0f);
    // An open list wins over hovering, so the accent outline stays while the pointer is on the
    // box.
    g.setColour (box.isPopupActive() ? accent.withAlpha ((juce::uint8) 0xcc) : over ? juce::Colour (0xff64748b) : juce::Colour (0xff475569));
    g.strokePath (shape, juce::PathStrokeType (0.8f));
    // The chevron's centre lies 11 scaled pixels from the right edge and spans 3.2 to either side,
    // just clear of the label that positionComboBoxText() places.
    const float e = (float) w - 11.0f * s, k = 3.2f * s, mid = (float) h / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (e - k, mid - 0.55f * k);
    chevron.lineTo (e, mid + 0.6f * k);
    chevron.lineTo (e + k, mid - 0.55f * k);
    g.setColour (over ? juce::Colour (0xffcbd5e1) : juce::Colour (0xff555568));
    g.strokePath (chevron, juce::PathStrokeType (1.3f * s));
}

juce::Font ParamMappingStrip::GlassComboLF::getComboBoxFont (juce::ComboBox&)
{
    return uiFont (11.5f);
}

void ParamMappingStrip::GlassComboLF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const float s = preferences.uiScaleFactor();
    // The label starts at 8 and ends 16 before the right edge, in scaled pixels. In a box 150 wide
    // at scale 1 it covers 8 to 134, and the chevron begins at about 136.
    label.setBounds (juce::roundToInt (8.0f * s), 0, box.getWidth() - juce::roundToInt (24.0f * s), box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, juce::Colour (0xffcbd5e1));
}

void ParamMappingStrip::GlassComboLF::drawPopupMenuBackground (juce::Graphics& g, int w, int h)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xf00a1018), 0.0f, 0.0f, juce::Colour (0xf0040810), 0.0f, (float) h, false));
    g.fillRect (0, 0, w, h);
    g.setColour (juce::Colour (0xff475569));
    g.drawRect (0, 0, w, h, 1);
}

// Draws a separator, or a row's highlight with its text over it. The chosen row is marked by the
// accent colour instead of a tick, and submenu arrow, shortcut, icon and custom text colour are
// ignored.
void ParamMappingStrip::GlassComboLF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                                       bool isHighlighted, bool isTicked, bool, const juce::String& text, const juce::String&,
                                                       const juce::Drawable*, const juce::Colour*)
{
    const float s = preferences.uiScaleFactor();
    const auto accent = themes.accent();
    const int six = juce::roundToInt (6.0f * s), two = juce::roundToInt (2.0f * s), one = juce::roundToInt (s), ten = juce::roundToInt (10.0f * s);
    if (isSeparator)
    {
        g.setColour (juce::Colour (0xff252530));
        g.fillRect (area.getX() + six, area.getY() + area.getHeight() / 2, juce::jmax (0, area.getWidth() - 2 * six), 1);
        return;
    }
    // A disabled row gets no highlight, and its grey text also takes precedence over the ticked
    // colour below.
    if (isHighlighted && isActive)
    {
        g.setColour (accent.withAlpha ((juce::uint8) 0x33));
        g.fillRect (area.getX() + two, area.getY() + one, juce::jmax (0, area.getWidth() - 2 * two), juce::jmax (0, area.getHeight() - 2 * one));
    }
    g.setColour (! isActive ? juce::Colour (0xff555568) : isTicked ? accent : juce::Colour (0xffcbd5e1));
    g.setFont (uiFont (11.5f));
    g.drawText (text, juce::Rectangle<int> (area.getX() + ten, area.getY(), juce::jmax (0, area.getWidth() - 2 * ten), juce::jmax (0, area.getHeight())),
                juce::Justification::centredLeft, true);
}

int ParamMappingStrip::GlassComboLF::getPopupMenuBorderSize()
{
    return juce::roundToInt (4.0f * preferences.uiScaleFactor());
}
