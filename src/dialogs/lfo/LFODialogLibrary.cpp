// The LFO dialog's files: presets (list, save, load, the card panel), the saved-shape library
// and wave-file import and export. A file that cannot be used changes nothing and says why in
// the dialog's help line.
#include "dialogs/lfo/LFODialog.h"

#include "engines/FactoryLfoShapes.h"
#include "dialogs/lfo/LfoCurveJson.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::dialogs
{
namespace
{
/** One row of the saved-shape menu: thumbnail, name and a delete cross at the right. */
class SavedShapeRow : public juce::PopupMenu::CustomComponent
{
public:
    // Automatic triggering is switched off so that mouseUp can run the delete action before the
    // menu closes.
    SavedShapeRow (juce::String rowName, juce::Image rowThumbnail, std::function<void()> deleteAction)
        : juce::PopupMenu::CustomComponent (false), name (std::move (rowName)), thumbnail (std::move (rowThumbnail)),
          onDelete (std::move (deleteAction))
    {
    }

    juce::String name;
    juce::Image thumbnail;
    // Runs before the row triggers its item. The action passed in by buildShapeLibraryMenu raises
    // the flag that tells the menu callback to reopen rather than apply the shape.
    std::function<void()> onDelete;
    bool deleteHovered = false;

    void getIdealSize (int& w, int& h) override
    {
        w = 214;
        h = 24;
    }

    void mouseMove (const juce::MouseEvent& e) override
    {
        const bool over = inDeleteArea (e.getPosition());
        // Repaints only when the pointer crosses the edge of the delete area, not on each pixel of
        // movement.
        if (over != deleteHovered)
        {
            deleteHovered = over;
            repaint();
        }
    }

    void mouseExit (const juce::MouseEvent&) override
    {
        deleteHovered = false;
        repaint();
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        // JUCE sends the release to the component that took the press, even when the pointer has
        // left it. The full bounds test in inDeleteArea keeps such a release from deleting.
        if (inDeleteArea (e.getPosition()) && onDelete)
            onDelete();
        // The row triggers its own item (automatic triggering is off); outside a menu there is none.
        if (getParentComponent() != nullptr)
            triggerMenuItem();
    }

    void paint (juce::Graphics& g) override
    {
        // The delete area is 26 pixels wide, or the whole row if that is narrower. inDeleteArea
        // uses the same measure, so the two must change together.
        const int W = getWidth(), H = getHeight(), del = juce::jmin (W, 26);
        const bool lit = isItemHighlighted() || isMouseOver (true);
        if (lit)
        {
            g.setColour (juce::Colour (0x22ffffff));
            g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (W - 2, 0), (float) juce::jmax (H - 2, 0), 3.0f);
        }
        g.drawImageWithin (thumbnail, 5, 1, 56, H - 2, juce::RectanglePlacement::centred);
        g.setColour (lit ? juce::Colours::white : juce::Colour (0xffcbd5e1));
        g.setFont (uikit::uiFont (12.0f));
        g.drawText (name, 68, 0, juce::jmax (W - del - 72, 10), H, juce::Justification::centredLeft, true);
        if (! lit)
            return;
        // At the ideal 214 by 24 the area starts at 188, and the cross spans x 197 to 205 and y 9
        // to 15.
        const float L = (float) (W - del), dx = (float) juce::jmax (del - 18, 0), dy = (float) juce::jmax (H - 18, 0);
        g.setColour (juce::Colour (deleteHovered ? 0xfff87171 : 0xff64748b));
        g.drawLine (L + 9, 9, L + 9 + dx, dy + 9, 1.4f);
        g.drawLine (L + 9, dy + 9, L + 9 + dx, 9, 1.4f);
    }

private:
    bool inDeleteArea (juce::Point<int> p) const
    {
        return p.x >= getWidth() - juce::jmin (getWidth(), 26) && p.x < getWidth() && p.y >= 0 && p.y < getHeight();
    }
};

// Shape rows take ids from 1 upwards and a dismissed menu returns 0, so these fixed ids must stay
// clear of both.
constexpr int importItem = 9001, exportItem = 9002, noShapesItem = -1;
} // namespace

// Fills the box with ids counted from 100 in folder order. rebuildPresetPanel counts the same way,
// which lets a card's id select its item here.
void LFODialog::refreshPresetList()
{
    const int selected = presetBox.getSelectedId();
    presetBox.clear (juce::dontSendNotification);
    int id = 100;
    for (const auto& file : listLfoPresetFiles (lfoPresetsFolder (libraryRoot)))
    {
        const auto name = lfoPresetName (file);
        if (name.isNotEmpty())
            presetBox.addItem (name, id);
        // Counts a file even when its name is empty and it gets no item; otherwise later ids would
        // drift away from the card ids.
        ++id;
    }
    if (selected >= 1)
        presetBox.setSelectedId (selected, juce::dontSendNotification);
}

