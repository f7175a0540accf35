// Every modal, panel and dialog of the window, and the header, as a person reads them at the UI
// scales the Design panel offers: the window is painted headlessly at 75, 100, 150 and 200 %
// (at the plug-in's default 1000 x 650 times the scale), the text it draws is read back glyph by
// glyph, and each line must grow with the scale (double scaling makes it grow with its square),
// stay inside the box its painter gave it and be drawn whole, or be one of the shorter forms its
// painter offers. With GK_SCREENSHOTS set, each picture is written there for a reviewer.
#include "editor/bench/DrawnTexts.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorViews.h"
#include "instruments/BuiltInSynth.h"
#include "model/NoteSequence.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/design/DesignActions.h"
#include "pianoroll/core/RollCommandTable.h"
#include "pianoroll/notedesign/NoteDesignActions.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/panels/HelpCard.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/panels/MpeDefaultsModal.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/panels/PreferencesModal.h"
#include "pianoroll/panels/ShortcutsPanel.h"
#include "pianoroll/panels/StretchBpmModal.h"
#include "pianoroll/recording/MpeRecordModal.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "prefs/Preferences.h"
#include "support/MessagePump.h"
#include "support/ReviewPicture.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include <iostream>
#include <map>
#include <memory>

using namespace glimmerkey;

namespace
{
constexpr int scales[] = { 100, 75, 150, 200 };

/** Something a person opens, how to open it, and the lines its painter may shorten on purpose
    (a theme name that does not fit its tile, a user's file name). */
struct Surface
{
    const char* name;
    std::function<void (test::EditorBench&)> open;
    std::vector<std::string> mayBeShortened;
    /** It is taller than the window and scrolls: lines scrolled out of the window are not seen. */
    bool scrolls = false;
    /** Texts a person must find in it, whole, at every scale (its title, its last button). */
    std::vector<std::string> mustShow;
    /** The window's size at 100 % (the plug-in's default unless a surface needs a wider one). */
    int width = 1000, height = 650;
};

pianoroll::RollContext& roll (test::EditorBench& bench)
{
    return const_cast<pianoroll::RollContext&> (bench.views().roll.context());
}

/** Three notes in the sketch, all selected, as a person leaves them before opening a dialog on them. */
void selectThreeNotes (test::EditorBench& bench)
{
    auto& notes = bench.processor().getMainSequence();
    for (int i = 0; i < 3; ++i)
    {
        model::NoteData note;
        note.noteNumber = 60 + 2 * i;
        note.startBeat = 1.0 + i;
        note.lengthBeats = 0.9;
        notes.addNote (note);
    }
    bench.tick (2);
    auto& r = bench.views().roll;
    r.registries().commands.perform (r.context(), "selectAll");
}

void perform (test::EditorBench& bench, const char* command)
{
    auto& r = bench.views().roll;
    r.registries().commands.perform (r.context(), command);
}

/** A two-second tone to open as a scan. */
juce::File toneFile (test::EditorBench& bench)
{
    const auto file = bench.folder().getChildFile ("take 90bpm.wav");
    if (! file.existsAsFile())
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 22050.0, 1, 16, {}, 0));
        juce::AudioBuffer<float> tone (1, 44100);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 440.0f * (float) i / 22050.0f));
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }
    return file;
}

/** Runs what the window posted. Its timers tick all the while (the header's scope every 16 ms), so
    the queue is never quiet for long: a tick that posts nothing does not count as news. */
void runPosted()
{
    test::runPostedMessagesPastIdleTicks();
}

/** Two rounds of the window's timer and of what it posted, each painted when `painted` (a paint
    lays out what the timer changed and may post more). */
void settle (test::EditorBench& bench, bool painted = true)
{
    for (int i = 0; i < 2; ++i)
    {
        bench.tick();
        if (painted)
            test::paintWithoutPixels (bench.editor());
        runPosted();
    }
}

/** The window's texts, with the roll's kept pictures of its labels dropped first so its key names
    and ruler numbers are drawn as text; its pixels only when a picture of it is kept, since the
    checks read the texts alone and filling the pixels is most of the work. */
test::RenderedTexts look (test::EditorBench& bench, bool kept)
{
    return test::renderWithTexts (
        bench.editor(), [&bench] { bench.views().roll.registries().folderStates.get<pianoroll::RollPaintMemory>().labels.clear(); },
        kept ? test::Pixels::filled : test::Pixels::left);
}

