/*
 * Maps typed characters to actions and mouse gestures to modifier keys, and converts the user's
 * changes to and from JSON. A single registry holds two tables of bindings: `defaults`, and
 * `current`, which starts as a copy and takes loaded bindings and rebinds. Actions are numbers
 * inside the program and text ids in stored data, so loading and saving go through the id
 * functions. Actions registered after loadBindings() still get their stored keys, because the
 * loaded object is kept. Characters are compared in lower case, and 0 means that no key is bound.
 */
#include "prefs/ShortcutRegistry.h"

namespace glimmerkey::prefs
{
namespace
{
// Indexed by action number, so the order must match the values of ShortcutAction. The texts are
// also the property names in stored bindings: changing one makes existing entries for that action
// go unread.
const char* const actionIds[] = { "toolPencil", "toolPoint", "toolPerform", "toolSelect", "toolCut", "toolBrush",
                                  "toolStamp", "quickJoin", "quickLFO", "quickRamp", "strum", "chop",
                                  "unison", "tune", "zoomToFit", "cycleFollow", "toggleOscilloscope", "toggleReveal",
                                  "toggleScanAB", "toggleHelp", "openLFODialog", "holdErase", "equation" };

int lowerCased (juce::juce_wchar c)
{
    return static_cast<int> (juce::CharacterFunctions::toLowerCase (c));
}

/** The lower-cased first character of a stored key text; 0 for an empty text. */
int firstCharacter (const juce::var& value)
{
    const auto text = value.toString();
    return text.isEmpty() ? 0 : lowerCased (text[0]);
}

// The reverse of firstCharacter(): 0 becomes an empty text, which reads back as 0, so an unbound
// key survives saving and loading.
juce::String characterText (int character)
{
    return character == 0 ? juce::String() : juce::String::charToString (static_cast<juce::juce_wchar> (character));
}

juce::String builtInActionId (int action)
{
    if (action < 0 || action >= static_cast<int> (std::size (actionIds)))
        return "unknown";
    return actionIds[action];
}
} // namespace

// Numbers from firstRegisteredAction upwards have ids only in the registry instance; lower ones
// are answered from the fixed table without creating it.
juce::String shortcutActionId (int action)
{
    if (action >= ShortcutRegistry::firstRegisteredAction)
        return ShortcutRegistry::instance().idOf (action);
    return builtInActionId (action);
}

juce::String modifierGestureId (int gesture)
{
    switch (gesture)
    {
        case ShortcutRegistry::highlightSelect: return "highlightSelect";
        case ShortcutRegistry::addPitchPoints: return "addPitchPoints";
        default: return "unknown";
    }
}

// The stored form of a modifier. It keeps ctrl and rawctrl apart, unlike modifierKindLabel(),
// which shows both as "Ctrl". Texts here must match those compared in loadModifiers().
juce::String modifierKindId (ModifierKind kind)
{
    switch (kind)
    {
        case ModifierKind::alt: return "alt";
        case ModifierKind::shift: return "shift";
        case ModifierKind::rawctrl: return "rawctrl";
        case ModifierKind::ctrl: break;
    }
    return "ctrl";
}

juce::String modifierKindLabel (ModifierKind kind)
{
    switch (kind)
    {
        case ModifierKind::alt: return "Alt";
        case ModifierKind::shift: return "Shift";
        case ModifierKind::ctrl:
        case ModifierKind::rawctrl: break;
    }
    return "Ctrl";
}

ShortcutRegistry& ShortcutRegistry::instance()
{
    static ShortcutRegistry registry;
    return registry;
}

ShortcutRegistry::ShortcutRegistry()
{
    build();
}

// Returns the registry to its built-in state, dropping registered actions and loaded bindings too.
// The add functions fill `current` only, so the copy into `defaults` has to come last.
void ShortcutRegistry::build()
{
    current.clear();
    defaults.clear();
    gestures.clear();
    registeredIds.clear();
    loadedBindings = juce::var();
    addDefaults();
    addModifierDefaults();
    defaults = current;
}

void ShortcutRegistry::resetForTesting()
{
    build();
}

void ShortcutRegistry::addDefault (int action, int key, int altKey, bool blockedByCtrl,
                                   const juce::String& label, const juce::String& category)
{
    current[action] = Entry { action, key, altKey, blockedByCtrl, label, category };
}

void ShortcutRegistry::addDefaults()
{
    using A = ShortcutAction;
    // Characters must be given in lower case: they are stored as they stand, while lookups lower
    // the typed character first, so an upper-case letter here would never match. A 0 leaves that
    // slot unbound.
    const struct
    {
        A action;
        char key, altKey;
        bool blockedByCtrl;
        const char* label;
        const char* category;
    } table[] = {
        { A::toolPencil, 'v', 'm', false, "Pencil", "Tools" },
        { A::toolPoint, 'p', 0, true, "Point", "Tools" },
        { A::toolPerform, 0, 0, true, "Perform", "Tools" },
        { A::toolSelect, 'e', 'h', false, "Select", "Tools" },
        { A::toolCut, 'c', 0, true, "Cut", "Tools" },
        { A::toolBrush, 'b', 0, false, "Brush", "Tools" },
        { A::toolStamp, 's', 0, true, "Stamp", "Tools" },
        { A::quickJoin, 'j', 0, true, "Join", "Editing" },
        { A::quickLFO, 'l', 0, true, "LFO", "Editing" },
        { A::quickRamp, 'r', 0, true, "Quick Ramp", "Editing" },
        { A::strum, 'g', 0, true, "Strum", "Editing" },
        { A::chop, 'k', 0, true, "Chop", "Editing" },
        { A::unison, 'u', 0, true, "Unison", "Editing" },
        { A::tune, 't', 0, true, "Tune", "Editing" },
        { A::equation, 'y', 0, true, "Equation", "Editing" },
        { A::zoomToFit, 'z', 0, true, "Zoom to Fit", "View" },
        { A::cycleFollow, 'f', 0, false, "Cycle Follow", "View" },
        { A::toggleOscilloscope, 'o', 0, true, "Visualizer", "View" },
        { A::toggleReveal, 'w', 0, true, "Reveal Mode", "View" },
        { A::toggleScanAB, '`', 0, true, "Scan Layer A/B", "View" },
        { A::toggleHelp, '/', '?', false, "Help", "View" },
        { A::holdErase, 'x', 0, true, "Hold to Erase", "Editing" },
    };

    for (const auto& row : table)
        addDefault (asInt (row.action), row.key, row.altKey, row.blockedByCtrl, row.label, row.category);
}

void ShortcutRegistry::addModifierDefaults()
{
    gestures[highlightSelect] = ModifierEntry { highlightSelect, ModifierKind::ctrl, ModifierKind::ctrl,
                                                "Highlight Select", "Click+drag to box-select notes" };
    gestures[addPitchPoints] = ModifierEntry { addPitchPoints, ModifierKind::alt, ModifierKind::alt,
                                               "Add Pitch Points", "Click on note to place pitch point" };
}

// Compares the two keys only. An action missing from either table counts as default, so there is
// nothing to store for it.
bool ShortcutRegistry::isDefaultBinding (int action) const
{
    const auto now = current.find (action);
    const auto def = defaults.find (action);
    if (now == current.end() || def == defaults.end())
        return true;
    return now->second.key == def->second.key && now->second.altKey == def->second.altKey;
}

void ShortcutRegistry::loadBindings (const juce::var& shortcuts)
{
    auto* object = shortcuts.getDynamicObject();
    if (object == nullptr)
        return;

    // Kept for registerAction(), which looks up the stored keys of actions that do not exist yet
    // at this point.
    loadedBindings = shortcuts;
    for (auto& [action, entry] : current)
        applyStoredBinding (*object, action, entry);
}

// Leaves the entry untouched when the id is absent or its value is not an object. Keys are written
// without checking other actions, so two actions can end up with the same character.
void ShortcutRegistry::applyStoredBinding (juce::DynamicObject& stored, int action, Entry& entry) const
{
    const auto* member = stored.getProperties().getVarPointer (juce::Identifier (idOf (action)));
    if (member == nullptr)
        return;
    auto* binding = member->getDynamicObject();
    if (binding == nullptr)
        return;

    // A missing "key" reads as empty text and unbinds the main key, whereas a missing "alt" keeps
    // the present second key. For Pencil (v, m), a stored {"key":"q"} gives q and m;
    // {"key":"q","alt":""} gives q alone.
    entry.key = firstCharacter (binding->getProperty ("key"));
    if (binding->hasProperty ("alt"))
        entry.altKey = firstCharacter (binding->getProperty ("alt"));
}

juce::String ShortcutRegistry::idOf (int action) const
{
    if (const auto it = registeredIds.find (action); it != registeredIds.end())
        return it->second;
    return builtInActionId (action);
}

// Gives -1 both for an id that is not known and for a built-in id that has no entry in `current`.
int ShortcutRegistry::actionForId (const juce::String& id) const
{
    for (int action = 0; action < static_cast<int> (std::size (actionIds)); ++action)
        if (id == actionIds[action])
            return current.count (action) != 0 ? action : -1;
    for (const auto& [action, registered] : registeredIds)
        if (registered == id)
            return action;
    return -1;
}

// Adds an action at run time and returns its number, or -1 if the id is refused. Default keys are
// settled first against other defaults, then a stored binding wins over them, and without one the
// keys give way to whatever `current` already holds.
int ShortcutRegistry::registerAction (const ActionSpec& spec)
{
    // "unknown" is what idOf() answers for a number without an id, so it cannot also name a real
    // action.
    if (spec.id.isEmpty() || spec.id == "unknown")
        return -1;
    // Registering an id twice is harmless: the first number comes back and the new spec is
    // ignored.
    if (const int existing = actionForId (spec.id); existing >= 0)
        return existing;
    // The -1 from actionForId() does not tell a new id from a built-in one without a binding, so
    // the built-in ids are checked separately.
    for (auto* builtIn : actionIds)
        if (spec.id == builtIn)
            return -1; // a built-in action without a binding ("openLFODialog")

    // Numbers follow on from the highest one in use: the first action gets firstRegisteredAction,
    // the next one more. They depend on registration order, which is why bindings are stored by
    // id.
    const int action = registeredIds.empty() ? firstRegisteredAction : registeredIds.rbegin()->first + 1;
    auto freeCharacter = [this] (juce::juce_wchar c)
    {
        const int character = lowerCased (c);
        if (character == 0)
            return 0;
        // Checks `defaults`, not `current`, so the outcome does not depend on what the user has
        // rebound. A clash stops a debug build and otherwise drops the character: asking for 'p',
        // Point's default, gives 0.
        for (const auto& [other, entry] : defaults)
            if (entry.key == character || entry.altKey == character)
            {
                jassertfalse; // two commands want the same default key
                return 0;
            }
        return character;
    };
    const int key = freeCharacter (spec.key);
    int altKey = freeCharacter (spec.altKey);
    if (altKey == key)
        altKey = 0;

    registeredIds[action] = spec.id;
    const Entry entry { action, key, altKey, spec.blockedByCtrl, spec.label, spec.category };
    defaults[action] = entry;
    auto& now = current[action] = entry;
    auto* stored = loadedBindings.getDynamicObject();
    if (stored != nullptr && stored->hasProperty (juce::Identifier (spec.id)))
    {
        applyStoredBinding (*stored, action, now);
        return action;
    }
    // A key the user has given to another action stays theirs.
    for (const auto& [other, held] : current)
    {
        if (other == action)
            continue;
        // Only the `current` entry gives way. `defaults` keeps the wanted key, so resetToDefault()
        // can still claim it later.
        if (now.key != 0 && (held.key == now.key || held.altKey == now.key))
            now.key = 0;
        if (now.altKey != 0 && (held.key == now.altKey || held.altKey == now.altKey))
            now.altKey = 0;
    }
    return action;
}

// Gestures that are not in the object keep their modifier. A text that is not recognised selects
// ctrl, even for a gesture whose default is alt.
void ShortcutRegistry::loadModifiers (const juce::var& modifiers)
{
    auto* object = modifiers.getDynamicObject();
    if (object == nullptr)
        return;

    for (auto& [gesture, entry] : gestures)
    {
        const auto* member = object->getProperties().getVarPointer (juce::Identifier (modifierGestureId (gesture)));
        if (member == nullptr)
            continue;
        const auto text = member->toString();
        entry.current = text == "alt"       ? ModifierKind::alt
                        : text == "shift"   ? ModifierKind::shift
                        : text == "rawctrl" ? ModifierKind::rawctrl
                                            : ModifierKind::ctrl;
    }
}

// Holds only actions whose keys differ from their defaults, and is a void var when there are none.
// Both keys are written even if one is empty: Pencil rebound to q alone gives
// {"key":"q","alt":""}, and the empty "alt" is what stops the default m from returning on load.
juce::var ShortcutRegistry::bindingsToStore() const
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    for (const auto& [action, entry] : current)
    {
        if (defaults.find (action) == defaults.end() || isDefaultBinding (action))
            continue;
        juce::DynamicObject::Ptr binding = new juce::DynamicObject();
        binding->setProperty ("key", characterText (entry.key));
        binding->setProperty ("alt", characterText (entry.altKey));
        object->setProperty (idOf (action), juce::var (binding.get()));
    }
    return object->getProperties().isEmpty() ? juce::var() : juce::var (object.get());
}

