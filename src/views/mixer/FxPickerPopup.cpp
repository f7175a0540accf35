/*
 * Shows a searchable list of plug-ins with a browse row below it and reports the choice through
 * onPick or onBrowse. Typing rebuilds filtered, a list of indices into items, and layOutRows turns
 * it into rowRects, which the mouse handlers test against. The three lists depend on each other in
 * that order: filtered must be rebuilt when the text changes, and rowRects when filtered, the
 * scroll offset or the size changes. Clicking a row or pressing Return ends in pickItem, which
 * dismisses the surrounding call-out box before it calls the owner's hook.
 */
#include "views/mixer/FxPickerPopup.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"

using glimmerkey::uikit::uiFont;

FxMixerPanel::FxPickerPopup::FxPickerPopup (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore, std::vector<Item> list, bool scanned)
    : preferences (preferenceStore), themes (themeStore), items (std::move (list)), deepScanDone (scanned)
{
    const float s = preferences.uiScaleFactor();
    searchBox.setMultiLine (false);
    searchBox.setReturnKeyStartsNewLine (false);
    searchBox.setPasswordCharacter (0);
    searchBox.setTextToShowWhenEmpty ("Search effects...", juce::Colour (0xff64748b));
    searchBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff060a12));
    searchBox.setColour (juce::TextEditor::textColourId, juce::Colour (0xffe2e8f0));
    searchBox.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff334155));
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, themes.accent().withAlpha ((juce::uint8) 0xb2));
    searchBox.setFont (uiFont (13.0f));
    searchBox.applyFontToAllText (uiFont (13.0f));
    searchBox.addListener (this);
    addAndMakeVisible (searchBox);
    // Fills filtered while the popup still has no size; setSize then triggers resized, which sets
    // listTop and lays the rows out properly.
    refilter();
    setSize ((int) (272.0f * s), (int) (348.0f * s));
}

FxMixerPanel::FxPickerPopup::~FxPickerPopup()
{
    searchBox.removeListener (this);
}

// Cut to whole pixels so that rows stack without fractional edges: at scale 1.1 a row is 26 high,
// not 26.4. Painting, hit testing and the scroll limit all rely on this one value.
float FxMixerPanel::FxPickerPopup::rowHeight() const
{
    return (float) (int) (24.0f * preferences.uiScaleFactor());
}

// Keeps 46 scaled pixels free for the footer and a gap. At scale 1 the popup is 348 high with
// listTop at 40, so the list ends at 302. In a popup too small for any list the result is listTop,
// never less.
float FxMixerPanel::FxPickerPopup::listBottom() const
{
    const float s = preferences.uiScaleFactor();
    return listTop + juce::jmax (0.0f, (float) getHeight() - 40.0f * s - 6.0f * s - listTop);
}

// The handlers mouseMove and mouseDown test the same band with their own arithmetic, from 40 to 18
// scaled pixels above the bottom edge. A change here has to be made there too.
juce::Rectangle<float> FxMixerPanel::FxPickerPopup::browseRow() const
{
    const float s = preferences.uiScaleFactor();
    return { 0.0f, (float) getHeight() - 40.0f * s, (float) getWidth(), 22.0f * s };
}

juce::Rectangle<float> FxMixerPanel::FxPickerPopup::rowRect (int row) const
{
    return juce::isPositiveAndBelow (row, (int) rowRects.size()) ? rowRects[(size_t) row] : juce::Rectangle<float>();
}

void FxMixerPanel::FxPickerPopup::resized()
{
    const float s = preferences.uiScaleFactor();
    searchBox.setBounds ((int) (8.0f * s), (int) (8.0f * s), getWidth() - (int) (16.0f * s), (int) (26.0f * s));
    // Has to be set before layOutRows, which measures every row from it.
    listTop = 40.0f * s;
    layOutRows();
}

void FxMixerPanel::FxPickerPopup::refilter()
{
    // Trimmed and lower-cased, so the search ignores case and surrounding spaces; a text of spaces
    // alone matches every item.
    const auto needle = searchBox.getText().trim().toLowerCase();
    filtered.clear();
    // Sorted plug-ins first, then the ones no deep scan has looked at, each in catalogue order.
    for (const bool categorised : { true, false })
        for (int i = 0; i < (int) items.size(); ++i)
            if (items[(size_t) i].categorised == categorised
                && (needle.isEmpty() || items[(size_t) i].name.toLowerCase().contains (needle)))
                filtered.push_back (i);
    layOutRows();
}