bool sameLine (const test::DrawnText& a, const test::DrawnText& b)
{
    return a.text == b.text && a.ink.getPosition().getDistanceFrom (b.ink.getPosition()) < 1.0f;
}

/** The lines of `opened` that `base` (the window without the surface) does not draw. */
std::vector<test::DrawnText> newLines (const test::RenderedTexts& opened, const test::RenderedTexts* base)
{
    std::vector<test::DrawnText> out;
    for (const auto& line : opened.lines)
    {
        bool known = false;
        if (base != nullptr)
            for (const auto& b : base->lines)
                known = known || sameLine (line, b);
        if (! known && line.text.trim().isNotEmpty())
            out.push_back (line);
    }
    return out;
}

juce::String describe (const test::DrawnText& line)
{
    return "\"" + line.text + "\" (" + juce::String (line.height, 2) + " px, ink " + line.ink.toString() + ", box "
           + line.box.toString() + ")";
}

/** What fails a line: cut short, or ink outside its box (a little slack for glyph overhang). */
void checkFits (const test::DrawnText& line, const Surface& surface, int percent, juce::Rectangle<int> window)
{
    SCOPED_TRACE (juce::String (surface.name) + " at " + juce::String (percent) + " %: " + describe (line));
    if (surface.scrolls && ! window.toFloat().intersects (line.ink))
        return;
    const auto& shortened = surface.mayBeShortened;
    if (line.cutShort && std::find (shortened.begin(), shortened.end(), line.asked.toStdString()) == shortened.end())
        ADD_FAILURE() << "cut short: asked for \"" << line.asked << "\"";
    if (! line.box.isEmpty())
    {
        const float across = 1.5f + 0.04f * line.height, upDown = 1.5f + 0.12f * line.height;
        EXPECT_GE (line.ink.getX(), line.box.getX() - across) << "sticks out left of its box";
        EXPECT_LE (line.ink.getRight(), line.box.getRight() + across) << "sticks out right of its box";
        EXPECT_GE (line.ink.getY(), line.box.getY() - upDown) << "sticks out above its box";
        EXPECT_LE (line.ink.getBottom(), line.box.getBottom() + upDown) << "sticks out below its box";
    }
    // Cut at the side by the clip (the component it was painted in is too narrow for it); a box
    // that runs past the clip is scrolled content (a timeline's numbers at its edge).
    if (line.box.isEmpty() || line.clip.expanded (1.0f).contains (line.box))
    {
        EXPECT_TRUE (line.ink.getX() >= line.clip.getX() - 1.0f && line.ink.getRight() <= line.clip.getRight() + 1.0f)
            << "cut at the side by its component (clip " << line.clip.toString() << ")";
    }
    // A box the painter placed past the window's edge is scrolled content (a timeline's numbers).
    if (window.toFloat().expanded (1.0f).contains (line.box))
    {
        EXPECT_TRUE (window.toFloat().expanded (1.0f).contains (line.ink)) << "drawn off the window";
    }
}

/** Each text drawn at both scales grows by their ratio (texts drawn more than once are paired
    in order of size). */
void checkGrowth (const std::vector<test::DrawnText>& at100, const std::vector<test::DrawnText>& atScale, const Surface& surface,
                  int percent)
{
    std::map<juce::String, std::vector<float>> base, scaled;
    for (const auto& l : at100)
        base[l.text].push_back (l.height);
    for (const auto& l : atScale)
        scaled[l.text].push_back (l.height);
    const float want = (float) percent / 100.0f;
    for (auto& [text, heights] : scaled)
    {
        auto found = base.find (text);
        if (found == base.end() || found->second.size() != heights.size())
            continue;
        std::sort (heights.begin(), heights.end());
        std::sort (found->second.begin(), found->second.end());
        for (size_t i = 0; i < heights.size(); ++i)
        {
            const float ratio = heights[i] / found->second[i];
            EXPECT_NEAR (ratio, want, 0.12f * want) << surface.name << " at " << percent << " %: \"" << text << "\" is "
                                                    << heights[i] << " px against " << found->second[i] << " px at 100 %";
        }
    }
}

struct Seen
{
    test::RenderedTexts picture;
    std::vector<test::DrawnText> lines;
    /** Where the tool-hint strip shows (empty while it is hidden). */
    juce::Rectangle<float> hintStrip;
};

/** The window at the plug-in's default size times the scale, at that scale, its first-run question
    answered, as a person who chose the scale and reopened the window sees it. A window that a
    surface opens on next is painted only once the surface is open (its settling paints it): the
    same ticks and posted work pass, but no picture nobody reads is painted first. */
