/*
 * Works out where to point and which keys to press by asking a headless editor built at the app's
 * size and scale, and starts, prepares and closes the app itself. The twin's points are only as
 * good as its last paint, so its input helpers settle it before they return. In the fixture, SetUp
 * reads the scale before it builds the twin, and closeAndReadState relies on startApp having made
 * the process. The sorting helpers put note lists in a known order for comparing.
 */
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollSurface.h"

#include "editor/frame/AppWindowUser.h"

// Named here as well as in the harness: a file that includes Xlib stays out of unity batches.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace glimmerkey::test::appwindow
{
namespace
{
EditorBench::Options twinOptions (int scalePercent, int width, int height, bool standalone)
{
    EditorBench::Options o;
    o.width = width;
    o.height = height;
    o.uiScalePercent = scalePercent;
    o.standalone = standalone;
    return o;
}
} // namespace

HeadlessTwin::HeadlessTwin (int scalePercent, int width, int height, bool standalone)
    : bench (twinOptions (scalePercent, width, height, standalone))
{
    // The roll lays parts out while painting, so the geometry read below is current only after
    // this. It replaces the default pitch and beat; floor takes the beat back to a whole one, so
    // 5.7 becomes 5.
    settle();
    const auto g = geometry();
    const auto grid = g.noteGridArea();
    pitch = g.yToNoteNumber (grid.getCentreY());
    beat = std::floor (g.xToBeat (grid.getX() + grid.getWidth() * 0.3f));
}

juce::Point<int> HeadlessTwin::at (double b, double p)
{
    const auto g = geometry();
    return inWindow ({ g.beatToX (b) + 2.0f, g.pitchToY (p) + g.rowHeight() * 0.5f });
}

juce::Point<int> HeadlessTwin::toolPill (int tool)
{
    const auto& t = roll().surface().layout().transport;
    // Pills stand one width plus one gap apart. With left 10, width 30 and gap 4, tool 2 has its
    // centre at 10 + 2 * 34 + 15 = 93, in the roll's coordinates until inWindow converts it.
    return inWindow ({ t.left + (float) tool * (t.buttonWidth + t.gap) + t.buttonWidth * 0.5f, t.top + t.buttonHeight * 0.5f });
}

void HeadlessTwin::click (juce::Point<int> p, juce::ModifierKeys mods)
{
    bench.input().mouseMove (p);
    bench.input().click (p, mods);
    settle();
}

void HeadlessTwin::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    bench.input().mouseMove (from);
    bench.input().mouseDown (from);
    // Multiplying before dividing keeps the whole-number steps even and ends exactly on the
    // target: from 10 to 20 in 4 steps gives 12, 15, 17, 20. With 0 steps the button goes down and
    // up with no drag between.
    for (int i = 1; i <= steps; ++i)
        bench.input().mouseDrag (from + (to - from) * i / steps);
    bench.input().mouseUp (to);
    settle();
}

void HeadlessTwin::settle (int ticks)
{
    // The painters run as in a paint (what they lay out while painting is laid out); the pixels
    // are left unfilled, as no caller looks at this frame and filling them is most of its work.
    bench.paintForReport();
    // The window's timer and the roll's own (which slides panels): the app runs both.
    for (int i = 0; i < ticks; ++i)
    {
        bench.tick();
        roll().syncModelSnapshot();
        roll().registries().timerSteps.run (roll().context());
    }
    bench.paintForReport();
}

std::vector<model::NoteData> HeadlessTwin::notes()
{
    return byStartAndKey (roll().currentModel()->copyNotes());
}

int downPressesTo (const juce::PopupMenu& menu, const std::function<bool (const juce::PopupMenu::Item&)>& wanted)
{
    // Counted before the match is tested, as the first Down already highlights the first item. In
    // a menu of a disabled item, Open, a separator and Quit, Quit takes 2. The iterator doesn't
    // enter sub-menus, so one counts as a single stop.
    int downs = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        // The items a menu's Down key stops at: ones that can be chosen, and sub-menus.
        const bool chosen = item.isEnabled && item.itemID != 0 && ! item.isSectionHeader && item.customComponent == nullptr;
        const bool subMenu = item.isEnabled && item.subMenu != nullptr && item.subMenu->getNumItems() > 0;
        if (chosen || subMenu)
            ++downs;
        if ((chosen || subMenu) && wanted (item))
            return downs;
    }
    return -1;
}

int downPressesTo (const juce::PopupMenu& menu, int itemId)
{
    return downPressesTo (menu, [itemId] (const juce::PopupMenu::Item& item) { return item.itemID == itemId; });
}

namespace
{
MenuPath pathIn (const juce::PopupMenu& menu, const juce::String& item, const juce::String& inSubMenu);
}

bool choosable (const juce::PopupMenu::Item& item)
{
    if (! item.isEnabled)
        return false;
    if (item.subMenu != nullptr)
        return item.subMenu->getNumItems() > 0;
    return item.itemID != 0 && ! item.isSectionHeader && item.customComponent == nullptr;
}

MenuPath pathTo (const juce::PopupMenu& menu, const juce::String& item, const juce::String& inSubMenu)
{
    // Counted in a pass of its own, because pathIn returns at the match and so can't know how many
    // items follow. The count is filled in even when the item isn't found.
    int count = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        count += choosable (it.getItem()) ? 1 : 0;
    auto found = pathIn (menu, item, inSubMenu);
    found.count = count;
    return found;
}