// Keeps exactly one rectangle per filtered entry, so a row number means the same in both lists.
// Rows are clipped to the list, and one scrolled out entirely gets an empty rectangle that no
// click can hit. At scale 1 with a scroll offset of 30, row 0 spans 10 to 34 and becomes empty,
// while row 1 spans 34 to 58 and keeps 40 to 58.
void FxMixerPanel::FxPickerPopup::layOutRows()
{
    const float s = preferences.uiScaleFactor(), r = rowHeight(), bottom = listBottom();
    const float w = (float) getWidth();
    rowRects.clear();
    for (int i = 0; i < (int) filtered.size(); ++i)
    {
        const float y = listTop - (float) scrollOffset + (float) i * r;
        const float x0 = juce::jlimit (0.0f, w, 6.0f * s), x1 = juce::jlimit (0.0f, w, w - 6.0f * s);
        const float y0 = juce::jmax (y, listTop), y1 = juce::jmin (y + r, bottom);
        rowRects.push_back (y1 > y0 && x1 > x0 ? juce::Rectangle<float> (x0, y0, x1 - x0, y1 - y0) : juce::Rectangle<float>());
    }
}

void FxMixerPanel::FxPickerPopup::paint (juce::Graphics& g)
{
    const float s = preferences.uiScaleFactor(), r = rowHeight(), bottom = listBottom();
    const float W = (float) getWidth(), H = (float) getHeight();
    const auto accent = themes.accent();
    const auto whole = [] (float v) { return (int) v; };
    g.fillAll (juce::Colour (0xff0d1220));
    // The UI scale may have changed since the last layout, so the hit areas are renewed along with
    // the picture.
    layOutRows();
    for (int i = 0; i < (int) filtered.size(); ++i)
    {
        const float y = listTop - (float) scrollOffset + (float) i * r;
        // Rows are drawn whole here, not clipped like rowRects. What sticks out at the bottom is
        // covered by the footer painted later, and at the top by the search box, which as a child
        // paints over its parent.
        if (! (y + r > listTop - 2.0f && y < H))
            continue;
        const auto& item = items[(size_t) filtered[(size_t) i]];
        const bool hovered = i == hoveredRow;
        // Row 0 is tinted without a hover too, and labelled "Enter" below, because Return picks
        // the first filtered row.
        if (hovered || i == 0)
        {
            g.setColour (hovered ? accent.withAlpha ((juce::uint8) 0x2e) : juce::Colour (0x10ffffff));
            g.fillRoundedRectangle (6.0f * s, y, W - 12.0f * s, r, 4.0f * s);
        }
        g.setFont (uiFont (12.0f));
        g.setColour (item.categorised ? (hovered ? juce::Colours::white : juce::Colour (0xffe2e8f0)) : juce::Colour (0xff8a97a8));
        g.drawText (item.name, juce::Rectangle<int> (whole (14.0f * s), whole (y), whole (W - 52.0f * s), (int) r),
                    juce::Justification::centredLeft, true);
        g.setFont (uiFont (8.5f));
        g.setColour (juce::Colour (0xff64748b));
        if (! item.categorised)
            g.drawText ("?", juce::Rectangle<int> (whole (W - 24.0f * s), whole (y), whole (12.0f * s), (int) r), juce::Justification::centred);
        if (i == 0)
            g.drawText ("Enter", juce::Rectangle<int> (whole (W - 52.0f * s), whole (y), whole (38.0f * s), (int) r),
                        juce::Justification::centredRight);
    }
    if (filtered.empty())
    {
        g.setFont (uiFont (11.0f));
        g.setColour (juce::Colour (0xff64748b));
        const juce::Rectangle<int> first (0, whole (8.0f * s + listTop), (int) W, whole (20.0f * s));
        // With an empty search every item passes the filter, so reaching the other branch means
        // that the catalogue itself gave nothing.
        if (searchBox.getText().trim().isNotEmpty() || ! items.empty())
            g.drawText ("No matches", first, juce::Justification::centred);
        else
        {
            g.drawText ("No " + noun + " found", first, juce::Justification::centred);
            if (! deepScanDone)
                g.drawText ("Run Deep Scan in the Synth tab", first.withY (whole (26.0f * s + listTop)), juce::Justification::centred);
        }
    }
    // Painted after the rows so that it hides the part of the last one that runs below the list.
    g.setColour (juce::Colour (0xff0a0e18));
    g.fillRect (0.0f, bottom, W, H - bottom);
    g.setFont (uiFont (11.5f));
    g.setColour (browseHovered ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.drawText ("Browse for effect...", browseRow().toNearestInt(), juce::Justification::centred);
    g.setFont (uiFont (8.5f));
    g.setColour (juce::Colour (0xff4a5568));
    g.drawText ("? = uncategorized. Deep Scan sorts effects from synths.",
                juce::Rectangle<int> (0, whole (H - 40.0f * s + 22.0f * s + 1.0f), (int) W, whole (12.0f * s)), juce::Justification::centred);
}

void FxMixerPanel::FxPickerPopup::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const float s = preferences.uiScaleFactor();
    const float visible = juce::jmax (0.0f, (float) getHeight() - 40.0f * s - 6.0f * s - listTop);
    // The furthest scroll puts the last row at the list's bottom edge. At scale 1, 20 rows need
    // 480 pixels and 262 are visible, so the offset stops at 218; a list that fits gives 0.
    const int most = juce::jmax (0, (int) (rowHeight() * (float) filtered.size() - visible));
    // A positive deltaY moves back towards the top: 0.1 takes 9 pixels off the offset.
    scrollOffset = juce::jlimit (0, most, scrollOffset - (int) (wheel.deltaY * 90.0f));
    layOutRows();
    repaint();
}