std::unique_ptr<test::EditorBench> openWindow (int percent, int width = 1000, int height = 650, bool paintedBeforeTheSurface = true)
{
    test::EditorBench::Options options;
    options.width = width * percent / 100;
    options.height = height * percent / 100;
    options.uiScalePercent = percent;
    // A screen with room for the window at 200 %, as the people who choose it have.
    options.displays = { { { 0, 0, 3840, 2120 }, { 0, 0, 3840, 2160 }, 1.0, true } };
    auto bench = std::make_unique<test::EditorBench> (options);
    runPosted();
    bench->processor().stateStore().onboardingChoiceReceived = true;
    bench->parts().startup.closeModeOnboarding();
    runPosted();
    bench->resize (options.width, options.height);
    settle (*bench, paintedBeforeTheSurface);
    return bench;
}

/** The window with nothing opened, at each scale (the same for every surface: made once). */
const std::map<int, test::RenderedTexts>& bareWindow()
{
    static const auto pictures = [] {
        std::map<int, test::RenderedTexts> out;
        for (int percent : scales)
        {
            auto bench = openWindow (percent);
            out[percent] = look (*bench, false); // never written: only its texts are compared
        }
        return out;
    }();
    return pictures;
}

/** The surface at every scale: its own lines (those the window without it does not draw). */
std::map<int, Seen> lookAtEveryScale (const Surface& surface, bool alone)
{
    const auto* bases = alone || surface.width != 1000 || surface.height != 650 ? nullptr : &bareWindow();
    std::map<int, Seen> seen;
    for (int percent : scales)
    {
        auto bench = openWindow (percent, surface.width, surface.height, false);
        surface.open (*bench);
        settle (*bench);
        auto picture = look (*bench, test::reviewPicturesWanted());
        test::writeReviewPicture (picture.image, juce::String ("scale-") + surface.name + "-" + juce::String (percent) + ".png");
        auto lines = newLines (picture, bases != nullptr ? &bases->at (percent) : nullptr);
        if (std::getenv ("GK_TEXT_DUMP") != nullptr)
            for (const auto& l : picture.lines)
                std::cout << surface.name << " " << percent << " [" << l.text << "] " << l.height << " box " << l.box.toString() << "\n";
        const auto& strip = bench->views().statusBar;
        seen[percent] = { std::move (picture), std::move (lines), strip.isVisible() ? strip.getBounds().toFloat() : juce::Rectangle<float>() };
    }
    return seen;
}

void PrintTo (const Surface& surface, std::ostream* out)
{
    *out << surface.name;
}

class ReadableAtEveryScale : public ::testing::TestWithParam<Surface>
{
protected:
    ReadableAtEveryScale() : saved (prefs::Preferences::instance()) {}
    ~ReadableAtEveryScale() override { static_cast<prefs::SettingsValues&> (prefs::Preferences::instance()) = saved; }

    // The factory wavetables live only while some synthesiser holds them, and every case builds
    // and drops a whole processor; one synthesiser kept for the suite lets the cases share the
    // tables a new synthesiser starts with instead of rebuilding them each time.
    static void SetUpTestSuite() { tableKeeper = std::make_unique<BuiltInSynth>(); }
    static void TearDownTestSuite() { tableKeeper.reset(); }

    prefs::SettingsValues saved;
    static inline std::unique_ptr<BuiltInSynth> tableKeeper;
};

TEST_P (ReadableAtEveryScale, TextGrowsWithTheScaleAndFitsItsBox)
{
    const auto& surface = GetParam();
    const bool alone = juce::String (surface.name).startsWith ("window");
    const auto seen = lookAtEveryScale (surface, alone);
    ASSERT_FALSE (seen.at (100).lines.empty()) << surface.name << " drew no text of its own";
    for (int percent : scales)
        for (const auto& text : surface.mustShow)
            EXPECT_NE (seen.at (percent).picture.find (juce::String (text)), nullptr) << surface.name << " at " << percent << " % shows no \"" << text << "\"";
    for (int percent : scales)
    {
        const auto& s = seen.at (percent);
        const auto window = s.picture.image.getBounds();
        for (const auto& line : s.lines)
        {
            checkFits (line, surface, percent, window);
            // The hint strip steps aside for what a surface shows (or moves above it); it never
            // covers its words. Its own words are drawn inside it.
            if (! alone && ! s.hintStrip.expanded (1.0f).contains (line.clip))
            {
                EXPECT_FALSE (s.hintStrip.intersects (line.ink))
                    << surface.name << " at " << percent << " %: the hint strip " << s.hintStrip.toString() << " covers \"" << line.text << "\"";
            }
        }
        if (percent != 100)
            checkGrowth (seen.at (100).lines, s.lines, surface, percent);
    }
}

