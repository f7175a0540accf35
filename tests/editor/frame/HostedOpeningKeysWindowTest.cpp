// The plug-in's window just opened inside a VST3 host (the test host) under a (virtual) X display,
// with nothing clicked yet: the keys a person types go to the roll. The host's window holds the
// desktop's keyboard focus when it opens (on the small key window JUCE's host keeps inside it),
// which passes no key on to the plug-in's window embedded beside it. The window opens with no
// question and no help card over it (the sketch is restored, the settings keep the card shut),
// so no click of the harness's gives the window the focus first. Skipped without a display or
// XTEST; GK_SCREENSHOTS=<folder> writes the window's pictures there.
#include <gtest/gtest.h>

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollState.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/Vst3HostState.h"

// X11 defines KeyPress as a macro: the JUCE class is named before the X headers come in.
using JuceKeyPress = juce::KeyPress;

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <vector>

using namespace glimmerkey::test::appwindow;

namespace
{
class HostedOpeningKeysWindow : public HostWindowUser
{
protected:
    void SetUp() override
    {
        windowWidth = 1000;
        windowHeight = 650;
        helpCardOpens = false;
        HostWindowUser::SetUp();
    }

    /** The follow mode in a state saved now. */
    int savedFollowMode (std::string& why)
    {
        const auto xml = pluginStateXmlIn (saveState(), why);
        return xml != nullptr ? xml->getIntAttribute ("uiFollow", -1) : -1;
    }
};
} // namespace

TEST_F (HostedOpeningKeysWindow, KeysTypedIntoTheJustOpenedWindowReachTheRollWithNoClickFirst)
{
    // What F does twice in the editor headlessly: the follow mode it steps through.
    auto& roll = twin->roll();
    const int atOpening = roll.context().state.tool.followMode;
    std::vector<int> afterEachF;
    for (int i = 0; i < 2; ++i)
    {
        twin->bench.input().pressKey (JuceKeyPress ('f'), &roll);
        twin->settle (2);
        afterEachF.push_back (roll.context().state.tool.followMode);
    }
    ASSERT_NE (afterEachF.front(), atOpening) << "F left the follow mode as it was in the twin";

    // A known user's settings (no help card by itself, no news) and a sketch the host restores
    // (no first-run question): the window opens with nothing over it.
    const auto settings = home.get().getChildFile (".config").getChildFile ("Glimmerkey").getChildFile ("settings.json");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (settings.replaceWithText (R"({"showQuickStartOnOpen": false, "showWhatsNewOnStartup": false})"));
    juce::MemoryBlock fresh;
    {
        GlimmerkeyAudioProcessor sketch;
        sketch.getStateInformation (fresh);
    }
    const auto restored = home.get().getChildFile ("opening-state.bin");
    const auto hostState = glimmerkey::test::asVst3HostState (fresh);
    ASSERT_TRUE (restored.replaceWithData (hostState.getData(), hostState.getSize()));

    // The pointer rests outside the window, as after the host's own button opened it.
    std::string why;
    ASSERT_TRUE (startHost (why, { "--restore", restored.getFullPathName().toStdString() })) << why;
    moveTo ({ -40, -40 });
    ASSERT_TRUE (waitUntilStill ({ 0, 0, windowWidth, windowHeight })) << "the window kept changing after it opened";
    screenshot (display, window(), "hosted-opening-keys-opened");
    ASSERT_EQ (savedFollowMode (why), atOpening) << why;

    // F twice, with no click anywhere first: the roll steps its follow mode as headlessly, one
    // step a key.
    for (size_t i = 0; i < afterEachF.size(); ++i)
    {
        tap (XK_f);
        waitForApp();
        int followMode = -1;
        eventually (
            [&] {
                followMode = savedFollowMode (why);
                return followMode == afterEachF[i];
            },
            std::chrono::seconds (10));
        if (i == 0)
            screenshot (display, window(), "hosted-opening-keys-first-f");
        ASSERT_EQ (followMode, afterEachF[i]) << "F number " << i + 1 << " typed into the just opened window did not reach the roll";
    }

    ASSERT_TRUE (closeHost (why)) << why;
}
