// Every modal the roll draws, every dialog it shows and every overlay of the window lies inside the
// plug-in's default window (1000 x 650) at every UI scale, with all of its buttons: a card larger
// than the roll is shown smaller (or scrolls, for the cards that scroll), so Cancel, Apply and the
// close box stay where a person can press them; and Escape closes each dialog. Each is opened as
// its opener opens it, in the plug-in's window built headlessly.
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/equation/EquationDialog.h"
#include "dialogs/join/JoinSettingsDialog.h"
#include "dialogs/lfo/LFODialog.h"
#include "dialogs/ramp/RampDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/tidy/GrooveDialog.h"
#include "dialogs/tidy/PitchSimplifyDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "dialogs/tidy/SimplifyDialog.h"
#include "dialogs/tidy/TuneDialogFace.h"
#include "dialogs/unison/UnisonDialog.h"
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/files/HouseModal.h"
#include "editor/news/WhatsNewDialog.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/arpgen/ArpeggioSession.h"
#include "pianoroll/camera/CameraSettingsModal.h"
#include "pianoroll/chopgen/ChopSession.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/joingen/JoinSettingsSession.h"
#include "pianoroll/lfogen/LfoSpanSession.h"
#include "pianoroll/panels/ExportPopup.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/panels/MpeDefaultsModal.h"
#include "pianoroll/panels/PlaybackSettingsModal.h"
#include "pianoroll/panels/PreferencesModal.h"
#include "pianoroll/panels/StretchBpmModal.h"
#include "pianoroll/pitchtext/SetPitchPanel.h"
#include "pianoroll/rampgen/RampSession.h"
#include "pianoroll/scan/ScanAudioCardLayout.h"
#include "pianoroll/recording/MpeRecordModal.h"
#include "pianoroll/sessions/DialogStacking.h"
#include "pianoroll/sessions/EquationSession.h"
#include "pianoroll/sessions/RollSessions.h"
#include "pianoroll/sessions/TriggerPanel.h"
#include "pianoroll/strumgen/StrumSession.h"
#include "pianoroll/tidy/GrooveSession.h"
#include "pianoroll/tidy/PitchSimplifySession.h"
#include "pianoroll/tidy/PointSimplifySession.h"
#include "pianoroll/tidy/QuantizeSession.h"
#include "pianoroll/tidy/TuneSession.h"
#include "pianoroll/tuning/ScaleHighlightPanel.h"
#include "pianoroll/tuning/TuningSnapActions.h"
#include "pianoroll/tuning/TuningSnapModal.h"
#include "pianoroll/unisongen/UnisonSession.h"
#include "views/routing/MpeCheckDialog.h"
#include "views/routing/RoutingDialog.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace glimmerkey;
namespace pr = glimmerkey::pianoroll;

namespace dialogsinsidewindow
{
using R = juce::Rectangle<float>;

// All four tests below walk this list and build a new window for each entry, so a percentage added
// here widens every one of them and adds its building time to each. The size asked for stays 1000
// x 650 throughout; the checks read the window's bounds back from the editor, so they hold for the
// size it really took.
constexpr int everyScale[] = { 75, 100, 125, 150, 175, 200 };

/** The plug-in's window at its default size and one UI scale, with notes to work on, selected. */
struct DefaultWindow
{
    // The order matters: the options are complete before the bench is built, posted messages run
    // before the resize, and the notes go in once the window has ticked at its size. The selection
    // comes last because it needs the ids the model gives the notes.
    explicit DefaultWindow (int percent)
    {
        test::EditorBench::Options options;
        options.width = 1000;
        options.height = 650;
        options.uiScalePercent = percent;
        bench = std::make_unique<test::EditorBench> (options);
        bench->runPostedMessages();
        bench->resize (1000, 650);
        bench->tick (3);
        auto& sequence = *roll().context().model.model();
        std::vector<model::NoteData> notes;
        // Note numbers 60 to 63 start at beats 1, 2, 3 and 4 and last 0.75, so the first ends at
        // 1.75 and the next begins at 2.0: no two overlap. The middle pitch point differs from the
        // outer two, so dialogs that work on pitch have a curve that is not flat.
        for (int i = 0; i < 4; ++i)
        {
            model::NoteData n;
            n.noteNumber = 60 + i;
            n.startBeat = 1.0 + i;
            n.lengthBeats = 0.75;
            n.velocity = 90;
            n.pitchPoints = { { 0.0, 0.0 }, { 0.5, 0.5 }, { 1.0, 0.0 } };
            notes.push_back (n);
        }
        // The notes are moved out and get new ids, so from here on ids must be read from the model
        // and not from the local list.
        sequence.replaceAllNotesWithNewIds (std::move (notes));
        // The notes were written straight into the model and not through the roll, so the roll's
        // snapshot is brought up to date before anything opens on them.
        roll().syncModelSnapshot();
        selectAll();
    }

