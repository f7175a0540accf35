#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace glimmerkey::prefs
{
/** The numbers of the roll's first single-key actions, which the registry's default table holds.
    New commands are not added here: a window part adds a row to its command table (CommandTable),
    which registers the command under its identifier and gets a number from the registry. The
    numbers are stored nowhere; the identifiers (shortcutActionId) are what settings.json holds. */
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

/** The identifier of an action in settings.json; "unknown" for a number that is neither in the
    built-in table nor registered. */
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

    /** A command that a window part adds, with its default keys. */
    struct ActionSpec
    {
        juce::String id;           ///< its name in settings.json: letters and digits, unique
        juce::String label;
        juce::String category;
        juce::juce_wchar key = 0;  ///< default character; 0 for none
        juce::juce_wchar altKey = 0;
        bool blockedByCtrl = true;
    };

    /** Numbers of registered commands start here, clear of the built-in table. */
    static constexpr int firstRegisteredAction = 1000;

    /** The registry, created with the default bindings on the first call. */
    static ShortcutRegistry& instance();
    /** A registry of its own with the default bindings, for a part under test; the window's parts
        use the process's one through their services. */
    ShortcutRegistry();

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

    /** Whether the gesture's modifier is held in these keyboard flags (Ctrl, Alt or Shift); false
        for an unknown gesture. */
    bool isModifierHeld (int gesture, bool ctrlDown, bool altDown, bool shiftDown) const;

    //==============================================================================
    // Lookups for the key handling, the shortcut editor and the hint line. Unknown actions give
    // the empty binding (all zero) and empty texts.

    /** The current binding of an action, or the shared empty one. */
    const Entry& binding (int action) const;
    /** The key as an upper-case one-character text; empty when none. */
    juce::String keyLetter (int action) const;
    juce::String altKeyLetter (int action) const;
    /** The key, then "/" and the alternate key when there is one ("V/M"). */
    juce::String keysText (int action) const;
    bool hasKey (int action) const { return binding (action).key != 0; }
    bool hasAltKey (int action) const { return binding (action).altKey != 0; }
    juce::String bindingName (int action) const { return binding (action).label; }
    /** The gesture record, or the shared empty one. */
    const ModifierEntry& modifierBinding (int gesture) const;
    /** "Ctrl" (ctrl and rawctrl), "Alt", "Shift", or "?" for anything else. */
    static juce::String modifierName (const ModifierEntry& gesture);
    /** The order in which the shortcut editor lists the actions and the gestures. */
    static const std::vector<int>& actionDisplayOrder();
    static const std::vector<int>& gestureIds();

    /** Whether a typed character (any case) triggers the action: never for a key of 0, nor with
        Ctrl held for an action that takes plain keys only. */
    bool matches (int action, juce::juce_wchar typed, bool ctrlHeld) const;

    //==============================================================================
    // Rebinding from the shortcut editor. None of these writes settings.json: callers save.

    struct Conflict
    {
        bool valid = false;    ///< the character can be bound at all
        bool conflict = false; ///< another action holds it
        int otherAction = 23;
        juce::String otherName;
    };
    /** Who holds a character (lowered) besides the action itself. 0, tab, newline and space can
        never be bound. */
    Conflict findConflict (int action, juce::juce_wchar character) const;
    /** The character becomes the action's key (or alternate key); any other action that holds it
        loses it first. */
    void assignKey (int action, juce::juce_wchar character);
    void assignAltKey (int action, juce::juce_wchar character);
    void clearAltKey (int action);
    void clearBinding (int action);
    /** Every binding and both gestures back to their defaults. */
    void resetToDefaults();

    bool isModifierAtDefault (int gesture) const;
    /** Whether another gesture uses the same modifier. */
    bool modifierConflicts (int gesture) const;
    /** The name of the first other gesture (in id order) with the same modifier; empty if none. */
    juce::String conflictingGestureName (int gesture) const;
    bool anyModifierConflict() const;

    /** The number of the action with this identifier: a built-in action that has a binding, a
        command registered earlier, or a new number for a new command. A new command's default
        characters must be free: one another action already holds is left out (a programming
        mistake, caught in debug builds). A user's binding for it read from settings.json before
        it was registered is applied now. -1 for an empty identifier or a built-in one without a
        binding. */
    int registerAction (const ActionSpec& spec);

    /** The number of an action by its identifier, or -1. */
    int actionForId (const juce::String& id) const;

    /** The identifier of a built-in or registered action; "unknown" for others. */
    juce::String idOf (int action) const;

    /** Back to the defaults of a new process (tests): registered commands are forgotten too. */
    void resetForTesting();

private:
    void build();
    void unbindCharacterElsewhere (int action, int character);
    void applyStoredBinding (juce::DynamicObject& stored, int action, Entry& entry) const;

    std::map<int, Entry> current;
    std::map<int, Entry> defaults;
    std::map<int, ModifierEntry> gestures;
    std::map<int, juce::String> registeredIds;
    /** The "shortcuts" object last loaded, for commands registered after the load. */
    juce::var loadedBindings;
};
} // namespace glimmerkey::prefs
