/*
 * Draws a tabbed settings panel by hand and turns presses on it into callbacks. Each paint clears
 * `hits`, works out how far the panel must shrink or scroll to fit, and has the widgets' places
 * recorded again; the mouse methods look points up there, so input depends on the last paint.
 * `hits` and `mouse` use the panel's full-size coordinates, so window points go through
 * `atFullSize` first. While `editingRange` is zero or more, the range editor takes presses and
 * keys before the rest. Calls that run later reach the window through the `alive` token.
 */
#include "views/routing/RoutingDialog.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/UiStyleKit.h"
#include "views/routing/RoutingPaint.h"
#include "uikit/MenuPlacement.h"

using namespace glimmerkey::views::routing;
using glimmerkey::uikit::uiCondensedFontSemiBold;
using glimmerkey::uikit::uiFontSemiBold;

RoutingDialog::RoutingDialog (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore), alive (std::make_shared<RoutingDialog*> (this))
{
    setWantsKeyboardFocus (true);
    startTimer (100);
}

// The token can outlast the window while a menu result holds it locked, so releasing it is not
// enough: the null inside is what says that the window is gone.
RoutingDialog::~RoutingDialog()
{
    *alive = nullptr;
}

// The methods below test each of these for empty before calling it, so a press after this point
// can still change the copies but reports nothing.
void RoutingDialog::stopCallingBack()
{
    stopTimer();
    onApply = nullptr;
    onInputToggled = nullptr;
    onOutputChosen = nullptr;
    onPassthroughChanged = nullptr;
    onRateChanged = nullptr;
    onHostMuteChanged = nullptr;
    onPerNoteBendsChanged = nullptr;
    onTabChanged = nullptr;
    onRefresh = nullptr; // onClose stays: it may be the call running now
}

void RoutingDialog::timerCallback()
{
    // Refreshing comes first, so that the repaint shows what the owner has just filled in.
    if (onRefresh)
        onRefresh();
    repaint();
}

float RoutingDialog::scale() const
{
    return preferences.uiScaleFactor();
}

juce::Colour RoutingDialog::accent() const
{
    return themes.accent();
}

juce::String RoutingDialog::pageName (int index)
{
    static const char* const names[] = { "MPE & PITCH", "MIDI IN", "MIDI OUT" };
    // Numbers out of range go to the nearest tab: -1 gives the first name, 7 the last.
    return names[juce::jlimit (0, pageCount - 1, index)];
}

void RoutingDialog::setPage (int index)
{
    // `hits` still describes the former tab until the repaint has run.
    currentTab = juce::jlimit (0, pageCount - 1, index);
    repaint();
}

void RoutingDialog::close()
{
    if (onClose)
        onClose();
}

void RoutingDialog::applied()
{
    if (onApply)
        onApply();
}

