// A sung phrase into notes in the real stand-alone app under a (virtual) X display with no sound
// card, driven from outside as a user's desktop would: the microphone button opens the "Voice /
// Input Settings" window (the user moves it aside), files that are no audio (an empty one, a text
// one, a WAV whose header claims more sound than it holds) are dropped on its drop zone and each
// gets its warning, then a phrase made with sox at test time is dropped there; the RECORD pill
// arms the take, the header's Play runs the silent clock and the file's play button plays the
// phrase through the voice chain. The state the app saves when its window closes holds notes on
// the phrase's pitches, bent where it glides. The PITCH stage of the guided setup is measured from
// two such files and the VOWELS stage from ten files of vowel holds, each kept, saved and read
// again after a restart; and the settings menu's "Audio Settings..." opens the app's device
// settings. Skipped without a display, XTEST or sox. With GK_SCREENSHOTS set to a folder, the
// windows' pictures along the way are written there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "editor/voice/VoiceInputSwitch.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollLayout.h"
#include "pianoroll/core/RollSurface.h"
#include "processor/ProcessorSettings.h"
#include "views/voice/VoiceSettingsComponent.h"
#include "voice/profile/VoiceProfile.h"
#include "voice/profile/VoiceProfileStore.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace voicefilewindow
{
using namespace glimmerkey::test::appwindow;
using Area = juce::Rectangle<int>;

constexpr const char* voiceWindowTitle = "Voice / Input Settings";
/** The phrase's pitches: A3 held, a glide up to D4, D4 held. */
constexpr int lowNote = 57, highNote = 62;

/** Where the steps land: the header's buttons and the roll's middle in the app's window, the voice
    panel's FILE and RECORD pills, drop zone and file play button in the voice window (at that
    window's size).
    Found on the headless twin (the real app starts from the same state). */
struct VoiceFileSpots
{
    juce::Point<int> mic, play;
    Area rollMiddle;
    /** The roll's docked overview strip: a take printed away from the view shows there. */
    Area overview;
    /** Rows far above the phrase over the first beat: the playhead's line crosses them once play
        has counted in. */
    Area sweep;
    Area filePill, dropZone, recordPill, filePlay, openFile;
    /** FILE mode's readout of the loaded file's place, length and name. */
    Area fileReadout;
    /** The CAL tab's PITCH stage header, the box and take button of that stage once open, and the
        guided setup's SAVE. */
    Area pitchStage, pitchBox, save;
    /** The VOWELS stage header (while no stage is open) and its ten hold circles once the stage
        is open. */
    Area vowelStage;
    std::array<Area, 10> holds;
    /** The take button of the LOW step and, once that is done, of the HIGH step. */
    std::array<Area, 2> takeButton;
};

VoiceFileSpots findSpots (HeadlessTwin& twin, int panelWidth, int panelHeight)
{
    auto& views = twin.bench.views();
    auto& editor = twin.bench.editor();
    // The first-run answer (the pitch wheel) puts the output pill into the header, which moves the
    // transport: the twin's pill is set the same way.
    twin.bench.processor().processorSettings().midiOutputMode.exchange (1);
    twin.settle (4);
    VoiceFileSpots s;
    s.mic = editor.getLocalArea (&views.micButton, views.micButton.getLocalBounds()).getCentre();
    s.play = editor.getLocalArea (&views.playButton, views.playButton.getLocalBounds()).getCentre();
    const auto roll = editor.getLocalArea (&views.roll, views.roll.getLocalBounds());
    s.rollMiddle = roll.withSizeKeepingCentre (roll.getWidth() / 3, 60);
    s.overview = editor.getLocalArea (&views.roll, views.roll.surface().layout().boundsOf ("navBar").toNearestInt());
    const auto g = views.roll.surface().geometry();
    const int top = g.yToNoteNumber (g.noteGridArea().getY() + 4.0f);
    s.sweep = editor.getLocalArea (&views.roll, juce::Rectangle<float>::leftTopRightBottom (g.beatToX (0.3), g.pitchToY (top - 1),
                                                                                          g.beatToX (1.2), g.pitchToY (top - 3))
                                                    .toNearestInt());

    // The app's window shows a new guided setup: the twin's panel starts from one too (a panel
    // made again would go on with the setup the last one left).
    auto& context = twin.bench.parts().voiceSwitch.panelContext();
    context.keptGuidedSetup = nullptr;
    glimmerkey::views::VoiceSettingsComponent panel (context);
    panel.setSize (panelWidth, panelHeight);
    s.filePill = panel.lastLayout().filePill;
    s.recordPill = panel.lastLayout().recordPill;
    panel.setInputSource (true); // the drop zone and the file's play button show in FILE mode
    s.dropZone = panel.lastLayout().dropZone;
    s.filePlay = panel.lastLayout().playButton;
    s.openFile = panel.lastLayout().openFileButton;
    s.fileReadout = panel.lastLayout().fileReadout;
    auto& cal = *panel.cal.setup;
    const auto inPanel = [&panel] (juce::Component& c, Area a) { return panel.getLocalArea (&c, a); };
    s.pitchStage = inPanel (*cal.view(), cal.view()->layoutAreas().stages[1]);
    s.vowelStage = inPanel (*cal.view(), cal.view()->layoutAreas().stages[2]);
    s.save = inPanel (*cal.save.getParentComponent(), cal.save.getBounds());
    cal.setup().clickStage (1);
    panel.resized();
    s.pitchBox = inPanel (*cal.view(), cal.view()->layoutAreas().openBox);
    for (int step = 0; step < 2; ++step)
    {
        cal.setup().currentStep[1] = step;
        panel.resized();
        s.takeButton[(size_t) step] = inPanel (*cal.record.getParentComponent(), cal.record.getBounds());
    }
    cal.setup().clickStage (2);
    panel.resized();
    for (size_t h = 0; h < s.holds.size(); ++h)
        s.holds[h] = inPanel (*cal.view(), cal.view()->layoutAreas().holds[h]);
    return s;
}

/** Writes the phrase with sox: 0.6 s of A3, a 0.35 s glide to D4, 0.7 s of D4, then silence, as a
    sawtooth (a voice's many partials) at a singing level. False when sox is not there. */
bool writePhrase (const juce::File& folder, const juce::File& phrase)
{
    const auto part = [&] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    const juce::String hold = "sox -n -r 44100 -b 16 -c 1 ";
    const juce::StringArray commands {
        hold + "'" + part ("a.wav") + "' synth 0.6 sawtooth 220 fade 0.02 0 0 gain -12",
        hold + "'" + part ("b.wav") + "' synth 0.35 sawtooth 220:293.66 gain -12",
        hold + "'" + part ("c.wav") + "' synth 0.7 sawtooth 293.66 fade 0 0.7 0.05 gain -12",
        hold + "'" + part ("d.wav") + "' trim 0 0.4",
        "sox '" + part ("a.wav") + "' '" + part ("b.wav") + "' '" + part ("c.wav") + "' '" + part ("d.wav") + "' '" + phrase.getFullPathName() + "'",
    };
    for (const auto& c : commands)
        if (std::system (c.toRawUTF8()) != 0)
            return false;
    return phrase.getSize() > 44;
}

/** A held sawtooth note with sox: a singer's take of one pitch. False when sox is not there. */
bool writeHeldNote (const juce::File& file, double hz, double seconds)
{
    const auto command = "sox -n -r 44100 -b 16 -c 1 '" + file.getFullPathName() + "' synth " + juce::String (seconds) + " sawtooth "
                         + juce::String (hz) + " fade 0.02 " + juce::String (seconds) + " 0.05 gain -12";
    return std::system (command.toRawUTF8()) == 0 && file.getSize() > 44;
}

/** The five vowels' first two formants (Hz) in the setup's order OO, OH, AH, EH, EE: an adult
    male voice's. */
constexpr std::array<std::array<double, 2>, 5> vowelFormants { { { 300, 870 }, { 570, 840 }, { 730, 1090 }, { 530, 1840 }, { 270, 2290 } } };

/** One hold of the VOWELS stage as a singer gives it: a breath of silence, half a second (the
    setup arms the next hold once the input has been quiet for nine of its ticks), then the vowel
    (hold / 2, in the setup's order) held low (130 Hz) or high (196 Hz) for a second and a half,
    longer than it needs: six of the panel's ticks with both formants (it ticks 30 times a second)
    fill a hold's circle, and the voice sounds on well past that (what the setup measures is those
    first ticks, however long the vowel lasts). A sawtooth (a voice's partials) lifted at the
    vowel's formants, its highs tilted down for the back vowels and its lows for the front ones,
    as a voice's are. False when sox is not there. */
bool writeVowelHold (const juce::File& file, int hold)
{
    const auto& f = vowelFormants[(size_t) hold / 2];
    const bool front = hold / 2 >= 3;
    const auto command = "sox -n -r 44100 -b 16 -c 1 '" + file.getFullPathName() + "' synth 1.5 sawtooth " + (hold % 2 == 0 ? "130" : "196")
                         + (front ? " bass -6 200" : " treble -12 1000") + " equalizer " + juce::String (f[0]) + " 150h 30 equalizer "
                         + juce::String (f[1]) + " 200h 30 lowpass 3500 fade 0.02 1.5 0.05 norm -10 pad 0.5 0";
    return std::system (command.toRawUTF8()) == 0 && file.getSize() > 44;
}

/** The window's current voice profile as the app keeps it in its home (absent: default). */
glimmerkey::voice::VoiceProfile keptProfile (const juce::File& home, const juce::String& fileName)
{
    glimmerkey::voice::VoiceProfile profile;
    for (const auto& f : home.findChildFiles (juce::File::findFiles, true, fileName))
    {
        juce::String error;
        glimmerkey::voice::VoiceProfileStore::readProfileFile (f, profile, error);
    }
    return profile;
}

/** A WAV whose header says it holds ten seconds while only a few samples follow. */
void writeLyingWav (const juce::File& file)
{
    juce::MemoryOutputStream out;
    const auto u32 = [&] (uint32_t v) { out.writeInt ((int) v); };
    const auto u16 = [&] (uint16_t v) { out.writeShort ((short) v); };
    out.write ("RIFF", 4);
    u32 (36 + 441000 * 2);
    out.write ("WAVEfmt ", 8);
    u32 (16);
    u16 (1);
    u16 (1);
    u32 (44100);
    u32 (44100 * 2);
    u16 (2);
    u16 (16);
    out.write ("data", 4);
    u32 (441000 * 2);
    for (int i = 0; i < 64; ++i)
        u16 ((uint16_t) (i * 300));
    file.replaceWithData (out.getData(), out.getDataSize());
}
} // namespace voicefilewindow

