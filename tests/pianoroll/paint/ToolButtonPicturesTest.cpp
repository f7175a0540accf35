// A kept picture of a tool button is shown for every button whose record equals its own: each
// field the button's pixels depend on must take part.
#include "pianoroll/paint/ToolButtonPictures.h"
#include "pianoroll/support/RollPaintBench.h"
#include "prefs/ThemeStore.h"

#include <gtest/gtest.h>

#include <functional>

using glimmerkey::pianoroll::ToolButtonLook;

TEST (ToolButtonPictures, EveryFieldOfTheLookChangesTheRecord)
{
    glimmerkey::test::RollPaintBench bench; // fresh preferences and the default theme
    const auto& themes = glimmerkey::prefs::ThemeStore::instance();
    const auto base = ToolButtonLook::of (themes, { 300.0f, 4.0f, 28.0f, 24.0f }, 2, false, 18.0f);
    struct Case
    {
        const char* name;
        std::function<void (ToolButtonLook&)> change;
    };
    const Case cases[] = {
        { "moved", [] (ToolButtonLook& l) { l.button = l.button.translated (0.5f, 0.0f); } },
        { "resized", [] (ToolButtonLook& l) { l.button = l.button.withHeight (22.0f); } },
        { "another tool", [] (ToolButtonLook& l) { l.tool = 3; } },
        { "lit", [] (ToolButtonLook& l) { l.active = true; } },
        { "icon size", [] (ToolButtonLook& l) { l.iconSize = 16.0f; } },
        { "button colour", [] (ToolButtonLook& l) { l.buttonBg = 0xffe2e8f0; } },
        { "play colour", [] (ToolButtonLook& l) { l.play ^= 0x00010000; } },
        { "edge", [] (ToolButtonLook& l) { l.edge ^= 0x00000100; } },
        { "highlight", [] (ToolButtonLook& l) { l.highlight ^= 0x00000001; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto changed = base;
        c.change (changed);
        EXPECT_FALSE (changed == base);
        EXPECT_NE (changed.hash(), base.hash());
    }
}
