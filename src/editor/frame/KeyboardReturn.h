#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace glimmerkey::editor
{
/** Gives the keyboard back to the roll whenever it has fallen to no one.

    The roll's keys (Ctrl+Z, Delete, the tools...) work only while the roll has the keyboard. A
    pop-up menu, a file chooser or a dialog takes it while it is open; when it closes, the
    framework hands the keyboard to the window or the editor itself (which handle no roll key), or,
    without a window manager, the system focus falls to the desktop's root window and no window of
    the app has it at all. Both times the keys went nowhere until the user clicked elsewhere first.

    So, while no menu or dialog of the app is up: a keyboard resting on the window, on the editor
    itself, on nothing, or on something no longer shown, goes to the roll when it is shown. After
    one of the app's own windows closed (a menu, a chooser, a dialog window), the window also
    takes the system focus back for a short while when it fell to no window at all, and the
    plug-in's window when it fell to the host's window around it (which passes no key on), while
    the framework may still count a component inside as focused; another application's window,
    or another of the app's, keeps it. A component the user chose inside the editor (a text
    field, a dialog's control) keeps the keyboard.

    A card over the whole window with keys of its own (the MIDI settings, the Scan Audio card)
    takes the keyboard while it is up, wherever it rests: a card opened from a menu item took it
    while the menu still held the window's focus, and the framework handed it back to the roll
    when the menu closed, so Escape went to the roll.

    When the window opens, the roll takes the keyboard the same way (in a host, keys typed into
    the plug-in's new window went nowhere until the first click in it), if the host's window is
    what holds it (the host's window itself, or the input-only key window inside it where a JUCE
    host keeps the keys of its own controls): a window of another application keeps it, and so
    does another window inside the host's. */
class KeyboardReturn : private juce::Timer
{
public:
    /** `editor` is the window's content; `roll` finds the roll (null while there is none);
        `standalone`: the window is the app's own, not embedded in a host's; `overlay` finds the
        card over the whole window that takes the keys while it is up (null while none is). */
    KeyboardReturn (juce::Component& editor, std::function<juce::Component*()> roll, bool standalone,
                    std::function<juce::Component*()> overlay = {});
    ~KeyboardReturn() override;

    /** One look now (what the timer runs). */
    void check();

    /** A key that reached the editor or the window while the keyboard rests there (on nothing,
        the window, the editor, or something no longer shown) and no menu or dialog is up: the
        roll takes the keyboard and the key at once. Keys typed right after a dialog closed came
        before the next look and went to no one. False when the roll did not take it. */
    bool passRestingKey (const juce::KeyPress& key);

    /** How long after one of the app's windows closed the system focus is taken back. */
    static constexpr juce::uint32 watchMs = 2000;

    /** A window the app opened outside itself has closed (the desktop's own file chooser, which
        runs as another process): every window watches for the focus it may have let fall, as
        after one of its own. Message thread only. */
    static void otherProcessWindowClosed();

private:
    void timerCallback() override { check(); }
    /** Notes the app's other windows; true while a pop-up (a menu) or a modal one is up. */
    bool watchOtherWindows (juce::Component* top);
    bool anotherWindowHasTheFocus (juce::ComponentPeer* main) const;
    /** The keyboard is with no component that takes keys of its own. */
    bool keyboardResting (juce::Component* top) const;

    juce::Component& editor;
    std::function<juce::Component*()> findRoll, findOverlay;
    bool standalone = false;
    std::vector<juce::Component::SafePointer<juce::Component>> otherWindows;
    void arm();

    bool armed = false, wasModal = false;
    /** Whether the editor was on the screen at the last look: the first look that finds it shown
        (the window just opened, in a host or on its own) arms the watch, so the roll takes the
        keyboard from a host's window that holds it, as after a dialog. */
    bool wasShowing = false;
    juce::uint32 armedAtMs = 0;
};
} // namespace glimmerkey::editor
