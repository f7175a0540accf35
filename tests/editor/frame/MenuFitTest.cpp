// Every kind of pop-up menu the window opens, opened where its owner opens it, lies inside the
// plug-in's window at 1000 x 650 at UI scales of 100, 150 and 200 %: menus at a point (a right
// click on the roll's ruler) and menus below a button (the roll's grid settings, the header's
// menus, a dialog's saved-shapes list), the drop-down lists of combo boxes drawn in each of the
// window's looks, and a sub-menu beside its parent item; their rows stay readable. The window is the editor
// put on the (virtual) display, so the menus open for real; skipped without a display.
#include <juce_gui_basics/juce_gui_basics.h>

#include "dialogs/lfo/LFODialog.h"
#include "dialogs/tune/TuneDialog.h"
#include "editor/GlimmerkeyAudioProcessorEditor.h"
#include "editor/core/EditorParts.h"
#include "instruments/BuiltInSynth.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/menus/GridSettingsMenu.h"
#include "pianoroll/menus/RulerLoopMenu.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "uikit/MenuPlacement.h"
#include "views/voice/VoiceSettingsComponent.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/AppWindowUser.h"
#include "editor/frame/MenuTestDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        closeWhatACaseOpened();
        twin.bench.editor().removeFromDesktop();
    }
    /** Closes the menus and the dialog or panel over the window (the next case's owner settles
        the window as it opens). */
    void closeWhatACaseOpened()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        glimmerkey::test::runMessagesUntil ([] { return openMenuWindow() == nullptr; });
        dialog.reset();
        over.reset();
    }
    glimmerkey::test::appwindow::HeadlessTwin twin;
    std::unique_ptr<DialogOver> dialog;
    std::unique_ptr<juce::Component> over; // another owner of a combo box, over the window
};

/** `owner` over the whole window, as the window shows its dialogs and panels; returns it. */
template <typename Owner>
Owner& showOver (ShownWindow& w, std::unique_ptr<Owner> owner)
{
    auto& shown = *owner;
    auto& window = w.twin.bench.editor();
    window.addAndMakeVisible (shown);
    shown.setBounds (window.getLocalBounds());
    w.over = std::move (owner);
    w.twin.settle();
    return shown;
}

/** The voice panel over the window, on `tab`. */
glimmerkey::views::VoiceSettingsComponent& voicePanel (ShownWindow& w, int tab)
{
    auto& panel = showOver (w, std::make_unique<glimmerkey::views::VoiceSettingsComponent> (w.twin.bench.parts().voiceSwitch.panelContext()));
    panel.selectTab (tab);
    w.twin.settle();
    return panel;
}

/** The item of an open menu window whose text is `text`, or null. */
juce::Component* menuItemCalled (juce::Component& menuWindow, const juce::String& text)
{
    for (auto* item : menuWindow.getChildren())
        if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
            return item;
    return nullptr;
}

/** The factory wavetables live only while some synthesiser holds them, and each window's
    processor brings its own: one kept for a test lets its windows share the tables a new
    synthesiser starts with instead of building them again for each. */
struct KeptWavetables
{
    const BuiltInSynth synth;
};

