// The host window goes through JUCE's X11 symbol table and display, as the code under test does.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/X11HostWindow.h"

#include "support/HostXErrorHandler.h"

#include <string>

namespace glimmerkey::test
{
X11HostWindow::X11HostWindow (juce::Rectangle<int> bounds, const juce::String& className)
{
    installHostXErrorHandler();
    // The window system is asked for first because creating it loads the X11 symbols; the symbol
    // lookup on the next line creates nothing and could otherwise give null.
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* x = juce::X11Symbols::getInstanceWithoutCreating();
    if (windowSystem == nullptr || x == nullptr || windowSystem->getDisplay() == nullptr)
        return;
    auto* display = windowSystem->getDisplay();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XSetWindowAttributes attributes {};
    // Override-redirect keeps a window manager from placing, framing or reparenting the window, so
    // it appears at the given bounds.
    attributes.override_redirect = True;
    const auto w = x->xCreateWindow (display, x->xDefaultRootWindow (display), bounds.getX(), bounds.getY(),
                                     (unsigned int) bounds.getWidth(), (unsigned int) bounds.getHeight(), 0,
                                     CopyFromParent, InputOutput, nullptr, CWOverrideRedirect, &attributes);
    if (w == 0)
        return;
    // WM_CLASS is "instance\0class\0".
    const auto name = className.toStdString();
    // The size counts both terminators: for the class name "Ab" it is six bytes, and format 8
    // makes the property's length a count of bytes.
    std::string value = name + '\0' + name + '\0';
    x->xChangeProperty (display, w, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*> (value.data()), (int) value.size());
    x->xMapWindow (display, w);
    x->xSync (display, False);
    // Stored last, so both early returns above leave 0 and isValid() false.
    window = (juce::pointer_sized_uint) w;
}

X11HostWindow::~X11HostWindow()
{
    if (window == 0)
        return;
    // Nothing is created here: bringing the window system back during shutdown would open a new
    // connection, on which this window was not made.
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* x = juce::X11Symbols::getInstanceWithoutCreating();
    if (windowSystem == nullptr || x == nullptr || windowSystem->getDisplay() == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    x->xDestroyWindow (windowSystem->getDisplay(), (::Window) window);
    x->xSync (windowSystem->getDisplay(), False);
}
} // namespace glimmerkey::test