    PianoRollEditor& roll() { return bench->views().roll; }
    const pr::RollContext& context() { return roll().context(); }
    pr::RollSessions& sessions() { return roll().editSessions(); }

    // Reads the ids from a copy of the model's notes and replaces whatever was selected. primaryId
    // is overwritten on each pass and so ends as the last note of the copy; the Simplify Points
    // dialog opens on that one note.
    void selectAll()
    {
        auto& selection = context().state.selection;
        selection.clear();
        for (const auto& n : roll().context().model.model()->copyNotes())
        {
            selection.notes.insert (n.id);
            selection.primaryId = n.id;
        }
    }

    /** A rectangle of the roll in the window's coordinates. */
    R inWindow (R inRoll) { return inRoll + roll().getPosition().toFloat(); }
    // Local bounds, so the origin is 0, 0; a rectangle of the roll has to pass through inWindow()
    // before it is compared with this one.
    R window() { return bench->editor().getLocalBounds().toFloat(); }

    // Held by pointer because the constructor's body fills in the options first. roll(), context()
    // and sessions() all reach through it, so nothing they return may outlive this struct.
    std::unique_ptr<test::EditorBench> bench;
};

using Parts = std::vector<std::pair<const char*, R>>;

/** Expects every named rectangle (in roll coordinates; empty ones skipped) inside the roll and
    the window, as the card shows when it opens or, for a card that scrolls, once scrolled as far
    down as it goes (`atEnd`). */
void expectInside (DefaultWindow& w, const Parts& opened, const Parts& atEnd)
{
    // Half a pixel of slack on every side absorbs fractional layouts: with a roll 1000 wide, a
    // right edge at 1000.3 passes and one at 1000.6 fails.
    const auto roll = w.roll().getLocalBounds().toFloat().expanded (0.5f);
    const auto window = w.window().expanded (0.5f);
    // The box is tested twice, in the roll's coordinates and again shifted into the window's,
    // since lying inside the roll proves nothing about the window if the roll itself reached past
    // its edge.
    const auto inside = [&] (R box) { return roll.contains (box) && window.contains (w.inWindow (box)); };
    // The two lists are paired by index and the names are never compared, so a modal must return
    // its parts in the same order for both calls; otherwise one button's scrolled place would
    // excuse another's.
    for (size_t i = 0; i < opened.size(); ++i)
    {
        const auto& [name, box] = opened[i];
        // Skipping empty rectangles is what lets a modal leave out its card by handing over R()
        // when that card scrolls.
        if (box.isEmpty())
            continue;
        // A missing entry counts as empty, so a caller that passes {} for `atEnd` allows no
        // scrolling: each part has to fit where it opens.
        const auto scrolled = i < atEnd.size() ? atEnd[i].second : R();
        // One of the two positions is enough. A button below the edge at first passes if scrolling
        // to the end brings it inside, while one that fits on opening may scroll away.
        EXPECT_TRUE (inside (box) || (! scrolled.isEmpty() && inside (scrolled)))
            << name << " " << box.toString() << (scrolled.isEmpty() ? juce::String() : " (scrolled: " + scrolled.toString() + ")")
            << " lies outside the roll " << roll.toString() << " or the window";
    }
}

// `record` is the key under which the roll's modal registry knows the modal. The test asks the
// registry with it whether the modal opened and closes it with it, so it must match the key the
// opener uses; `name` serves only the failure messages.
struct RollModal
{
    const char* name;
    const char* record;
    std::function<void (DefaultWindow&)> open;
    /** The card and its buttons, in roll coordinates, as they show when it opens, or with
        `atEnd` once scrolled as far down as the card lets (the same list, for the cards that
        scroll). */
    std::function<Parts (DefaultWindow&, bool atEnd)> parts;
};

// The entries hold no window: each function is handed the one it works on, so the table can be
// built afresh for every window without keeping an old one alive.
std::vector<RollModal> rollModals()
{
    std::vector<RollModal> all;
    // The tab number is captured by value, because the functions run long after this loop's
    // variable is gone. The same number goes to the opener and to the layout, so the rectangles
    // measured belong to the tab that was opened.
    for (int tab = 0; tab < 3; ++tab)
        all.push_back ({ tab == 0 ? "Export, MIDI tab" : tab == 1 ? "Export, Audio tab" : "Export, Sketch tab", "export",
                         [tab] (DefaultWindow& w) { pr::exportpopup::open (w.context(), tab); },
                         [tab] (DefaultWindow& w, bool) {
                             const auto l = pr::exportpopup::layOut (w.context().surface.geometry(), tab, 3, true);
                             return Parts { { "card", l.card },         { "close", l.close },   { "first tab", l.tabs[0] },
                                            { "last tab", l.tabs[2] }, { "Cancel", l.cancel }, { "action", l.action } };
                         } });
    all.push_back ({ "Tuning Snap", "tuningSnap", [] (DefaultWindow& w) { pr::tuningactions::openModal (w.context()); },
                     [] (DefaultWindow& w, bool atEnd) {
                         auto in = pr::tuningmodal::inputsOf (w.context());
                         in.modalScroll = atEnd ? 1.0e6f : 0.0f; // the layout clamps it
                         const auto l = pr::tuningmodal::layOut (in);
                         // A scrolling card is left out as a whole, since only its buttons have to
                         // be reachable; a card that does not scroll must itself fit.
                         return Parts { { "CLOSE", l.closeButtonBounds }, { "import", l.importButtonBounds },
                                        { "retune", l.retuneButtonBounds }, { "card", l.modalScrollable ? R() : l.modalBounds } };
                     } });
    all.push_back ({ "User Preferences", "preferences", [] (DefaultWindow& w) { pr::preferencesmodal::open (w.context()); },
                     [] (DefaultWindow& w, bool) {
                         const auto l = pr::preferencesmodal::currentLayout (w.context());
                         // The outer tabs stand for the whole row, so a tab added at the end needs
                         // the index here moved along with it.
                         return Parts { { "card", l.card }, { "close", l.close }, { "first tab", l.tabs[0] }, { "last tab", l.tabs[4] },
                                        { "content", l.viewport } };
                     } });
    all.push_back ({ "MPE Defaults", "mpeDefaults", [] (DefaultWindow& w) { pr::mpedefaults::open (w.context()); },
                     [] (DefaultWindow& w, bool) {
                         const auto l = pr::mpedefaults::layOut (w.context().surface.geometry());
                         return Parts { { "panel", l.panel }, { "close", l.close }, { "last slider", l.sliders[2] } };
                     } });
    all.push_back ({ "Playback settings", "playbackSettings", [] (DefaultWindow& w) { pr::playbacksettings::open (w.context()); },
                     [] (DefaultWindow& w, bool atEnd) {
                         // The scroll amount goes straight into the layout and the modal's own
                         // state is left alone, so asking for the scrolled list does not move what
                         // the window shows.
                         const auto l = pr::playbacksettings::layOut (w.context().surface.geometry(), atEnd ? 1.0e6f : 0.0f);
                         return Parts { { "close", l.close }, { "Cancel", l.cancel }, { "Apply", l.apply },
                                        { "panel", l.scrollable ? R() : l.panel } };
                     } });
    // Camera is opened through the registry by its key, the same call with which the test later
    // closes each modal.
    all.push_back ({ "Camera", "camera", [] (DefaultWindow& w) { w.roll().registries().modals.setOpen ("camera", true); },
                     [] (DefaultWindow& w, bool) {
                         const auto l = pr::camerasettings::layOut (w.context().surface.geometry());
                         return Parts { { "panel", l.panel }, { "close", l.close }, { "shake", l.shakeTrack }, { "Draw camera path", l.drawPath } };
                     } });
    all.push_back ({ "Recording", "recording", [] (DefaultWindow& w) { pr::mperecordmodal::open (w.context()); },
                     [] (DefaultWindow& w, bool atEnd) {
                         // The inputs are a local copy, so the offset changed below stays out of
                         // the modal's state. Its end is a large negative y, where Tuning Snap and
                         // Playback settings take a large positive scroll.
                         auto in = pr::mperecordmodal::inputsOf (w.context());
                         if (atEnd)
                             in.offset.y = -1.0e6f; // as far as the wheel takes it
                         const auto l = pr::mperecordmodal::build (in);
                         return Parts { { "close", l.closeButton }, { "Done", l.doneButton } };
                     } });
    all.push_back ({ "Set Pitch", "setPitch",
                     [] (DefaultWindow& w) {
                         // The panel opens on the selected notes, so it relies on the selection
                         // DefaultWindow made; the ids are copied into the std::set the opener
                         // takes.
                         std::set<int> notes (w.context().state.selection.notes.begin(), w.context().state.selection.notes.end());
                         pr::setPitchPanel::open (w.context(), {}, notes);
                     },
                     [] (DefaultWindow& w, bool) {
                         const auto g = w.context().surface.geometry();
                         const auto l = pr::setPitchPanel::layoutFor (g.width(), g.height(), g.uiScale());
                         return Parts { { "panel", l.panel }, { "close", l.close }, { "Cancel", l.cancel }, { "Apply", l.apply } };
                     } });
    all.push_back ({ "Scan Audio, a file chosen", "scanAudio",
                     [] (DefaultWindow& w) {
                         // The file lives in the bench's own folder and is written only if it is
                         // not there yet.
                         const auto file = w.bench->folder().getChildFile ("take.wav");
                         if (! file.existsAsFile())
                         {
                             juce::WavAudioFormat wav;
                             // The writer takes over the released stream. It is destroyed at the
                             // end of this block, which completes the WAV header and closes the
                             // file, and that has to happen before the roll opens it below.
                             std::unique_ptr<juce::AudioFormatWriter> writer (
                                 wav.createWriterFor (file.createOutputStream().release(), 22050.0, 1, 16, {}, 0));
                             // 22050 samples at 22050 Hz make one second of mono sound. A step of
                             // 0.1 radian per sample gives 22050 x 0.1 / 6.283, about 351 Hz, at
                             // half of full scale.
                             juce::AudioBuffer<float> tone (1, 22050);
                             for (int i = 0; i < tone.getNumSamples(); ++i)
                                 tone.setSample (0, i, 0.5f * std::sin (0.1f * (float) i));
                             writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
                         }
                         w.roll().openScanAudio (file);
                         // The test asserts that the modal is open as soon as this function
                         // returns, so the window gets its ticks here.
                         w.bench->tick (3);
                     },
                     [] (DefaultWindow& w, bool) {
                         const auto g = w.context().surface.geometry();
                         // The last argument is the stand-alone flag; this entry measures the
                         // plug-in's card, and the last test in the file covers both values.
                         const auto l = pr::scanAudioCard::layOutCard (g.width(), g.height(), g.uiScale(), false);
                         return Parts { { "card", l.card }, { "Scan", l.scan }, { "Cancel", l.cancel }, { "Audio BPM", l.bpmBox } };
                     } });
    all.push_back ({ "Stretch to BPM", "stretchBpm", [] (DefaultWindow& w) { pr::stretchbpm::open (w.context(), 120.0); },
                     [] (DefaultWindow& w, bool) {
                         const auto l = pr::stretchbpm::layOut (w.context().surface.geometry());
                         return Parts { { "panel", l.panel }, { "close", l.close }, { "Cancel", l.cancel }, { "Stretch", l.stretch },
                                        { "Stretch + Set BPM", l.stretchAndSet } };
                     } });
    return all;
}

// `open` returns the dialog it put up, or null when none came up, which the test treats as a
// failure to open.
struct RollDialog
{
    const char* name;
    std::function<juce::Component*(DefaultWindow&)> open;
};

// Wraps an opener that takes exactly the sessions and the context, and turns its result into a
// plain component pointer. That conversion needs each dialog's full definition, which the dialog
// headers above supply. An opener with another parameter list, even one with default arguments,
// does not match and is written out as a lambda.
template <typename Dialog>
std::function<juce::Component*(DefaultWindow&)> session (Dialog* (*open) (pr::RollSessions&, const pr::RollContext&))
{
    return [open] (DefaultWindow& w) -> juce::Component* { return open (w.sessions(), w.context()); };
}

std::vector<RollDialog> rollDialogs()
{
    return {
        { "Arpeggio", session (&pr::arpeggioSession::open) },
        { "Strum", session (&pr::strumSession::open) },
        { "Unison", session (&pr::unisonSession::open) },
        { "Ramp", session (&pr::rampSession::open) },
        { "Join Settings", session (&pr::joinSettingsSession::open) },
        { "Chop", [] (DefaultWindow& w) -> juce::Component* { return pr::chopSession::open (w.sessions(), w.context()); } },
        { "Groove", session (&pr::grooveSession::open) },
        { "Quantize", session (&pr::quantizeSession::open) },
        { "Simplify Pitch", session (&pr::pitchSimplifySession::openOnSelection) },
        { "Simplify Points", [] (DefaultWindow& w) -> juce::Component* {
             // Works on a single note, the primary one, so selectAll() must have run before it.
             return pr::pointSimplifySession::openOnPitch (w.sessions(), w.context(), w.context().state.selection.primaryId);
         } },
        { "LFO", session (&pr::lfoSpanSession::openForSelection) },
        { "Tune", session (&pr::tuneSession::openOnSelection) },
        { "Equation", [] (DefaultWindow& w) -> juce::Component* {
             // The opener's result is not used; the dialog is looked up afterwards as the topmost
             // one. This relies on no earlier dialog being left open, which the test checks after
             // each Escape, since a leftover could be taken for the new one.
             pr::equationSession::openEquationDialog (w.context());
             return pr::dialogStacking::topmostDialog (w.roll());
         } },
        { "MIDI Trigger", [] (DefaultWindow& w) -> juce::Component* {
             pr::triggerPanel::openTriggerPanel (w.context());
             return pr::dialogStacking::topmostDialog (w.roll());
         } },
        { "Scale Highlight", [] (DefaultWindow& w) -> juce::Component* {
             pr::scalehighlight::open (w.context(), w.roll());
             return pr::dialogStacking::topmostDialog (w.roll());
         } },
        { "Computer Keyboard", [] (DefaultWindow& w) -> juce::Component* {
             pr::keyboardmidipanel::open (w.context());
             return pr::dialogStacking::topmostDialog (w.roll());
         } },
        { "Pitch Division", [] (DefaultWindow& w) -> juce::Component* {
             pr::tuningactions::openPitchDivisionDialog (w.context());
             return pr::dialogStacking::topmostDialog (w.roll());
         } },
    };
}
} // namespace dialogsinsidewindow

