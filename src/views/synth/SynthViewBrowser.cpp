/*
 * Builds the synth browser inside the view, fills its four columns and paints the header above
 * them. Entries come from the scanner held by the actions object; refreshSynthList fetches them
 * tier by tier, puts the first column in its special order, applies the search text and hands the
 * result to the panels. Clicks, scans and menu choices go the other way, into the actions object,
 * whose hooks call back into the view. constructBrowser has to run before anything that touches a
 * panel. Layout and painting both start from browserCard, so the header and the columns stay
 * aligned.
 */
#include "views/synth/HostedPluginEditor.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/ConfirmDialog.h"
#include "uikit/RemoveAndDeleteLater.h"
#include "uikit/UiFonts.h"
#include "views/routing/MpeGuideDialog.h"
#include "views/synth/BrowserLooks.h"
#include "uikit/MenuPlacement.h"

namespace
{
/** The four columns as shown, left to right and top to bottom, and the catalogue tier of each. */
struct ColumnLook
{
    const char* title;
    int tier;
    juce::uint32 accent;
    const char* warning;
    float rowHeight, nameSize;
    /** The warning's shorter forms, longest first, for a narrow header. */
    const char* shorterWarnings[3] = {};
};
// The row order here is the panel order: constructBrowser gives panel i the look in row i, and
// layOutBrowser places panels 0 and 1 above 2 and 3. Position and tier differ in the lower row,
// where tier 3 stands before tier 2, so a tier has to pass through shownIndexOfTier before it
// indexes a panel.
const ColumnLook shownColumns[] = {
    { "MPE COMPATIBLE", 0, 0xff22c55e, "", 44.0f, 20.0f },
    { "BASIC MIDI ONLY", 1, 0xfff59e0b, "", 40.0f, 18.0f },
    { "UNKNOWN", 3, 0xff64748b, "WARNING: loading an unknown synth could crash your DAW", 34.0f, 15.0f,
      { "WARNING: an unknown synth could crash your DAW", "Unknown synths could crash your DAW", "Could crash your DAW" } },
    { "NOT COMPATIBLE / EFFECTS", 2, 0xffef4444, "", 34.0f, 15.0f },
};

// Turns a catalogue tier into a panel position by searching the table: tier 2 gives 3 and tier 3
// gives 2. A tier that is not in the table falls back to the first column.
int shownIndexOfTier (int tier)
{
    // The 4 has to match the number of rows in shownColumns.
    for (int i = 0; i < 4; ++i)
        if (shownColumns[i].tier == tier)
            return i;
    return 0;
}

// Lower-cases the note so that the three phrases match in any case. mpeColumnOrder uses the answer
// to put such synths ahead of the others.
bool isReadyNote (const juce::String& note)
{
    const auto n = note.toLowerCase();
    return n.contains ("ready") || n.contains ("out of the box") || n.contains ("mpe presets");
}
} // namespace

// Clamps the tier before the lookup, so 7 is treated as 3 and lands on panel 2. The panels must
// already exist, because the pointer is followed without a test.
SynthListBox& HostedPluginEditor::column (int tier) noexcept
{
    return panels[(size_t) shownIndexOfTier (juce::jlimit (0, 3, tier))]->list();
}

