// The MPE check from the window: the "Check MPE" button starts the processor's check of a real
// fixture synth, the dialog shows it running and then its findings, and its buttons act.
#include "../bench/EditorBench.h"

#include "editor/core/EditorParts.h"
#include "hosting/HostingSandbox.h"
#include "hosting/SynthHost.h"
#include "hosting/scanner/PluginScanner.h"
#include "prefs/Preferences.h"
#include "processor/mpecheck/MpeCheckResult.h"
#include "processor/ProcessorSettings.h"
#include "processor/state/ProcessorStateStore.h"
#include "views/routing/MpeCheckDialog.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
/** A window over a processor that hosts one of the fixture synths, with its synth view shown. */
struct CheckedWindow
{
    test::HostingSandbox sandbox; // first: the bench's settings folder is laid over it
    test::EditorBench bench;

    /** `beforeLoad` runs once the fixture is installed, before it loads. */
    explicit CheckedWindow (const juce::String& fixture, const std::function<void (test::EditorBench&)>& beforeLoad = {})
    {
        // The output-mode onboarding would open over everything while the synth loads.
        bench.processor().stateStore().onboardingChoiceReceived.store (true);
        // Nor the synth section's card over the synth's view.
        prefs::Preferences::instance().showSynthQuickStart = false;
        sandbox.trustScanFolder();
        const auto path = sandbox.install (fixture);
        if (beforeLoad)
            beforeLoad (bench);
        auto& host = bench.processor().synthHost();
        EXPECT_TRUE (test::awaitLoad ([&] (auto done) { host.loadPluginFromFile (path, done); }).success);
        bench.tick(); // the window takes the synth in: the strip shows its line and "Check MPE"
        bench.parts().panels.showSynthView();
        bench.resize (1400, 850);
    }

    MpeCheckDialog* dialog() { return bench.parts().mpeCheck.dialog(); }
    bool running() { return bench.state().mpeCheck.running; }

    void click (juce::Component& c)
    {
        bench.input().click (bench.editor().getLocalArea (&c, c.getLocalBounds()).getCentre());
    }

    void pressCheckMpe() { click (bench.views().paramStrip.getCheckMpeButton()); }

    /** Presses a button of the card where the window draws it ("Close" too). */
    void press (const juce::String& label)
    {
        ASSERT_NE (dialog(), nullptr);
        bench.input().render();
        const auto area = dialog()->buttonArea (label);
        ASSERT_FALSE (area.isEmpty()) << label;
        bench.input().click (bench.editor().getLocalArea (dialog(), area.toNearestInt()).getCentre());
    }

    bool awaitResult() { return test::pumpUntil ([this] { return ! running(); }, 30000); }

    bool showsLine (const juce::String& text)
    {
        for (const auto& line : dialog()->getLines())
            if (line.text == text)
                return true;
        return false;
    }
};

int greenMarkerPixels (const juce::Image& image)
{
    return test::ComponentBench::countPixels (image, image.getBounds(), [] (juce::Colour c) {
        return std::abs (c.getRed() - 0x4a) < 12 && std::abs (c.getGreen() - 0xde) < 12 && std::abs (c.getBlue() - 0x80) < 12;
    });
}
} // namespace

