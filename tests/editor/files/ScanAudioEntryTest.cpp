/*
 * Drives the card that starts an audio scan: which files it accepts, which buttons it enables, and
 * what becomes of its choices. A picked or dropped file closes this card and goes on to the roll's
 * own scan card, and the layer appears once that second card is confirmed. The choices live in the
 * window's export settings, so they outlast a card, and opening one resets those that are not
 * available. A replaced card is deleted by a posted message, which is why the tests run the posted
 * messages between steps. The last test checks the beat range used for rendering.
 */
#include "editor/bench/EditorBench.h"

#include "editor/files/ScanEntryComp.h"
#include "model/NoteSequence.h"
#include "pianoroll/scan/ScanAudioCard.h"
#include "prefs/ThemeStore.h"
#include "spectral/ScanLayerSet.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace glimmerkey;
using editor::ScanEntryComp;

namespace
{
/** A short mono sine, enough for a scan layer to open. */
juce::File writeTone (const juce::File& file)
{
    // At 44100 Hz, 4410 samples last a tenth of a second, and a step of 0.0627 radians per sample
    // gives about 440 Hz.
    juce::AudioBuffer<float> tone (1, 4410);
    for (int i = 0; i < tone.getNumSamples(); ++i)
        tone.setSample (0, i, 0.5f * std::sin (i * 0.0627f));
    juce::WavAudioFormat wav;
    // The writer takes over the stream and is destroyed on return, which completes the WAV header
    // and closes the file before the caller opens it. A juce::FileOutputStream appends to an
    // existing file, so each call needs a new name.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 1, 16, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    return file;
}

// The references point into the bench, so the bench has to be declared first: members are built in
// the order they are declared.
struct ScanEntryRig
{
    test::EditorBench bench;
    editor::ScanAudioEntry& entry = bench.parts().files.scanAudio;
    editor::ExportSettings& settings = bench.parts().files.audio.settings;

    // Opens a new card, also when one is already open; references to the earlier card must not be
    // used once the posted messages have run.
    ScanEntryComp& open()
    {
        entry.openScanAudioEntry();
        auto* content = entry.entryContent();
        // A gtest ASSERT needs a function that returns void, so a missing card is reported by
        // throwing, which ends the test as a failure.
        if (content == nullptr)
            throw std::runtime_error ("no card");
        return *content;
    }

    // Clicks at the button's centre with real mouse input, so a disabled button ignores it as it
    // would for a user.
    void click (ScanEntryComp& card, ScanEntryComp::ButtonIndex index)
    {
        test::ComponentBench input (card);
        input.click (card.button (index).getBounds().getCentre());
    }
};
} // namespace

TEST (ScanEntryComp, AcceptsAudioFilesByTheirOwnExtensionOnly)
{
    // Case is ignored and the last extension decides: take.wav.txt is a text file, and the dot in
    // my.folder belongs to the folder rather than to the file.
    const std::pair<const char*, bool> cases[] = {
        { "/music/Take.WAV", true },     { "/music/take.wav.txt", false }, { "/my.folder/take", false },
        { "/a/b.flac", true },           { "/a/b.Aif", true },             { "/a/b.aiff", true },
        { "/a/b.ogg", true },            { "/a/b.mp3", true },             { "/a/b.mid", false },
        { "/a/noextension", false },
    };
    for (const auto& [path, accepted] : cases)
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (ScanEntryComp::isScanAudioFile (path), accepted);
    }
}