// Wires the controls, creates the panels and connects the actions object, then shows the result.
// Children are added hidden, and the closing setBrowserVisible call reveals them together.
void HostedPluginEditor::constructBrowser()
{
    searchBox.setTextToShowWhenEmpty ("Search plugins...", juce::Colour (0xff64748b));
    searchBox.setFont (glimmerkey::uikit::uiFont (12.0f));
    searchBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff070b12));
    searchBox.setColour (juce::TextEditor::textColourId, juce::Colour (0xffe2e8f0));
    searchBox.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff1f2937));
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xb222c55e));
    searchBox.setMultiLine (false);
    // Each edit starts again from the scanner's full lists, so deleting a letter brings back the
    // rows it had filtered out.
    searchBox.onTextChange = [this] { refreshSynthList(); };
    searchBox.onEscapeKey = [this] {
        searchBox.clear(); // its undo history goes too
        searchBox.repaint();
        // Clearing the box does not report a text change, so the columns are refilled by hand.
        refreshSynthList();
    };
    quickScanButton.onClick = [this] { startPluginScan (true); };
    deepScanButton.onClick = [this] { confirmDeepScan(); };
    helpButton.setTooltip ("Synth Browser Help");
    helpButton.onClick = [this] {
        // The owner may set these hooks after construction or not at all: they are looked up at
        // the moment of the click, and calling an empty std::function would throw.
        if (onShowBrowserHelp)
            onShowBrowserHelp();
    };
    browseButton.onClick = [this] {
        if (onBrowse)
            onBrowse();
    };
    scanPathsButton.setTooltip ("Settings - manage VST scan paths");
    scanPathsButton.onClick = [this] {
        if (onOpenScanSettings)
            onOpenScanSettings();
    };
    quickLook = std::make_unique<BevelLF> (themes);
    deepLook = std::make_unique<BevelLF> (themes);
    browseLook = std::make_unique<BevelLF> (themes);
    gearLook = std::make_unique<GearBtnLF> (themes);
    // A component does not own its look, so the view keeps these objects in its own pointers. Both
    // scan buttons share one of them.
    quickScanButton.setLookAndFeel (quickLook.get());
    deepScanButton.setLookAndFeel (quickLook.get());
    helpButton.setLookAndFeel (deepLook.get());
    browseButton.setLookAndFeel (browseLook.get());
    scanPathsButton.setLookAndFeel (gearLook.get());
    // The browser's buttons act on the press, not on its release.
    for (auto* b : { &quickScanButton, &deepScanButton, &helpButton, &browseButton, &scanPathsButton })
        b->setTriggeredOnMouseDown (true);
    for (auto* c : std::initializer_list<juce::Component*> { &searchBox, &quickScanButton, &deepScanButton, &helpButton,
                                                             &browseButton, &scanPathsButton })
        addChildComponent (c);

    // One counter indexes both the panels and shownColumns, so the panel array must not be longer
    // than the table.
    for (size_t i = 0; i < panels.size(); ++i)
    {
        const auto& look = shownColumns[i];
        auto panel = std::make_unique<TierPanel> (preferences, themes, look.title, look.warning, juce::Colour (look.accent), look.rowHeight, look.nameSize);
        juce::StringArray shorter;
        // Slots without a shorter form are null and are skipped: the UNKNOWN column passes three
        // forms, the others an empty list.
        for (const char* form : look.shorterWarnings)
            if (form != nullptr)
                shorter.add (form);
        panel->setShorterWarnings (shorter);
        auto& list = panel->list();
        list.onEntryClicked = [this] (const juce::File& file) { actions.chooseBrowserEntry (file.getFullPathName()); };
        list.onGuideRequested = [this] (const juce::String& name, const juce::String& text) {
            // The scanner's guide for this name wins. The text that came with the row is used when
            // there is no scanner or its guide is empty.
            const auto* scanner = actions.getScanner();
            const auto guide = scanner != nullptr ? scanner->guideTextFor (name) : juce::String();
            showSynthGuide (name, guide.isNotEmpty() ? guide : text);
        };
        list.onEntryRightClicked = [this] (const glimmerkey::hosting::PluginEntry& entry) { showColumnMenu (entry); };
        addChildComponent (*panel);
        // Only the ownership moves. The panel keeps its address, so its place among the view's
        // children stays valid.
        panels[i] = std::move (panel);
    }

    actions.refreshSynthList = [this] { refreshSynthList(); };
    actions.onBuiltInSynth = [this] {
        if (onSelectBuiltInSynth)
            onSelectBuiltInSynth();
    };
    actions.onBuiltInSampler = [this] {
        if (onSelectBuiltInSampler)
            onSelectBuiltInSampler();
    };
    actions.onPluginFileChosen = [this] (const juce::File& file) {
        if (onLoadPluginFile)
            onLoadPluginFile (file);
    };
    // This has to come last, since it follows every panel pointer and computes the first layout.
    setBrowserVisible (true);
}

// Shows or hides the controls and panels together. Layout runs only on showing, and the repaint is
// needed because the view itself paints the header.
void HostedPluginEditor::setBrowserVisible (bool shouldShow)
{
    browserVisible = shouldShow;
    for (auto* c : std::initializer_list<juce::Component*> { &searchBox, &quickScanButton, &deepScanButton, &helpButton,
                                                             &browseButton, &scanPathsButton })
        c->setVisible (shouldShow);
    for (auto& panel : panels)
        panel->setVisible (shouldShow);
    if (shouldShow)
        layOutBrowser();
    repaint();
}

