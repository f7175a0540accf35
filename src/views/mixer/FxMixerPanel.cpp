/*
 * Connects the mixer panel to its sources and handles its size, position, paint data and plug-in
 * loads. A 33 ms timer calls tick, which compares the chain's change counter with the last values
 * seen, resizes or repaints when they differ, and steps the meter. Painting recomputes the areas
 * and hands the painter a freshly read FxMixerView. Loads finish in callbacks that may arrive
 * after the panel is gone, so those hold guarded pointers. The callbacks installed on the chain
 * and the generator have to be cleared before sources changes or the panel is destroyed.
 */
#include "views/mixer/FxMixerPanel.h"

#include "hosting/FxChainControls.h"
#include "hosting/HostedSynthControls.h"
#include "hosting/MidiGeneratorControls.h"
#include "hosting/scanner/PluginScannerControls.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "processor/OutputMonitors.h"
#include "views/mixer/FxEditorFrame.h"
#include "views/mixer/FxEditorWindow.h"
#include "views/mixer/FxMixerPainter.h"
#include "views/mixer/FxPickerPopup.h"
#include "views/synth/DetachedSynthWindow.h"

#include <utility>

namespace
{
constexpr juce::uint32 noticeMs = 12000;
} // namespace

FxMixerPanel::FxMixerPanel (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore)
{
    startTimer (33);
}

FxMixerPanel::~FxMixerPanel()
{
    // The chain and the generator must never call into a panel being destroyed.
    removeCallbacks();
    stopTimer();
    closeMidiGenWindow();
    for (auto& w : editorWindows)
        w.reset();
    // The editors just closed are deleted from a message and hold their plug-ins until then,
    // however soon the processor closes after its window.
    for (auto& f : editorFrames)
        f.reset();
}

// Works on whatever sources holds at the moment, so it has to run before sources is overwritten.
// Otherwise the old chain and generator would keep callbacks into this panel.
void FxMixerPanel::removeCallbacks()
{
    if (sources.chain != nullptr)
    {
        sources.chain->setSlotNotices (nullptr, nullptr);
    }
    if (sources.generator != nullptr)
        sources.generator->setOnClosing ({});
}

void FxMixerPanel::setSources (const FxMixerSources& newSources)
{
    removeCallbacks();
    sources = newSources;
    // The closing callback captures a plain this, which stays valid because removeCallbacks clears
    // it before the panel goes. The missing callback needs a weak reference instead: its message
    // can still be queued when the panel is deleted, and clearing the callback does not recall it.
    if (sources.chain != nullptr)
    {
        // A slot's editor window and frame go before its plug-in does.
        auto closing = [this] (int slot) {
            if (! juce::isPositiveAndBelow (slot, 4))
                return;
            // Their editors hold the plug-in until the posted deletion: it goes after them.
            editorWindows[(size_t) slot].reset();
            editorFrames[(size_t) slot].reset();
            repaint();
        };
        // The chain's state restore may run anywhere: the notice travels as a message.
        juce::WeakReference<FxMixerPanel> self (this);
        auto missing = [self] (int slot, const juce::String& name) {
            juce::MessageManager::callAsync ([self, slot, name] {
                if (auto* panel = self.get())
                    panel->showSlotMissingNotice (slot, name);
            });
        };
        sources.chain->setSlotNotices (std::move (closing), std::move (missing));
    }
    if (sources.generator != nullptr)
        sources.generator->setOnClosing ([this] {
            closeMidiGenWindow();
            repaint();
        });
    // Forgets the revisions seen for the previous chain. Without a chain revision() is 0, so -1
    // still differs and the next tick lays out and repaints.
    lastLayoutRevision = lastPaintRevision = -1;
    repaint();
}

//==============================================================================
int FxMixerPanel::revision() const
{
    return sources.chain != nullptr ? sources.chain->changeCounter() : 0;
}

// A placeholder counts as occupied, so a slot whose plug-in was not found keeps its strip.
// readView uses the same test, and the two must agree or the strips drawn would not fit the
// panel's height.
int FxMixerPanel::visibleStripCount() const
{
    std::array<bool, 4> occupied {};
    if (sources.chain != nullptr)
        for (int i = 0; i < 4; ++i)
            occupied[(size_t) i] = sources.chain->slotPlugin (i) != nullptr || sources.chain->slotIsPlaceholder (i);
    return fx_mixer_scales::visibleStripCount (occupied);
}

// With no chain one empty strip remains: at scale 1 that gives 44 + 277 = 321 pixels.
int FxMixerPanel::preferredHeight() const
{
    return fx_mixer_scales::preferredHeight (visibleStripCount(), preferences.uiScaleFactor());
}

const FxMixerLayout& FxMixerPanel::updateLayout()
{
    areas = FxMixerLayout::compute ((float) getWidth(), preferences.uiScaleFactor(), visibleStripCount());
    return areas;
}

void FxMixerPanel::resized()
{
    // The areas come first, because layoutAutomationWidgets places the lent controls inside
    // areas.automationRowArea.
    updateLayout();
    layoutAutomationWidgets();
}