using namespace voicefilewindow;

/** A person at the voice window of the stand-alone app or of the plug-in inside the test host. */
template <class User>
class VoiceFileUser : public User
{
protected:
    using User::button;
    using User::click;
    using User::display;
    using User::home;
    using User::pixels;
    using User::rightClick;
    using User::tap;
    using User::twin;
    using User::typeText;
    using User::typeWith;
    using User::waitForApp;
    using User::waitUntilStill;
    using User::window;
    using User::windowWidth;

    /** Opens the window, ready for input; false, with the reason, when it did not come up. */
    virtual bool start (std::string& why) = 0;
    /** Closes the window as a person does and gives the main sketch's notes of what it saved. */
    virtual std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> closedNotes (std::string& why) = 0;
    /** Names this window's pictures apart from the other's. */
    virtual std::string picturePrefix() const = 0;
    void shot (Window w, const std::string& name) { screenshot (display, w, (picturePrefix() + name).c_str()); }

    void sungPhraseJourney();
    void takesAfterPausesJourney();
    void takesAcrossATransportRestartJourney();
    void takeStoppedSoonAfterTheFileStartsJourney();

    /** How many of these pixels are the mic button's recording red (red high, green and blue low). */
    static int redPixels (const std::vector<unsigned long>& shown)
    {
        int n = 0;
        for (auto p : shown)
            n += ((p >> 16) & 0xff) > 170 && ((p >> 8) & 0xff) < 110 && (p & 0xff) < 110;
        return n;
    }

    Window voiceWindow() { return windowTitled (display, DefaultRootWindow (display), voiceWindowTitle); }

    /** Where the voice window's top-left lies on the screen ({-1, -1} when it is not shown). */
    juce::Point<int> voiceWindowPosition()
    {
        Window child = 0;
        int x = 0, y = 0;
        if (voiceWindow() == 0 || XTranslateCoordinates (display, voiceWindow(), DefaultRootWindow (display), 0, 0, &x, &y, &child) == 0)
            return { -1, -1 };
        return { x, y };
    }

    /** The voice window moved aside, as a user drags it off the roll; false, with where it is in
        `why`, when it never came or would not move. */
    bool moveVoiceWindowAside (std::string& why)
    {
        if (! eventually ([&] { return voiceWindow() != 0; }, std::chrono::seconds (20)))
        {
            why = "the voice window never opened";
            return false;
        }
        // Right of the app's window, where the screen has room for it.
        Window child = 0;
        int appX = 0, appY = 0;
        XTranslateCoordinates (display, window(), DefaultRootWindow (display), 0, 0, &appX, &appY, &child);
        const juce::Point<int> aside (appX + windowWidth + 10, 0);
        const bool moved = eventually (
            [&] {
                XMoveWindow (display, voiceWindow(), aside.x, aside.y);
                XFlush (display);
                std::this_thread::sleep_for (std::chrono::milliseconds (200));
                return voiceWindowPosition() == aside;
            },
            std::chrono::seconds (10));
        if (! moved)
            why = "the voice window stayed at " + voiceWindowPosition().toString().toStdString();
        return moved;
    }

    juce::Rectangle<int> voiceWindowSize()
    {
        XWindowAttributes a {};
        if (voiceWindow() == 0 || XGetWindowAttributes (display, voiceWindow(), &a) == 0)
            return {};
        return { a.width, a.height };
    }

    /** A click in the voice window; the pointer then rests in its bottom corner, so no hover
        look stays on what was clicked. */
    void clickInVoiceWindow (juce::Point<int> p)
    {
        movePointer (display, voiceWindow(), p.x, p.y);
        waitForApp (std::chrono::milliseconds (60));
        button (true);
        button (false);
        const auto size = voiceWindowSize();
        movePointer (display, voiceWindow(), size.getWidth() - 4, size.getHeight() - 4);
        waitForApp (std::chrono::milliseconds (300));
    }

    std::vector<unsigned long> voicePixels (Area a) { return pixelsOf (display, voiceWindow(), a.getX(), a.getY(), a.getWidth(), a.getHeight()); }

    /** Clicks the microphone button (voice input on), or right-clicks it (the window only, voice
        input left off), moves the voice window aside, switches it to FILE and returns where its
        parts lie; false, with why, when a step did not take. */
    bool openVoiceWindowOnFile (VoiceFileSpots& spots, std::string& why, bool voiceInputOn = true)
    {
        spots = findSpots (*twin, 480, 850);
        if (voiceInputOn)
            click (spots.mic);
        else
        {
            rightClick (spots.mic);
            // A right click that reached the window before it took the pointer (the test host
            // shows the plug-in's window a moment after its own) opens nothing: a person clicks
            // again. (A second plain click would turn voice input off again, so only this one.)
            if (! eventually ([&] { return voiceWindow() != 0; }, std::chrono::seconds (10)))
                rightClick (spots.mic);
        }
        if (! moveVoiceWindowAside (why))
        {
            shot (window(), "voice-window-not-opened");
            return false;
        }
        const auto size = voiceWindowSize();
        spots = findSpots (*twin, size.getWidth(), size.getHeight());
        const auto sourceRow = voicePixels (spots.dropZone);
        clickInVoiceWindow (spots.filePill.getCentre());
        if (! eventually ([&] { return voicePixels (spots.dropZone) != sourceRow; }, std::chrono::seconds (10)))
        {
            why = "FILE showed no drop zone";
            return false;
        }
        waitForApp (std::chrono::milliseconds (300));
        return true;
    }