// A null scanner is stored and nothing more happens: the columns keep their rows until the next
// refresh.
void HostedPluginEditor::setScanner (glimmerkey::hosting::PluginScannerControls* scanner)
{
    actions.setScanner (scanner);
    if (scanner == nullptr)
        return;
    // Downloaded guides can move synths to other columns after the list was shown: the columns
    // follow at once. The scanner outlives this view, so the callback holds only a weak reference.
    juce::Component::SafePointer<HostedPluginEditor> self (this);
    scanner->setOnChange ([self, scanner] {
        // A scanner that has been replaced still holds this callback, so it must prove to be the
        // current one. A change that leaves it without entries does not refill the columns.
        if (self != nullptr && self->actions.getScanner() == scanner && scanner->hasEntries())
            self->refreshSynthList();
    });
}

// The buttons are synced after the call because they copy their text and enabled state from the
// actions object.
void HostedPluginEditor::startPluginScan (bool force)
{
    actions.startPluginScan (force);
    syncScanButtons();
}

// Asks before a deep scan, and does nothing without a scanner or while a deep scan is running. A
// dialog still open from an earlier request is removed first, so the view holds one at a time.
void HostedPluginEditor::confirmDeepScan()
{
    if (actions.getScanner() == nullptr || actions.deepScanRunning)
        return;
    glimmerkey::uikit::removeAndDeleteLater (*this, confirmDialog);
    confirmDialog = std::make_unique<glimmerkey::uikit::ConfirmDialog> (preferences, themes,
        "Deep Scan?", "Searches every VST3 directory for installed plugins. On a large collection this can take a few minutes.",
        "Scan", 0, "Cancel");
    juce::Component::SafePointer<HostedPluginEditor> self (this);
    confirmDialog->onResult = [self] (bool yes) {
        if (self == nullptr)
            return;
        // The answer arrives from inside the dialog. Resetting the pointer here would destroy the
        // callback while it is still running, hence the deferred removal.
        glimmerkey::uikit::removeAndDeleteLater (*self, self->confirmDialog);
        // A refusal is passed on as well, so the actions object learns of both answers.
        self->actions.finishDeepScanConfirm (yes);
        self->syncScanButtons();
    };
    addAndMakeVisible (*confirmDialog);
    confirmDialog->setBounds (getLocalBounds());
    // JUCE expects a component to be on screen when it asks for the keyboard.
    if (isShowing())
        confirmDialog->grabKeyboardFocus();
}

// Puts the built-in synth first, then the synths whose note marks them as ready, then the rest,
// both groups by name. With Zeta (ready), Alpha (no note) and Beta (ready) the result is built-in,
// Beta, Zeta, Alpha. The result holds at least one row, even for an empty input.
glimmerkey::hosting::PluginEntryList HostedPluginEditor::mpeColumnOrder (glimmerkey::hosting::PluginEntryList first)
{
    using glimmerkey::hosting::PluginEntry;
    using glimmerkey::hosting::PluginEntryList;
    PluginEntry builtIn { "Glimmerkey Synth", "", 0, "MPE ready out of the box", false };
    PluginEntryList ready, others;
    // The default entry goes in front, so a scanned entry that matches the name test below comes
    // later and replaces it. Several matches collapse into one row, the last of them.
    first.insert (0, builtIn);
    for (const auto& e : first)
    {
        if (e.name.contains ("Glimmerkey"))
            builtIn = e;
        else
            (isReadyNote (e.note) ? ready : others).add (e);
    }
    const auto byName = [] (const PluginEntry& a, const PluginEntry& b) { return a.name.compareIgnoreCase (b.name) < 0; };
    // Names that are equal apart from case keep the order in which they came.
    std::stable_sort (ready.begin(), ready.end(), byName);
    std::stable_sort (others.begin(), others.end(), byName);
    PluginEntryList column;
    column.add (builtIn);
    column.addArray (ready);
    column.addArray (others);
    return column;
}

// Works on its own copy of the list and keeps names that contain the trimmed text, ignoring case:
// " Pad " keeps "Soft pad two". Blank text keeps everything.
glimmerkey::hosting::PluginEntryList HostedPluginEditor::matchingSearch (glimmerkey::hosting::PluginEntryList list, const juce::String& text)
{
    const auto needle = text.trim().toLowerCase();
    if (needle.isNotEmpty())
        list.removeIf ([&needle] (const glimmerkey::hosting::PluginEntry& e) { return ! e.name.toLowerCase().contains (needle); });
    return list;
}

