#pragma once

#include "uikit/MenuFitLookAndFeel.h"
#include "uikit/ModalBtnLF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace glimmerkey::hosting
{
class FxChainControls;
class HostedSynthControls;
} // namespace glimmerkey::hosting
namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

/** The bar across the top of the synth view. With a hosted synth it shows the synth's name, the
    MPE guide "?" (coloured by how well the synth does MPE), "Check MPE", the learn row in the
    middle ("?", the macro selector, "×", "Learn") and on the right "Space: Synth"/"Space: Roll",
    "Reset Size", "Detach" and "New Synth"; without one only the "// SYNTH BROWSER" title.

    Learn binds a knob of the hosted synth or of any loaded effect to one of the 128 macro
    parameters the host automates: the synth and every effect are watched together and the first
    knob the user moves wins (a gesture at once; a value change once the first eight ticks have
    shown which parameters move by themselves). The window may lend the four learn-row controls
    to the automation side panel or the mixer; the strip keeps owning them. Message thread only. */
class ParamMappingStrip : public juce::Component, private juce::Timer
{
public:
    /** The strip scales by `preferences` (where the space lock is saved) and paints in the skin
        `themes` holds; both outlive it. */
    ParamMappingStrip (glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes);
    ~ParamMappingStrip() override;

    /** What learn watches and binds into. Without `assign` (no processor) Learn, "×" and the
        list refresh do nothing. */
    struct Mappings
    {
        glimmerkey::hosting::HostedSynthControls* host = nullptr;
        glimmerkey::hosting::FxChainControls* chain = nullptr;
        /** Binds macro `slot` (0..127) to parameter `target` of the synth (owner -1) or effect slot `owner`. */
        std::function<void (int slot, int target, const juce::String& name, int owner)> assign;
        std::function<void (int slot)> clear;
        /** Macro `slot` is bound to a plug-in parameter. */
        std::function<bool (int slot)> isBound;
        /** The name macro `slot`'s binding shows (empty: "Param n"). */
        std::function<juce::String (int slot)> boundName;
        /** The plug-in's own controls can be learned (the built-in synth plays): Learn starts
            without a hosted synth or effect, and `controlMoved` binds what the user moves. */
        std::function<bool()> ownControlsLearnable;
    };
    void setMappings (Mappings mappings);

    /** The synth line: name, guide text (the MPE hint) and kind 0 MPE ready, 1 no verdict, 2 not
        MPE capable, 3 uncertain. An empty name is the state without a synth. */
    void setSynthInfo (const juce::String& name, const juce::String& guideText, int kind);
    const juce::String& synthName() const noexcept { return name; }
    const juce::String& synthSubtitle() const noexcept { return guide; }
    int badgeKind() const noexcept { return kind; }

    /** Rebuilds the 128 macro names from their bindings. */
    void refreshParamList();
    /** Shows the space lock as the preference holds it, after another control flipped it. */
    void showSpaceLock();
    int paramListRefreshCount() const noexcept { return paramListRefreshes; }

    std::function<void (const juce::String& synthName, const juce::String& guideText)> onShowMpeGuide;
    std::function<void()> onNewSynth, onCheckMpe, onLearnHelp, onDetachToggle, onResetSize;
    std::function<void (bool locked)> onSpaceLockChanged;
    std::function<void (int kind)> onSynthKindChanged;
    /** Raised by the window's own menus through the strip (kept for the shell's wiring). */
    std::function<void()> onOpenMidiSettings, onCloseMixer;

    /** The synth's editor floats: "Detach", "Reset Size" and the space button hide. */
    bool detached = false;
    /** The learn row's controls are lent to another parent: the strip leaves them alone. */
    bool learnRowElsewhere = false;
    /** The learn row's four controls come back from where they were lent, into the strip's own
        row (the caller clears `learnRowElsewhere` and lays the strip out). */
    void takeBackLearnRow();
    bool midiOutputEnabled = true;

