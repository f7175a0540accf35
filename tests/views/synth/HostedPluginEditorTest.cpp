// The synth view as a user meets it: the browser's buttons, search box, columns and dialogs over
// a real scanner, and the floating window's controls.
#include "views/synth/HostedPluginEditor.h"
#include "prefs/ThemeStore.h"

#include "hosting/HostedWindowHooks.h"
#include "hosting/scanner/PluginScanner.h"
#include "hosting/scanner/ScanResultsCache.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/ComponentBench.h"
#include "support/HostXErrorHandler.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "uikit/ConfirmDialog.h"
#include "views/routing/MpeGuideDialog.h"
#include "views/synth/DetachedSynthWindow.h"
#include "views/synth/FloatContentHost.h"
#include "uikit/KeepAbove.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct SynthViewSetup : ::testing::Test
{
    SynthViewSetup()
    {
        test::installHostXErrorHandler(); // the floating window is a real window under a display
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        prefs::Preferences::instance().synthGuideAddress.clear();
        hosting::PluginScanner::resetSharedQuickResultForTesting();
        root.get().getChildFile ("vst3/Vital.vst3").createDirectory();
        view.setSize (1000, 700);
    }

    /** Shown as the editor shows it. */
    void show()
    {
        view.setScanner (scanner.get());
        view.setVisible (true);
    }

    ~SynthViewSetup() override
    {
        test::runPostedMessages();
        view.setScanner (nullptr); // the view outlives the scanner here, unlike in the editor
        scanner.reset();
        hosting::PluginScanner::resetSharedQuickResultForTesting();
        platform::AppFolders::overrideRootForTesting ({});
    }

    void click (juce::Component& c, juce::Point<int> at = {})
    {
        const auto area = view.getLocalArea (&c, c.getLocalBounds());
        bench.click (at.isOrigin() ? area.getCentre() : area.getPosition() + at);
    }

    juce::StringArray names (int tier)
    {
        juce::StringArray out;
        for (const auto& e : view.column (tier).getEntries())
            out.add (e.name);
        return out;
    }

    bool waitFor (const std::function<bool()>& done) { return test::runMessagesUntil (done, 2000); }

    test::TempFolder root;
    std::unique_ptr<hosting::PluginScanner> scanner = std::make_unique<hosting::PluginScanner> (glimmerkey::prefs::Preferences::instance(),
        [dir = root.get().getChildFile ("vst3")] { return juce::Array<juce::File> { dir }; });
    HostedPluginEditor view { glimmerkey::prefs::Preferences::instance(), glimmerkey::prefs::ThemeStore::instance() };
    test::ComponentBench bench { view };
};

struct SynthView : SynthViewSetup
{
    SynthView()
    {
        // The first look at the browser runs a quick scan, which each test lets finish before it
        // starts.
        show();
        EXPECT_TRUE (waitFor ([this] { return view.getQuickScanButton().isEnabled(); }));
    }
};
} // namespace

TEST_F (SynthView, ScanButtonsSearchAndColumnsShowTheCatalogue)
{
    EXPECT_EQ (names (0), juce::StringArray ("Glimmerkey Synth", "Vital")); // what the first look found
    EXPECT_EQ (view.getScanPathsButton().getTooltip(), "Settings - manage VST scan paths");
    EXPECT_EQ (view.getHelpButton().getTooltip(), "Synth Browser Help");

    // A synth installed since: Quick Scan scans again rather than reusing the first look's result.
    root.get().getChildFile ("vst3/Diva.vst3").createDirectory();
    click (view.getQuickScanButton());
    click (view.getQuickScanButton()); // a second press while it runs starts nothing
    EXPECT_EQ (view.getQuickScanButton().getButtonText(), "Scanning...");
    EXPECT_FALSE (view.getQuickScanButton().isEnabled());
    ASSERT_TRUE (waitFor ([&] { return view.getQuickScanButton().isEnabled(); }));
    EXPECT_EQ (view.getQuickScanButton().getButtonText(), "Quick Scan");
    EXPECT_EQ (names (0), juce::StringArray ("Glimmerkey Synth", "Diva", "Vital"));

    view.getSearchBox().setText ("  VIT ", true);
    ASSERT_TRUE (waitFor ([&] { return names (0).size() == 1; }));
    EXPECT_EQ (names (0), juce::StringArray ("Vital"));
    EXPECT_TRUE (bench.pressKey (juce::KeyPress (juce::KeyPress::escapeKey), &view.getSearchBox()));
    ASSERT_TRUE (waitFor ([&] { return view.getSearchBox().getText().isEmpty(); }));
    EXPECT_EQ (names (0).size(), 3);
}

