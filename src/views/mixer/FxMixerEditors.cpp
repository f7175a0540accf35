// The effect mixer's editors and pickers: effect editors docked in frames or floating in windows,
// the MIDI generator's window, and the searchable pickers that load effects and generators.
#include "views/mixer/FxEditorFrame.h"
#include "views/mixer/FxEditorWindow.h"
#include "views/mixer/FxMixerPanel.h"
#include "views/mixer/FxPickerPopup.h"

#include "hosting/FxChainControls.h"
#include "hosting/MidiGeneratorControls.h"
#include "hosting/PluginLoopEntries.h"
#include "hosting/scanner/PluginScannerControls.h"
#include "platform/FaultGuard.h"
#include "prefs/Preferences.h"
#include "uikit/KeepAbove.h"
#include "views/synth/DetachedSynthWindow.h"
#include "views/synth/EditorRetirement.h"

namespace
{
/** A new editor of the plug-in, or null when it has one already (a plug-in shows one editor at
    a time) or makes none. A plug-in that crashes making it is caught and shows nothing. */
std::unique_ptr<juce::Component> createEditorIfNoneActive (juce::AudioPluginInstance* instance)
{
    // createEditorIfNeeded() would hand back an editor that is already showing, and the caller
    // would then own it a second time. Stopping here makes sure that a returned editor is new and
    // has one owner.
    if (instance == nullptr || instance->getActiveEditor() != nullptr)
        return {};
    glimmerkey::hosting::PluginLoopEntries::watch(); // the editor puts the plug-in's descriptors on the loop
    juce::AudioProcessorEditor* editor = nullptr;
    const auto result = glimmerkey::platform::FaultGuard::run ([&] {
        if (instance->hasEditor())
            editor = instance->createEditorIfNeeded();
    });
    if (result.faulted)
        return {};
    return std::unique_ptr<juce::Component> (editor);
}

/** Catalogue names that mark a MIDI generator (chord and arpeggio tools). */
const char* const midiGeneratorKeywords[] = { "brisolette", "scaler",        "cthulhu",     "ripchord",  "instachord",
                                              "instacomposer", "chordjam",   "riffer",      "chordpotion", "phrasebox",
                                              "orb producer", "captain chords", "rapidcomposer", "harvest", "chord prism" };
} // namespace

FxMixerPanel::FxEditorFrame* FxMixerPanel::editorFrame (int slot) const noexcept
{
    // An index outside 0 to 3 gives null, so callers need no range check of their own.
    return juce::isPositiveAndBelow (slot, 4) ? editorFrames[(size_t) slot].get() : nullptr;
}

FxMixerPanel::FxEditorWindow* FxMixerPanel::editorWindow (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, 4) ? editorWindows[(size_t) slot].get() : nullptr;
}

juce::AudioPluginInstance* FxMixerPanel::slotPlugin (int slot) const
{
    // A non-null result also proves that the chain exists and the slot is in range. Other methods
    // rely on this and use sources.chain unchecked after testing the result.
    return sources.chain != nullptr && juce::isPositiveAndBelow (slot, 4) ? sources.chain->slotPlugin (slot) : nullptr;
}

void FxMixerPanel::openSlotEditor (int slot)
{
    auto* plugin = slotPlugin (slot);
    if (plugin == nullptr)
        return;
    // An editor that is already open, docked or floating, comes to the front instead of being made
    // again.
    if (auto* frame = editorFrame (slot))
    {
        frame->toFront (true);
        return;
    }
    if (auto* window = editorWindow (slot))
    {
        window->toFront (true);
        return;
    }
    // Nothing opens when the plug-in has no editor, is already showing one or crashed while making
    // it.
    if (auto editor = createEditorIfNoneActive (plugin))
        showEditorInFrame (slot, std::move (editor));
}