    /** The pitch takes the guided setup has judged, as its pitch log keeps them (a block per
        take), and the last one's refusal ("" when it was kept). */
    int judgedPitchTakes (std::string& lastRefusal)
    {
        int takes = 0;
        lastRefusal.clear();
        for (const auto& f : home.get().findChildFiles (juce::File::findFiles, true, "pitch_calib.log"))
            for (const auto& block : juce::StringArray::fromTokens (f.loadFileAsString().replace ("\r\n--- glide", "\x01"), "\x01", ""))
                if (block.contains ("frames="))
                {
                    ++takes;
                    lastRefusal = block.fromFirstOccurrenceOf ("REFUSED: ", false, false).upToFirstOccurrenceOf ("\r", false, false).toStdString();
                }
        return takes;
    }

    /** One take of the open PITCH step: the take button starts it, the file plays into it, and
        it stops by itself after its five seconds, keeping the note. */
    bool recordPitchTake (const juce::File& note, int step, const VoiceFileSpots& spots, std::string& why)
    {
        const auto unloaded = voicePixels (spots.fileReadout);
        if (! dropAndSeeTheWarning (note, spots, why))
            return false;
        // The file is in once the readout shows its name and length (and holds still).
        if (! eventually ([&] {
                const auto now = voicePixels (spots.fileReadout);
                std::this_thread::sleep_for (std::chrono::milliseconds (300));
                return now != unloaded && voicePixels (spots.fileReadout) == now;
            }, std::chrono::seconds (15)))
        {
            shot (voiceWindow(), "voice-take-file-not-loaded");
            why = "the readout never showed " + note.getFileName().toStdString();
            return false;
        }
        // The take starts and the file plays into it; the take ends by itself and the setup
        // judges it, writing the judgement to its pitch log (what the window shows a busy machine
        // may paint too late to see).
        std::string refusal;
        const int judgedBefore = judgedPitchTakes (refusal);
        clickInVoiceWindow (spots.takeButton[(size_t) step].getCentre());
        clickInVoiceWindow (spots.filePlay.getCentre());
        if (! eventually ([&] { return judgedPitchTakes (refusal) > judgedBefore; }, std::chrono::seconds (60)))
        {
            shot (voiceWindow(), "voice-take-not-ended");
            why = "the take never ended";
            return false;
        }
        if (! refusal.empty())
        {
            shot (voiceWindow(), "voice-take-refused");
            why = "the take was refused: " + refusal;
            return false;
        }
        // The file plays to its end before the next one is dropped.
        const auto readoutStill = [&] {
            const auto a = voicePixels (spots.fileReadout);
            std::this_thread::sleep_for (std::chrono::milliseconds (600));
            return voicePixels (spots.fileReadout) == a;
        };
        eventually (readoutStill, std::chrono::seconds (20));
        waitForApp (std::chrono::milliseconds (500));
        return true;
    }

