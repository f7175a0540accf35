// A key that reaches the editor while the keyboard rests on no component of its own (as after a
// file chooser or a dialog closed, before the roll took the keyboard back) goes to the roll at
// once; a component that holds the keyboard, or a modal window, keeps it. The system focus that a
// closed menu let fall to no window comes back to the window, in the app and in a plug-in, unless
// another application's window has taken it. A plug-in's window that just opened in a host takes
// the focus from the host's key window, not from another window inside the host's. Needs a display: the editor is a window on the
// desktop.
// JUCE before Xlib: Xlib's macros (None, Bool, ...) break the JUCE headers that follow them.
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/frame/KeyboardReturn.h"
#include "support/MessagePump.h"
#include "support/X11HostWindow.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

#include "editor/frame/StandaloneAppHarness.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <memory>

namespace keyboardreturntest
{
/** Takes the keyboard and every key, counting them. */
struct KeyTaker : juce::Component
{
    KeyTaker() { setWantsKeyboardFocus (true); }
    bool keyPressed (const JuceKeyPress&) override
    {
        ++keys;
        return true;
    }
    int keys = 0;
};

/** The editor's window with the roll and a text field beside it. */
struct EditorWindow
{
    /** `host`: the host's window the plug-in's sits in (none: a window of its own on the desktop). */
    explicit EditorWindow (bool standalone = true, void* host = nullptr)
        : keyboardReturn (editor, [this]() -> juce::Component* { return &roll; }, standalone)
    {
        editor.setWantsKeyboardFocus (true);
        editor.setBounds (0, 0, 300, 200);
        roll.setBounds (0, 0, 200, 200);
        field.setBounds (200, 0, 100, 30);
        editor.addAndMakeVisible (roll);
        editor.addAndMakeVisible (field);
        editor.addToDesktop (0, host);
        editor.setVisible (true);
    }
    ~EditorWindow() { editor.removeFromDesktop(); }

    juce::Component editor;
    KeyTaker roll;
    juce::TextEditor field;
    glimmerkey::editor::KeyboardReturn keyboardReturn;
};

/** The test's own connection to the display, with the window-manager atoms JUCE names its
    window's properties by made as a window manager makes them, and X errors kept quiet; none
    without a display. */
struct TestDisplay
{
    TestDisplay() : display (glimmerkey::test::appwindow::openTestDisplay())
    {
        if (display == nullptr)
            return;
        glimmerkey::test::appwindow::makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });
        previousHandler = XSetErrorHandler (&glimmerkey::test::appwindow::quietXErrors);
    }
    ~TestDisplay()
    {
        if (display == nullptr)
            return;
        XSetErrorHandler (previousHandler);
        XCloseDisplay (display);
    }
    Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;
};

/** The window that holds the display's keyboard focus. */
Window focusedWindow (Display* display)
{
    Window focused = 0;
    int revert = 0;
    XGetInputFocus (display, &focused, &revert);
    return focused;
}
} // namespace keyboardreturntest