//==============================================================================
void RoutingDialog::paint (juce::Graphics& g)
{
    const float u = scale();
    const auto acc = accent();
    // Filled before the transform below is added, so the veil covers the whole window whatever the
    // panel's scale.
    g.fillAll (juce::Colour (0xcc000000));

    // Every widget's area is set again by what this paint draws.
    hits = {};

    const float panelW = 500.0f * u;
    // `contentHeight` is measured by earlier paints and starts at 0, so the first paint falls back
    // on the minimum.
    const float panelH = juce::jmax (contentHeight, 430.0f * u);
    // A panel taller (or wider) than the window, as at a large UI scale in a small window, is
    // shown smaller as a whole, so "Done" and the tabs stay on screen; only below half its size
    // does it scroll instead.
    const auto window = getLocalBounds().toFloat();
    // Keeps 10 free at each edge. A 1000 x 860 panel in an 800 x 600 window gets min(580 / 860,
    // 780 / 1000), about 0.67; if the window is 300 high the ratio is about 0.33 and is held at
    // 0.5.
    shownScale = juce::jlimit (0.5f, 1.0f, juce::jmin ((window.getHeight() - 20.0f) / panelH, (window.getWidth() - 20.0f) / panelW));
    const juce::Graphics::ScopedSaveState shown (g);
    g.addTransform (juce::AffineTransform::scale (shownScale));
    // From here on lengths are in full-size units; dividing by the scale gives the room the window
    // offers in them.
    const auto area = window / shownScale;
    // For the 860 high panel in the 300 high window at 0.5, the room is 600 and the overflow 860 +
    // 20 - 600 = 280. Scrolled to the end, the panel runs from -270 to 590, again 10 short of the
    // edge.
    const float overflow = panelH + 20.0f - area.getHeight();
    float top;
    if (overflow > 0.5f)
    {
        scrollable = true;
        // Clamped at each paint, because the wheel handler sets no upper end and a resized window
        // changes the range.
        scrollOffset = juce::jlimit (0.0f, overflow, scrollOffset);
        top = 10.0f - scrollOffset;
    }
    else
    {
        scrollable = false;
        scrollOffset = 0.0f;
        top = (area.getHeight() - panelH) * 0.5f;
    }
    const juce::Rectangle<float> panel ((area.getWidth() - panelW) * 0.5f, top, panelW, panelH);
    hits.panel = panel;

    juce::Path panelShape;
    panelShape.addRoundedRectangle (panel, 4.0f);
    fillVertical (g, panelShape, panel, juce::Colour (0xf2141418), juce::Colour (0xf20a0a0e));
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (panel.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (juce::Colour (0x12ffffff));
    g.fillRect (panel.getX() + 4.0f * u, panel.getY(), panel.getWidth() - 8.0f * u, 1.0f);

    const float x = panel.getX() + 24.0f * u;
    const float width = panelW - 48.0f * u;
    g.setColour (juce::Colours::white);
    g.setFont (uiFontSemiBold (18.0f));
    g.drawText ("MIDI Settings", juce::Rectangle<float> (x, panel.getY() + 18.0f * u, width - 28.0f * u, 24.0f * u),
                juce::Justification::centredLeft, true);
    hits.close = { panel.getRight() - 40.0f * u, panel.getY() + 14.0f * u, 26.0f * u, 26.0f * u };
    glimmerkey::uikit::drawCloseIcon (g, hits.close, hits.close.contains (mouse));

    // Tabs
    const float tabTop = panel.getY() + 52.0f * u;
    // Three equal tabs with two gaps of 3 between them: at scale 1, (452 - 6) / 3, about 148.7
    // each.
    const float tabW = (width - 6.0f * u) / 3.0f;
    g.setColour (juce::Colour (0xff2a3446));
    g.fillRect (panel.getX(), tabTop + 30.0f * u, panel.getWidth(), 1.0f * u);
    for (int i = 0; i < pageCount; ++i)
    {
        const juce::Rectangle<float> tab (x + (float) i * (tabW + 3.0f * u), tabTop, tabW, 30.0f * u);
        hits.tabs[(size_t) i] = tab;
        const bool selected = i == currentTab, over = ! selected && tab.contains (mouse);
        juce::Path shape;
        const float r = 5.0f * u;
        shape.addRoundedRectangle (tab.getX(), tab.getY(), tab.getWidth(), tab.getHeight(), r, r, true, true, false, false);
        g.setColour (juce::Colour (selected ? 0xff0d1120 : over ? 0xff141a2a : 0xff0a0d16));
        g.fillPath (shape);
        g.setColour (selected ? acc.withAlpha (0.55f) : juce::Colour (over ? 0xff3b4a63 : 0xff222b3c));
        g.strokePath (shape, juce::PathStrokeType ((selected ? 1.4f : 0.8f) * u));
        if (selected)
        {
            // Paints over the tab's lower outline and the rule under the tabs, so the selected tab
            // opens into its page.
            g.setColour (juce::Colour (0xff0d1120));
            g.fillRect (tab.getX() + 1.4f * u, tab.getBottom() - 1.5f * u, tab.getWidth() - 2.8f * u, 3.0f * u);
        }
        g.setColour (selected ? juce::Colours::white : juce::Colour (over ? 0xffc7d2e2 : 0xff7f8ea6));
        g.setFont (uiCondensedFontSemiBold (12.5f));
        g.drawText (pageName (i), tab, juce::Justification::centred, true);
    }

    float y = tabTop + 46.0f * u;
    if (currentTab == 0)
        y = paintMpeTab (g, x, y, width);
    else if (currentTab == 1)
        y = paintInputTab (g, x, y, width);
    else
        y = paintOutputTab (g, x, y, width);

    // The panel grows to the tallest tab seen and never shrinks while the window lives.
    const float needed = y - panel.getY() + 64.0f * u;
    // The 64 under the last widget hold the Done button: 32 high, 22 above the panel's edge, with
    // 10 left over. This paint has already used the old height, so a larger one waits for the
    // next; the tolerance of 1 keeps rounding differences from causing repaint after repaint.
    if (needed > contentHeight + 1.0f)
    {
        contentHeight = needed;
        std::weak_ptr<RoutingDialog*> weak = alive;
        // Posted rather than called here, since the window is in the middle of painting. It may be
        // gone when the message runs, hence the token.
        juce::MessageManager::callAsync ([weak] {
            if (auto slot = weak.lock(); slot != nullptr && *slot != nullptr)
                (*slot)->repaint();
        });
    }

    // "Done"
    hits.done = { panel.getRight() - 24.0f * u - 90.0f * u, panel.getBottom() - 22.0f * u - 32.0f * u, 90.0f * u, 32.0f * u };
    const auto doneShape = glimmerkey::uikit::roundedTabPath (hits.done, 3.0f, 6.0f);
    // No hover look while the range editor is open, since a press then goes to the editor.
    const bool overDone = editingRange < 0 && hits.done.contains (mouse);
    fillVertical (g, doneShape, hits.done, overDone ? acc : scaledRgb (acc, 0.909f), scaledRgb (acc, 0.714f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x2e));
    g.fillRect (hits.done.getX() + 4.0f * u, hits.done.getY(), hits.done.getWidth() - 11.0f * u, 1.2f);
    g.setColour (scaledRgb (acc, 0.667f));
    g.strokePath (doneShape, juce::PathStrokeType (0.8f));
    g.setColour (juce::Colours::white);
    g.setFont (uiFontSemiBold (14.0f));
    g.drawText ("Done", hits.done, juce::Justification::centred, false);

    // Drawn last, so that the editor lies over the tab and the Done button.
    if (editingRange >= 0)
        paintRangeEditor (g);
}

// Returns the y at which the section's content starts. At scale 1 with y = 100, a later heading
// begins at 110, has its line at 127 and returns 134; the first one skips the extra 10 and returns
// 124.
float RoutingDialog::paintHeading (juce::Graphics& g, const juce::String& title, float x, float y, float width, bool first)
{
    const float u = scale();
    if (! first)
        y += 10.0f * u;
    g.setColour (accent());
    g.setFont (uiFontSemiBold (11.0f));
    g.drawText (title, juce::Rectangle<float> (x, y, width, 16.0f * u), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff334155));
    g.fillRect (x, y + 17.0f * u, width, 1.0f);
    return y + 24.0f * u;
}