Surface surface (const char* name, std::function<void (test::EditorBench&)> open, std::vector<std::string> mustShow = {},
                 std::vector<std::string> mayBeShortened = {}, bool scrolls = false)
{
    return { name, std::move (open), std::move (mayBeShortened), scrolls, std::move (mustShow) };
}

const Surface surfaces[] = {
    surface ("window", [] (test::EditorBench&) {}, { "FILE", "IDLE", "Playback:", "EXPRESSION" }),
    // At 1400 px the header has room for its scope, which then carries the status label.
    { "windowWide", [] (test::EditorBench&) {}, {}, false, { "IDLE" }, 1400, 850 },
    surface ("firstRunQuestion",
             [] (test::EditorBench& b) {
                 b.processor().stateStore().onboardingChoiceReceived = false;
                 b.parts().startup.showModeOnboarding();
             },
             { "Output Mode", "Select Pitch Wheel" }),
    // The synth tab and the mixer button leave the default header no room for the long status
    // label: it shortens to "IDLE", as the header's layout drops it first.
    surface ("playlistOpen", [] (test::EditorBench& b) { b.editor().setPlaylistOpen (true); }, { "Pattern 1", "IDLE" }),
    surface ("preferencesGeneral",
             [] (test::EditorBench& b) {
                 prefs::Preferences::instance().prefsTab2 = 0;
                 pianoroll::preferencesmodal::open (roll (b));
             },
             { "User Preferences" }),
    surface ("preferencesInput",
             [] (test::EditorBench& b) {
                 prefs::Preferences::instance().prefsTab2 = 1;
                 pianoroll::preferencesmodal::open (roll (b));
             },
             { "User Preferences" }),
    surface ("preferencesEditing",
             [] (test::EditorBench& b) {
                 prefs::Preferences::instance().prefsTab2 = 2;
                 pianoroll::preferencesmodal::open (roll (b));
             },
             { "User Preferences" }),
    surface ("preferencesDisplay",
             [] (test::EditorBench& b) {
                 prefs::Preferences::instance().prefsTab2 = 3;
                 pianoroll::preferencesmodal::open (roll (b));
             },
             { "User Preferences", "Cents", "Semitones" }),
    surface ("preferencesFiles",
             [] (test::EditorBench& b) {
                 prefs::Preferences::instance().prefsTab2 = 4;
                 pianoroll::preferencesmodal::open (roll (b));
             },
             { "User Preferences" }),
    surface ("designThemes", [] (test::EditorBench& b) { pianoroll::designactions::open (roll (b)); }, { "Design", "UI Scale" }),
    surface ("designLayout",
             [] (test::EditorBench& b) {
                 pianoroll::designactions::open (roll (b));
                 pianoroll::designactions::setDesignTab (roll (b), 1);
             },
             { "Design", "Shading Depth" }),
    surface ("designOptions",
             [] (test::EditorBench& b) {
                 pianoroll::designactions::open (roll (b));
                 pianoroll::designactions::setDesignTab (roll (b), 2);
             },
             { "Design", "Realistic Keys" }),
    surface ("helpCard", [] (test::EditorBench& b) { pianoroll::helpcard::open (roll (b)); }, { "Quick Start", "Laggy or glitchy?" }),
    surface ("shortcuts", [] (test::EditorBench& b) { pianoroll::shortcutspanel::openReference (roll (b).state); }),
    surface ("customizeShortcuts", [] (test::EditorBench& b) { pianoroll::shortcutspanel::openShortcutEditor (roll (b).state); },
             { "Customize Shortcuts", "Done", "Reset Defaults" }),
    surface ("keyboardPanel", [] (test::EditorBench& b) { pianoroll::keyboardmidipanel::open (roll (b)); }, { "Computer Keyboard" }),
    surface ("exportMidi", [] (test::EditorBench& b) { pianoroll::exportpopup::open (roll (b), 0); },
             { "Export", "One track per channel (FL, Logic and Reaper split these)", "Export to File..." }),
    surface ("exportAudio", [] (test::EditorBench& b) { pianoroll::exportpopup::open (roll (b), 1); }, { "Export Audio..." }),
    surface ("exportSketch", [] (test::EditorBench& b) { pianoroll::exportpopup::open (roll (b), 2); }, { "Save Sketch..." }),
    surface ("mpeDefaults", [] (test::EditorBench& b) { pianoroll::mpedefaults::open (roll (b)); }),
    surface ("stretchBpm", [] (test::EditorBench& b) { pianoroll::stretchbpm::open (roll (b), 120.0); }, { "Stretch MIDI to BPM", "Cancel" }),
    surface ("playbackSettings", [] (test::EditorBench& b) { pianoroll::playbacksettings::open (roll (b)); }),
    surface ("tuningSnap", [] (test::EditorBench& b) { pianoroll::tuningactions::openModal (roll (b)); }),
    // Notes left tuned while snap is off: the card says how many and what RESET does, whole.
    surface ("tuningSnapTunedNotes",
             [] (test::EditorBench& b) {
                 auto& notes = b.processor().getMainSequence();
                 for (int i = 0; i < 3; ++i)
                 {
                     model::NoteData note;
                     note.noteNumber = 60 + i;
                     note.startBeat = 1.0 + i;
                     note.lengthBeats = 0.9;
                     note.pitchPoints = { { 0.0, 0.3 }, { 1.0, 0.3 } };
                     notes.addNote (note);
                 }
                 b.tick (2);
                 pianoroll::tuningactions::openModal (roll (b));
             }),
    surface ("conformPrompt",
             [] (test::EditorBench& b) {
                 selectThreeNotes (b);
                 pianoroll::tuningactions::choosePitchDivision (roll (b), 19);
             },
             { "Grid changed to 19-EDO", "Conform notes", "Don't conform" }),
    surface ("recordModal", [] (test::EditorBench& b) { pianoroll::mperecordmodal::open (roll (b)); }, { "Recording" }, {}, true),
    surface ("recordModalScrolledDown",
             [] (test::EditorBench& b) {
                 pianoroll::mperecordmodal::open (roll (b));
                 b.render();
                 const auto middle = b.views().roll.getBounds().getCentre();
                 for (int i = 0; i < 20; ++i)
                     b.input().wheel (middle, 0.0f, -1.0f);
             },
             { "Done" }, {}, true),
    surface ("recordArmPanel",
             [] (test::EditorBench& b) {
                 b.processor().processorSettings().recordingArmed = true;
                 roll (b).state.panels.recArmPanelOpen = true;
             }),
    surface ("camera", [] (test::EditorBench& b) { setModalOpen (roll (b).state, "camera", true); }, { "Camera Settings" }),
    surface ("setPitch",
             [] (test::EditorBench& b) {
                 selectThreeNotes (b);
                 const auto& notes = roll (b).model.notes();
                 pianoroll::setPitchPanel::open (roll (b), {}, { notes[0].id, notes[1].id });
             }),
    surface ("noteDesign",
             [] (test::EditorBench& b) {
                 selectThreeNotes (b);
                 pianoroll::notedesign::openForNote (roll (b), roll (b).model.notes()[0].id);
             }),
    surface ("scanAudio", [] (test::EditorBench& b) { b.views().roll.openScanAudio (toneFile (b)); }, { "Scan Audio" }),
    surface ("quantizeDialog",
             [] (test::EditorBench& b) {
                 selectThreeNotes (b);
                 perform (b, "quantizeDialog");
             }),
    surface ("lfoDialog",
             [] (test::EditorBench& b) {
                 selectThreeNotes (b);
                 perform (b, "openLFODialog");
             }),
    surface ("expressionPanel",
             [] (test::EditorBench& b) {
                 auto& panel = roll (b).state.panels.expression;
                 panel.open = true;
                 // It slides open on the roll's own timer, which the bench's ticks do not run: its
                 // steps run here until it stands open, so the picture never catches it halfway.
                 auto& r = b.views().roll;
                 for (int i = 0; i < 30 && ! panel.isSettled(); ++i)
                 {
                     b.tick();
                     r.registries().timerSteps.run (r.context());
                 }
                 ASSERT_TRUE (panel.isSettled());
             },
             { "Strike", "Release" }),
};

INSTANTIATE_TEST_SUITE_P (Surfaces, ReadableAtEveryScale, ::testing::ValuesIn (surfaces),
                          [] (const ::testing::TestParamInfo<Surface>& info) { return std::string (info.param.name); });
} // namespace