TEST (MpeCheckSession, CheckMpeShowsTheRunningCheckThenAMatchingRange)
{
    CheckedWindow w ("GkMpe48");
    w.pressCheckMpe();
    ASSERT_NE (w.dialog(), nullptr);
    EXPECT_TRUE (w.running());
    EXPECT_EQ (w.dialog()->getTitle(), "Checking GkMpe48...");
    ASSERT_EQ (w.dialog()->getLines().size(), 1u);
    EXPECT_EQ (w.dialog()->getLines()[0].text, "Listening to a hidden copy of GkMpe48 (the one you play is not touched).");
    EXPECT_EQ (w.dialog()->getLines()[0].kind, MpeCheckDialog::Kind::working);
    EXPECT_TRUE (w.dialog()->getButtonLabels().isEmpty());
    EXPECT_TRUE (w.dialog()->isAnimating());
    // The fixture synth has no editor of its own: there is no plug-in view to hide.
    EXPECT_FALSE (w.bench.views().synthView.hasEditor());
    EXPECT_FALSE (w.bench.views().synthView.isPluginViewHidden());
    EXPECT_EQ (w.dialog()->getBounds(), w.bench.editor().getLocalBounds());

    // A second start while one runs changes nothing (the strip's button is under the dialog now).
    auto* first = w.dialog();
    w.bench.editor().startMpeCheck();
    EXPECT_EQ (w.dialog(), first);
    EXPECT_EQ (w.dialog()->getTitle(), "Checking GkMpe48...");

    ASSERT_TRUE (w.awaitResult());
    EXPECT_EQ (w.dialog(), first);
    EXPECT_EQ (w.dialog()->getTitle(), "MPE check: GkMpe48");
    EXPECT_TRUE (w.showsLine ("MPE is on: each note bends on its own."));
    EXPECT_TRUE (w.showsLine ("Bend range matches: Glimmerkey's 48 semitones land exactly."));
    EXPECT_TRUE (w.showsLine ("Pressure changes the sound."));
    EXPECT_EQ (w.dialog()->getButtonLabels(), juce::StringArray ("Check again"));
    EXPECT_FALSE (w.dialog()->isAnimating());
    EXPECT_GT (greenMarkerPixels (w.bench.render()), 30) << "the good findings carry their green marker";

    // "Check again" reuses the dialog and runs the check once more.
    w.press ("Check again");
    EXPECT_TRUE (w.running());
    EXPECT_EQ (w.dialog(), first);
    EXPECT_TRUE (w.dialog()->getButtonLabels().isEmpty());
    ASSERT_TRUE (w.awaitResult());
    EXPECT_TRUE (w.showsLine ("Bend range matches: Glimmerkey's 48 semitones land exactly."));

    w.press ("Close");
    EXPECT_EQ (w.dialog(), nullptr);
    w.bench.runPostedMessages();
    EXPECT_FALSE (w.bench.views().synthView.isPluginViewHidden());
    EXPECT_FALSE (w.bench.parts().isAnyOverlayOpen());
}

TEST (MpeCheckSession, MatchBendRangeSetsTheSynthsRangeAndChecksAgain)
{
    CheckedWindow w ("GkMpe2");
    w.pressCheckMpe();
    ASSERT_TRUE (w.awaitResult());
    ASSERT_NE (w.dialog(), nullptr);
    EXPECT_TRUE (w.showsLine ("GkMpe2 bends 2 semitones where Glimmerkey sends 48, so your bends come out narrower than drawn."));
    EXPECT_EQ (w.dialog()->getButtonLabels(), juce::StringArray ("Match bend range (2)", "Check again"));

    w.press ("Match bend range (2)");
    EXPECT_EQ (w.bench.processor().processorSettings().mpePitchBendRange.load(), 2);
    EXPECT_EQ (w.bench.views().roll.currentToast(), "MPE bend range set to 2 to match the synth");
    EXPECT_TRUE (w.running());
    ASSERT_TRUE (w.awaitResult());
    EXPECT_TRUE (w.showsLine ("Bend range matches: Glimmerkey's 2 semitones land exactly."));
    EXPECT_EQ (w.dialog()->getButtonLabels(), juce::StringArray ("Check again"));
}