using namespace dialogsinsidewindow;

// The modals of one scale share a window and are opened one after another, so each is closed again
// before the next opens. They are drawn by the roll and are not components, which is why their
// rectangles come from the layout functions.
TEST (DialogsInsideTheWindow, EveryModalTheRollDrawsAndItsButtonsLieInsideTheDefaultWindowAtEveryScale)
{
    for (const int percent : everyScale)
    {
        DefaultWindow w (percent);
        for (const auto& modal : rollModals())
        {
            SCOPED_TRACE (juce::String (modal.name) + " at " + juce::String (percent) + " %");
            modal.open (w);
            // An assertion and not an expectation: measuring a modal that never opened would say
            // nothing, so the test ends here, with the trace naming the modal and the scale.
            ASSERT_TRUE (w.roll().registries().modals.isOpen (modal.record, w.context().state)) << "did not open";
            w.bench->render();
            // Only Tuning Snap, Playback settings and Recording look at the flag; for the others
            // both lists are the same and the second changes nothing.
            expectInside (w, modal.parts (w, false), modal.parts (w, true));
            w.roll().registries().modals.setOpen (modal.record, false);
        }
    }
}

TEST (DialogsInsideTheWindow, EveryDialogTheRollShowsAndItsButtonsLieInsideTheDefaultWindowAtEveryScale)
{
    for (const int percent : everyScale)
    {
        DefaultWindow w (percent);
        for (const auto& dialog : rollDialogs())
        {
            SCOPED_TRACE (juce::String (dialog.name) + " at " + juce::String (percent) + " %");
            // Selected anew for each dialog, so that every one opens on all four notes whatever
            // the one before did to the selection.
            w.selectAll();
            auto* shown = dialog.open (w);
            ASSERT_NE (shown, nullptr) << "did not open";
            // Work the opener posted, and one tick, run before anything is measured, so the bounds
            // read are the settled ones.
            w.bench->runPostedMessages();
            w.bench->tick();
            // getLocalArea() takes in the positions and transforms of the components in between,
            // so a dialog shown smaller through a transform is measured at the size it has on
            // screen.
            const auto area = w.bench->editor().getLocalArea (shown, shown->getLocalBounds()).toFloat();
            EXPECT_TRUE (w.window().expanded (0.5f).contains (area)) << "the dialog " << area.toString() << " lies outside the window";
            EXPECT_TRUE (w.inWindow (w.roll().getLocalBounds().toFloat()).expanded (0.5f).contains (area)) << "and the roll";
            int buttons = 0;
            // A std::function, because the lambda has to call itself by name to go down into
            // nested components.
            std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
                for (auto* child : c.getChildren())
                {
                    // Leaves out the hidden child together with everything inside it, such as the
                    // controls of a page that is not showing.
                    if (! child->isVisible())
                        continue;
                    if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && ! button->getBounds().isEmpty())
                    {
                        ++buttons;
                        const auto at = w.bench->editor().getLocalArea (button, button->getLocalBounds()).toFloat();
                        // Buttons are held against the dialog's own area, which was itself checked
                        // against the window and the roll above; together the checks keep them on
                        // screen.
                        EXPECT_TRUE (area.expanded (0.5f).contains (at)) << "its button \"" << button->getButtonText() << "\" " << at.toString()
                                                                         << " lies outside it";
                    }
                    visit (*child);
                }
            };
            visit (*shown);
            // What the roll shows on top takes Escape: the dialog closes.
            EXPECT_TRUE (w.roll().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "Escape did nothing";
            // Closing may be finished by a posted message, so the queue runs before the check.
            // `shown` may be deleted by then and must not be used after this line.
            w.bench->runPostedMessages();
            EXPECT_EQ (pr::dialogStacking::topmostDialog (w.roll()), nullptr) << "Escape left it open";
        }
    }
}

