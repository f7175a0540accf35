#pragma once

#include <juce_core/juce_core.h>

#include <map>

namespace glimmerkey::prefs
{
/** The single-key actions of the piano roll. The numbers are stored nowhere; the identifiers
    (shortcutActionId) are what settings.json holds. */
enum class ShortcutAction : int
{
    toolPencil = 0,
    toolPoint,
    toolPerform,
    toolSelect,
    toolCut,
    toolBrush,
    toolStamp,
    quickJoin,
    quickLFO,
    quickRamp,
    strum,
    chop,
    unison,
    tune,
    zoomToFit,
    cycleFollow,
    toggleOscilloscope,
    toggleReveal,
    toggleScanAB,
    toggleHelp,
    openLFODialog,
    holdErase,
    equation
};

/** The modifier a mouse gesture waits for. ctrl and rawctrl both test Ctrl (shown "Ctrl"). */
enum class ModifierKind : int
{
    ctrl = 0,
    alt = 1,
    shift = 2,
    rawctrl = 3
};

constexpr int asInt (ShortcutAction action) noexcept { return static_cast<int> (action); }

/** The identifier of an action in settings.json; "unknown" outside the table. */
juce::String shortcutActionId (int action);

/** The identifier of a modifier gesture; "unknown" outside 0..1. */
juce::String modifierGestureId (int gesture);

/** Text of a modifier kind as stored ("ctrl", "alt", "shift", "rawctrl") and as shown. */
juce::String modifierKindId (ModifierKind kind);
juce::String modifierKindLabel (ModifierKind kind);

/** The keyboard shortcuts of the roll and the two modifier gestures of the mouse, with their
    defaults. Only bindings that differ from the defaults are stored (by Preferences). */
class ShortcutRegistry
{
public:
    struct Entry
    {
        int action = 0;
        int key = 0;    // lower-case character; 0 means no key
        int altKey = 0; // second character; 0 means none
        bool blockedByCtrl = false; // the action ignores its keys while Ctrl is held
        juce::String label;
        juce::String category;
    };

    struct ModifierEntry
    {
        int gesture = 0;
        ModifierKind current = ModifierKind::ctrl;
        ModifierKind defaultKind = ModifierKind::ctrl;
        juce::String label;
        juce::String hint;
    };

    enum Gesture : int
    {
        highlightSelect = 0,
        addPitchPoints = 1
    };

    /** The registry, created with the default bindings on the first call. */
    static ShortcutRegistry& instance();

    void addDefaults();
    void addDefault (int action, int key, int altKey, bool blockedByCtrl, const juce::String& label, const juce::String& category);
    void addModifierDefaults();

    /** True when the action is missing from either map or both of its keys are the defaults. */
    bool isDefaultBinding (int action) const;

    /** Applies the "shortcuts" and "modifiers" objects of settings.json; anything else is ignored. */
    void loadBindings (const juce::var& shortcuts);
    void loadModifiers (const juce::var& modifiers);

    /** The overrides as settings.json stores them; null when nothing differs from the defaults. */
    juce::var bindingsToStore() const;
    juce::var modifiersToStore() const;

    const std::map<int, Entry>& bindings() const noexcept { return current; }
    const std::map<int, Entry>& defaultBindings() const noexcept { return defaults; }
    const std::map<int, ModifierEntry>& modifierGestures() const noexcept { return gestures; }

    /** The binding of an action, or null when it has none. */
    const Entry* find (int action) const;

    /** The action a typed character triggers, or -1. With Ctrl held, actions blocked by Ctrl do
        not respond. Should a settings file bind one character twice, the lowest action wins. */
    int actionForKey (juce::juce_wchar typed, bool ctrlHeld) const;

    /** Binds new characters (0 for none) to an action; each of them is first taken away from
        every other action, so no character is ever bound twice. */
    void rebind (int action, juce::juce_wchar key, juce::juce_wchar altKey);

    /** Restores an action's default keys (taking them from any action that holds them). */
    void resetToDefault (int action);

    void setModifier (int gesture, ModifierKind kind);
    ModifierKind modifierFor (int gesture) const;

    /** Whether the gesture's modifier is held in these keyboard flags (Ctrl, Alt or Shift). */
    bool gestureModifierHeld (int gesture, bool ctrlDown, bool altDown, bool shiftDown) const;

    /** Back to the defaults of a new process (tests). */
    void resetForTesting();

private:
    ShortcutRegistry();
    void build();
    void unbindCharacterElsewhere (int action, int character);

    std::map<int, Entry> current;
    std::map<int, Entry> defaults;
    std::map<int, ModifierEntry> gestures;
};
} // namespace glimmerkey::prefs