// Draws without touching `hits`: the caller has to record `card` there for it to be pressed.
void RoutingDialog::paintToggleCard (juce::Graphics& g, juce::Rectangle<float> card, const juce::String& label,
                                     const juce::String& description, bool on)
{
    const float u = scale();
    const auto acc = accent();
    juce::Path shape;
    shape.addRoundedRectangle (card, 4.0f);
    fillVertical (g, shape, card, juce::Colour (card.contains (mouse) ? 0xe8101820 : 0xe0080c14), juce::Colour (0xf0040810));
    g.setColour (on ? acc.withAlpha ((juce::uint8) 0x66) : juce::Colour (0xff475569));
    g.strokePath (shape, juce::PathStrokeType (on ? 1.0f : 0.6f));

    const juce::Rectangle<float> toggle (card.getRight() - 10.0f * u - 34.0f * u, card.getCentreY() - 8.5f * u, 34.0f * u, 17.0f * u);
    paintSwitch (g, toggle, on, acc.withAlpha ((juce::uint8) 0x66), juce::Colour (0x33ffffff), acc, 1.0f * u);

    g.setColour (on ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (glimmerkey::uikit::uiFontSemiBold (13.0f));
    g.drawText (label, juce::Rectangle<float> (card.getX() + 14.0f * u, card.getY(), card.getWidth() * 0.3f, card.getHeight()),
                juce::Justification::centredLeft, true);
    // The label gets 30 % of the card's width and the description starts 34 % along, so a long
    // label is cut short before it. On a 452 wide card at scale 1 the label spans 14 to about 150
    // and the description about 168 to 400, which is 8 before the switch.
    const float textX = card.getX() + 14.0f * u + card.getWidth() * 0.34f;
    g.setColour (juce::Colour (on ? 0xffcbd5e1 : 0xff94a3b8));
    g.setFont (glimmerkey::uikit::uiFont (11.0f));
    // At most two lines; the minimum scale of 1 keeps JUCE from squeezing the letters to fit in
    // more.
    g.drawFittedText (description, juce::Rectangle<float> (textX, card.getY(), toggle.getX() - 8.0f * u - textX, card.getHeight()).toNearestInt(),
                      juce::Justification::centredLeft, 2, 1.0f);
}

//==============================================================================
bool RoutingDialog::isOverAnyHitArea (juce::Point<float> at) const
{
    // Follows the press handling: widgets under an open editor cannot be pressed, so they get no
    // hand cursor.
    if (editingRange >= 0)
        return hits.editorApply.contains (at) || hits.editorCancel.contains (at);
    auto any = [at] (const auto& list) {
        for (const auto& r : list)
            if (r.contains (at))
                return true;
        return false;
    };
    // Areas belonging to the other tabs are empty and contain no point, so the current tab need
    // not be tested.
    if (hits.close.contains (at) || hits.done.contains (at) || any (hits.tabs) || hits.dawCard.contains (at)
        || hits.passthroughCard.contains (at) || hits.perNoteCard.contains (at) || hits.portBox.contains (at) || any (hits.rates)
        || any (hits.modes) || hits.wheelSwitch.contains (at) || hits.multiSwitch.contains (at) || any (hits.steppers))
        return true;
    for (const auto& row : hits.chips)
        if (any (row))
            return true;
    for (const auto& row : hits.inputRows)
        if (row.second.contains (at))
            return true;
    return false;
}

// Builds a scaled copy for callers that work in window coordinates; at 0.5 a 90 x 32 button comes
// out as 45 x 16. The reference is to a member that the next call overwrites. An area added to
// `HitAreas` has to be added here too, or it is returned at full size.
const RoutingDialog::HitAreas& RoutingDialog::hitAreas() const
{
    auto& shown = shownHits;
    shown = hits;
    const float k = shownScale;
    const auto scaled = [k] (juce::Rectangle<float>& r) { r = r * k; };
    for (auto* r : { &shown.panel, &shown.close, &shown.done, &shown.dawCard, &shown.passthroughCard, &shown.perNoteCard, &shown.portBox,
                     &shown.inputList, &shown.wheelSwitch, &shown.multiSwitch, &shown.editorCard, &shown.editorApply, &shown.editorCancel })
        scaled (*r);
    for (auto& r : shown.tabs)
        scaled (r);
    for (auto& r : shown.rates)
        scaled (r);
    for (auto& r : shown.modes)
        scaled (r);
    for (auto& r : shown.steppers)
        scaled (r);
    for (auto& row : shown.chips)
        for (auto& r : row)
            scaled (r);
    for (auto& row : shown.inputRows)
        scaled (row.second);
    return shown;
}

void RoutingDialog::mouseMove (const juce::MouseEvent& e)
{
    mouse = atFullSize (e.position);
    setMouseCursor (isOverAnyHitArea (mouse) ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    // Hover looks are worked out from `mouse` while painting, so a move needs a repaint to show.
    repaint();
}

void RoutingDialog::mouseDown (const juce::MouseEvent& e)
{
    const auto at = atFullSize (e.position);
    if (editingRange >= 0)
    {
        pressEditor (at);
        repaint();
        return;
    }
    // A press outside the panel counts as closing. Nothing is touched after `close`, so this
    // method does not depend on what the owner's callback did with the window.
    if (hits.close.contains (at) || hits.done.contains (at) || ! hits.panel.contains (at))
    {
        close();
        return;
    }
    for (int i = 0; i < pageCount; ++i)
        if (hits.tabs[(size_t) i].contains (at))
        {
            // A press on the tab already shown is taken but not reported.
            if (i != currentTab)
            {
                currentTab = i;
                if (onTabChanged)
                    onTabChanged (i);
            }
            repaint();
            return;
        }
    if (pressTabWidget (at))
        repaint();
}

bool RoutingDialog::pressTabWidget (juce::Point<float> at)
{
    if (hits.dawCard.contains (at))
    {
        // The copy is flipped before the call. This callback carries no value, so the owner has to
        // read `hostMidiMuted` for the new state.
        hostMidiMuted = ! hostMidiMuted;
        if (onHostMuteChanged)
            onHostMuteChanged();
        return true;
    }
    if (hits.passthroughCard.contains (at))
    {
        passthrough = ! passthrough;
        if (onPassthroughChanged)
            onPassthroughChanged (passthrough);
        return true;
    }
    if (hits.perNoteCard.contains (at))
    {
        perNoteBends = ! perNoteBends;
        if (onPerNoteBendsChanged)
            onPerNoteBendsChanged (perNoteBends);
        return true;
    }
    if (hits.portBox.contains (at))
    {
        showPortMenu();
        return true;
    }
    // Areas and `rateChoices` share one order, so the third button sets 64. Pressing the rate
    // already set reports it again.
    for (size_t i = 0; i < rateChoices.size(); ++i)
        if (hits.rates[i].contains (at))
        {
            outputRate = rateChoices[i];
            if (onRateChanged)
                onRateChanged (outputRate);
            return true;
        }
    // The areas date from the last paint, while `inputNames` may have been refreshed since, hence
    // the check of the index.
    for (const auto& [index, area] : hits.inputRows)
        if (area.contains (at) && juce::isPositiveAndBelow (index, inputNames.size()))
        {
            // The name is copied: the callback may refresh the list it came from.
            const auto name = inputNames[index];
            // Unlike the switches above, this leaves `enabledInputs` as it is and asks the owner
            // for the opposite state.
            if (onInputToggled)
                onInputToggled (name, ! enabledInputs.contains (name));
            return true;
        }
    return pressMpeWidget (at);
}

void RoutingDialog::showPortMenu()
{
    // JUCE reports 0 for a dismissed menu; 1 stands for no port and 2 + i for port i, so 4 picks
    // the third name.
    juce::PopupMenu menu;
    menu.addItem (1, "None - host only", true, outputName.isEmpty());
    for (int i = 0; i < outputNames.size(); ++i)
        menu.addItem (2 + i, outputNames[i], true, outputNames[i] == outputName);
    // The names as they were when the menu opened: the list may be refreshed while it is open.
    std::weak_ptr<RoutingDialog*> weak = alive;
    auto result = [weak, names = outputNames] (int id) {
        auto slot = weak.lock();
        if (slot == nullptr || *slot == nullptr || id <= 0)
            return;
        auto& window = **slot;
        const auto name = id == 1 ? juce::String() : names[id - 2]; // beyond the copy: empty
        if (window.onOutputChosen)
            window.onOutputChosen (name);
        // The token is asked again because the owner's callback may have deleted the window.
        if (auto again = weak.lock(); again != nullptr && *again != nullptr)
            (*again)->repaint();
    };
    // `portBox` is kept at full size, but the menu has to open where the box shows in the window.
    const auto anchor = (hits.portBox * shownScale).toNearestInt();
    if (presentMenu)
        presentMenu (menu, anchor, std::move (result));
    else
        menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideArea (menu, localAreaToGlobal (anchor), this), std::move (result));
}

void RoutingDialog::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;
    // The input list takes the wheel while it has more names than rows and the pointer is over it,
    // one row per event however large the delta. Seven names allow offsets 0 to 3.
    if (inputNames.size() > maxVisibleInputRows && hits.inputList.contains (atFullSize (e.position)))
    {
        const int last = inputNames.size() - maxVisibleInputRows;
        inputScroll = juce::jlimit (0, last, inputScroll + (wheel.deltaY < 0.0f ? 1 : -1));
    }
    else if (scrollable)
        scrollOffset = juce::jmax (0.0f, scrollOffset - wheel.deltaY * 60.0f);
    // The far end of the panel's scroll is left to this repaint: 270 with a delta of -0.5 becomes
    // 300, which an overflow of 280 cuts back to 280.
    repaint();
}

bool RoutingDialog::keyPressed (const juce::KeyPress& key)
{
    if (editingRange >= 0)
    {
        // The editor takes every key while it is open.
        const auto c = key.getTextCharacter();
        // Escape and Return act on the editor here, so leaving the window by keyboard takes a
        // second Escape. Two digits at most are accepted, so typing cannot go beyond 99; other
        // keys are swallowed.
        if (key == juce::KeyPress::escapeKey)
            closeRangeEditor();
        else if (key == juce::KeyPress::returnKey)
            applyRangeEditor();
        else if (key == juce::KeyPress::backspaceKey)
            editText = editText.dropLastCharacters (1);
        else if (c >= '0' && c <= '9' && editText.length() < 2)
            editText << juce::String::charToString (c);
        repaint();
        return true;
    }
    // Keys other than a plain Escape, Return among them, are passed on to the parent components.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && key.getModifiers().withoutMouseButtons().isAnyModifierKeyDown() == false)
    {
        close();
        return true;
    }
    return false;
}