    /** SAVE of the guided setup, keeping the name its dialog offers: the profile file it wrote,
        or none, with why, when no dialog came or nothing was saved. */
    juce::File saveCalibration (const VoiceFileSpots& spots, std::string& why)
    {
        clickInVoiceWindow (spots.save.getCentre());
        if (! eventually ([&] { return windowTitled (display, DefaultRootWindow (display), "Save calibration") != 0; }, std::chrono::seconds (15)))
        {
            why = "no save dialog";
            return {};
        }
        waitForApp (std::chrono::milliseconds (500));
        tap (XK_Return);
        if (! eventually ([&] { return windowTitled (display, DefaultRootWindow (display), "Save calibration") == 0; }, std::chrono::seconds (15)))
        {
            why = "the save dialog stayed";
            return {};
        }
        juce::Array<juce::File> saved;
        if (! eventually ([&] {
                saved = home.get().findChildFiles (juce::File::findFiles, true, "*.gvc");
                return ! saved.isEmpty();
            }, std::chrono::seconds (10)))
        {
            why = "no profile was saved";
            return {};
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        return saved[0];
    }

    /** Waits until the voice window's `area` holds still for 600 ms; false when it never did. */
    bool holdsStill (Area area)
    {
        auto last = voicePixels (area);
        auto since = std::chrono::steady_clock::now();
        return eventually (
            [&] {
                auto now = voicePixels (area);
                if (now != last)
                    since = std::chrono::steady_clock::now();
                last = std::move (now);
                return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds (600);
            },
            std::chrono::seconds (30));
    }

    /** Drops a file on the voice window's drop zone and waits until the roll's middle shows a new
        warning (the banner of the load, or of its failure); false when nothing came. */
    bool dropAndSeeTheWarning (const juce::File& file, const VoiceFileSpots& spots, std::string& why)
    {
        waitUntilStill (spots.rollMiddle);
        const auto before = pixels (spots.rollMiddle);
        if (! dropFile (display, voiceWindow(), spots.dropZone.getCentreX(), spots.dropZone.getCentreY(), file, why))
            return false;
        // A notice drifts and fades from the moment it shows: any change is the new one.
        if (! eventually ([&] { const auto now = pixels (spots.rollMiddle); return ! now.empty() && now != before; }, std::chrono::seconds (15)))
        {
            shot (voiceWindow(), "voice-no-warning-panel");
            shot (window(), "voice-no-warning-roll");
            why = "no warning showed for " + file.getFileName().toStdString();
            return false;
        }
        // The decode's answer follows its "Loading" notice at once.
        std::this_thread::sleep_for (std::chrono::milliseconds (400));
        return true;
    }
};

template <class User>
void VoiceFileUser<User>::sungPhraseJourney()
{
    const auto phrase = home.get().getChildFile ("phrase.wav");
    if (! writePhrase (home.get(), phrase))
        GTEST_SKIP() << "sox could not make the phrase";
    const auto empty = home.get().getChildFile ("empty.wav");
    empty.replaceWithText ("");
    const auto text = home.get().getChildFile ("notes.wav");
    text.replaceWithText ("These are my lyrics, not a recording.\n");
    const auto lying = home.get().getChildFile ("lying.wav");
    writeLyingWav (lying);

    const auto other = home.get().getChildFile ("second.wav");
    if (! writeHeldNote (other, 246.94, 1.0))
        GTEST_SKIP() << "sox could not make the second file";

    std::string why;
    ASSERT_TRUE (start (why)) << why;
    // The window from the microphone's right click, voice input still off; FILE: the source row
    // becomes the drop zone.
    VoiceFileSpots spots;
    ASSERT_TRUE (openVoiceWindowOnFile (spots, why, false)) << why;
    const Area mic (spots.mic.x - 8, spots.mic.y - 8, 16, 16);
    const auto micOff = pixels (mic);
    shot (voiceWindow(), "voice-window-opened");

    // Files that hold no sound: each says so, and nothing is loaded.
    const auto zoneEmpty = voicePixels (spots.dropZone);
    for (const auto* bad : { &empty, &text, &lying })
    {
        SCOPED_TRACE (bad->getFileName().toStdString());
        ASSERT_TRUE (dropAndSeeTheWarning (*bad, spots, why)) << why;
        shot (window(), ("voice-refused-" + bad->getFileNameWithoutExtension()).toRawUTF8());
        EXPECT_EQ (voicePixels (spots.dropZone), zoneEmpty) << "the drop zone shows a file";
    }

    // The phrase loads: the drop zone draws its waveform, and voice input comes on (the file is
    // what it hears: with it off the file would neither count nor play).
    ASSERT_TRUE (dropAndSeeTheWarning (phrase, spots, why)) << why;
    shot (window(), "voice-phrase-dropped");
    ASSERT_TRUE (eventually ([&] { return voicePixels (spots.dropZone) != zoneEmpty; }, std::chrono::seconds (15))) << "the phrase never showed";
    ASSERT_TRUE (eventually ([&] { return pixels (mic) != micOff; }, std::chrono::seconds (10))) << "voice input stayed off";
    ASSERT_TRUE (holdsStill (spots.fileReadout));
    const auto phraseLoaded = voicePixels (spots.fileReadout);
    shot (voiceWindow(), "voice-phrase-loaded");

    // Arm the take, play (the silent clock runs the app), then play the file through the chain.
    clickInVoiceWindow (spots.recordPill.getCentre());
    const auto stillRoll = pixels (spots.rollMiddle);
    const auto stillSweep = pixels (spots.sweep);
    click (spots.play);
    // Play counts a bar in: the take runs once the playhead moves.
    ASSERT_TRUE (eventually ([&] { const auto now = pixels (spots.sweep); return ! now.empty() && now != stillSweep; }, std::chrono::seconds (30)))
        << "the playhead never moved";
    // At 120 bpm the playhead crossed the first beat about now; the file plays a few seconds in.
    const auto crossed = std::chrono::steady_clock::now();
    std::this_thread::sleep_for (std::chrono::seconds (2));
    const auto idleButton = voicePixels (spots.filePlay);
    const auto filePlayed = std::chrono::steady_clock::now();
    clickInVoiceWindow (spots.filePlay.getCentre());
    ASSERT_TRUE (eventually ([&] { return voicePixels (spots.filePlay) != idleButton; }, std::chrono::seconds (10))) << "the file never played";
    shot (voiceWindow(), "voice-phrase-playing");
    // At the file's end its button shows play again.
    ASSERT_TRUE (eventually ([&] { return voicePixels (spots.filePlay) == idleButton; }, std::chrono::seconds (30))) << "the file never ended";
    shot (window(), "voice-phrase-played");
    const auto stopped = std::chrono::steady_clock::now();
    click (spots.play);
    ASSERT_TRUE (eventually ([&] { const auto now = pixels (spots.rollMiddle); return ! now.empty() && now != stillRoll; }, std::chrono::seconds (15)));
    std::this_thread::sleep_for (std::chrono::milliseconds (800));
    shot (window(), "voice-phrase-notes");

    // Voice input off (the window closes) and on (it opens again): the file is still there.
    const auto readout = voicePixels (spots.fileReadout);
    click (spots.mic);
    ASSERT_TRUE (eventually ([&] { return voiceWindow() == 0; }, std::chrono::seconds (10))) << "voice input off kept its window";
    click (spots.mic);
    ASSERT_TRUE (moveVoiceWindowAside (why)) << why;
    ASSERT_TRUE (eventually ([&] { return voicePixels (spots.fileReadout) == readout; }, std::chrono::seconds (10)))
        << "the new window does not show the loaded file";
    shot (voiceWindow(), "voice-file-kept");

    // Another file, chosen without a drag: the folder button opens the chooser in the loaded
    // file's folder; its name typed, Return takes it.
    clickInVoiceWindow (spots.openFile.getCentre());
    const auto chooser = [&] { return windowTitled (display, DefaultRootWindow (display), "Choose an audio file"); };
    ASSERT_TRUE (eventually ([&] { return chooser() != 0; }, std::chrono::seconds (15))) << "the folder button opened no chooser";
    waitForApp (std::chrono::milliseconds (500));
    shot (chooser(), "voice-file-chooser");
    {
        // The chooser's "file:" box, above its buttons: the loaded file's name is in it.
        XWindowAttributes a {};
        XGetWindowAttributes (display, chooser(), &a);
        movePointer (display, chooser(), a.width / 2, a.height - 63);
        pressButton (display, true);
        pressButton (display, false);
        waitForApp();
    }
    typeWith (XK_Control_L, XK_a);
    typeText ("second");
    tap (XK_period);
    typeText ("wav");
    shot (chooser(), "voice-file-chooser-typed");
    tap (XK_Return);
    ASSERT_TRUE (eventually ([&] { return chooser() == 0; }, std::chrono::seconds (15))) << "the chooser stayed";
    // Its readout is neither the phrase's at its end nor the phrase's loaded again.
    ASSERT_TRUE (eventually ([&] { const auto now = voicePixels (spots.fileReadout); return now != readout && now != phraseLoaded; },
                             std::chrono::seconds (15)))
        << "the chosen file was not loaded";
    shot (voiceWindow(), "voice-second-file");

    const auto saved = closedNotes (why);
    ASSERT_NE (saved, nullptr) << why;
    ASSERT_FALSE (saved->empty()) << "the phrase made no notes";
    int lowest = 127, highest = 0;
    double rise = 0.0;
    std::string heard;
    for (const auto& n : *saved)
    {
        lowest = std::min (lowest, n.noteNumber);
        highest = std::max (highest, n.noteNumber);
        heard += " " + std::to_string (n.noteNumber) + "@" + std::to_string (n.startBeat) + "(" + std::to_string (n.pitchPoints.size()) + " points";
        if (n.pitchPoints.size() >= 2)
        {
            // How far the curve climbs from where it starts: the glide, not the tracker's jitter.
            const double first = n.pitchPoints.front().pitch;
            double top = first;
            for (const auto& point : n.pitchPoints)
                top = std::max (top, point.pitch);
            rise = std::max (rise, top - first);
            heard += ", rises " + std::to_string (top - first);
        }
        heard += ")";
    }
    // The take starts where the playhead was when the file was heard (the playhead crossed beat
    // 1 at `crossed`; 120 bpm), not the time the file waited before it later.
    const auto beatsSince = [&] (std::chrono::steady_clock::time_point t) { return 2.0 * std::chrono::duration<double> (t - crossed).count(); };
    const double firstStart = std::min_element (saved->begin(), saved->end(), [] (const auto& a, const auto& b) { return a.startBeat < b.startBeat; })->startBeat;
    EXPECT_GE (firstStart, beatsSince (filePlayed) - 1.0) << heard;
    EXPECT_LE (firstStart, beatsSince (stopped) + 1.0) << heard << " (played " << beatsSince (stopped) << " beats)";
    EXPECT_GE (lowest, lowNote - 1) << heard;
    EXPECT_LE (highest, highNote + 1) << heard;
    EXPECT_TRUE (lowest <= lowNote && highest >= highNote) << heard;
    // The glide bends a note upward by more than a tracker's wobble.
    EXPECT_GE (rise, 0.5) << heard;
}

template <class User>
void VoiceFileUser<User>::takesAfterPausesJourney()
{
    const auto phrase = home.get().getChildFile ("phrase.wav");
    if (! writePhrase (home.get(), phrase))
        GTEST_SKIP() << "sox could not make the phrase";
    std::string why;
    ASSERT_TRUE (start (why)) << why;
    // Voice input on from the microphone; the window moved aside, where it stays for the user.
    VoiceFileSpots spots;
    ASSERT_TRUE (openVoiceWindowOnFile (spots, why)) << why;
    const auto leftAt = voiceWindowPosition();
    const Area mic (spots.mic.x - 9, spots.mic.y - 9, 18, 18);
    const auto zoneEmpty = voicePixels (spots.dropZone);
    ASSERT_TRUE (dropAndSeeTheWarning (phrase, spots, why)) << why;
    ASSERT_TRUE (eventually ([&] { return voicePixels (spots.dropZone) != zoneEmpty; }, std::chrono::seconds (15))) << "the phrase never showed";
    ASSERT_TRUE (holdsStill (spots.fileReadout));

    // RECORD armed with voice input on: the microphone shows red.
    clickInVoiceWindow (spots.recordPill.getCentre());
    ASSERT_TRUE (eventually ([&] { return redPixels (pixels (mic)) > 0; }, std::chrono::seconds (10))) << "the armed mic is not red";
    shot (window(), "voice-takes-armed");

    // Play runs on; the file is played three times, after pauses of a second, of twelve and of
    // six, each time from the waveform's start.
    const auto stillSweep = pixels (spots.sweep);
    click (spots.play);
    ASSERT_TRUE (eventually ([&] { const auto now = pixels (spots.sweep); return ! now.empty() && now != stillSweep; }, std::chrono::seconds (30)))
        << "the playhead never moved";
    const auto crossed = std::chrono::steady_clock::now();
    const auto idleButton = voicePixels (spots.filePlay);
    // Each file was heard after its click was sent and by the time its button showed it playing:
    // on a busy machine either can lag the sound by a second (the click's way to the app, the
    // window's repaint), which is not the product's.
    std::vector<std::chrono::steady_clock::time_point> clicked, played;
    for (int pause : { 1, 12, 6 })
    {
        std::this_thread::sleep_for (std::chrono::seconds (pause));
        if (! played.empty())
            clickInVoiceWindow ({ spots.dropZone.getX() + 2, spots.dropZone.getCentreY() });
        clicked.push_back (std::chrono::steady_clock::now());
        clickInVoiceWindow (spots.filePlay.getCentre());
        ASSERT_TRUE (eventually ([&] { return voicePixels (spots.filePlay) != idleButton; }, std::chrono::seconds (10)))
            << "take " << (played.size() + 1) << ": the file never played";
        played.push_back (std::chrono::steady_clock::now());
        ASSERT_TRUE (eventually ([&] { return voicePixels (spots.filePlay) == idleButton; }, std::chrono::seconds (30)))
            << "take " << played.size() << ": the file never ended";
    }
    const auto stopped = std::chrono::steady_clock::now();
    // Stopping prints the takes. The view stays where it was (by beat 1, far above the phrase's
    // pitches) while the playhead runs on, so they show in the overview strip, not the roll's middle.
    const auto overviewBefore = pixels (spots.overview);
    ASSERT_FALSE (overviewBefore.empty()) << "no overview strip";
    click (spots.play);
    ASSERT_TRUE (eventually ([&] { const auto now = pixels (spots.overview); return ! now.empty() && now != overviewBefore; }, std::chrono::seconds (15)))
        << "stopping printed no take in the overview";
    std::this_thread::sleep_for (std::chrono::milliseconds (800));
    shot (window(), "voice-takes-notes");

    // Voice input off: the window goes, and with it the red, though RECORD stays armed in the
    // panel. On again: the window comes back where the user left it.
    click (spots.mic);
    ASSERT_TRUE (eventually ([&] { return voiceWindow() == 0; }, std::chrono::seconds (10))) << "voice input off kept its window";
    // The header repaints on its own timer, which a plug-in's window in a busy host may run late.
    EXPECT_TRUE (eventually ([&] { return redPixels (pixels (mic)) == 0; }, std::chrono::seconds (10)))
        << "the mic stays red with voice input off";
    shot (window(), "voice-takes-mic-off");
    click (spots.mic);
    ASSERT_TRUE (eventually ([&] { return voiceWindow() != 0 && voiceWindowPosition().x >= 0; }, std::chrono::seconds (20))) << "no window";
    waitForApp (std::chrono::milliseconds (500));
    EXPECT_EQ (voiceWindowPosition(), leftAt) << "the window came back at " << voiceWindowPosition().toString() << ", not where it was left";
    shot (voiceWindow(), "voice-takes-window-back");

    const auto saved = closedNotes (why);
    ASSERT_NE (saved, nullptr) << why;
    // Each take's notes start where the playhead was when its file was heard (120 bpm, beat 1
    // crossed at `crossed`), however long the pause before it.
    const auto beatAt = [&] (std::chrono::steady_clock::time_point t) { return 2.0 * std::chrono::duration<double> (t - crossed).count(); };
    std::string heard;
    for (const auto& n : *saved)
        heard += " " + std::to_string (n.noteNumber) + "@" + std::to_string (n.startBeat);
    for (size_t k = 0; k < played.size(); ++k)
    {
        SCOPED_TRACE ("take " + std::to_string (k + 1) + " played between beats " + std::to_string (beatAt (clicked[k])) + " and "
                      + std::to_string (beatAt (played[k])));
        // The phrase lasts 2 s: its notes lie within four beats of its start.
        int low = 0, high = 0;
        double first = 1.0e9;
        for (const auto& n : *saved)
            if (n.startBeat >= beatAt (clicked[k]) - 1.0 && n.startBeat <= beatAt (played[k]) + 4.0)
            {
                first = std::min (first, n.startBeat);
                low += std::abs (n.noteNumber - lowNote) <= 1;
                high += std::abs (n.noteNumber - highNote) <= 1;
            }
        EXPECT_GT (low, 0) << heard;
        EXPECT_GT (high, 0) << heard;
        EXPECT_LE (first, beatAt (played[k]) + 1.5) << heard;
    }
    for (const auto& n : *saved)
        EXPECT_LE (n.startBeat, beatAt (stopped) + 1.0) << "a note after the playhead stopped:" << heard;
}


template <class User>
void VoiceFileUser<User>::takesAcrossATransportRestartJourney()
{
    const auto phrase = home.get().getChildFile ("phrase.wav");
    if (! writePhrase (home.get(), phrase))
        GTEST_SKIP() << "sox could not make the phrase";
    std::string why;
    ASSERT_TRUE (start (why)) << why;
    VoiceFileSpots spots;
    ASSERT_TRUE (openVoiceWindowOnFile (spots, why)) << why;
    const Area mic (spots.mic.x - 9, spots.mic.y - 9, 18, 18);
    const auto zoneEmpty = voicePixels (spots.dropZone);
    ASSERT_TRUE (dropAndSeeTheWarning (phrase, spots, why)) << why;
    ASSERT_TRUE (eventually ([&] { return voicePixels (spots.dropZone) != zoneEmpty; }, std::chrono::seconds (15))) << "the phrase never showed";
    ASSERT_TRUE (holdsStill (spots.fileReadout));
    clickInVoiceWindow (spots.recordPill.getCentre());
    ASSERT_TRUE (eventually ([&] { return redPixels (pixels (mic)) > 0; }, std::chrono::seconds (10))) << "the armed mic is not red";
    const auto idleButton = voicePixels (spots.filePlay);

    // Where the playhead is: beat 0 when it crossed the sweep after Play (120 bpm).
    std::chrono::steady_clock::time_point crossed;
    const auto playFromStopped = [&] {
        const auto stillSweep = pixels (spots.sweep);
        click (spots.play);
        const bool moved = eventually ([&] { const auto now = pixels (spots.sweep); return ! now.empty() && now != stillSweep; },
                                       std::chrono::seconds (30));
        crossed = std::chrono::steady_clock::now();
        return moved;
    };
    const auto beatNow = [&] { return 2.0 * std::chrono::duration<double> (std::chrono::steady_clock::now() - crossed).count(); };
    // Each file was heard after its click was sent and by the time its button showed it playing
    // (on a busy machine either can lag the sound by a second). False, with the step that did not
    // come in `why` and a picture of the voice window, when the file never started or never ended:
    // the two tell a click the app never took from a file whose playhead stood still.
    std::vector<double> clickedAt, playedAt;
    const auto playTheFile = [&] (bool fromTheStart, std::string& why) {
        if (fromTheStart)
            clickInVoiceWindow ({ spots.dropZone.getX() + 2, spots.dropZone.getCentreY() });
        clickedAt.push_back (beatNow());
        clickInVoiceWindow (spots.filePlay.getCentre());
        if (! eventually ([&] { return voicePixels (spots.filePlay) != idleButton; }, std::chrono::seconds (10)))
        {
            shot (voiceWindow(), "voice-restart-file-not-started");
            why = "the file never started";
            return false;
        }
        playedAt.push_back (beatNow());
        if (! eventually ([&] { return voicePixels (spots.filePlay) == idleButton; }, std::chrono::seconds (30)))
        {
            shot (voiceWindow(), "voice-restart-file-not-ended");
            why = "the file never played to its end";
            return false;
        }
        return true;
    };
    const auto stopAndPrint = [&] {
        const auto overviewBefore = pixels (spots.overview);
        click (spots.play);
        return eventually ([&] { const auto now = pixels (spots.overview); return ! now.empty() && now != overviewBefore; },
                           std::chrono::seconds (15));
    };

    // A take, the transport stopped (the take prints) and after a pause played again: the next
    // take starts from the top, where the playhead is, not where the last take's clock ran on to.
    // Then a pause with the transport running before the third.
    ASSERT_TRUE (playFromStopped()) << "the playhead never moved";
    ASSERT_TRUE (playTheFile (false, why)) << "take 1: " << why;
    ASSERT_TRUE (stopAndPrint()) << "stopping printed no take";
    std::this_thread::sleep_for (std::chrono::seconds (4));
    ASSERT_TRUE (playFromStopped()) << "the playhead never moved again";
    ASSERT_TRUE (playTheFile (true, why)) << "take 2: " << why;
    std::this_thread::sleep_for (std::chrono::seconds (4));
    ASSERT_TRUE (playTheFile (true, why)) << "take 3: " << why;
    ASSERT_TRUE (stopAndPrint()) << "stopping printed no take";
    std::this_thread::sleep_for (std::chrono::milliseconds (800));
    shot (window(), "voice-takes-restarted");

    const auto saved = closedNotes (why);
    ASSERT_NE (saved, nullptr) << why;
    std::string heard;
    for (const auto& n : *saved)
        heard += " " + std::to_string (n.noteNumber) + "@" + std::to_string (n.startBeat);
    // The phrase lasts 2 s: a take's notes lie within four beats of where its file was heard.
    const auto inTake = [&] (double beat, size_t k) { return beat >= clickedAt[k] - 1.0 && beat <= playedAt[k] + 4.0; };
    for (size_t k = 0; k < playedAt.size(); ++k)
    {
        SCOPED_TRACE ("take " + std::to_string (k + 1) + " played between beats " + std::to_string (clickedAt[k]) + " and "
                      + std::to_string (playedAt[k]));
        int low = 0, high = 0;
        for (const auto& n : *saved)
            if (inTake (n.startBeat, k))
            {
                low += std::abs (n.noteNumber - lowNote) <= 1;
                high += std::abs (n.noteNumber - highNote) <= 1;
            }
        EXPECT_GT (low, 0) << heard;
        EXPECT_GT (high, 0) << heard;
    }
    for (const auto& n : *saved)
    {
        bool placed = false;
        for (size_t k = 0; k < playedAt.size(); ++k)
            placed = placed || inTake (n.startBeat, k);
        EXPECT_TRUE (placed) << "a note at " << n.startBeat << " lies in no take:" << heard;
    }
}

template <class User>
void VoiceFileUser<User>::takeStoppedSoonAfterTheFileStartsJourney()
{
    const auto phrase = home.get().getChildFile ("phrase.wav");
    if (! writePhrase (home.get(), phrase))
        GTEST_SKIP() << "sox could not make the phrase";
    std::string why;
    ASSERT_TRUE (start (why)) << why;
    VoiceFileSpots spots;
    ASSERT_TRUE (openVoiceWindowOnFile (spots, why)) << why;
    const Area mic (spots.mic.x - 9, spots.mic.y - 9, 18, 18);
    const auto zoneEmpty = voicePixels (spots.dropZone);
    ASSERT_TRUE (dropAndSeeTheWarning (phrase, spots, why)) << why;
    ASSERT_TRUE (eventually ([&] { return voicePixels (spots.dropZone) != zoneEmpty; }, std::chrono::seconds (15))) << "the phrase never showed";
    ASSERT_TRUE (holdsStill (spots.fileReadout));
    clickInVoiceWindow (spots.recordPill.getCentre());
    ASSERT_TRUE (eventually ([&] { return redPixels (pixels (mic)) > 0; }, std::chrono::seconds (10))) << "the armed mic is not red";
    const auto idleButton = voicePixels (spots.filePlay);

    // The transport stopped by the time its button shows it stopped (a busy machine takes the
    // click in late). The button lights up under the pointer: its playing look is kept as the
    // pointer leaves it after Play and as it comes back for the stop, so that neither passes for
    // the stop.
    const Area playButton (spots.play.x - 8, spots.play.y - 8, 16, 16);
    std::vector<unsigned long> hoveredWhilePlaying;
    std::chrono::steady_clock::time_point crossed;
    const auto playFromStopped = [&] {
        const auto stillSweep = pixels (spots.sweep);
        click (spots.play);
        const bool moved = eventually ([&] { const auto now = pixels (spots.sweep); return ! now.empty() && now != stillSweep; },
                                       std::chrono::seconds (30));
        crossed = std::chrono::steady_clock::now();
        hoveredWhilePlaying = pixels (playButton);
        return moved;
    };
    const auto beatAt = [&] (std::chrono::steady_clock::time_point t) { return 2.0 * std::chrono::duration<double> (t - crossed).count(); };
    const auto stop = [&] {
        const auto playingLook = pixels (playButton);
        click (spots.play);
        return eventually ([&] {
            const auto now = pixels (playButton);
            return ! now.empty() && now != playingLook && now != hoveredWhilePlaying;
        }, std::chrono::seconds (15));
    };

    // Played and stopped with nothing heard, played again after a pause; a pause, then the file,
    // and the transport stopped half a second after its button shows it playing: the A3 it
    // began with was heard, so the take keeps it, ending where the transport stopped.
    ASSERT_TRUE (playFromStopped()) << "the playhead never moved";
    std::this_thread::sleep_for (std::chrono::seconds (1));
    ASSERT_TRUE (stop()) << "the play button never showed the transport stopped";
    std::this_thread::sleep_for (std::chrono::seconds (4));
    ASSERT_TRUE (playFromStopped()) << "the playhead never moved again";
    std::this_thread::sleep_for (std::chrono::seconds (4));
    // Heard after the click was sent (by the time the button shows it, on a busy machine, a
    // second may have passed).
    const auto clicked = std::chrono::steady_clock::now();
    clickInVoiceWindow (spots.filePlay.getCentre());
    ASSERT_TRUE (eventually ([&] { return voicePixels (spots.filePlay) != idleButton; }, std::chrono::seconds (10))) << "the file never played";
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    const auto overviewBefore = pixels (spots.overview);
    ASSERT_TRUE (stop()) << "the play button never showed the transport stopped";
    // Nothing heard after this belongs to the take.
    const auto stopped = std::chrono::steady_clock::now();
    const bool printed = eventually ([&] { const auto now = pixels (spots.overview); return ! now.empty() && now != overviewBefore; },
                                     std::chrono::seconds (15));
    std::this_thread::sleep_for (std::chrono::milliseconds (800));
    shot (window(), "voice-take-stopped-soon");
    EXPECT_TRUE (printed) << "stopping printed no take";

    const auto saved = closedNotes (why);
    ASSERT_NE (saved, nullptr) << why;
    std::string heard;
    for (const auto& n : *saved)
        heard += " " + std::to_string (n.noteNumber) + "@" + std::to_string (n.startBeat) + "+" + std::to_string (n.lengthBeats);
    SCOPED_TRACE ("the file was clicked at beat " + std::to_string (beatAt (clicked)) + ", the transport stopped by beat "
                  + std::to_string (beatAt (stopped)));
    int low = 0;
    for (const auto& n : *saved)
    {
        low += std::abs (n.noteNumber - lowNote) <= 1;
        EXPECT_GE (n.startBeat, beatAt (clicked) - 1.0) << heard;
        EXPECT_LE (n.startBeat + n.lengthBeats, beatAt (stopped) + 1.0) << "a note sounds past the stop:" << heard;
    }
    EXPECT_GT (low, 0) << "the A3 heard before the stop was lost:" << heard;
}

class VoiceFileWindow : public VoiceFileUser<AppWindowUser>
{
protected:
    bool start (std::string& why) override { return startApp (why); }
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> closedNotes (std::string& why) override
    {
        closeAndReadState();
        return savedMainNotes (home.get(), why);
    }
    std::string picturePrefix() const override { return {}; }