// Gathers the state a preset stores. applyPresetSettings is its counterpart, though it does not
// restore noteBeats.
LfoPreset LFODialog::presetFromControls() const
{
    LfoPreset p;
    p.cycles = cyclesSlider.getValue();
    p.depth = depthSlider.getValue();
    p.noteBeats = noteBeats;
    p.tiedEndpoints = shapeCanvas.linkEnds;
    p.perpMode = perpMode;
    p.speedAnchor = speedAnchor;
    p.shape = shapeCanvas.points;
    p.depthEnv = depthCanvas.points;
    p.speedEnv = speedCanvas.points;
    return p;
}

void LFODialog::savePreset()
{
    // Held in a member because the chooser must outlive this call: launchAsync returns at once,
    // and destroying the chooser would end the dialog.
    chooser = std::make_unique<juce::FileChooser> ("Save LFO Preset", lfoPresetsFolder (libraryRoot), "*.gklfop", true);
    const std::weak_ptr<bool> living = alive;
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting,
                          [this, living] (const juce::FileChooser& fc) {
                              // The dialog may have closed while the chooser was open: write nothing then.
                              if (living.expired() || fc.getResult().getFullPathName().isEmpty())
                                  return;
                              savePresetTo (fc.getResult());
                          });
}

// Settles the extension first, then asks only where the file chooser could not have. Choosing
// "wobble" when wobble.gklfop exists needs a question here, since the chooser saw only the bare
// name.
void LFODialog::writeAfterAsking (const juce::File& chosen, const juce::String& extension, std::function<void (const juce::File&)> write)
{
    const auto target = chosen.withFileExtension (extension);
    // An unchanged name was already covered by the chooser's own overwrite warning, and a free
    // name needs no question.
    if (target == chosen || ! target.existsAsFile())
    {
        write (target);
        return;
    }
    // The question may be answered after the dialog is gone, and the write actions capture the
    // dialog itself, so they run only while it lives.
    juce::Component::SafePointer<LFODialog> self (this);
    const auto replace = [self, target, write] {
        if (self != nullptr)
            write (target);
    };
    // When set, this hook takes over the question and calls the given function to confirm.
    if (askToReplace)
    {
        askToReplace (target, replace);
        return;
    }
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Replace file?",
                                        "\"" + target.getFileName() + "\" already exists. Replace it?", "Replace", "Cancel", this,
                                        juce::ModalCallbackFunction::create ([replace] (int result) {
                                            if (result == 1)
                                                replace();
                                        }));
}

void LFODialog::savePresetTo (const juce::File& chosen)
{
    writeAfterAsking (chosen, ".gklfop", [this] (const juce::File& target) {
        // Success stores an empty message, which also clears an earlier error from the help line.
        fileMessage = writeLfoPresetFile (target, presetFromControls()) ? juce::String() : "The preset could not be written.";
        refreshPresetList();
        repaint();
    });
}

void LFODialog::applyPreset (int id)
{
    if (id <= 0)
        return;
    loadPresetFile (id);
    // Renders explicitly because a slider already at the preset's value sends no change
    // notification, while the curves may still differ.
    updateCyclesLabel();
}

// Copies a preset that has already been read into the controls. It does not render, so callers
// follow it with updateCyclesLabel.
void LFODialog::applyPresetSettings (const LfoPreset& preset)
{
    cyclesSlider.setValue (preset.cycles, juce::sendNotificationAsync);
    depthSlider.setValue (preset.depth, juce::sendNotificationAsync);
    shapeCanvas.linkEnds = preset.tiedEndpoints;
    perpMode = preset.perpMode;
    // A stored anchor outside 0 to 2 is clamped, for instance 7 becomes 2. Where the anchor choice
    // is disabled the value is 0 whatever the preset says.
    speedAnchor = speedAnchorEnabled ? juce::jlimit (0, 2, preset.speedAnchor) : 0;
    // An empty shape keeps the current one, whereas an empty depth or speed curve is replaced by
    // the flat shape, so no old envelope lingers under the new preset.
    if (! preset.shape.empty())
        shapeCanvas.setPoints (preset.shape);
    depthCanvas.setPoints (preset.depthEnv.empty() ? engines::lfoShapeFlat() : preset.depthEnv);
    speedCanvas.setPoints (preset.speedEnv.empty() ? engines::lfoShapeFlat() : preset.speedEnv);
}