TEST (ScanEntryComp, ADropTakesTheFirstAudioFileAndLightsOnlyWhileHovering)
{
    // The card is given pointers to these two, so they are declared before it and outlive it.
    int range = 0;
    bool replace = false;
    ScanEntryComp card (true, true, true, &range, &replace, prefs::ThemeStore::instance());
    juce::StringArray chosen;
    card.onFileChosen = [&chosen] (const juce::File& f) { chosen.add (f.getFullPathName()); };

    // The first entry is not audio, so the drag counts because of the later ones and the drop has
    // to skip to second.wav.
    const juce::StringArray three { "/a/notes.txt", "/a/second.wav", "/a/third.flac" };
    EXPECT_TRUE (card.isInterestedInFileDrag (three));
    EXPECT_FALSE (card.isInterestedInFileDrag ({ "/a/notes.txt", "/a/clip.mid" }));

    // The idle picture is taken before the drag enters, to compare one pixel of the card with and
    // without the highlight.
    const auto idle = test::ComponentBench (card).render();
    card.fileDragEnter (three, 10, 200);
    EXPECT_TRUE (card.isDragHovering());
    const auto hover = test::ComponentBench (card).render();
    EXPECT_NE (test::ComponentBench::pixel (hover, { 20, 180 }), test::ComponentBench::pixel (idle, { 20, 180 }));

    card.filesDropped (three, 10, 200);
    EXPECT_FALSE (card.isDragHovering());
    EXPECT_EQ (chosen, juce::StringArray ("/a/second.wav"));

    // A drop without an audio file must not call back, so the count stays at the one file from
    // before.
    card.filesDropped ({ "/a/notes.txt" }, 10, 200);
    EXPECT_EQ (chosen.size(), 1);
}

TEST (ScanAudioEntry, TheCardShowsWhatCanBeDoneAndKeepsTheChoicesInTheWindow)
{
    ScanEntryRig rig;
    auto& roll = rig.bench.views().roll;
    rig.bench.processor().setInstrumentMode (0); // no instrument: only a file can be scanned
    roll.loopMarkerGhosted = true; // looping off
    // Both settings start on choices that are not available here, the loop while looping is off
    // and replacing while there is no layer, so that opening the card has to put them back.
    rig.settings.scanRange = 1;
    rig.settings.scanReplaceActive = true;

    auto& card = rig.open();
    auto* modal = rig.entry.entryModal();
    ASSERT_NE (modal, nullptr);
    EXPECT_TRUE (modal->isVisible());
    EXPECT_EQ (modal->getBounds(), rig.bench.editor().getLocalBounds());
    EXPECT_EQ (card.getWidth(), 520);
    EXPECT_EQ (card.getHeight(), 252);
    EXPECT_FALSE (card.button (ScanEntryComp::renderButton).isEnabled()); // no instrument
    EXPECT_TRUE (card.button (ScanEntryComp::loadButton).isEnabled());
    EXPECT_FALSE (card.button (ScanEntryComp::loopButton).isEnabled());
    EXPECT_FALSE (card.button (ScanEntryComp::replaceButton).isEnabled()); // no layers yet
    EXPECT_TRUE (card.button (ScanEntryComp::wholeButton).getToggleState());
    EXPECT_TRUE (card.button (ScanEntryComp::newLayerButton).getToggleState());
    EXPECT_EQ (rig.settings.scanRange, 0);
    EXPECT_FALSE (rig.settings.scanReplaceActive);

    rig.click (card, ScanEntryComp::loopButton); // disabled: no effect
    EXPECT_EQ (rig.settings.scanRange, 0);

    // With looping on and an instrument, the choices take and outlive the card.
    rig.bench.processor().setInstrumentMode (1);
    // The card opened above was built for the earlier state; the new instrument mode and loop are
    // looked at through a new card.
    roll.loopMarkerGhosted = false;
    auto& again = rig.open();
    rig.bench.runPostedMessages(); // the first card is deleted
    EXPECT_TRUE (again.button (ScanEntryComp::renderButton).isEnabled());
    rig.click (again, ScanEntryComp::loopButton);
    EXPECT_EQ (rig.settings.scanRange, 1);
    EXPECT_TRUE (again.button (ScanEntryComp::loopButton).getToggleState());
    EXPECT_FALSE (again.button (ScanEntryComp::wholeButton).getToggleState());

    test::ComponentBench (*rig.entry.entryModal()).click (rig.entry.entryModal()->dismissBounds().getCentre().toInt()); // "Close"
    rig.bench.runPostedMessages();
    EXPECT_EQ (rig.entry.entryModal(), nullptr);
    // The loop choice is read back from the window's settings by a third card, after the one it
    // was made in has gone.
    EXPECT_TRUE (rig.open().button (ScanEntryComp::loopButton).getToggleState());
}