TEST (KeyboardReturn, AKeyWhileTheKeyboardRestsGoesToTheRollAtOnceAndAChosenComponentKeepsIt)
{
    using namespace keyboardreturntest;
    const TestDisplay test;
    if (test.display == nullptr)
        GTEST_SKIP() << "no X display";
    enum class Holder
    {
        editor,
        nobody,
        textField,
        modalWindow
    };
    struct Case
    {
        const char* name;
        Holder holder;
        bool rollTakesIt;
    };
    const Case cases[] = {
        { "the editor itself", Holder::editor, true },
        { "no component", Holder::nobody, true },
        { "a text field the user chose", Holder::textField, false },
        { "a modal window is up", Holder::modalWindow, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorWindow window;
        juce::Component modal;
        switch (c.holder)
        {
            case Holder::editor: window.editor.grabKeyboardFocus(); break;
            case Holder::nobody: juce::Component::unfocusAllComponents(); break;
            case Holder::textField: window.field.grabKeyboardFocus(); break;
            case Holder::modalWindow:
                window.editor.grabKeyboardFocus();
                modal.enterModalState (false);
                break;
        }
        EXPECT_EQ (window.keyboardReturn.passRestingKey (JuceKeyPress (JuceKeyPress::deleteKey)), c.rollTakesIt);
        EXPECT_EQ (window.roll.keys, c.rollTakesIt ? 1 : 0);
        if (c.rollTakesIt)
            EXPECT_TRUE (window.roll.hasKeyboardFocus (false)) << "and the keyboard with it, for the keys after";
        if (c.holder == Holder::modalWindow)
            modal.exitModalState (0);
    }
}

TEST (KeyboardReturn, TheSystemFocusThatFellToNoWindowWithAClosedMenuOrChooserComesBackInTheAppAndThePlugInAlike)
{
    using namespace keyboardreturntest;
    const TestDisplay test;
    if (test.display == nullptr)
        GTEST_SKIP() << "no X display";
    Display* display = test.display;
    using glimmerkey::test::runMessagesUntil;
    for (const bool standalone : { true, false })
    for (const bool otherAppTakesIt : { false, true })
    {
        SCOPED_TRACE (juce::String (standalone ? "the app" : "the plug-in") + (otherAppTakesIt ? ", another application takes the focus" : ""));
        EditorWindow window (standalone);
        auto* peer = window.editor.getPeer();
        ASSERT_NE (peer, nullptr);
        window.roll.grabKeyboardFocus();
        ASSERT_TRUE (runMessagesUntil ([&] { return peer->isFocused(); })) << "the window never had the focus";

        // A pop-up menu clicked takes the system focus; when it closes the focus falls back to its
        // parent, the root window, while the framework still counts the roll as focused.
        juce::Component menu;
        menu.setBounds (20, 20, 80, 60);
        menu.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        menu.setVisible (true);
        ASSERT_TRUE (runMessagesUntil ([&] { return menu.getPeer() != nullptr && menu.isShowing(); }));
        menu.getPeer()->grabFocus();
        ASSERT_TRUE (runMessagesUntil ([&] { return menu.getPeer()->isFocused(); })) << "the menu never had the focus";
        runMessagesUntil ([] { return false; }, 20); // the window sees the menu open
        // Another application's window may take the focus while the menu is up (its window
        // opened): the menu's closing then leaves the focus there.
        Window other = 0;
        if (otherAppTakesIt)
        {
            other = XCreateSimpleWindow (display, DefaultRootWindow (display), 300, 300, 50, 50, 0, 0, 0);
            XMapWindow (display, other);
            XSync (display, False);
            XSetInputFocus (display, other, RevertToParent, CurrentTime);
            XSync (display, False);
            runMessagesUntil ([&] { return focusedWindow (display) == other; });
        }
        menu.removeFromDesktop();
        const bool back = runMessagesUntil ([&] { return peer->isFocused(); }, 200);
        if (otherAppTakesIt)
        {
            EXPECT_FALSE (back) << "the window took the focus from another application's window";
            EXPECT_EQ (focusedWindow (display), other);
            XDestroyWindow (display, other);
            XSync (display, False);
        }
        else
        {
            EXPECT_TRUE (back) << "the keyboard stayed with no window after the menu closed";
            EXPECT_TRUE (window.roll.hasKeyboardFocus (false)) << "the roll keeps the keyboard inside the window";
        }
    }

    // The desktop's own file chooser runs as another process: its window takes the focus, and
    // when it closes the focus falls to the root window. The chooser's answer reaches the app,
    // whose windows then take the focus back as after a window of their own.
    for (const bool standalone : { true, false })
    {
        SCOPED_TRACE (juce::String (standalone ? "the app" : "the plug-in") + ", a chooser of another process");
        EditorWindow window (standalone);
        auto* peer = window.editor.getPeer();
        ASSERT_NE (peer, nullptr);
        window.roll.grabKeyboardFocus();
        ASSERT_TRUE (runMessagesUntil ([&] { return peer->isFocused(); })) << "the window never had the focus";
        const Window chooser = XCreateSimpleWindow (display, DefaultRootWindow (display), 300, 300, 50, 50, 0, 0, 0);
        XMapWindow (display, chooser);
        XSync (display, False);
        XSetInputFocus (display, chooser, RevertToParent, CurrentTime);
        XSync (display, False);
        ASSERT_TRUE (runMessagesUntil ([&] { return focusedWindow (display) == chooser; }));
        XDestroyWindow (display, chooser);
        XSync (display, False);
        glimmerkey::editor::KeyboardReturn::otherProcessWindowClosed();
        EXPECT_TRUE (runMessagesUntil ([&] { return peer->isFocused(); }, 200)) << "the keyboard stayed with no window after the chooser";
    }
}

TEST (KeyboardReturn, ThePlugInsJustOpenedWindowTakesTheFocusFromTheHostsKeyWindowButNotFromAnotherWindowInTheHost)
{
    using namespace keyboardreturntest;
    const TestDisplay test;
    if (test.display == nullptr)
        GTEST_SKIP() << "no X display";
    Display* display = test.display;
    using glimmerkey::test::runMessagesUntil;
    struct Case
    {
        const char* name;
        bool inputOnly, windowTakesIt;
    };
    // A JUCE host holds the keys of its own controls on a small input-only window inside its
    // window, where the focus rests when its window opens: keys typed there reach the host's
    // controls, never the plug-in. A window that shows something (another plug-in's, a field of
    // the host's that is a window of its own) is one the user chose.
    const Case cases[] = {
        { "the host's key window", true, true },
        { "another window inside the host's", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        glimmerkey::test::X11HostWindow host ({ 40, 40, 400, 300 }, "GkKeyReturnHost");
        ASSERT_TRUE (host.isValid());
        const auto hostWindow = (Window) (juce::pointer_sized_uint) host.handle();
        XSetWindowAttributes attributes {};
        const Window holder = c.inputOnly ? XCreateWindow (display, hostWindow, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes)
                                          : XCreateSimpleWindow (display, hostWindow, 320, 0, 80, 40, 0, 0, 0);
        XMapWindow (display, holder);
        XSync (display, False);
        XSetInputFocus (display, holder, RevertToParent, CurrentTime);
        XSync (display, False);
        ASSERT_TRUE (runMessagesUntil ([&] { return focusedWindow (display) == holder; }));

        EditorWindow window (false, host.handle());
        auto* peer = window.editor.getPeer();
        ASSERT_NE (peer, nullptr);
        const bool taken = runMessagesUntil ([&] { return peer->isFocused() && window.roll.hasKeyboardFocus (false); }, 200);
        EXPECT_EQ (taken, c.windowTakesIt) << "the focus rests on " << focusedWindow (display);
        if (! c.windowTakesIt)
            EXPECT_EQ (focusedWindow (display), holder);
        XDestroyWindow (display, holder);
        XSync (display, False);
    }
}