bool LFODialog::loadPresetFile (int id)
{
    // The id is only a position in the box; the item's text leads to the file.
    const auto name = presetBox.getItemText (presetBox.indexOfItemId (id));
    return loadPresetFile (lfoPresetsFolder (libraryRoot).getChildFile (name + ".gklfop"));
}

bool LFODialog::loadPresetFile (const juce::File& file)
{
    const auto read = readLfoPresetFile (file);
    // Returns before any control is touched, so a failed read leaves the current settings whole.
    if (! read.preset)
    {
        fileMessage = "Preset \"" + lfoPresetName (file) + "\" not loaded: " + read.error;
        repaint();
        return false;
    }
    fileMessage = {};
    applyPresetSettings (*read.preset);
    repaint();
    return true;
}

void LFODialog::setPresetPanelOpen (bool open)
{
    presetPanelOpen = open;
    // The open panel takes every press (outside it closes it) and the wheel: a transparent
    // shield over the children hands them to the dialog.
    panelShield.setBounds (getLocalBounds());
    panelShield.setVisible (open);
    // Raised above the other children without taking the keyboard focus.
    if (open)
        panelShield.toFront (false);
}

// Toggles the panel. Only opening reads the folder; closing keeps the old entries until the next
// opening replaces them.
void LFODialog::rebuildPresetPanel()
{
    setPresetPanelOpen (! presetPanelOpen);
    if (! presetPanelOpen)
    {
        repaint();
        return;
    }
    // The list and the cards number the folder as it is now, so a card's id names its file.
    refreshPresetList();
    presetEntries.clear();
    int id = 100;
    for (const auto& file : listLfoPresetFiles (lfoPresetsFolder (libraryRoot)))
    {
        PresetEntry entry;
        entry.id = id++;
        entry.name = lfoPresetName (file);
        entry.file = file;
        const auto read = readLfoPresetFile (file);
        // An unreadable file still gets a card: its thumbnail comes from a default preset and its
        // summary carries the error.
        const auto preset = read.preset.value_or (LfoPreset {});
        entry.summary = read.preset ? lfoPresetSummary (preset) : "Unreadable: " + read.error;
        entry.thumbnail = buildPresetThumbnail (preset);
        presetEntries.push_back (std::move (entry));
    }
    presetScroll = 0.0f;
    repaint();
}

// Returns true when a card was pressed, even if its file was refused. A press outside closes the
// panel, and one inside that misses the cards leaves it open.
bool LFODialog::pressPresetPanel (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (! presetPanelBounds.contains (p))
    {
        setPresetPanelOpen (false);
        repaint();
        return false;
    }
    // Undoes the scroll and the 8 pixel margin of paintPresetPanel. In a panel 316 wide,
    // unscrolled, a press at 215, 75 from its corner gives column 207 / 100 = 2 and row 67 / 60 =
    // 1, so index 5.
    const int yInGrid = p.y + (int) presetScroll - presetPanelBounds.getY() - 8;
    const int G = (presetPanelBounds.getWidth() - 16) / 3;
    const int column = juce::jlimit (0, 2, (p.x - presetPanelBounds.getX() - 8) / juce::jmax (G, 1));
    const int index = 3 * (yInGrid / 60) + column;
    // The negative test is needed because integer division rounds towards zero, and a press in the
    // top margin would otherwise count as the first row.
    if (yInGrid < 0 || index >= (int) presetEntries.size())
    {
        repaint();
        return false;
    }
    presetBox.setSelectedId (presetEntries[(size_t) index].id, juce::dontSendNotification);
    // Loads by the entry's own file; the silent selection above only updates the name shown.
    loadPresetFile (presetEntries[(size_t) index].file);
    updateCyclesLabel();
    setPresetPanelOpen (false);
    repaint();
    return true;
}

void LFODialog::writeShapeFile()
{
    const auto file = nextShapeFile (shapeLibraryFolder (libraryRoot), activeTab);
    // The namespace is spelled out because this method hides the free function of the same name.
    // The last argument marks curves from the DEPTH and SPEED tabs.
    dialogs::writeShapeFile (file, activeCanvas().points, activeTab != 0);
}

void LFODialog::applySavedShape (const SavedShapeEntry& entry)
{
    auto& canvas = activeCanvas();
    // A shape may have been saved on a tab with another value range, so it is converted to the
    // range of the tab now open.
    canvas.setPoints (convertSavedShape (entry.points, entry.range01, activeTab != 0, canvas.rangeMin, canvas.rangeMax));
    if (activeTab == 0)
        selectShapeButton (-1);
    updateCyclesLabel();
}