using SynthViewFirstLook = SynthViewSetup;

TEST_F (SynthViewFirstLook, TheLastDeepScansFileFillsTheBrowserFromTheScannersWorker)
{
    // The file lists a synth the scan folder no longer holds, so only the file can show it. The
    // file may be large outside text: showing the browser returns at once while the scanner's
    // worker reads it, and the quick button waits meanwhile.
    root.get().getChildFile ("vst3/Vital.vst3").deleteRecursively();
    hosting::PluginEntryList cached;
    cached.add ({ "Vital", "/opt/vst3/Vital.vst3", 0, "", false });
    ASSERT_TRUE (hosting::ScanResultsCache::write (cached));
    show();
    EXPECT_EQ (view.getQuickScanButton().getButtonText(), "Loading...");
    EXPECT_FALSE (view.getQuickScanButton().isEnabled());
    ASSERT_TRUE (waitFor ([this] { return view.getQuickScanButton().isEnabled(); }));
    EXPECT_EQ (view.getQuickScanButton().getButtonText(), "Quick Scan");
    EXPECT_EQ (names (0), juce::StringArray ("Glimmerkey Synth", "Vital"));
    EXPECT_TRUE (scanner->hasDeepScanResults());
}

TEST_F (SynthViewFirstLook, WithoutTheFileTheFirstLookRunsAQuickScan)
{
    show();
    ASSERT_TRUE (waitFor ([this] { return view.getQuickScanButton().isEnabled(); }));
    EXPECT_EQ (names (0), juce::StringArray ("Glimmerkey Synth", "Vital"));
    EXPECT_FALSE (scanner->hasDeepScanResults());
}

TEST_F (SynthView, DeepScanAsksFirstAndCancelStartsNothing)
{
    click (view.getDeepScanButton());
    auto* dialog = view.getConfirmDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getBounds(), view.getLocalBounds());
    EXPECT_EQ (dialog->titleText(), "Deep Scan?");
    EXPECT_EQ (dialog->messageText(), "Searches every VST3 directory for installed plugins. On a large collection this can take a few minutes.");
    bench.click (dialog->cancelButtonBounds().getCentre().toInt());
    EXPECT_EQ (view.getConfirmDialog(), nullptr);
    EXPECT_FALSE (view.browserActions().deepScanRunning);
    EXPECT_TRUE (view.getDeepScanButton().isEnabled());

    click (view.getDeepScanButton());
    ASSERT_NE (view.getConfirmDialog(), nullptr);
    bench.click (view.getConfirmDialog()->confirmButtonBounds().getCentre().toInt());
    EXPECT_EQ (view.getConfirmDialog(), nullptr);
    EXPECT_EQ (view.getDeepScanButton().getButtonText(), "Scanning...");
    EXPECT_FALSE (view.getDeepScanButton().isEnabled());
    EXPECT_FALSE (view.getQuickScanButton().isEnabled());
    ASSERT_TRUE (waitFor ([&] { return view.getDeepScanButton().isEnabled(); }));
    EXPECT_EQ (view.getDeepScanButton().getButtonText(), "Deep Scan");
    EXPECT_TRUE (view.getQuickScanButton().isEnabled());
    EXPECT_TRUE (names (0).contains ("Vital"));
}

TEST_F (SynthView, RowsChooseAnInstrumentOrShowItsGuide)
{
    scanner->runDeepScan();
    view.refreshSynthList();
    int builtIn = 0;
    juce::File chosen;
    view.onSelectBuiltInSynth = [&] { ++builtIn; };
    view.onLoadPluginFile = [&] (const juce::File& f) { chosen = f; };
    auto& mpe = view.column (0);

    click (mpe, mpe.rowBounds (0).getCentre().withX (20));
    EXPECT_EQ (builtIn, 1);
    click (mpe, mpe.rowBounds (1).getCentre().withX (20));
    EXPECT_EQ (chosen, root.get().getChildFile ("vst3/Vital.vst3"));

    click (mpe, mpe.guideBounds (1).getCentre());
    auto* guide = view.getGuideDialog();
    ASSERT_NE (guide, nullptr);
    EXPECT_EQ (guide->getTitle(), "Vital");
    EXPECT_EQ (guide->getSteps()[0], "Advanced Tab > MPE Enabled (bottom-left checkbox)");
    EXPECT_EQ (guide->getBounds(), view.getLocalBounds());
    bench.click (guide->layout().ok.getCentre().roundToInt());
    test::runPostedMessages();
    EXPECT_EQ (view.getGuideDialog(), nullptr);
}