//==============================================================================
void FxMixerPanel::lendAutomationWidgets (juce::Component* help, juce::Component* selector, juce::Component* clear, juce::TextButton* learn)
{
    learnHelpButton = help;
    paramSelector = selector;
    clearButton = clear;
    learnButton = learn;
    // addChildComponent leaves each control's visible flag as it was, so the lender still decides
    // what shows; readView turns the selector's flag into lentState 1 or 2. The panel keeps plain
    // pointers and does not own the controls.
    for (auto* c : std::initializer_list<juce::Component*> { help, selector, clear, learn })
        if (c != nullptr)
            addChildComponent (c);
    layoutAutomationWidgets();
}

// Forgets the pointers without removing the controls from the panel. From here on
// layoutAutomationWidgets returns at once and readView reports lentState 0.
void FxMixerPanel::releaseAutomationWidgets()
{
    learnHelpButton = paramSelector = clearButton = nullptr;
    learnButton = nullptr;
    repaint();
}

// Places help at the left, learn at the right, clear beside learn, and gives the selector what is
// left. For a row 300 wide and 22 high at scale 1 with a 110 wide learn button: help leaves 278,
// the gap 274, learn 164, a gap 160, clear 138 and the last gap 134 for the selector. Each width
// is capped by what remains, so a narrow row yields zero widths rather than negative ones.
void FxMixerPanel::layoutAutomationWidgets()
{
    if (paramSelector == nullptr)
        return;
    const float s = areas.scale > 0.0f ? areas.scale : preferences.uiScaleFactor();
    const auto row = areas.automationRowArea.toNearestInt();
    int x = row.getX(), w = row.getWidth();
    const int y = row.getY(), h = row.getHeight(), gap = (int) (4.0f * s);
    int b = (int) (86.0f * s);
    if (learnButton != nullptr)
    {
        // Wide enough for the longest text the learn button shows.
        const auto font = learnButton->getLookAndFeel().getTextButtonFont (*learnButton, h);
        for (const char* t : { "Move a knob  12s", "Load a synth first", "No knob move seen" })
            b = juce::jmax (b, font.getStringWidth (t) + (int) (22.0f * s));
        // Long texts or a large font may not take more than half the row, which leaves room for
        // the selector.
        b = juce::jmin (b, w / 2);
    }
    if (learnHelpButton != nullptr)
    {
        const int side = juce::jmin (w, h);
        learnHelpButton->setBounds (x, y, side, h);
        x += side;
        w -= side;
    }
    const int g1 = juce::jmin (w, gap);
    x += g1;
    w -= g1;
    int r = w;
    if (learnButton != nullptr)
    {
        const int bw = juce::jmin (w, b);
        learnButton->setBounds (x + w - bw, y, bw, h);
        r = w - bw;
    }
    r -= juce::jmin (r, gap);
    if (clearButton != nullptr)
    {
        const int side = juce::jmin (r, h);
        clearButton->setBounds (x + r - side, y, side, h);
        r -= side;
    }
    r -= juce::jmin (r, gap);
    paramSelector->setBounds (x, y, r, h);
}

//==============================================================================
void FxMixerPanel::loadEffectIntoSlot (int slot, const juce::File& file)
{
    // The synth is required even for an effect, since its format manager is what the chain loads
    // with.
    if (sources.chain == nullptr || sources.synth == nullptr || ! juce::isPositiveAndBelow (slot, 4))
        return;
    juce::Component::SafePointer<FxMixerPanel> self (this);
    sources.chain->loadSlot (slot, file.getFullPathName(), sources.synth->getFormatManager(), [self, slot] (bool ok, const juce::String&) {
        if (self == nullptr)
            return;
        // Runs on failure as well as success; only the editor depends on ok.
        self->refreshLatency();
        self->repaint();
        // The new effect's editor opens docked (the old one closed when the slot was replaced).
        if (ok)
            self->openSlotEditor (slot);
    });
}

void FxMixerPanel::loadMidiGenerator (const juce::File& file)
{
    if (sources.generator == nullptr || sources.synth == nullptr)
        return;
    juce::Component::SafePointer<FxMixerPanel> self (this);
    sources.generator->loadPlugin (file.getFullPathName(), sources.synth->getFormatManager(), [self] (bool ok, const juce::String&) {
        if (self == nullptr)
            return;
        if (ok)
            self->openMidiGenEditor();
        else
            self->showNotice ("MIDI GEN: could not load that plugin");
        self->repaint();
    });
}

void FxMixerPanel::refreshLatency()
{
    if (sources.refreshLatency)
        sources.refreshLatency();
}

void FxMixerPanel::showSlotMissingNotice (int slot, const juce::String& name)
{
    // Slots count from 0 in code and from 1 on screen, so slot 0 reads "Slot 1".
    showNotice ("Slot " + juce::String (slot + 1) + ": " + (name.isNotEmpty() ? name : juce::String ("effect")) + " not found - kept, will re-save");
}

void FxMixerPanel::showNotice (const juce::String& text)
{
    statusText = text;
    statusTime = juce::Time::getMillisecondCounter();
    repaint();
}