namespace
{
// Counts only choosable entries, from 0. For Cut, a separator and a sub-menu Grid holding 1/8,
// 1/16 and Off, asking for 1/16 inside Grid gives top 1, inner 1 and innerCount 3.
MenuPath pathIn (const juce::PopupMenu& menu, const juce::String& item, const juce::String& inSubMenu)
{
    int top = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& entry = it.getItem();
        if (! choosable (entry))
            continue;
        if (inSubMenu.isEmpty() && entry.subMenu == nullptr && entry.text == item)
            return { top, -1, 0, entry.itemID };
        // An empty prefix would match any sub-menu, hence the last test. If the item isn't in this
        // sub-menu, the search goes on to later ones with the same prefix.
        if (entry.subMenu != nullptr && entry.text.startsWith (inSubMenu) && inSubMenu.isNotEmpty())
        {
            int inner = 0;
            MenuPath found;
            for (juce::PopupMenu::MenuItemIterator sub (*entry.subMenu, false); sub.next();)
            {
                const auto& s = sub.getItem();
                if (! choosable (s))
                    continue;
                // The first match is kept, but the loop runs on so that inner ends as the
                // sub-menu's full count.
                if (s.text == item && ! found.found())
                    found = { top, inner, 0, s.itemID };
                ++inner;
            }
            if (found.found())
            {
                found.innerCount = inner;
                return found;
            }
        }
        ++top;
    }
    return {};
}
} // namespace

std::vector<model::NoteData> byStartAndKey (std::vector<model::NoteData> notes)
{
    // std::sort isn't stable, so notes equal in both start and key may come out in either order.
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) {
        return a.startBeat != b.startBeat ? a.startBeat < b.startBeat : a.noteNumber < b.noteNumber;
    });
    return notes;
}

std::vector<model::NoteData> byRowAndStart (std::vector<model::NoteData> notes)
{
    std::sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) {
        return a.noteNumber != b.noteNumber ? a.noteNumber > b.noteNumber : a.startBeat < b.startBeat;
    });
    return notes;
}

std::vector<const model::NoteData*> onRow (const std::vector<model::NoteData>& notes, int pitch)
{
    // The pointers lead into the caller's vector: it must outlive the result and not be resized
    // while they are in use.
    std::vector<const model::NoteData*> out;
    for (const auto& n : notes)
        if (n.noteNumber == pitch)
            out.push_back (&n);
    return out;
}

void AppWindowUser::SetUp()
{
    DesktopUser::SetUp();
    // A skip in the base's SetUp only returns from that function, so it has to be checked here
    // before going on.
    if (IsSkipped())
        return;
    if (withWindowManager)
    {
        // Started here, ahead of startApp, so that it is already running when the app opens its
        // window.
        windowManager = std::make_unique<WindowManagerProcess> (display, home.get().getFullPathName().toStdString());
        if (! windowManager->ready())
            GTEST_SKIP() << "no window manager (openbox) could start on the display";
    }
    scale = appScalePercent (display);
    twin = std::make_unique<HeadlessTwin> (scale, windowWidth, windowHeight);
}

void AppWindowUser::TearDown()
{
    // The app goes first, while the window manager and the base's set-up are still there.
    // Resetting an empty pointer does nothing, so this also holds after a skipped SetUp.
    app.reset();
    windowManager.reset();
    twin.reset();
    DesktopUser::TearDown();
}

int noticeAmberPixels (const std::vector<unsigned long>& pixels)
{
    int count = 0;
    for (const auto pixel : pixels)
    {
        // Unpacks red, green and blue from the low 24 bits. 0xffb020 gives 255, 176, 32 and
        // counts; white has the red and green but fails on blue.
        const int r = (int) ((pixel >> 16) & 0xff), g = (int) ((pixel >> 8) & 0xff), b = (int) (pixel & 0xff);
        count += r > 200 && g > 130 && b < 90 ? 1 : 0;
    }
    return count;
}

bool writeSettingsWithAWrongValue (const juce::File& home)
{
    const auto settings = home.getChildFile (".config").getChildFile ("Glimmerkey").getChildFile ("settings.json");
    return settings.getParentDirectory().createDirectory()
           && settings.replaceWithText (R"({"uiScale": "abc", "showWhatsNewOnStartup": false})");
}

bool writeSettingsWithoutSynthQuickStart (const juce::File& home)
{
    const auto settings = home.getChildFile (".config").getChildFile ("Glimmerkey").getChildFile ("settings.json");
    return settings.getParentDirectory().createDirectory()
           && settings.replaceWithText (R"({"showSynthQuickStart": false, "showWhatsNewOnStartup": false})");
}

bool AppWindowUser::startApp (std::string& why, bool newInstall)
{
    app = std::make_unique<AppProcess> (home.get().getFullPathName().toStdString());
    // The process is checked first, so a failed start doesn't wait for a window. The window is
    // passed as a call, so it can be looked up again while waiting.
    if (app->pid <= 0 || ! showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight))
    {
        why = "the app's window never showed";
        return false;
    }
    // The first-run question is answered before the help card is closed, and a failure there skips
    // the second step, leaving its own reason in why.
    return (! newInstall || answerFirstRun (display, windowWidth, windowHeight, why))
           && closeStartupHelpCard (display, windowWidth, windowHeight, scale, why);
}

juce::MemoryBlock AppWindowUser::closeAndReadState()
{
    sendClose (display, window());
    const bool ended = eventually ([&] { return ! app->running(); }, std::chrono::seconds (30));
    // EXPECT rather than ASSERT, which can't be used in a function that returns a value; the state
    // is therefore still read after a timeout. The thread stacks are gathered only when the app is
    // still running.
    EXPECT_TRUE (ended) << "the app did not close; its threads were at:\n" << (ended ? std::string() : threadStacks (app->pid, "all", 60));
    std::string why;
    auto state = savedState (home.get(), why);
    EXPECT_FALSE (state.isEmpty()) << why;
    return state;
}
} // namespace glimmerkey::test::appwindow