void FxMixerPanel::showEditorInFrame (int slot, std::unique_ptr<juce::Component> editor)
{
    // A hidden frame host is passed over in favour of the mixer's own parent.
    auto* parent = frameHost != nullptr && frameHost->isVisible() ? frameHost : getParentComponent();
    if (parent == nullptr || ! juce::isPositiveAndBelow (slot, 4))
        return; // the editor goes with `editor`
    const auto name = sources.chain != nullptr ? sources.chain->slotName (slot) : juce::String();
    // The callbacks can run after the panel is gone; the safe pointer is null by then and they do
    // nothing.
    juce::Component::SafePointer<FxMixerPanel> self (this);
    auto frame = std::make_unique<FxEditorFrame> (preferences, themes, 
        name, std::move (editor),
        [self, slot] {
            // The frame must not be deleted inside its own mouse handler.
            juce::MessageManager::callAsync ([self, slot] {
                if (self != nullptr)
                    self->closeEditorFrame (slot);
            });
        },
        [self, slot] {
            // Deferred for the same reason as closing: popOutEditor() deletes the frame whose
            // button was pressed.
            juce::MessageManager::callAsync ([self, slot] {
                if (self != nullptr)
                    self->popOutEditor (slot);
            });
        });
    frame->isMidiOn = [self, slot] { return self != nullptr && self->slotPlugin (slot) != nullptr && self->sources.chain->slotMidiInput (slot); };
    frame->onMidiToggle = [self, slot] (bool on) {
        if (self != nullptr && self->slotPlugin (slot) != nullptr)
            self->sources.chain->setSlotMidiInput (slot, on);
    };

    // Only visible siblings of at least 160 x 120 count as obstacles, so one of 150 x 400 may be
    // covered. The mixer panel counts too when it is a child of this parent and large enough.
    juce::Array<juce::Rectangle<int>> obstacles;
    for (auto* child : parent->getChildren())
        if (child != frame.get() && child->isVisible() && child->getWidth() >= 160 && child->getHeight() >= 120)
            obstacles.add (child->getBounds());
    frame->setTopLeftPosition (placeEffectFrame (slot, { frame->getWidth(), frame->getHeight() }, { parent->getWidth(), parent->getHeight() },
                                                 obstacles, preferences.uiScaleFactor()));
    // The slot owns the frame from here on, and a frame it still held would be deleted by this
    // assignment.
    editorFrames[(size_t) slot] = std::move (frame);
    auto& placed = *editorFrames[(size_t) slot];
    parent->addAndMakeVisible (placed);
    placed.toFront (true);
}

void FxMixerPanel::closeEditorFrame (int slot)
{
    if (juce::isPositiveAndBelow (slot, 4))
        editorFrames[(size_t) slot].reset();
}

void FxMixerPanel::popOutEditor (int slot)
{
    // This call arrives through the message queue, so the frame or the plug-in may have gone since
    // the click.
    auto* frame = editorFrame (slot);
    if (frame == nullptr || slotPlugin (slot) == nullptr)
        return;
    // Taken out before the frame is deleted on the next line, as the editor would otherwise be
    // deleted with it.
    auto editor = frame->releaseContent();
    editorFrames[(size_t) slot].reset();
    if (editor == nullptr)
        return;
    const auto name = sources.chain->slotName (slot);
    auto window = std::make_unique<FxEditorWindow> (preferences, themes, name, std::move (editor));
    auto* w = window.get();
    juce::Component::SafePointer<FxMixerPanel> self (this);
    // The window's close handling allows deleting it right there.
    window->onClose = [self, slot] {
        if (self != nullptr)
            self->editorWindows[(size_t) slot].reset();
    };
    auto& host = window->host();
    // The strip's flag and the setKeptAbove() call below must start out equal, because the pin
    // button flips the flag and passes on the result.
    host.pinned = true;
    // Deferred because redockEditor() deletes the window, and the strip in it, while the strip is
    // still handling the click.
    host.onRedock = [self, slot] {
        juce::MessageManager::callAsync ([self, slot] {
            if (self != nullptr)
                self->redockEditor (slot);
        });
    };
    // The raw pointer holds good: the window owns the strip that stores this callback, and moving
    // the unique_ptr into the array below does not move the window itself.
    host.onPinChanged = [w] (bool pinned) { glimmerkey::uikit::setKeptAbove (*w, pinned); };
    host.isMidiOn = [self, slot] { return self != nullptr && self->slotPlugin (slot) != nullptr && self->sources.chain->slotMidiInput (slot); };
    host.onMidiToggle = [self, slot] (bool on) {
        if (self != nullptr && self->slotPlugin (slot) != nullptr)
            self->sources.chain->setSlotMidiInput (slot, on);
    };
    // The title bar's height is added so that the strip and the editor keep their full height.
    window->centreWithSize (host.getWidth(), host.getHeight() + window->getTitleBarHeight());
    glimmerkey::uikit::setKeptAbove (*window, true);
    window->setVisible (true);
    window->toFront (true);
    editorWindows[(size_t) slot] = std::move (window);
}