/** The windows' scale is the process's: the tests after one of these find it as it was. */
struct KeptScale
{
    ~KeptScale() { glimmerkey::prefs::Preferences::instance().uiScale = before; }
    int before = glimmerkey::prefs::Preferences::instance().uiScale;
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
    const KeptScale keptScale;
    const KeptWavetables keptWavetables;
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

TEST (MenuFit, ComboBoxListsAndSubMenusLieInsideTheWindowAtEveryScale)
{
    using namespace menufittest;
    const glimmerkey::test::menuwindows::MenuTestDisplay test;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (test.display == nullptr || display == nullptr || display->userArea.getHeight() < 800)
        GTEST_SKIP() << "no display";
    namespace pr = glimmerkey::pianoroll;
    namespace gv = glimmerkey::views;
    using glimmerkey::test::menuwindows::openMenuWindows;
    const KeptScale keptScale;
    const KeptWavetables keptWavetables;
    // The pointer away from the window, where it lights no item and closes no sub-menu.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition (display->userArea.getTopLeft().toFloat() + juce::Point<float> (4.0f, 4.0f));
    struct Case
    {
        const char* name;
        /** Shows the owner and gives the box whose list opens; a sub-menu's case opens the menu
            it is in (no box) and names its parent item. */
        std::function<juce::ComboBox* (ShownWindow&)> open;
        const char* parentItem = nullptr;
    };
    const auto& prefs = glimmerkey::prefs::Preferences::instance();
    const auto& themes = glimmerkey::prefs::ThemeStore::instance();
    const Case cases[] = {
        { "the grid division sub-menu of the roll's grid settings menu",
          [] (ShownWindow& w) -> juce::ComboBox* {
              auto& roll = w.twin.roll();
              pr::gridSettingsMenu::open (roll.context(), roll.surface().layout().boundsOf ("gridSettingsButton"));
              return nullptr;
          },
          "Grid Division" },
        { "the LFO dialog's preset list, in the dialog's own look",
          [] (ShownWindow& w) {
              w.dialog = std::make_unique<DialogOver> (w.twin.bench.editor());
              w.twin.settle();
              return &w.dialog->dialog.presetBox;
          } },
        { "the tune dialog's key list, in the window's look",
          [&] (ShownWindow& w) { return &showOver (w, std::make_unique<glimmerkey::dialogs::TuneDialog> (prefs, themes)).rootChoice(); } },
        { "the voice panel's key list", [] (ShownWindow& w) { return &voicePanel (w, gv::VoiceSettingsComponent::tabTune).tune.key; } },
        { "the voice panel's scale list", [] (ShownWindow& w) { return &voicePanel (w, gv::VoiceSettingsComponent::tabTune).tune.scale; } },
        { "the voice routes' destination list",
          [] (ShownWindow& w) { return &voicePanel (w, gv::VoiceSettingsComponent::tabRoutes).routes.routeRows[0].destination; } },
        { "the voice output's mode list", [] (ShownWindow& w) { return &voicePanel (w, gv::VoiceSettingsComponent::tabOut).out.outputMode; } },
    };
    for (const int scale : { 100, 150, 200 })
    {
        // One window per scale, which every case finds as the last one left it: its menus and the
        // dialog or panel it opened closed. The size the window opens at lands a moment after it
        // opens: the user's size after it, which a sub-menu, opened a moment later, finds (the
        // first case, opened in the window just opened). 1000 x 650, or the least the window keeps
        // at this scale (600 x 400 scaled), which it grows back to a moment later.
        ShownWindow shown (scale);
        auto& editor = shown.twin.bench.editor();
        const int width = std::max (1000, 6 * scale), height = std::max (650, 4 * scale);
        glimmerkey::test::runMessagesFor (50);
        editor.setSize (width, height);
        shown.twin.settle();
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string (scale) + " %");
            shown.closeWhatACaseOpened();
            editor.toFront (true); // the framework closes its menus once none of the app's windows has the focus
            auto* box = c.open (shown);
            if (box != nullptr)
                box->showPopup(); // as a press on the box does
            juce::Component* menu = nullptr;
            glimmerkey::test::runMessagesUntil ([&] { return (menu = openMenuWindow()) != nullptr; });
            ASSERT_NE (menu, nullptr) << "no menu opened";
            if (c.parentItem != nullptr)
            {
                auto* item = menuItemCalled (*menu, c.parentItem);
                ASSERT_NE (item, nullptr) << "the menu has no item " << c.parentItem;
                item->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::showMenu);
                const auto* root = menu;
                glimmerkey::test::runMessagesUntil ([&] {
                    for (auto* w : openMenuWindows())
                        if (w != root)
                            menu = w;
                    return menu != root;
                });
                ASSERT_NE (menu, root) << "no sub-menu opened";
                const juce::Component::SafePointer<juce::Component> subMenu (menu);
                glimmerkey::test::runMessagesFor (100); // the framework's own moves, done
                ASSERT_NE (subMenu.getComponent(), nullptr) << "the sub-menu closed";
            }
            const auto bounds = menu->getScreenBounds();
            const auto window = editor.getScreenBounds();
            EXPECT_TRUE (window.contains (bounds)) << "the menu " << bounds.toString() << " lies outside the window " << window.toString();
            EXPECT_EQ (window.getWidth(), width);
            EXPECT_EQ (window.getHeight(), height);
            if (box != nullptr)
                EXPECT_FALSE (bounds.intersects (box->getScreenBounds())) << "the list covers its box";
            if (c.parentItem != nullptr)
            {
                // The framework puts a sub-menu back where it first placed it when the wheel turns
                // over it, even when it does not scroll.
                const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
                const auto centre = menu->getLocalBounds().getCentre().toFloat();
                const juce::MouseEvent wheelOver (mouse, centre, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, menu, menu, juce::Time::getCurrentTime(), centre,
                                                  juce::Time::getCurrentTime(), 0, false);
                juce::MouseWheelDetails wheel {};
                wheel.deltaY = -0.2f;
                menu->mouseWheelMove (wheelOver, wheel);
                glimmerkey::test::runMessagesFor (50);
                EXPECT_TRUE (window.contains (menu->getScreenBounds())) << "after the wheel, the sub-menu " << menu->getScreenBounds().toString()
                                                                        << " lies outside the window " << window.toString();
            }
            // The window with the menus open over it where they lie, to look at.
            if (glimmerkey::test::reviewPicturesWanted())
            {
                auto picture = editor.createComponentSnapshot (editor.getLocalBounds());
                juce::Graphics g (picture);
                for (auto* open : openMenuWindows())
                    g.drawImageAt (open->createComponentSnapshot (open->getLocalBounds()), open->getScreenX() - window.getX(),
                                   open->getScreenY() - window.getY());
                glimmerkey::test::writeReviewPicture (picture, "combo-fit-" + juce::String (scale) + "-" + juce::String (&c - cases) + ".png");
            }
        }
    }
}