TEST (ScanAudioEntry, AChosenFileBecomesALayerAndAFolderOrACancelDoesNothing)
{
    ScanEntryRig rig;
    auto& p = rig.bench.processor();
    auto& choosers = rig.bench.choosers();

    // An empty file is a cancelled dialog. The folder exists but is not a file, so it must not
    // become a layer either.
    for (const auto& answer : { juce::File(), rig.bench.folder() })
    {
        SCOPED_TRACE (answer.getFullPathName());
        choosers.answer = answer;
        rig.click (rig.open(), ScanEntryComp::loadButton);
        EXPECT_EQ (rig.entry.entryModal(), nullptr); // the card closes first
        EXPECT_TRUE (p.scanLayers().layers().empty());
    }
    // The request is still recorded when the answer is refused, so the title and patterns can be
    // read after the loop.
    EXPECT_EQ (choosers.lastRequest.title, "SCAN AUDIO (Spectrogram)");
    EXPECT_EQ (choosers.lastRequest.patterns, "*.wav;*.mp3;*.ogg;*.flac;*.aiff;*.aif");
    EXPECT_FALSE (choosers.lastRequest.forSaving);

    // The chosen file opens the roll's Scan Audio card; its Scan adds the layer.
    auto& roll = rig.bench.views().roll;
    choosers.answer = writeTone (rig.bench.folder().getChildFile ("Tone.wav"));
    rig.click (rig.open(), ScanEntryComp::loadButton);
    // Picking the file adds nothing yet; the layer comes with the close call below, where true
    // confirms the roll's card.
    EXPECT_TRUE (p.scanLayers().layers().empty());
    pianoroll::scanAudioCard::close (roll.context(), true);
    ASSERT_EQ (p.scanLayers().layers().size(), 1u);
    EXPECT_EQ (p.scanLayers().layers().front()->path, choosers.answer.getFullPathName());

    // A dropped file goes the same way.
    auto& card = rig.open();
    // The last extension counts here too, so Drop.aif.wav is taken as a WAV file.
    card.filesDropped ({ writeTone (rig.bench.folder().getChildFile ("Drop.aif.wav")).getFullPathName() }, 5, 200);
    EXPECT_EQ (rig.entry.entryModal(), nullptr);
    pianoroll::scanAudioCard::close (roll.context(), true);
    EXPECT_EQ (p.scanLayers().layers().size(), 2u);
    rig.bench.runPostedMessages();
    p.scanLayers().clear();
}

TEST (ScanAudioEntry, TheRenderRangeStartsAtTheSketchStart)
{
    ScanEntryRig rig;
    auto& audio = rig.bench.parts().files.audio;
    auto& roll = rig.bench.views().roll;
    // Both start at -1, which no correct range gives, so a value left unwritten would show.
    double start = -1.0, end = -1.0;

    roll.loopMarkerGhosted = true;
    // Four bars of four beats end at beat 16.
    audio.exportRangeBeats (0, start, end); // an empty 4/4 sketch: four bars
    EXPECT_EQ (start, 0.0);
    EXPECT_EQ (end, 16.0);

    model::NoteData note;
    // The note runs from beat 16 to 17, inside the fifth bar, so the range has to grow from 16 to
    // that bar's end at 20.
    note.startBeat = 16.0;
    note.lengthBeats = 1.0;
    rig.bench.processor().getMainSequence().addNote (note);
    rig.bench.tick();
    audio.exportRangeBeats (0, start, end); // up to the end of the last note's bar
    EXPECT_EQ (end, 20.0);

    roll.loopMarkerGhosted = false;
    roll.loopStartBeat = 8.0;
    audio.exportRangeBeats (1, start, end); // the loop's end, from beat 0 rather than the loop start
    EXPECT_EQ (start, 0.0);
    EXPECT_EQ (end, roll.playbackEndBeat());
    // The comparison above would hold for any shared value, so this also demands an end of
    // ordinary size.
    EXPECT_LT (end, 100000.0);
}