TEST (MpeCheckSession, UsePitchWheelClosesTheDialogAndSwitchesTheOutput)
{
    CheckedWindow w ("GkMpe48");
    w.bench.state().mpeCheck.setupHint = juce::String ("Open Settings") + juce::String::charToString (0x1f) + "Turn MPE on";
    processor::MpeCheckResult r;
    r.madeSound = r.hasPitch = r.mpeTested = true; // a bend on another channel moved the note
    w.bench.editor().showMpeCheckResult (r, "GkMpe48");
    ASSERT_NE (w.dialog(), nullptr);
    EXPECT_TRUE (w.showsLine ("MPE is off: a bend on one note moves every note."));
    EXPECT_TRUE (w.showsLine ("Open Settings; Turn MPE on"));
    EXPECT_EQ (w.dialog()->getButtonLabels(), juce::StringArray ("Check again", "Use Pitch Wheel instead"));

    w.press ("Use Pitch Wheel instead");
    EXPECT_EQ (w.dialog(), nullptr);
    EXPECT_EQ (w.bench.processor().processorSettings().midiOutputMode.load(), 1);
    EXPECT_TRUE (w.bench.views().outputModePill.getValues().pitchWheel);
    EXPECT_EQ (w.bench.views().roll.currentToast(), "MIDI out: Pitch Wheel (one bend for all notes)");
    w.bench.runPostedMessages();
    EXPECT_FALSE (w.bench.views().synthView.isPluginViewHidden());
}

TEST (MpeCheckSession, WithoutAHostedSynthNothingOpens)
{
    test::EditorBench bench;
    bench.editor().startMpeCheck();
    EXPECT_EQ (bench.parts().mpeCheck.dialog(), nullptr);
    EXPECT_FALSE (bench.state().mpeCheck.running);
}

TEST (MpeCheckSession, ClosingTheWindowMidCheckDropsTheResult)
{
    CheckedWindow w ("GkMpe48");
    w.pressCheckMpe();
    ASSERT_TRUE (w.running());
    w.bench.closeWindow();
    // The processor still finishes (or is stopped) and frees the copy; nothing reaches a window.
    EXPECT_TRUE (test::pumpUntil ([&] { return ! w.bench.processor().mpeCheck().isRunning(); }, 30000));
    w.bench.reopenWindow();
    EXPECT_EQ (w.dialog(), nullptr);
    EXPECT_FALSE (w.running());
}

TEST (MpeCheckSession, ALoadedSynthKeepsTheSetUpHintItsScannerColumnCallsFor)
{
    const auto separator = juce::String::charToString ((juce::juce_wchar) 0x1f);
    const auto unlisted = "GkMpe2 is not in the MPE list" + separator
                          + "If bends don't sound: switch the output to PW (MPE pill) and match the pitch bend range.";
    const auto basic = "GkMpe2 is not MPE-compatible" + separator
                       + "Switch the output to PW (click the MPE pill) and match its pitch bend range to hear bends.";
    struct Case
    {
        const char* name;
        int chosenColumn; ///< the user's column choice before a deep scan; -1 no scan
        int outputMode;
        juce::String hint;
    };
    for (const auto& c : { Case { "never scanned", -1, 0, unlisted }, Case { "MPE compatible", 0, 0, {} },
                           Case { "basic MIDI only", 1, 0, basic }, Case { "pitch-wheel output", 1, 1, {} } })
    {
        SCOPED_TRACE (c.name);
        CheckedWindow w ("GkMpe2", [&c] (test::EditorBench& bench) {
            auto& p = bench.processor();
            p.processorSettings().midiOutputMode.store (c.outputMode);
            if (c.chosenColumn < 0)
                return;
            prefs::Preferences::instance().synthTierOverrides["gkmpe2"] = c.chosenColumn;
            p.pluginScanner().reloadTierOverrides();
            p.pluginScanner().runDeepScan();
        });
        w.bench.tick();
        EXPECT_EQ (w.bench.state().mpeCheck.setupHint, c.hint);

        // Unloading forgets it.
        w.bench.processor().synthHost().unload();
        w.bench.tick();
        EXPECT_TRUE (w.bench.state().mpeCheck.setupHint.isEmpty());
    }
}