void HostedPluginEditor::refreshSynthList()
{
    const auto* scanner = actions.getScanner();
    const auto tierEntries = [scanner] (int tier) {
        return scanner != nullptr ? scanner->entriesInColumn (tier) : glimmerkey::hosting::PluginEntryList();
    };
    // Runs over tiers, not positions. The filter comes after the ordering, so a search can hide
    // the built-in synth too. Without a scanner the first column still gets that one row and the
    // others become empty.
    for (int tier = 0; tier < 4; ++tier)
        panels[(size_t) shownIndexOfTier (tier)]->setEntries (
            matchingSearch (tier == 0 ? mpeColumnOrder (tierEntries (0)) : tierEntries (tier), searchBox.getText()));
    syncScanButtons();
    layOutBrowser();
    repaint();
}

// Replaces an open guide with a new one that covers the whole view. Closing uses the same deferred
// removal as the deep scan dialog, because the close call comes from the guide itself.
void HostedPluginEditor::showSynthGuide (const juce::String& name, const juce::String& guideText)
{
    glimmerkey::uikit::removeAndDeleteLater (*this, guideDialog);
    guideDialog = std::make_unique<MpeGuideDialog> (preferences, themes, name, guideText);
    juce::Component::SafePointer<HostedPluginEditor> self (this);
    guideDialog->onClose = [self] {
        if (self != nullptr)
            glimmerkey::uikit::removeAndDeleteLater (*self, self->guideDialog);
    };
    addAndMakeVisible (*guideDialog);
    guideDialog->setBounds (0, 0, getWidth(), getHeight());
    if (isShowing())
        guideDialog->grabKeyboardFocus();
}

void HostedPluginEditor::showColumnMenu (const glimmerkey::hosting::PluginEntry& entry)
{
    const auto items = actions.columnMenu (entry);
    if (items.empty())
        return;
    juce::PopupMenu menu;
    for (const auto& item : items)
    {
        // Id 0 marks a heading. A popup menu reports 0 when it is dismissed, so no selectable item
        // may use it.
        if (item.id == 0)
            menu.addSectionHeader (item.text);
        else
        {
            if (item.id == 3)
                menu.addSeparator();
            menu.addItem (item.id, item.text, item.enabled, item.ticked);
        }
    }
    // The menu answers later, when the entry or the actions object may be gone: the name is
    // therefore copied and the object held weakly.
    juce::WeakReference<SynthBrowserActions> target (&actions);
    const auto name = entry.name;
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besidePoint (menu, juce::Desktop::getMousePosition(), this, 2), [target, name] (int chosen) {
        if (auto* a = target.get())
            a->applyColumnChoice (name, chosen);
    });
}

// The actions object owns the button state and this copies it, so it has to run after each action
// that may change that state.
void HostedPluginEditor::syncScanButtons()
{
    quickScanButton.setButtonText (actions.quickButton.text);
    quickScanButton.setEnabled (actions.quickButton.enabled);
    deepScanButton.setButtonText (actions.deepButton.text);
    deepScanButton.setEnabled (actions.deepButton.enabled);
}

void HostedPluginEditor::refreshFirstColumnOrScan()
{
    auto* scanner = actions.getScanner();
    // Nothing is loaded while the browser is out of sight or an editor is open.
    if (! isVisible() || ! browserVisible || pluginEditor != nullptr || scanner == nullptr)
        return;
    // The first look at the browser fills it from what the scanner knows, else from the last deep
    // scan's file (read on the scanner's worker: it may be large), else with a quick scan.
    if (column (0).getEntries().size() > 1)
        return;
    // One row in the first column is just the built-in synth, so it does not count as filled.
    // Entries the scanner already has are shown before any file or scan is considered.
    refreshSynthList();
    if (! scanner->hasEntries())
    {
        actions.loadCacheOrScan();
        syncScanButtons();
    }
}

//==============================================================================
HostedPluginEditor::BrowserCard HostedPluginEditor::browserCard() const
{
    // Sizes the card from the view and the UI scale. At scale 1, with a view of 1200 by 940 and a
    // headerMargin of 40, the width is 1040, x is 80 and the height is 820. Of the 64 spare pixels
    // two fifths (25) go above, so top is 73, toolbarY 127, columnsTop 163 and bottom 893.
    const float s = preferences.uiScaleFactor();
    const int W = getWidth(), H = getHeight() - headerMargin;
    BrowserCard c;
    c.width = juce::jmin ((int) (1040.0f * s), W - (int) (32.0f * s));
    c.x = (W - c.width) / 2;
    const int avail = H - (int) (16.0f * s);
    const int height = juce::jmin ((int) (820.0f * s), avail);
    c.top = headerMargin + juce::jmax (0, (avail - height) * 2 / 5) + (int) (8.0f * s);
    c.toolbarY = c.top + (int) (54.0f * s);
    c.columnsTop = c.toolbarY + (int) (36.0f * s);
    c.bottom = c.top + height;
    return c;
}