    /** The app closed (its state written) and started again in the same home, its voice window
        open on FILE; false, with why, when a step did not take. */
    bool restartWithTheVoiceWindow (VoiceFileSpots& spots, std::string& why)
    {
        closeAndReadState();
        app = std::make_unique<AppProcess> (home.get().getFullPathName().toStdString());
        if (! showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight))
        {
            why = "the app did not start again";
            return false;
        }
        if (! eventually ([&] { return brightestIn (display, window(), 0, headerHeight) >= 150; }, std::chrono::seconds (30)))
        {
            why = "the app's header never showed again";
            return false;
        }
        return openVoiceWindowOnFile (spots, why);
    }

};

class HostedVoiceFileWindow : public VoiceFileUser<HostWindowUser>
{
protected:
    bool start (std::string& why) override { return startHost (why); }
    std::shared_ptr<glimmerkey::model::NoteSequence::NoteList> closedNotes (std::string& why) override
    {
        if (! closeHost (why))
            return nullptr;
        return mainNotesIn (closedState(), why);
    }
    std::string picturePrefix() const override { return "host-"; }
};

TEST_F (VoiceFileWindow, ASungPhrasePlayedFromAFileOnTheSilentClockIsSavedAsBentNotes)
{
    sungPhraseJourney();
}