// The entries are copied into the callback, so the returned id still indexes the list the menu was
// built from, even if the folder has changed meanwhile.
void LFODialog::showShapeLibrary()
{
    const auto entries = listSavedShapes (shapeLibraryFolder (libraryRoot));
    // Shared because the rows set it and the callback reads it, both after this function has
    // returned.
    auto reopen = std::make_shared<bool> (false);
    auto menu = buildShapeLibraryMenu (entries, reopen);
    juce::Component::SafePointer<LFODialog> self (this);
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, savedButton), [self, entries, reopen] (int result) {
        if (self == nullptr)
            return;
        // Checked before the result: a deleted row also triggers its item, and its id would
        // otherwise apply the shape just removed.
        if (*reopen)
        {
            juce::MessageManager::callAsync ([self] {
                if (self != nullptr)
                    self->showShapeLibrary();
            });
            return;
        }
        self->handleShapeLibraryChoice (result, entries);
    });
}

juce::PopupMenu LFODialog::buildShapeLibraryMenu (const std::vector<SavedShapeEntry>& entries, std::shared_ptr<bool> reopen)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&houseLook);
    if (entries.empty())
        menu.addItem (noShapesItem, "No saved shapes yet", false);
    juce::Component::SafePointer<LFODialog> self (this);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto file = entries[i].file;
        auto row = std::make_unique<SavedShapeRow> (entries[i].name, makeShapeThumbnail (entries[i].points, entries[i].range01, themes.accent()),
                                                    [self, file, reopen] {
                                                        *reopen = true;
                                                        // A shape that cannot go to the trash stays: nothing is
                                                        // deleted for good without a way back.
                                                        if (! trashSavedShape (file) && self != nullptr)
                                                        {
                                                            self->fileMessage = "\"" + file.getFileNameWithoutExtension()
                                                                                + "\" could not be moved to the trash and was kept.";
                                                            self->repaint();
                                                        }
                                                    });
        // Ids start at 1 since JUCE reports 0 for a menu closed without a choice.
        menu.addCustomItem ((int) i + 1, std::move (row), nullptr, entries[i].name);
    }
    menu.addSeparator();
    menu.addItem (importItem, "Import shape from file...");
    menu.addItem (exportItem, "Export current shape...");
    return menu;
}

void LFODialog::handleShapeLibraryChoice (int result, const std::vector<SavedShapeEntry>& entries)
{
    // Ids map back to entries by subtracting one. Anything that is neither a shape, import nor
    // export, such as a dismissal, ends without effect.
    if (result >= 1 && result <= (int) entries.size())
    {
        applySavedShape (entries[(size_t) result - 1]);
        return;
    }
    if (result != importItem && result != exportItem)
        return;
    const bool importing = result == importItem;
    chooser = std::make_unique<juce::FileChooser> (importing ? "Import Waveform" : "Export Waveform", lfoPresetsFolder (libraryRoot),
                                                   "*.gkwav", true);
    const auto flags = importing ? juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                                 : juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                       | juce::FileBrowserComponent::warnAboutOverwriting;
    const std::weak_ptr<bool> living = alive;
    chooser->launchAsync (flags, [this, living, importing] (const juce::FileChooser& fc) {
        if (living.expired() || fc.getResult().getFullPathName().isEmpty())
            return;
        if (importing)
            importWaveFile (fc.getResult());
        else
            exportWaveTo (fc.getResult());
    });
}

void LFODialog::exportWaveTo (const juce::File& chosen)
{
    writeAfterAsking (chosen, ".gkwav", [this] (const juce::File& target) { exportWaveFile (target); });
}

bool LFODialog::importWaveFile (const juce::File& file)
{
    const auto read = readWaveFile (file);
    if (! read.ok())
    {
        fileMessage = "Waveform not imported: " + read.error;
        repaint();
        return false;
    }
    fileMessage = {};
    activeCanvas().setPoints (read.points);
    // The shape buttons belong to the SHAPE tab, so an import into DEPTH or SPEED leaves their
    // highlight alone.
    if (activeTab == 0)
        selectShapeButton (-1);
    updateCyclesLabel();
    repaint();
    return true;
}

bool LFODialog::exportWaveFile (const juce::File& file)
{
    const bool ok = writeWaveFile (file, activeCanvas().points);
    fileMessage = ok ? juce::String() : "The waveform could not be written.";
    repaint();
    return ok;
}
} // namespace glimmerkey::dialogs