namespace dialogsinsidewindow
{
/** Every shown button inside `dialog`, in the window's coordinates, with its text. */
std::vector<std::pair<juce::String, R>> buttonsOf (juce::Component& window, juce::Component& dialog)
{
    // The same walk as in the dialog test, but it gathers the buttons instead of judging them, so
    // the caller chooses the area to hold them against. Parents come before their children, and a
    // hidden component hides its whole subtree from the list.
    std::vector<std::pair<juce::String, R>> found;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
        for (auto* child : c.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && ! button->getBounds().isEmpty())
                found.push_back ({ button->getButtonText(), window.getLocalArea (button, button->getLocalBounds()).toFloat() });
            visit (*child);
        }
    };
    visit (dialog);
    return found;
}

// `open` returns nothing: the test finds the overlay by comparing the window's children before and
// after the call.
struct WindowOverlay
{
    const char* name;
    std::function<void (test::EditorBench&)> open;
};

std::vector<WindowOverlay> windowOverlays()
{
    return {
        { "Mode onboarding", [] (test::EditorBench& b) { b.parts().startup.showModeOnboarding(); } },
        { "What's New", [] (test::EditorBench& b) { b.parts().startup.showWhatsNew (false); } },
        { "MPE check", [] (test::EditorBench& b) { b.parts().mpeCheck.ensureMpeCheckDialog(); } },
        { "MIDI settings", [] (test::EditorBench& b) { b.parts().midiSettings.showMidiSettings (0); } },
        { "Scan Audio", [] (test::EditorBench& b) { b.parts().files.scanAudio.openScanAudioEntry(); } },
    };
}
} // namespace dialogsinsidewindow