void HostedPluginEditor::layOutBrowser()
{
    const float s = preferences.uiScaleFactor();
    const auto c = browserCard();
    const int m = (int) (10.0f * s), h = (int) (26.0f * s);
    quickScanButton.setBounds (c.x, c.toolbarY, (int) (82.0f * s), h);
    deepScanButton.setBounds (c.x + (int) (86.0f * s), c.toolbarY, (int) (82.0f * s), h);
    helpButton.setBounds (c.x + (int) (172.0f * s), c.toolbarY, h, h);
    browseButton.setBounds (c.x + c.width - (int) (134.0f * s), c.toolbarY, (int) (100.0f * s), h);
    scanPathsButton.setBounds (c.x + c.width - (int) (30.0f * s), c.toolbarY, (int) (30.0f * s), h);
    const int searchX = helpButton.getRight() + m;
    // The search box takes what is left between the help and browse buttons. For a card at x 80
    // and 1040 wide, at scale 1, that is from 288 to 976. On a narrow card the minimum width wins
    // over the gap.
    searchBox.setBounds (searchX, c.toolbarY, juce::jmax ((int) (90.0f * s), browseButton.getX() - m - searchX), h);
    // Centres the text vertically: a font 12 high in a box of 26 gets a top indent of 7.
    searchBox.setIndents ((int) (8.0f * s), juce::jmax (0, (h - (int) std::ceil (searchBox.getFont().getHeight())) / 2));

    const int colW = (c.width - m) / 2;
    // The upper row gets 55 percent of the column area, its gap included. For 730 pixels, upper is
    // 401: the top panels are 391 high, the gap is 10 and the lower panels are 329.
    const int upper = (int) (0.55 * (c.bottom - c.columnsTop));
    panels[0]->setBounds (c.x, c.columnsTop, colW, upper - m);
    panels[1]->setBounds (c.x + colW + m, c.columnsTop, colW, upper - m);
    panels[2]->setBounds (c.x, c.columnsTop + upper, colW, c.bottom - c.columnsTop - upper);
    panels[3]->setBounds (c.x + colW + m, c.columnsTop + upper, colW, c.bottom - c.columnsTop - upper);
}

void HostedPluginEditor::paintBrowserHeader (juce::Graphics& g)
{
    const float s = preferences.uiScaleFactor();
    const auto c = browserCard();
    const juce::Rectangle<float> shadow ((float) c.x - 16.0f, (float) c.top - 14.0f, (float) c.width + 32.0f, (float) (c.bottom - c.top) + 28.0f);
    g.setColour (juce::Colour (0x30000000));
    g.fillRoundedRectangle (shadow, 6.0f);
    g.setColour (juce::Colour (0xff1f2937));
    g.drawRoundedRectangle (shadow.reduced (0.5f), 6.0f, 1.0f);

    const auto titleFont = glimmerkey::uikit::uiCondensedFontSemiBold (15.0f);
    const float a = titleFont.getStringWidthFloat ("//"), b = titleFont.getStringWidthFloat ("SYNTH BROWSER");
    // The two parts of the title differ in colour and are drawn separately, but centred as one.
    // Widths of 10 and 110 on a card at x 80, 1040 wide, put the first at 540 and the second at
    // 550.
    const float x = (float) c.x + ((float) c.width - (a + b)) / 2.0f;
    const float rowH = (float) (int) (26.0f * s);
    g.setFont (titleFont);
    g.setColour (themes.accent());
    // The few extra pixels of width keep rounding from cutting the text short with an ellipsis.
    g.drawText ("//", juce::Rectangle<float> (x, (float) c.top, a + 2.0f, rowH), juce::Justification::centredLeft);
    g.setColour (juce::Colour (0xfff1f5f9));
    g.drawText ("SYNTH BROWSER", juce::Rectangle<float> (x + a, (float) c.top, b + 4.0f, rowH), juce::Justification::centredLeft);
    g.setFont (glimmerkey::uikit::uiFont (12.0f));
    g.setColour (juce::Colour (0xffb0bec5));
    g.drawText ("Click any synth to load it. Click the ? button for a synth-specific guide.",
                juce::Rectangle<int> (c.x, c.top + (int) (28.0f * s), c.width, (int) (16.0f * s)), juce::Justification::centred);
}