void FxMixerPanel::FxPickerPopup::mouseMove (const juce::MouseEvent& e)
{
    const float s = preferences.uiScaleFactor();
    int row = -1;
    for (int i = 0; i < (int) rowRects.size(); ++i)
        if (rowRects[(size_t) i].contains (e.position))
            row = i;
    const bool browse = e.position.x >= 0.0f && e.position.x < (float) getWidth() && e.position.y >= (float) getHeight() - 40.0f * s
                        && e.position.y < (float) getHeight() - 18.0f * s;
    // Repaints only when the highlight changes, not on every pointer move.
    if (row != hoveredRow || browse != browseHovered)
    {
        hoveredRow = row;
        browseHovered = browse;
        repaint();
    }
}

void FxMixerPanel::FxPickerPopup::mouseDown (const juce::MouseEvent& e)
{
    const float s = preferences.uiScaleFactor();
    if (e.position.x >= 0.0f && e.position.x < (float) getWidth() && e.position.y >= (float) getHeight() - 40.0f * s
        && e.position.y < (float) getHeight() - 18.0f * s)
    {
        auto browse = onBrowse; // dismissing deletes the popup
        dismiss();
        if (browse)
            browse();
        return;
    }
    for (int i = 0; i < (int) rowRects.size() && i < (int) filtered.size(); ++i)
        if (rowRects[(size_t) i].contains (e.position))
        {
            // The row number is translated through filtered, since pickItem expects an index into
            // items.
            pickItem (filtered[(size_t) i]);
            return;
        }
}

// Covers Escape when the key reaches the popup itself; the search box reports its own through
// textEditorEscapeKeyPressed.
bool FxMixerPanel::FxPickerPopup::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown())
    {
        dismiss();
        return true;
    }
    return false;
}

void FxMixerPanel::FxPickerPopup::textEditorTextChanged (juce::TextEditor&)
{
    // Back to the top, because the old offset could lie past the end of a shorter result list.
    scrollOffset = 0;
    refilter();
    repaint();
}

void FxMixerPanel::FxPickerPopup::textEditorReturnKeyPressed (juce::TextEditor&)
{
    if (! filtered.empty())
        pickItem (filtered.front());
}

void FxMixerPanel::FxPickerPopup::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    dismiss();
}

// Focus can only be taken while the popup is on screen. That depends on its own visibility and on
// its parents, so parentHierarchyChanged makes the same attempt when the popup is put into a box
// that already shows.
void FxMixerPanel::FxPickerPopup::visibilityChanged()
{
    if (isShowing())
        searchBox.grabKeyboardFocus();
}

void FxMixerPanel::FxPickerPopup::parentHierarchyChanged()
{
    if (isShowing())
        searchBox.grabKeyboardFocus();
}

void FxMixerPanel::FxPickerPopup::pickItem (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) items.size()))
        return;
    // The path is copied out of items before dismissing, for the same reason as the hook below.
    const juce::File file (items[(size_t) index].path);
    auto pick = onPick; // dismissing deletes the popup
    dismiss();
    if (pick)
        pick (file);
}

// Does nothing when the popup is not inside a call-out box; pickItem and the browse row still call
// their hooks then.
void FxMixerPanel::FxPickerPopup::dismiss()
{
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}