TEST (DialogsInsideTheWindow, EveryOverlayOfTheWindowAndItsButtonsLieInsideTheDefaultWindowAtEveryScaleAndEscapeClosesIt)
{
    for (const int percent : everyScale)
    {
        DefaultWindow w (percent);
        auto& window = w.bench->editor();
        for (const auto& overlay : windowOverlays())
        {
            SCOPED_TRACE (juce::String (overlay.name) + " at " + juce::String (percent) + " %");
            // `auto` makes a copy of the child list here. A reference would follow the change the
            // opener makes, and no child would ever look new.
            const auto before = window.getChildren();
            overlay.open (*w.bench);
            w.bench->runPostedMessages();
            w.bench->tick();
            juce::Component* shown = nullptr;
            // Counts only a child that was not there before, so an opener has to add its overlay
            // to the window, not just show an existing child. If several are added, the last one,
            // nearest the front, is taken.
            for (auto* child : window.getChildren())
                if (child->isVisible() && ! before.contains (child))
                    shown = child;
            ASSERT_NE (shown, nullptr) << "nothing opened";
            w.bench->render();
            // Only the window limits these, not the roll, because overlays are the window's own
            // children and may cover the header too.
            const auto area = w.window().expanded (0.5f);
            for (const auto& [text, box] : buttonsOf (window, *shown))
                EXPECT_TRUE (area.contains (box)) << "its button \"" << text << "\" " << box.toString() << " lies outside the window";
            // Some overlays paint their card and buttons themselves, so the walk over juce::Button
            // finds nothing there; their rectangles are asked of the known types instead. An
            // overlay of none of these types leaves the list empty and is judged by its buttons
            // alone.
            std::vector<std::pair<const char*, R>> painted;
            if (auto* news = dynamic_cast<editor::WhatsNewDialog*> (shown))
                painted = { { "card", news->cardBounds() }, { "Close", news->closeButtonBounds() }, { "close icon", news->closeIconBounds() } };
            if (auto* check = dynamic_cast<::MpeCheckDialog*> (shown))
                painted = { { "card", check->cardArea() } };
            if (auto* routing = dynamic_cast<::RoutingDialog*> (shown))
            {
                const auto& hits = routing->hitAreas();
                painted = { { "panel", hits.panel }, { "Done", hits.done }, { "close", hits.close } };
            }
            if (auto* house = dynamic_cast<editor::HouseModal*> (shown))
                painted = { { "card", house->cardBounds() }, { "Close", house->dismissBounds() } };
            for (const auto& [name, box] : painted)
            {
                // The rectangles are in the overlay's coordinates and are rounded to whole pixels
                // before they are converted: an edge at 649.6 is compared as 650.
                const auto at = window.getLocalArea (shown, box.toNearestInt()).toFloat();
                EXPECT_TRUE (area.contains (at)) << name << " " << at.toString() << " lies outside the window";
            }
            // Escape, typed to it, closes it.
            const juce::Component::SafePointer<juce::Component> open (shown);
            // The key is handed straight to the overlay, so the result does not depend on which
            // component has the keyboard focus.
            shown->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            w.bench->runPostedMessages();
            // An overlay may close by being deleted or by being hidden. The SafePointer turns null
            // on deletion, so both count as closed and a deleted overlay is never touched.
            EXPECT_TRUE (open == nullptr || ! open->isShowing()) << "Escape left it open";
        }
    }
}

