// A held key's repeats that queued up while the window was busy reach its key handler once; every
// press the user gave (a key pressed again, other keys, letters typed) reaches it, in order. The
// keys come as the display sends them to a window of this process while it is busy: a burst
// another client sends, all waiting in the X queue before the message loop takes the first. With
// the window's connection told apart repeats from presses, a repeat is a press with no release of
// its key before it. Skipped without a display.
// JUCE before Xlib: Xlib's macros (None, Bool, ...) break the JUCE headers that follow them.
#include <juce_gui_basics/juce_gui_basics.h>

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/HeldKeyRepeats.h"
#include "editor/frame/OwnWindowInput.h"
#include "editor/frame/StandaloneAppHarness.h"
#include "editor/frame/XInputBacklog.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <memory>
#include <string>
#include <vector>

namespace heldkeyrepeats
{
/** What the key handler was given: a letter as itself, Right as ">". */
struct KeyLog : juce::Component
{
    bool keyPressed (const JuceKeyPress& key) override
    {
        if (key.getKeyCode() == JuceKeyPress::rightKey)
            taken += '>';
        else if (key.getTextCharacter() != 0)
            taken += (char) key.getTextCharacter();
        return true;
    }
    std::string taken;
};

/** One key event of a burst: `down` a press, else a release. */
struct KeyEvent
{
    KeySym sym;
    bool down;
};

KeyEvent press (KeySym sym) { return { sym, true }; }
KeyEvent release (KeySym sym) { return { sym, false }; }

/** A key held down: its press and the display's repeats after it (presses alone). */
std::vector<KeyEvent> held (KeySym sym, int repeats)
{
    return std::vector<KeyEvent> ((size_t) repeats + 1, press (sym));
}

std::vector<KeyEvent> operator+ (std::vector<KeyEvent> a, const std::vector<KeyEvent>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** A press and release of each key in turn. */
std::vector<KeyEvent> tapped (std::initializer_list<KeySym> syms)
{
    std::vector<KeyEvent> events;
    for (const auto sym : syms)
        events = events + std::vector<KeyEvent> { press (sym), release (sym) };
    return events;
}

/** Sends the burst to the window and waits until the server has passed all of it on. */
void sendBurst (Display* sender, Window window, const std::vector<KeyEvent>& burst, Time& time)
{
    for (const auto& k : burst)
    {
        XEvent event {};
        event.xkey.type = k.down ? glimmerkey::test::xnames::keyPress : glimmerkey::test::xnames::keyRelease;
        event.xkey.display = sender;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow (sender);
        event.xkey.keycode = XKeysymToKeycode (sender, k.sym);
        event.xkey.same_screen = True;
        // Apart in time: none is taken for the pair of a repeat without detection.
        event.xkey.time = time += 40;
        XSendEvent (sender, window, False, k.down ? KeyPressMask : KeyReleaseMask, &event);
    }
    XSync (sender, False);
}

struct Case
{
    const char* what;
    std::vector<KeyEvent> burst;
    std::string taken;
};
} // namespace heldkeyrepeats

TEST (HeldKeyRepeats, RepeatsThatQueuedUpReachTheKeyHandlerOnceAndEveryPressReachesIt)
{
    using namespace heldkeyrepeats;
    using namespace glimmerkey::test::appwindow;
    Display* sender = openTestDisplay();
    if (sender == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeSender (sender, XCloseDisplay);
    makeWindowManagerAtoms (sender);
    const QuietXErrors quiet;

    KeyLog log;
    const auto window = showOwnWindow (log);
    ASSERT_NE (log.getPeer(), nullptr);

    const glimmerkey::editor::HeldKeyRepeats repeats;
    ASSERT_TRUE (glimmerkey::editor::HeldKeyRepeats::active()) << "the display cannot tell a held key's repeats from presses";
    // Events that Xlib has read while the window worked reach it too.
    const glimmerkey::editor::XInputBacklog backlog;

    const std::vector<Case> cases {
        { "a held key's repeats: the last is kept", held (XK_Right, 12) + std::vector<KeyEvent> { release (XK_Right) }, ">" },
        { "a key pressed again and again", tapped ({ XK_Right, XK_Right, XK_Right }), ">>>" },
        { "letters typed, one key down before the last is up",
          std::vector<KeyEvent> { press (XK_a), press (XK_b), release (XK_a), press (XK_a), release (XK_b), release (XK_a) },
          "aba" },
        { "another key typed while one is held: the order stays",
          held (XK_a, 4) + tapped ({ XK_b }) + held (XK_a, 3) + std::vector<KeyEvent> { release (XK_a) }, "aba" },
        { "a held key, then pressed again", held (XK_Right, 6) + std::vector<KeyEvent> { release (XK_Right) } + tapped ({ XK_Right }),
          ">>" },
    };
    Time time = 1000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        log.taken.clear();
        // The whole burst waits on the connection before the loop takes any of it, as when the
        // window was busy with a slow step while the keys came.
        sendBurst (sender, window, c.burst, time);
        runMessagesUntil ([&] { return log.taken.size() >= c.taken.size(); }, 3000);
        runMessagesUntil ([] { return false; }, 100); // and nothing more comes
        EXPECT_EQ (log.taken, c.taken);
    }
}