juce::String FxMixerPanel::visibleNotice() const
{
    // The unsigned subtraction stays right when the millisecond counter wraps: a notice set at
    // 4294967000 and read at 5000 is 5296 ms old and still shows.
    if (statusText.isEmpty() || juce::Time::getMillisecondCounter() - statusTime >= noticeMs)
        return {};
    return statusText;
}

void FxMixerPanel::windowClosing()
{
    closed = true;
    releaseAutomationWidgets();
}

//==============================================================================
FxMixerView FxMixerPanel::readView() const
{
    // Fields whose source is missing keep the defaults of FxMixerView, which is how the mixer
    // paints without a chain or a generator.
    FxMixerView v;
    v.accent = themes.accent();
    v.height = (float) getHeight();
    if (auto* chain = sources.chain)
    {
        for (int i = 0; i < 4; ++i)
        {
            auto& st = v.strips[(size_t) i];
            st.occupied = chain->slotPlugin (i) != nullptr || chain->slotIsPlaceholder (i);
            st.name = chain->slotName (i);
            st.bypass = chain->slotBypassed (i);
            st.mix = chain->slotMix (i);
            st.gain = chain->slotGain (i);
        }
        v.generatorGain = chain->generatorGainValue();
        v.masterGain = chain->masterGainValue();
    }
    // A generator with an empty name counts as not loaded, and its strip values stay at their
    // defaults.
    if (auto* gen = sources.generator; gen != nullptr && gen->getName().isNotEmpty())
    {
        v.generatorLoaded = true;
        v.generatorName = gen->getName();
        v.generatorBypass = gen->isBypassed();
        const auto last = gen->lastProcessedMs();
        // A time of 0 means no block was processed yet. Otherwise the generator counts as active
        // for 400 ms after its last block: one at 10000 still shows at 10399 and no longer at
        // 10400.
        v.generatorActive = last != 0 && juce::Time::getMillisecondCounter() - last < 400;
    }
    v.triggerMode = sources.triggerMode && sources.triggerMode();
    const int mode = sources.instrumentMode ? sources.instrumentMode() : 0;
    // A loaded hosted synth names the strip whatever the instrument mode says; the mode only picks
    // the fallback text.
    if (sources.synth != nullptr && sources.synth->isLoaded())
        v.instrumentName = sources.synth->loadedPluginName();
    else
        v.instrumentName = mode == 2 ? "Sampler" : mode == 3 ? "SF Loader" : mode == 1 ? "Synth" : "Add a synth...";
    v.meter = meterState;
    v.hoverZone = hoverZone;
    v.hoverSlot = hoverSlot;
    v.dragMode = dragMode;
    v.dragSlot = dragSlot;
    v.mouse = mouse;
    v.notice = visibleNotice();
    // The selector stands for the whole lent group: its presence and visibility alone set the
    // state.
    v.lentState = paramSelector == nullptr ? 0 : paramSelector->isVisible() ? 2 : 1;
    if (learnButton != nullptr)
        v.learnButtonBounds = learnButton->getBounds().toFloat();
    v.glow = glowStrength ? glowStrength() : -1.0f;
    return v;
}

void FxMixerPanel::paint (juce::Graphics& g)
{
    // Runs before readView so that the painter gets areas matching the current strip count and UI
    // scale, even if the chain changed since the last tick.
    updateLayout();
    fx_mixer_painter::paint (g, areas, readView());
}

void FxMixerPanel::tick()
{
    const float s = preferences.uiScaleFactor();
    if (glowStrength && glowStrength() >= 0.0f)
        repaint (areas.automationRowArea.toNearestInt().expanded ((int) (8.0f * s)));

    // Size is compared as well as revision, so a new UI scale resizes the panel although the chain
    // did not change. At scale 1.5 the width becomes 495.
    const int width = (int) (330.0f * s), height = preferredHeight();
    if (revision() != lastLayoutRevision || getWidth() != width || getHeight() != height)
    {
        lastLayoutRevision = revision();
        setBounds (getX(), getY(), width, height);
        if (auto* parent = getParentComponent())
        {
            // Pulls the panel back inside its parent after it grew. With three strips at scale 1
            // it is 409 high, so in a parent of 600 a top edge at 250 moves up to 191. A parent
            // smaller than the panel gives 0, which keeps the title bar end in view.
            const int y = getY() >= 0 ? juce::jmin (getY(), juce::jmax (0, parent->getHeight() - height)) : 0;
            const int x = getX() < 0 ? 0 : juce::jmin (getX(), juce::jmax (0, parent->getWidth() - width));
            if (x != getX() || y != getY())
                setTopLeftPosition (x, y);
        }
    }

    const auto [left, right] = sources.outputLevels ? sources.outputLevels() : std::pair { 0.0f, 0.0f };
    // Steps even while the panel is hidden, because the ballistics count ticks: the levels go on
    // falling and are current when it shows again.
    meterState.tick (left, right);
    if (isShowing())
        repaint (areas.meterArea.toNearestInt().expanded (2, 14));

    if (revision() != lastPaintRevision)
    {
        // The repaints above cover only the automation row and the meter, so a chain change needs
        // the whole panel redrawn.
        lastPaintRevision = revision();
        repaint();
    }
}