// The Scan Audio card after a file is chosen, as the plug-in and the stand-alone app lay it out
// (the app adds its "Match project tempo" row): inside the roll at every scale, its Scan and
// Cancel buttons tall enough to carry their labels.
TEST (DialogsInsideTheWindow, TheScanAudioCardKeepsItsButtonsWholeInTheDefaultWindowAtEveryScale)
{
    // Makes 2 x 6 = 12 windows. The flag reaches only the layout function; the window is built the
    // same way for both, and no file is chosen, since the layout needs just the roll's size and
    // scale.
    for (const bool standalone : { false, true })
        for (const int percent : everyScale)
        {
            SCOPED_TRACE (juce::String (standalone ? "the app" : "the plug-in") + " at " + juce::String (percent) + " %");
            DefaultWindow w (percent);
            const auto g = w.context().surface.geometry();
            const auto l = pr::scanAudioCard::layOutCard (g.width(), g.height(), g.uiScale(), standalone);
            expectInside (w, { { "card", l.card }, { "Scan", l.scan }, { "Cancel", l.cancel } }, {});
            // std::pair deduces const char* from both labels although they differ in length, so
            // the two pairs have one type and can stand in one list.
            for (const auto& [name, box] : { std::pair { "Scan", l.scan }, std::pair { "Cancel", l.cancel } })
            {
                // The limit is in window pixels and does not grow or shrink with the scale, so the
                // small scales test it hardest: a button that simply followed the scale would need
                // 35 at 100 % to keep 26.25 at 75 %, since 34 would give 25.5.
                EXPECT_GE (box.getHeight(), 26.0f) << name << " " << box.toString() << " is too low for its label";
                EXPECT_TRUE (l.card.contains (box)) << name << " " << box.toString() << " lies outside the card " << l.card.toString();
                // rowTop.back() is the top of the card's last row and needs at least one row in
                // the list.
                EXPECT_GE (box.getY(), l.rowTop.back()) << name << " lies over the card's last row";
            }
        }
}