TEST_F (HostedVoiceFileWindow, ASungPhrasePlayedFromAFileOnTheSilentClockIsSavedAsBentNotes)
{
    sungPhraseJourney();
}

TEST_F (VoiceFileWindow, TakesAfterPausesStartWhereThePlayheadWasAndTheWindowComesBackWhereItWasLeft)
{
    takesAfterPausesJourney();
}

TEST_F (HostedVoiceFileWindow, TakesAfterPausesStartWhereThePlayheadWasAndTheWindowComesBackWhereItWasLeft)
{
    takesAfterPausesJourney();
}

TEST_F (VoiceFileWindow, TakesAfterTheTransportStoppedAndPlayedAgainStartWhereThePlayheadIs)
{
    takesAcrossATransportRestartJourney();
}

TEST_F (VoiceFileWindow, ATakeStoppedHalfASecondIntoTheFileKeepsTheNoteItHeard)
{
    takeStoppedSoonAfterTheFileStartsJourney();
}

TEST_F (VoiceFileWindow, ATakeTheAppQuitsOnIsKeptWhetherItStillWaitedOrStillCaptured)
{
    // Two ways out while a take is not yet in the sketch. The phrase is played into a take, the
    // transport stopped and the window's close button pressed at once, before the take's notes
    // could be printed (the window's tick, which ends a take, has seldom even seen the stop by
    // then); started again, the app shows them. Then a second take, and the signal a
    // session sends when it ends (SIGTERM) while the transport still plays and the take still
    // captures: the app quits keeping what it heard up to then, beside the first take.
    const auto phrase = home.get().getChildFile ("phrase.wav");
    if (! writePhrase (home.get(), phrase))
        GTEST_SKIP() << "sox could not make the phrase";
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    VoiceFileSpots spots;
    // A take of the whole phrase, the transport still playing at its end.
    const auto playATake = [&] (std::string& why) {
        if (! openVoiceWindowOnFile (spots, why))
            return false;
        const auto zoneEmpty = voicePixels (spots.dropZone);
        if (! dropAndSeeTheWarning (phrase, spots, why))
            return false;
        if (! eventually ([&] { return voicePixels (spots.dropZone) != zoneEmpty; }, std::chrono::seconds (15)) || ! holdsStill (spots.fileReadout))
        {
            why = "the phrase never showed";
            return false;
        }
        clickInVoiceWindow (spots.recordPill.getCentre());
        if (! eventually ([&] { return redPixels (pixels (Area (spots.mic.x - 9, spots.mic.y - 9, 18, 18))) > 0; }, std::chrono::seconds (10)))
        {
            why = "the armed mic is not red";
            return false;
        }
        const auto stillSweep = pixels (spots.sweep);
        click (spots.play);
        if (! eventually ([&] { const auto now = pixels (spots.sweep); return ! now.empty() && now != stillSweep; }, std::chrono::seconds (30)))
        {
            why = "the playhead never moved";
            return false;
        }
        const auto idleButton = voicePixels (spots.filePlay);
        clickInVoiceWindow (spots.filePlay.getCentre());
        if (! eventually ([&] { return voicePixels (spots.filePlay) != idleButton; }, std::chrono::seconds (10))
            || ! eventually ([&] { return voicePixels (spots.filePlay) == idleButton; }, std::chrono::seconds (30)))
        {
            why = "the file did not play through";
            return false;
        }
        return true;
    };
    const auto phraseNotes = [] (const glimmerkey::model::NoteSequence::NoteList& notes, int& low, int& high) {
        std::string heard;
        low = high = 0;
        for (const auto& n : notes)
        {
            low += std::abs (n.noteNumber - lowNote) <= 1;
            high += std::abs (n.noteNumber - highNote) <= 1;
            heard += " " + std::to_string (n.noteNumber) + "@" + std::to_string (n.startBeat);
        }
        return heard;
    };

    // Stopped, and the close button pressed straight away.
    ASSERT_TRUE (playATake (why)) << "take 1: " << why;
    click (spots.play);
    sendClose (display, window());
    ASSERT_TRUE (eventually ([&] { return ! app->running(); }, std::chrono::seconds (30))) << "the app did not close";
    auto kept = savedMainNotes (home.get(), why);
    ASSERT_NE (kept, nullptr) << why;
    int low = 0, high = 0;
    auto heard = phraseNotes (*kept, low, high);
    EXPECT_GT (low, 0) << "the take stopped at the quit lost its A3:" << heard;
    EXPECT_GT (high, 0) << "the take stopped at the quit lost its D4:" << heard;
    const auto firstTake = kept->size();

    // Started again: the take's notes are the sketch (its overview strip shows them).
    app = std::make_unique<AppProcess> (home.get().getFullPathName().toStdString());
    ASSERT_TRUE (showAppWindowAt (display, *app, [this] { return window(); }, windowWidth, windowHeight)) << "the app did not start again";
    ASSERT_TRUE (eventually ([&] { return brightestIn (display, window(), 0, headerHeight) >= 150; }, std::chrono::seconds (30)))
        << "the app's header never showed again";
    ASSERT_TRUE (closeStartupHelpCard (display, windowWidth, windowHeight, scale, why)) << why;
    waitForApp (std::chrono::milliseconds (500));
    shot (window(), "voice-take-kept-at-quit");

    // A second take, and the quit signal while it still captures.
    ASSERT_TRUE (playATake (why)) << "take 2: " << why;
    ::kill (app->pid, SIGTERM);
    ASSERT_TRUE (eventually ([&] { return ! app->running(); }, std::chrono::seconds (30))) << "the app did not quit on the signal";
    EXPECT_EQ (app->exitCode, 0) << "the app ended by the signal instead of quitting";
    kept = savedMainNotes (home.get(), why);
    ASSERT_NE (kept, nullptr) << why;
    heard = phraseNotes (*kept, low, high);
    EXPECT_GT (kept->size(), firstTake) << "the take still capturing at the quit signal was lost:" << heard;
    EXPECT_GE (low, 2) << "both takes' A3:" << heard;
    EXPECT_GE (high, 2) << "both takes' D4:" << heard;
}