void FxMixerPanel::redockEditor (int slot)
{
    auto* window = editorWindow (slot);
    if (window == nullptr)
        return;
    // Must come before the reset, since the window's destructor retires an editor it still holds.
    auto editor = window->releaseEditor();
    editorWindows[(size_t) slot].reset();
    // A slot that lost its plug-in meanwhile takes the editor with it.
    if (editor == nullptr || slotPlugin (slot) == nullptr)
        return;
    showEditorInFrame (slot, std::move (editor));
}

void FxMixerPanel::openMidiGenEditor()
{
    auto* generator = sources.generator;
    if (generator == nullptr || ! generator->isLoaded())
        return;
    if (midiGenWindow != nullptr)
    {
        midiGenWindow->toFront (true);
        return;
    }
    // Null when the generator's editor is already showing somewhere or cannot be made; no window
    // opens then.
    auto editor = createEditorIfNoneActive (generator->getPlugin());
    if (editor == nullptr)
        return;
    juce::Component::SafePointer<FxMixerPanel> self (this);
    // Deferred because closeMidiGenWindow() deletes the window that makes this call.
    midiGenWindow = std::make_unique<GenFloatWindow> (generator->getName(), [self] {
        juce::MessageManager::callAsync ([self] {
            if (self != nullptr)
                self->closeMidiGenWindow();
        });
    });
    // Read before the move on the next line, which leaves `editor` null. A small editor of 100 x
    // 80 still gets a window of 220 x 120.
    const int w = juce::jmax (220, editor->getWidth()), h = juce::jmax (120, editor->getHeight());
    midiGenEditor = std::move (editor);
    // The panel keeps ownership of the editor, so closeMidiGenWindow() has to detach it from the
    // window before letting it go.
    midiGenWindow->setContentNonOwned (midiGenEditor.get(), true);
    midiGenWindow->centreWithSize (w, h);
    midiGenWindow->setVisible (true);
}

void FxMixerPanel::closeMidiGenWindow()
{
    // Order matters: the window drops its pointer to the editor, then the editor is retired, then
    // the window is deleted. Also called when the generator is removed with no window open.
    if (midiGenWindow != nullptr)
        midiGenWindow->clearContentComponent();
    plugin_window::retireHostedEditor (std::move (midiGenEditor));
    midiGenWindow.reset();
}

//==============================================================================
void FxMixerPanel::browseForPlugin (const juce::String& title, std::function<void (const juce::File&)> then)
{
    if (! sources.choosePluginFile)
        return;
    juce::Component::SafePointer<FxMixerPanel> self (this);
    sources.choosePluginFile (title, [self, then = std::move (then)] (const juce::File& file) {
        // A cancelled chooser, which gives an empty path, ends here. As `then` runs just while the
        // panel exists, the functions the pickers pass in use `self` without testing it again.
        if (self != nullptr && file.getFullPathName().isNotEmpty())
            then (file);
    });
}

std::unique_ptr<FxMixerPanel::FxPickerPopup> FxMixerPanel::makeEffectPicker (int slot)
{
    std::vector<FxPickerPopup::Item> items;
    bool scanned = false;
    // Both the function and the scanner it returns may be missing; the picker then opens with an
    // empty list and can still browse.
    if (auto* scanner = sources.scanner ? sources.scanner() : nullptr)
    {
        auto all = scanner->entries();
        const auto offered = [&] {
            for (const auto& e : all)
                if (e.tier == 2 || e.tier == 3)
                    return true;
            return false;
        };
        // The cache is loaded only when the current entries hold nothing of tier 2 or 3. `all` is
        // a copy, so it has to be read again afterwards.
        if (! offered() && scanner->loadScanResultsCache())
            all = scanner->entries();
        // Two passes put tier 2 before tier 3 and keep the scanner's order within each: tiers 3,
        // 2, 1, 3 come out as the second, first and fourth entry, and the third is dropped.
        for (const int column : { 2, 3 })
            for (const auto& e : all)
                if (e.tier == column)
                    items.push_back ({ e.name, e.path, column == 2 });
        scanned = scanner->hasDeepScanResults();
    }
    auto popup = std::make_unique<FxPickerPopup> (preferences, themes, std::move (items), scanned);
    juce::Component::SafePointer<FxMixerPanel> self (this);
    popup->onPick = [self, slot] (const juce::File& file) {
        if (self != nullptr)
            self->loadEffectIntoSlot (slot, file);
    };
    popup->onBrowse = [self, slot] {
        if (self != nullptr)
            self->browseForPlugin ("Load Effect", [self, slot] (const juce::File& file) { self->loadEffectIntoSlot (slot, file); });
    };
    return popup;
}