    /** A learn is running, and the phase (radians) of its pulsing glow. */
    bool learning = false;
    float pulsePhase = 0.0f;
    bool isShowingMessage() const noexcept { return messageTicks > 0; }

    /** One tick of the strip's timer (33 ms while learning or showing a message). */
    void tick();
    /** One of the plug-in's own controls was moved by the user (a built-in synth knob, an effect
        slot's MIX): while learning, `target` (a built-in synth target, or -2 with the slot as
        `owner` for a mix) is bound, named `name`; a control no macro reaches (target -1) ends
        the learn saying so. Nothing happens while not learning. */
    void controlMoved (int target, int owner, const juce::String& name);
    /** Ends a learn: with `bound` the target goes to the selected (or first free) macro. */
    void endLearn (bool bound, int targetIndex, const juce::String& targetName, int targetOwner, bool reportNoMove);

    juce::TextButton& getLearnButton() noexcept { return learnButton; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }
    juce::TextButton& getLearnHelpButton() noexcept { return learnHelpButton; }
    juce::ComboBox& getParamSelector() noexcept { return paramSelector; }
    juce::TextButton& getGuideButton() noexcept { return guideButton; }
    juce::TextButton& getCheckMpeButton() noexcept { return checkMpeButton; }
    juce::TextButton& getNewSynthButton() noexcept { return newSynthButton; }
    juce::TextButton& getDetachButton() noexcept { return detachButton; }
    juce::TextButton& getResetSizeButton() noexcept { return resetSizeButton; }
    juce::TextButton& getSpaceButton() noexcept { return spaceButton; }

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The selector's look: a glass box with a chevron and a dark drop-down list. */
    class GlassComboLF : public glimmerkey::uikit::MenuFitLookAndFeel
    {
    public:
        GlassComboLF (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
            : preferences (preferenceStore), themes (themeStore)
        {
        }
        void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                           int buttonH, juce::ComboBox&) override;
        juce::Font getComboBoxFont (juce::ComboBox&) override;
        void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
        void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                                bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                const juce::Drawable* icon, const juce::Colour* textColour) override;
        int getPopupMenuBorderSize() override;

    private:
        const glimmerkey::prefs::Preferences& preferences;
        const glimmerkey::prefs::ThemeStore& themes;
    };

private:
    using ModalBtnLF = glimmerkey::uikit::VoridAzuze::ModalBtnLF;

    void timerCallback() override { tick(); }
    void learnClicked();
    void setLearnLook (bool green);
    int buttonTextWidth (juce::TextButton& button, const juce::String& text, int height) const;
    bool effectValueTarget (int& slotOut, int& parameterOut, juce::String& nameOut);

    glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    /** How wide the synth's name is drawn: the layout cuts it short in a narrow window. */
    int shownNameWidth = 0;
    Mappings mappings;
    juce::String name, guide;
    int kind = 0;
    int paramListRefreshes = 0;
    int messageTicks = 0, learnTicks = 0, effectSettleTicks = 0;

    GlassComboLF comboLook { preferences, themes };
    ModalBtnLF greyLook { juce::Colour (0xff94a3b8), false }, skyLook { juce::Colour (0xff38bdf8), true },
        greenLook { juce::Colour (0xff22c55e), true }, mintLook { juce::Colour (0xff4ade80), true },
        amberLook { juce::Colour (0xfff59e0b), false }, redLook { juce::Colour (0xffef4444), true },
        slateLook { juce::Colour (0xff64748b), false }, newSynthLook { juce::Colour (0xffef4444), true };

    juce::ComboBox paramSelector;
    juce::TextButton learnButton { "Learn" }, clearButton { juce::String::fromUTF8 ("\xc3\x97") }, learnHelpButton { "?" },
        guideButton { "?" }, checkMpeButton { "Check MPE" }, newSynthButton { "New Synth" }, detachButton { "Detach" },
        resetSizeButton { "Reset Size" }, spaceButton { "Space: Synth" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamMappingStrip)
};