TEST_F (VoiceFileWindow, ThePitchStageMeasuredFromTwoFilesIsKeptSavedAndReadAfterARestart)
{
    const auto low = home.get().getChildFile ("low.wav"), high = home.get().getChildFile ("high.wav");
    if (! writeHeldNote (low, 110.0, 2.5) || ! writeHeldNote (high, 392.0, 2.5))
        GTEST_SKIP() << "sox could not make the notes";

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    VoiceFileSpots spots;
    ASSERT_TRUE (openVoiceWindowOnFile (spots, why)) << why;

    // PITCH opens from its header; the lowest note (A2, 45), then the highest (G4, 67).
    clickInVoiceWindow (spots.pitchStage.getCentre());
    ASSERT_TRUE (recordPitchTake (low, 0, spots, why)) << why;
    ASSERT_TRUE (recordPitchTake (high, 1, spots, why)) << why;
    screenshot (display, voiceWindow(), "voice-pitch-measured");

    // The finished stage is the window's profile, kept as the current one at once: the range
    // with its margins (3 below, 5 above).
    // The app writes it in its own time: the test waits for the file to hold a range.
    glimmerkey::voice::VoiceProfile current;
    eventually ([&] { current = keptProfile (home.get(), "VoiceProfile.xml"); return current.pitchHiNote > 0.0f; },
                std::chrono::seconds (10));
    EXPECT_NEAR (current.pitchLoNote, 42.0f, 1.0f);
    EXPECT_NEAR (current.pitchHiNote, 72.0f, 1.0f);

    // SAVE asks for a name in the profiles folder; Return keeps the one it offers.
    const auto saved = saveCalibration (spots, why);
    ASSERT_TRUE (saved.existsAsFile()) << why;
    screenshot (display, voiceWindow(), "voice-pitch-saved");
    const auto named = keptProfile (home.get(), saved.getFileName());
    EXPECT_NEAR (named.pitchLoNote, 42.0f, 1.0f);
    EXPECT_NEAR (named.pitchHiNote, 72.0f, 1.0f);

    // A restart: the window comes back with the profile (the PITCH row sums it up), and nothing
    // the new session does puts a first-run profile in its place.
    ASSERT_TRUE (restartWithTheVoiceWindow (spots, why)) << why;
    clickInVoiceWindow (spots.pitchStage.getCentre());
    waitForApp (std::chrono::milliseconds (500));
    screenshot (display, voiceWindow(), "voice-pitch-after-restart");
    closeAndReadState();
    const auto afterRestart = keptProfile (home.get(), "VoiceProfile.xml");
    EXPECT_NEAR (afterRestart.pitchLoNote, 42.0f, 1.0f);
    EXPECT_NEAR (afterRestart.pitchHiNote, 72.0f, 1.0f);
    EXPECT_EQ (afterRestart.name, named.name);
}

