// The Scala import chooser as the user meets it: JUCE's own dialog here (no system dialog helper
// is installed on the test machines), so its window and browser can be inspected.
#include "dialogs/ScalaFileChooser.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
using glimmerkey::dialogs::makeScalaFileChooser;

/** Keeps X errors from ending the process, as a host does: JUCE installs its own handler only in
    a stand-alone app, and a display without a window manager lacks atoms JUCE's windows ask for. */
void ignoreXErrors()
{
    static const bool installed = [] {
        auto* lib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        auto setHandler = lib != nullptr ? (void* (*) (int (*) (void*, void*))) dlsym (lib, "XSetErrorHandler") : nullptr;
        if (setHandler != nullptr)
            setHandler ([] (void*, void*) { return 0; });
        return setHandler != nullptr;
    }();
    juce::ignoreUnused (installed);
}

/** The open dialog window on the desktop, if any. */
juce::ResizableWindow* openDialog()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::ResizableWindow*> (desktop.getComponent (i)); window != nullptr && window->isVisible())
            return window;
    return nullptr;
}

juce::FileBrowserComponent* browserIn (juce::Component& root)
{
    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&root))
        return browser;
    for (auto* child : root.getChildren())
        if (auto* found = browserIn (*child))
            return found;
    return nullptr;
}

struct LaunchedChooser
{
    std::unique_ptr<juce::FileChooser> chooser;
    juce::ResizableWindow* window = nullptr;
    juce::FileBrowserComponent* browser = nullptr;

    explicit LaunchedChooser (const juce::File& start) : chooser (makeScalaFileChooser (start))
    {
        ignoreXErrors();
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [] (const juce::FileChooser&) {});
        window = openDialog();
        if (window != nullptr)
            browser = browserIn (*window);
    }
};
} // namespace

TEST (ScalaFileChooser, OpensATitledDialogThatListsOnlyScalaAndKeyboardMapFiles)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display: the dialog's window cannot open";
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a system dialog helper is installed; its window cannot be inspected";

    glimmerkey::test::TempFolder folder;
    LaunchedChooser launched (folder.get());
    ASSERT_NE (launched.window, nullptr);
    EXPECT_EQ (launched.window->getName(), "Import a Scala scale (.scl) or keyboard map (.kbm)");
    ASSERT_NE (launched.browser, nullptr);
    EXPECT_EQ (launched.browser->getRoot(), folder.get());

    const struct
    {
        const char* name;
        bool listed;
    } cases[] = {
        { "Slendro.scl", true }, { "Map.kbm", true }, { "LOUD.SCL", true }, { "Shifted.KBM", true },
        { "scale.txt", false }, { "notes.scl.bak", false }, { "kbm", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder / c.name;
        ASSERT_TRUE (file.create());
        EXPECT_EQ (launched.browser->isFileSuitable (file), c.listed);
    }

    // Dropping the chooser closes its dialog.
    launched.chooser.reset();
    EXPECT_EQ (openDialog(), nullptr);
}

TEST (ScalaFileChooser, StartingAtAFileOpensItsFolderWithTheFileNamed)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display: the dialog's window cannot open";
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a system dialog helper is installed; its window cannot be inspected";

    glimmerkey::test::TempFolder folder;
    const auto scale = folder / "Meantone.scl";
    ASSERT_TRUE (scale.create());
    LaunchedChooser launched (scale);
    ASSERT_NE (launched.browser, nullptr);
    EXPECT_EQ (launched.browser->getRoot(), folder.get());
    EXPECT_EQ (launched.browser->getSelectedFile (0), scale);
}