juce::Array<std::pair<juce::String, juce::String>> FxMixerPanel::midiGeneratorCandidates() const
{
    juce::Array<std::pair<juce::String, juce::String>> found;
    auto* scanner = sources.scanner ? sources.scanner() : nullptr;
    if (scanner == nullptr)
        return found;
    auto all = scanner->entries();
    // Unlike the effect picker, this loads the cache only when there are no entries of any tier.
    if (all.isEmpty() && scanner->loadScanResultsCache())
        all = scanner->entries();
    for (const auto& e : all)
    {
        // The keywords are lower case and match anywhere in the name, so "My Harvest" is found by
        // "harvest".
        const auto lower = e.name.toLowerCase();
        for (const char* keyword : midiGeneratorKeywords)
            if (lower.contains (keyword))
            {
                // Duplicates are judged by path: two entries of one name at different paths are
                // both listed.
                const bool known = std::any_of (found.begin(), found.end(), [&] (const auto& c) { return c.second == e.path; });
                // Listed entries can outlive their files, so the path is checked on disk as well.
                if (e.path.isNotEmpty() && juce::File (e.path).exists() && ! known)
                    found.add ({ e.name, e.path });
                // One matching keyword is enough; the rest need no test.
                break;
            }
    }
    return found;
}

std::unique_ptr<FxMixerPanel::FxPickerPopup> FxMixerPanel::makeMidiGeneratorPicker()
{
    std::vector<FxPickerPopup::Item> items;
    for (const auto& c : midiGeneratorCandidates())
        items.push_back ({ c.first, c.second, true });
    auto* scanner = sources.scanner ? sources.scanner() : nullptr;
    auto popup = std::make_unique<FxPickerPopup> (preferences, themes, std::move (items), scanner != nullptr && scanner->hasDeepScanResults());
    popup->noun = "MIDI generators";
    juce::Component::SafePointer<FxMixerPanel> self (this);
    popup->onPick = [self] (const juce::File& file) {
        if (self != nullptr)
            self->loadMidiGenerator (file);
    };
    popup->onBrowse = [self] {
        if (self != nullptr)
            self->browseForPlugin ("Load MIDI Generator", [self] (const juce::File& file) { self->loadMidiGenerator (file); });
    };
    return popup;
}

void FxMixerPanel::launchPicker (std::unique_ptr<FxPickerPopup> popup, juce::Rectangle<float> area)
{
    // Inside the window the mixer floats in (a plug-in's window is often small, and a box of its
    // own on the desktop ran past its edge and took the focus away from it): no taller than the
    // window leaves room for.
    auto* window = getTopLevelComponent();
    // With no parent, the top-level component is the panel itself. The picker then opens on the
    // desktop, which takes screen coordinates and a null parent.
    if (window == nullptr || window == this)
    {
        juce::CallOutBox::launchAsynchronously (std::move (popup), localAreaToGlobal (area.getSmallestIntegerContainer()), nullptr);
        return;
    }
    // At scale 1 a window 400 high leaves 376 for the picker. The floor of 120 keeps it usable in
    // a very low window.
    const int room = juce::jmax (120, window->getHeight() - (int) (24.0f * preferences.uiScaleFactor()));
    if (popup->getHeight() > room)
        popup->setSize (popup->getWidth(), room);
    // Inside a window the call-out box expects the anchor in that window's coordinates, not the
    // panel's.
    juce::CallOutBox::launchAsynchronously (std::move (popup), window->getLocalArea (this, area.getSmallestIntegerContainer()), window);
}

void FxMixerPanel::openEffectPicker (int slot)
{
    // The anchor rectangles come from the layout, which must be current before one is read. The
    // clamp protects just the array index; the picker still gets the slot as passed.
    updateLayout();
    launchPicker (makeEffectPicker (slot), areas.stripAreas[(size_t) juce::jlimit (0, 3, slot)]);
}

void FxMixerPanel::showMidiGeneratorPicker()
{
    updateLayout();
    launchPicker (makeMidiGeneratorPicker(), areas.midiGenArea);
}