TEST_F (VoiceFileWindow, TheVowelStageSungFromFilesIsKeptSavedAndReadAfterARestart)
{
    std::array<juce::File, 10> holdFiles;
    for (int h = 0; h < 10; ++h)
    {
        holdFiles[(size_t) h] = home.get().getChildFile ("vowel" + juce::String (h) + ".wav");
        if (! writeVowelHold (holdFiles[(size_t) h], h))
            GTEST_SKIP() << "sox could not make the vowels";
    }

    std::string why;
    ASSERT_TRUE (startApp (why)) << why;
    VoiceFileSpots spots;
    ASSERT_TRUE (openVoiceWindowOnFile (spots, why)) << why;

    // VOWELS opens from its header and a click on OO low arms the holds. Each hold's file is
    // dropped and played, as a singer holds the vowel until its circle fills; the next hold arms
    // itself while the input is quiet again.
    clickInVoiceWindow (spots.vowelStage.getCentre());
    clickInVoiceWindow (spots.holds[0].getCentre());
    screenshot (display, voiceWindow(), "voice-vowels-armed");
    for (size_t h = 0; h < holdFiles.size(); ++h)
    {
        SCOPED_TRACE ("hold " + std::to_string (h));
        const auto before = voicePixels (spots.fileReadout);
        ASSERT_TRUE (dropFile (display, voiceWindow(), spots.dropZone.getCentreX(), spots.dropZone.getCentreY(), holdFiles[h], why)) << why;
        ASSERT_TRUE (eventually ([&] { return voicePixels (spots.fileReadout) != before; }, std::chrono::seconds (15))) << "the file did not load";
        const auto armed = voicePixels (spots.holds[h]);
        const auto loaded = voicePixels (spots.dropZone);
        clickInVoiceWindow (spots.filePlay.getCentre());
        ASSERT_TRUE (eventually ([&] { return voicePixels (spots.dropZone) != loaded; }, std::chrono::seconds (10))) << "the file did not start";
        const bool filled = eventually ([&] { return voicePixels (spots.holds[h]) != armed; }, std::chrono::seconds (20));
        // The file's playhead stops at its end: the input is quiet again.
        const bool played = holdsStill (spots.dropZone);
        if (! filled || ! played)
            screenshot (display, voiceWindow(), "voice-vowel-hold-stuck");
        ASSERT_TRUE (filled) << "the hold's circle never filled";
        ASSERT_TRUE (played) << "the file did not play through";
    }

    // The finished stage is the window's profile, kept as the current one at once: every vowel
    // has its holds and both formants, each near where its files lifted them.
    glimmerkey::voice::VoiceProfile current;
    const bool complete = eventually ([&] {
        current = keptProfile (home.get(), "VoiceProfile.xml");
        return glimmerkey::voice::vowelCalibrationComplete (current);
    }, std::chrono::seconds (10));
    screenshot (display, voiceWindow(), "voice-vowels-measured");
    ASSERT_TRUE (complete) << "the vowel holds were not all kept";
    const auto formantsAsSung = [] (const glimmerkey::voice::VoiceProfile& p) {
        for (size_t v = 0; v < 5; ++v)
        {
            // Within a fifth either way.
            const auto name = glimmerkey::voice::VoiceProfile::vowelName ((int) v);
            EXPECT_NEAR (std::log2 (p.vowels[v].f1 / vowelFormants[v][0]), 0.0, 0.6) << name << " F1 " << p.vowels[v].f1;
            EXPECT_NEAR (std::log2 (p.vowels[v].f2 / vowelFormants[v][1]), 0.0, 0.6) << name << " F2 " << p.vowels[v].f2;
        }
        EXPECT_GT (p.vowels[4].f2, p.vowels[0].f2);
    };
    formantsAsSung (current);

    const auto saved = saveCalibration (spots, why);
    ASSERT_TRUE (saved.existsAsFile()) << why;
    EXPECT_TRUE (glimmerkey::voice::vowelCalibrationComplete (keptProfile (home.get(), saved.getFileName())));

    // A restart: the vowels come back with the profile and the stage shows them measured.
    ASSERT_TRUE (restartWithTheVoiceWindow (spots, why)) << why;
    clickInVoiceWindow (spots.vowelStage.getCentre());
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    screenshot (display, voiceWindow(), "voice-vowels-after-restart");
    closeAndReadState();
    const auto afterRestart = keptProfile (home.get(), "VoiceProfile.xml");
    EXPECT_TRUE (glimmerkey::voice::vowelCalibrationComplete (afterRestart));
    formantsAsSung (afterRestart);
}

TEST_F (VoiceFileWindow, AudioSettingsFromTheSettingsMenuOpensTheDeviceSettings)
{
    auto& button = twin->bench.views().settingsButton;
    const auto settings = twin->bench.editor().getLocalArea (&button, button.getLocalBounds()).getCentre();
    const int downs = downPressesTo (twin->bench.parts().menus.settingsMenu(), 7);
    ASSERT_GT (downs, 0) << "the stand-alone app's menu has no Audio Settings...";
    std::string why;
    ASSERT_TRUE (startApp (why)) << why;

    const auto before = popups();
    click (settings);
    ASSERT_TRUE (chooseFromMenu (before, downs, why)) << why;
    // The device settings of the app's own audio (on this machine its silent clock).
    const auto dialog = [&] { return windowTitled (display, DefaultRootWindow (display), "Audio/MIDI Settings"); };
    ASSERT_TRUE (eventually ([&] { return dialog() != 0; }, std::chrono::seconds (15))) << "no device settings opened";
    waitForApp (std::chrono::milliseconds (500));
    screenshot (display, dialog(), "audio-settings");
    sendClose (display, dialog());
    EXPECT_TRUE (eventually ([&] { return dialog() == 0; }, std::chrono::seconds (15))) << "the device settings stayed";
    closeAndReadState();
}
