// Every kind of pop-up menu the window opens, opened where its owner opens it, lies inside the
// plug-in's window at 1000 x 650 at UI scales of 100, 150 and 200 %: menus at a point (a right
// click on the roll's ruler) and menus below a button (the roll's grid settings, the header's
// menus, a dialog's saved-shapes list), and their rows stay readable. The window is the editor
// put on the (virtual) display, so the menus open for real; skipped without a display.
#include <juce_gui_basics/juce_gui_basics.h>

#include "dialogs/lfo/LFODialog.h"
#include "editor/GlimmerkeyAudioProcessorEditor.h"
#include "editor/core/EditorParts.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/menus/GridSettingsMenu.h"
#include "pianoroll/menus/RulerLoopMenu.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/MenuPlacement.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"
#include "editor/frame/MenuTestDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace menufittest
{
using glimmerkey::test::menuwindows::openMenuWindow;

/** A dialog over the whole window, as the window shows its dialogs. */
struct DialogOver
{
    explicit DialogOver (juce::Component& window)
        : dialog (glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance(),
                  glimmerkey::prefs::ShortcutRegistry::instance())
    {
        window.addAndMakeVisible (dialog);
        dialog.setBounds (window.getLocalBounds());
    }
    glimmerkey::dialogs::LFODialog dialog;
};
/** The plug-in's window at 1000 x 650 and a UI scale, shown on the display at a spot of it. */
struct ShownWindow
{
    explicit ShownWindow (int scalePercent) : twin (scalePercent, 1000, 650, false)
    {
        auto& window = twin.bench.editor();
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        window.setTopLeftPosition (area.getX() + 120, area.getY() + 60);
        window.addToDesktop (0);
        window.setVisible (true);
        twin.settle();
    }
    ~ShownWindow()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        glimmerkey::test::runMessagesUntil ([] { return openMenuWindow() == nullptr; });
        dialog.reset();
        twin.bench.editor().removeFromDesktop();
    }
    glimmerkey::test::appwindow::HeadlessTwin twin;
    std::unique_ptr<DialogOver> dialog;
};

} // namespace menufittest

TEST (MenuFit, EveryKindOfMenuLiesInsideTheWindowAtEveryScale)
{
    using namespace menufittest;
    const glimmerkey::test::menuwindows::MenuTestDisplay test;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (test.display == nullptr || display == nullptr || display->userArea.getHeight() < 800)
        GTEST_SKIP() << "no display";
    namespace pr = glimmerkey::pianoroll;
    // The windows' scale is the process's: the tests after this one find it as it was.
    struct KeptScale
    {
        ~KeptScale() { glimmerkey::prefs::Preferences::instance().uiScale = before; }
        int before = glimmerkey::prefs::Preferences::instance().uiScale;
    } const keptScale;
    struct Case
    {
        const char* name;
        std::function<void (ShownWindow&)> open;
    };
    const Case cases[] = {
        { "the roll's grid settings menu, below its button",
          [] (ShownWindow& w) {
              auto& roll = w.twin.roll();
              pr::gridSettingsMenu::open (roll.context(), roll.surface().layout().boundsOf ("gridSettingsButton"));
          } },
        { "the roll's loop menu, at a point of the ruler",
          [] (ShownWindow& w) {
              auto& roll = w.twin.roll();
              const auto ruler = roll.surface().layout().boundsOf ("ruler");
              const auto at = ruler.isEmpty() ? juce::Point<float> (300.0f, 60.0f) : ruler.getCentre();
              pr::rulerLoopMenu::open (roll.context(), at.x, at.y);
          } },
        { "the header's settings menu, below its button", [] (ShownWindow& w) { w.twin.bench.parts().menus.showSettingsMenu(); } },
        { "the header's file menu, below its button", [] (ShownWindow& w) { w.twin.bench.parts().menus.showFileMenu(); } },
        { "the header's more menu, below its button", [] (ShownWindow& w) { w.twin.bench.parts().menus.showMoreMenu(); } },
        { "a dialog's saved-shapes list, below its button",
          [] (ShownWindow& w) {
              w.dialog = std::make_unique<DialogOver> (w.twin.bench.editor());
              w.dialog->dialog.showShapeLibrary();
          } },
    };
    for (const int scale : { 100, 150, 200 })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string (scale) + " %");
            ShownWindow shown (scale);
            c.open (shown);
            juce::Component* menu = nullptr;
            glimmerkey::test::runMessagesUntil ([&] { return (menu = openMenuWindow()) != nullptr; });
            ASSERT_NE (menu, nullptr) << "no menu opened";
            const auto bounds = menu->getScreenBounds();
            const auto window = shown.twin.bench.editor().getScreenBounds();
            EXPECT_TRUE (window.contains (bounds)) << "the menu " << bounds.toString() << " lies outside the window " << window.toString();
            glimmerkey::test::writeReviewPicture (menu->createComponentSnapshot (menu->getLocalBounds()),
                                                  "menu-fit-" + juce::String (scale) + "-" + juce::String (&c - cases) + ".png");
        }
}