juce::var ShortcutRegistry::modifiersToStore() const
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    for (const auto& [gesture, entry] : gestures)
        if (entry.current != entry.defaultKind)
            object->setProperty (modifierGestureId (gesture), modifierKindId (entry.current));
    return object->getProperties().isEmpty() ? juce::var() : juce::var (object.get());
}

// Points into `current`, so the result must not be kept across build(), which empties that table.
// Null for an unknown action.
const ShortcutRegistry::Entry* ShortcutRegistry::find (int action) const
{
    const auto it = current.find (action);
    return it != current.end() ? &it->second : nullptr;
}

int ShortcutRegistry::actionForKey (juce::juce_wchar typed, bool ctrlHeld) const
{
    const auto character = lowerCased (typed);
    // Without this check, 0 would match the first entry with an unbound slot.
    if (character == 0)
        return -1;

    // Ascending action order, so a character bound twice by a hand-edited file resolves the
    // same way every time.
    for (const auto& [action, entry] : current)
    {
        if (entry.key != character && entry.altKey != character)
            continue;
        // The first match decides, and the search does not go on to a later action with the same
        // character. With the defaults, Ctrl+C gives -1 because Cut is blocked, while Ctrl+V still
        // gives Pencil.
        if (ctrlHeld && entry.blockedByCtrl)
            return -1;
        return action;
    }
    return -1;
}

