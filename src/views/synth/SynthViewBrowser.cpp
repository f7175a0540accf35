#include "views/synth/HostedPluginEditor.h"

#include "uikit/ConfirmDialog.h"
#include "uikit/RemoveAndDeleteLater.h"
#include "views/routing/MpeGuideDialog.h"

namespace
{
const char* const columnTitles[] = { "MPE COMPATIBLE", "BASIC MIDI ONLY", "NOT COMPATIBLE / EFFECTS", "UNKNOWN" };
constexpr int toolbarHeight = 34;
} // namespace

void HostedPluginEditor::constructBrowser()
{
    searchBox.setTextToShowWhenEmpty ("Search plugins...", juce::Colours::white.withAlpha (0.4f));
    searchBox.onTextChange = [this] { refreshSynthList(); };
    searchBox.onEscapeKey = [this] {
        searchBox.clear(); // its undo history goes too
        searchBox.repaint();
        refreshSynthList();
    };
    quickScanButton.onClick = [this] { startPluginScan (true); };
    deepScanButton.onClick = [this] { confirmDeepScan(); };
    helpButton.setTooltip ("Synth Browser Help");
    helpButton.onClick = [this] {
        if (onHelp)
            onHelp();
    };
    browseButton.onClick = [this] {
        if (onBrowse)
            onBrowse();
    };
    scanPathsButton.setTooltip ("Settings - manage VST scan paths");
    scanPathsButton.onClick = [this] {
        if (onScanPaths)
            onScanPaths();
    };
    for (auto* c : std::initializer_list<juce::Component*> { &searchBox, &quickScanButton, &deepScanButton, &helpButton,
                                                             &browseButton, &scanPathsButton })
        addChildComponent (c);

    for (size_t tier = 0; tier < columns.size(); ++tier)
    {
        auto list = std::make_unique<SynthListBox> (columnTitles[tier]);
        list->onEntryChosen = [this] (const juce::File& file) { actions.chooseBrowserEntry (file.getFullPathName()); };
        list->onShowGuide = [this] (const juce::String& name, const juce::String& note) {
            const auto* scanner = actions.getScanner();
            const auto guide = scanner != nullptr ? scanner->guideTextFor (name) : juce::String();
            showSynthGuide (name, guide.isNotEmpty() ? guide : note);
        };
        list->onEntryRightClicked = [this] (const glimmerkey::hosting::PluginEntry& entry) { showColumnMenu (entry); };
        addChildComponent (*list);
        columns[tier] = std::move (list);
    }

    actions.refreshSynthList = [this] { refreshSynthList(); };
    actions.onBuiltInSynth = [this] {
        if (onBuiltInSynthChosen)
            onBuiltInSynthChosen();
    };
    actions.onBuiltInSampler = [this] {
        if (onBuiltInSamplerChosen)
            onBuiltInSamplerChosen();
    };
    actions.onPluginFileChosen = [this] (const juce::File& file) {
        if (onPluginFileChosen)
            onPluginFileChosen (file);
    };
    setBrowserVisible (true);
}

void HostedPluginEditor::setBrowserVisible (bool shouldShow)
{
    browserVisible = shouldShow;
    for (auto* c : std::initializer_list<juce::Component*> { &searchBox, &quickScanButton, &deepScanButton, &helpButton,
                                                             &browseButton, &scanPathsButton })
        c->setVisible (shouldShow);
    for (auto& list : columns)
        list->setVisible (shouldShow);
    if (shouldShow)
        layOutBrowser();
    repaint();
}

void HostedPluginEditor::setScanner (glimmerkey::hosting::PluginScanner* scanner)
{
    actions.setScanner (scanner);
}

void HostedPluginEditor::startPluginScan (bool force)
{
    actions.startPluginScan (force);
    syncScanButtons();
}

void HostedPluginEditor::confirmDeepScan()
{
    if (actions.getScanner() == nullptr || actions.deepScanRunning)
        return;
    glimmerkey::uikit::removeAndDeleteLater (*this, confirmDialog);
    confirmDialog = std::make_unique<glimmerkey::uikit::ConfirmDialog> (
        "Deep Scan?", "Searches every VST3 directory for installed plugins. On a large collection this can take a few minutes.",
        "Scan", 0, "Cancel");
    juce::Component::SafePointer<HostedPluginEditor> self (this);
    confirmDialog->onResult = [self] (bool yes) {
        if (self == nullptr)
            return;
        glimmerkey::uikit::removeAndDeleteLater (*self, self->confirmDialog);
        self->actions.finishDeepScanConfirm (yes);
        self->syncScanButtons();
    };
    addAndMakeVisible (*confirmDialog);
    confirmDialog->setBounds (getLocalBounds());
    if (isShowing())
        confirmDialog->grabKeyboardFocus();
}

void HostedPluginEditor::refreshSynthList()
{
    const auto filter = searchBox.getText().trim().toLowerCase();
    const auto* scanner = actions.getScanner();
    for (int tier = 0; tier < (int) columns.size(); ++tier)
    {
        glimmerkey::hosting::PluginEntryList shown;
        if (tier == 0)
            shown.add ({ "Glimmerkey Synth", "", 0, "Built in: fully MPE compatible", false });
        if (scanner != nullptr)
            shown.addArray (scanner->entriesInColumn (tier));
        if (filter.isNotEmpty())
            shown.removeIf ([&filter] (const glimmerkey::hosting::PluginEntry& e) { return ! e.name.toLowerCase().contains (filter); });
        columns[(size_t) tier]->setEntries (std::move (shown));
    }
    syncScanButtons();
    layOutBrowser();
    repaint();
}

void HostedPluginEditor::showSynthGuide (const juce::String& name, const juce::String& guideText)
{
    glimmerkey::uikit::removeAndDeleteLater (*this, guideDialog);
    guideDialog = std::make_unique<MpeGuideDialog> (name, guideText);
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
        if (item.id == 0)
            menu.addSectionHeader (item.text);
        else
        {
            if (item.id == 3)
                menu.addSeparator();
            menu.addItem (item.id, item.text, item.enabled, item.ticked);
        }
    }
    juce::WeakReference<SynthBrowserActions> target (&actions);
    const auto name = entry.name;
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [target, name] (int chosen) {
        if (auto* a = target.get())
            a->applyColumnChoice (name, chosen);
    });
}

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
    if (! isVisible() || ! browserVisible || pluginEditor != nullptr || scanner == nullptr)
        return;
    // The first look at the browser fills it from what the scanner knows, else from the last deep
    // scan's file (read on the scanner's worker: it may be large), else with a quick scan.
    if (column (0).getEntries().size() > 1)
        return;
    refreshSynthList();
    if (! scanner->hasEntries())
    {
        actions.loadCacheOrScan();
        syncScanButtons();
    }
}

//==============================================================================
void HostedPluginEditor::layOutBrowser()
{
    auto area = getLocalBounds().withTrimmedTop (headerMargin).reduced (8);
    auto bar = area.removeFromTop (toolbarHeight);
    area.removeFromTop (6);
    scanPathsButton.setBounds (bar.removeFromRight (60).reduced (2));
    browseButton.setBounds (bar.removeFromRight (90).reduced (2));
    helpButton.setBounds (bar.removeFromRight (34).reduced (2));
    deepScanButton.setBounds (bar.removeFromRight (100).reduced (2));
    quickScanButton.setBounds (bar.removeFromRight (100).reduced (2));
    searchBox.setBounds (bar.reduced (2));
    const int width = area.getWidth() / (int) columns.size();
    for (auto& list : columns)
        list->setBounds (area.removeFromLeft (width).reduced (3, 0));
}
