// A key that reaches the editor while the keyboard rests on no component of its own (as after a
// file chooser or a dialog closed, before the roll took the keyboard back) goes to the roll at
// once; a component that holds the keyboard, or a modal window, keeps it. Needs a display: the
// editor is a window on the desktop.
// JUCE before Xlib: Xlib's macros (None, Bool, ...) break the JUCE headers that follow them.
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/frame/KeyboardReturn.h"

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
    EditorWindow()
    {
        editor.setWantsKeyboardFocus (true);
        editor.setBounds (0, 0, 300, 200);
        roll.setBounds (0, 0, 200, 200);
        field.setBounds (200, 0, 100, 30);
        editor.addAndMakeVisible (roll);
        editor.addAndMakeVisible (field);
        editor.addToDesktop (0);
        editor.setVisible (true);
    }
    ~EditorWindow() { editor.removeFromDesktop(); }

    juce::Component editor;
    KeyTaker roll;
    juce::TextEditor field;
    glimmerkey::editor::KeyboardReturn keyboardReturn { editor, [this]() -> juce::Component* { return &roll; }, true };
};
} // namespace keyboardreturntest

TEST (KeyboardReturn, AKeyWhileTheKeyboardRestsGoesToTheRollAtOnceAndAChosenComponentKeepsIt)
{
    using namespace keyboardreturntest;
    namespace appwindow = glimmerkey::test::appwindow;
    Display* display = appwindow::openTestDisplay();
    if (display == nullptr)
        GTEST_SKIP() << "no X display";
    const std::unique_ptr<Display, int (*) (Display*)> closeDisplay (display, XCloseDisplay);
    // The window-manager atoms JUCE names its window's properties by, as a window manager makes them.
    appwindow::makeAtoms (display, { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_STATE", "WM_CHANGE_STATE" });
    const auto previousHandler = XSetErrorHandler (&appwindow::quietXErrors);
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
    XSetErrorHandler (previousHandler);
}