void ShortcutRegistry::unbindCharacterElsewhere (int action, int character)
{
    if (character == 0)
        return;
    for (auto& [other, entry] : current)
    {
        if (other == action)
            continue;
        if (entry.key == character)
            entry.key = 0;
        if (entry.altKey == character)
            entry.altKey = 0;
    }
}

// Takes both characters away from any other action, so a rebind never adds a duplicate. Rebinding
// Pencil to p leaves Point without a key. Passing 0 unbinds a slot.
void ShortcutRegistry::rebind (int action, juce::juce_wchar key, juce::juce_wchar altKey)
{
    const auto it = current.find (action);
    if (it == current.end())
        return;

    const auto first = lowerCased (key);
    auto second = lowerCased (altKey);
    // One character in both slots is kept as the main key only; 'P' and 'p' count as the same.
    if (second == first)
        second = 0;

    unbindCharacterElsewhere (action, first);
    unbindCharacterElsewhere (action, second);
    it->second.key = first;
    it->second.altKey = second;
}

// Goes through rebind(), so the default keys are taken back from actions that have since been
// given them: resetting Pencil unbinds v and m elsewhere.
void ShortcutRegistry::resetToDefault (int action)
{
    const auto def = defaults.find (action);
    if (def != defaults.end())
        rebind (action, static_cast<juce::juce_wchar> (def->second.key), static_cast<juce::juce_wchar> (def->second.altKey));
}

void ShortcutRegistry::setModifier (int gesture, ModifierKind kind)
{
    if (auto it = gestures.find (gesture); it != gestures.end())
        it->second.current = kind;
}

ModifierKind ShortcutRegistry::modifierFor (int gesture) const
{
    const auto it = gestures.find (gesture);
    return it != gestures.end() ? it->second.current : ModifierKind::ctrl;
}

bool ShortcutRegistry::isModifierHeld (int gesture, bool ctrlDown, bool altDown, bool shiftDown) const
{
    // modifierFor() answers ctrl for an unknown gesture, so without this check such a gesture
    // would count as held whenever Ctrl is down.
    if (gestures.count (gesture) == 0)
        return false;
    switch (modifierFor (gesture))
    {
        case ModifierKind::alt: return altDown;
        case ModifierKind::shift: return shiftDown;
        case ModifierKind::ctrl:
        case ModifierKind::rawctrl: break;
    }
    return ctrlDown;
}
} // namespace glimmerkey::prefs