TEST_F (SynthView, FloatingWindowRedocksPinsAndLocksTheSpaceBar)
{
    auto& prefs = prefs::Preferences::instance();
    prefs.detachedSynthOnTop = true;
    prefs.synthSpaceLock = false;
    // Detaching and docking each ask the owner for a new editor, as the instrument makes them.
    std::vector<juce::Component*> made;
    view.makeHostedEditor = [&] {
        auto editor = std::make_unique<juce::Component>();
        editor->setSize (400, 300);
        made.push_back (editor.get());
        return editor;
    };
    // The hosted-window hooks hear of the window that shows the editor: none while the view is
    // off screen, the floating window while it floats, none once that window has gone.
    const int registeredBefore = hosting::HostedWindowHooks::registeredCount();
    view.setEditor (view.makeHostedEditor(), "Fake Synth");
    EXPECT_FALSE (view.isBrowserVisible());
    EXPECT_EQ (hosting::HostedWindowHooks::registeredCount(), registeredBefore);
    std::vector<bool> reported;
    int spaceToggles = 0;
    view.onDetachedChanged = [&] (bool d) { reported.push_back (d); };
    view.onSpaceToggled = [&] { ++spaceToggles; };

    view.setDetached (true);
    EXPECT_TRUE (prefs.synthOpensDetached);
    auto* window = view.getFloatingWindow();
    auto* host = view.getFloatContentHost();
    ASSERT_NE (window, nullptr);
    ASSERT_NE (host, nullptr);
    ASSERT_EQ (made.size(), 2u);
    EXPECT_EQ (view.getPluginEditor(), made[1]);
    EXPECT_EQ (made[1]->getParentComponent(), host);
    EXPECT_TRUE (glimmerkey::uikit::isKeptAbove (*window));
    EXPECT_EQ (window->getName(), "Fake Synth - Glimmerkey");
    EXPECT_FALSE (view.isBrowserVisible());
    EXPECT_EQ (hosting::HostedWindowHooks::registeredCount(), registeredBefore + 1);

    test::ComponentBench floating (*host);
    const auto centre = [] (juce::Rectangle<float> r) { return r.getCentre().toInt(); };
    floating.click (centre (host->pinArea()));
    EXPECT_FALSE (prefs.detachedSynthOnTop);
    EXPECT_FALSE (glimmerkey::uikit::isKeptAbove (*window));
    EXPECT_EQ (host->pinArea().getWidth(), 50.0f); // "AUTO" is narrower than "PINNED"

    floating.click (centre (host->spaceArea()));
    EXPECT_TRUE (prefs.synthSpaceLock);
    EXPECT_EQ (spaceToggles, 1);

    floating.click (centre (host->redockArea()));
    EXPECT_TRUE (view.isDetached()); // the dock runs on the next message
    ASSERT_TRUE (waitFor ([&] { return ! view.isDetached(); }));
    EXPECT_EQ (view.getFloatingWindow(), nullptr);
    ASSERT_EQ (made.size(), 3u);
    EXPECT_EQ (view.getPluginEditor(), made[2]);
    EXPECT_EQ (made[2]->getParentComponent(), &view);
    EXPECT_TRUE (made[2]->isVisible());
    EXPECT_FALSE (prefs.synthOpensDetached);
    EXPECT_EQ (reported, (std::vector<bool> { true, false }));
    EXPECT_FALSE (view.getRememberedFloatBounds().isEmpty());
    EXPECT_EQ (hosting::HostedWindowHooks::registeredCount(), registeredBefore);

    view.setDetached (false); // already docked: nothing happens, no hook
    EXPECT_EQ (reported.size(), 2u);
}

TEST_F (SynthView, WithoutAnEditorTheWindowStaysEmptyAndDockingLeavesTheBrowser)
{
    view.setDetached (true);
    ASSERT_NE (view.getFloatingWindow(), nullptr);
    EXPECT_EQ (view.getFloatContentHost()->getContent(), nullptr);
    // 800 x 600 plus the toolbar and, since nothing says it is resizable, a border and title bar.
    EXPECT_EQ (view.getFloatingWindow()->getWidth(), 802);
    EXPECT_EQ (view.getFloatingWindow()->getHeight(), 664);
    view.setDetached (false);
    EXPECT_EQ (view.getPluginEditor(), nullptr);
    EXPECT_TRUE (view.isBrowserVisible());
}
