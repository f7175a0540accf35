// The "Audio rendered" card: dragging the file out, SAVE AS... and SHOW IN FOLDER.
#include "editor/bench/EditorBench.h"

#include "editor/files/AudioExportResultComp.h"
#include "prefs/ThemeStore.h"
#include "support/FileSizeLimit.h"
#include "support/ReviewPicture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using editor::AudioExportResultComp;

namespace
{
struct ResultCard
{
    test::TempFolder folder;
    juce::File rendered = folder.get().getChildFile ("Glimmerkey_render_x.wav");
    AudioExportResultComp card { rendered, "8.5s", "1.4 MB", "24-bit 48kHz WAV", "12 MIDI events   peak -3.0 dBFS", prefs::ThemeStore::instance() };
    test::ComponentBench input { card };
    juce::StringArray dragged, revealed;
    int saveRequests = 0;

    ResultCard()
    {
        rendered.replaceWithText ("RIFF");
        card.startFileDrag = [this] (const juce::File& f) { dragged.add (f.getFileName()); };
        card.revealFile = [this] (const juce::File& f) { revealed.add (f.getFileName()); };
        card.onSaveAs = [this] { ++saveRequests; };
    }
};
} // namespace

TEST (AudioExportResult, TheCardDragsTheFileOnlyFromTheCardAndOncePerPress)
{
    ResultCard r;
    const auto centre = r.card.dragCard().getCentre();
    EXPECT_EQ (r.card.headerText(), juce::String::fromUTF8 ("8.5s  \xc2\xb7  1.4 MB  \xc2\xb7  24-bit 48kHz WAV"));

    // A jitter of 4 px is still a press.
    r.input.drag (centre, centre + juce::Point<int> (3, 3), 2);
    EXPECT_TRUE (r.dragged.isEmpty());
    // Further away it drags, once, however long the press goes on.
    r.input.mouseDown (centre);
    r.input.mouseDrag (centre + juce::Point<int> (10, 0));
    r.input.mouseDrag (centre + juce::Point<int> (40, 0));
    r.input.mouseUp (centre + juce::Point<int> (40, 0));
    EXPECT_EQ (r.dragged, juce::StringArray ("Glimmerkey_render_x.wav"));
    // A drag that starts on a button, or below the card, drags nothing.
    r.input.drag (r.card.saveAsButton().getCentre(), centre);
    r.input.drag ({ 5, 124 }, centre);
    EXPECT_EQ (r.dragged.size(), 1);
    // A file removed meanwhile is not offered.
    r.rendered.deleteFile();
    r.input.drag (centre, centre + juce::Point<int> (30, 0));
    EXPECT_EQ (r.dragged.size(), 1);
}

TEST (AudioExportResult, TheButtonsSaveOrShowTheFolderAndLightUpUnderThePointer)
{
    ResultCard r;
    r.input.mouseMove (r.card.showInFolderButton().getCentre());
    EXPECT_EQ (r.card.hoveredButton(), 2);
    r.input.mouseMove (r.card.dragCard().getCentre());
    EXPECT_TRUE (r.card.isCardHovered());
    EXPECT_EQ (r.card.hoveredButton(), 0);

    r.input.click (r.card.showInFolderButton().getCentre());
    EXPECT_EQ (r.revealed, juce::StringArray ("Glimmerkey_render_x.wav"));
    EXPECT_EQ (r.saveRequests, 0);
    r.input.click (r.card.saveAsButton().getCentre());
    EXPECT_EQ (r.saveRequests, 1);

    const auto image = r.input.render();
    EXPECT_GT (test::ComponentBench::countPixels (image, r.card.dragCard(), [] (juce::Colour c) { return c.getBrightness() > 0.7f; }), 40);
}

TEST (AudioExportResult, TheButtonsTakeTheSkinsButtonColourAndKeepTheirLabelReadable)
{
    test::TempFolder folder;
    const auto rendered = folder.get().getChildFile ("take.wav");
    rendered.replaceWithText ("RIFF");
    prefs::ThemeStore themes;
    auto skin = themes.customTheme();
    skin.buttonBg = 0xFFE2E8F0; // a light button colour
    themes.setCustomTheme (skin);
    themes.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    AudioExportResultComp card { rendered, "8.5s", "1.4 MB", "24-bit 48kHz WAV", "", themes };
    test::ComponentBench input { card };

    const auto image = input.render();
    test::writeReviewPicture (image, "audio-rendered-light-buttons.png");
    const auto button = card.saveAsButton();
    // The face, clear of the label, is the skin's light button colour.
    EXPECT_GT (image.getPixelAt (button.getX() + 8, button.getBottom() - 6).getPerceivedBrightness(), 0.7f);
    // And the label is drawn in a dark text on it.
    EXPECT_GT (test::ComponentBench::countPixels (image, button.reduced (20, 6), [] (juce::Colour c) { return c.getPerceivedBrightness() < 0.4f; }),
               20);
}

TEST (AudioExportResult, SaveAsCopiesTheRenderInItsOwnFormatWhateverTheNameSays)
{
    test::EditorBench bench;
    auto& audio = bench.parts().files.audio;
    auto& chooser = bench.choosers();
    const auto out = bench.folder().getChildFile ("out");
    const auto wav = bench.folder().getChildFile ("render.wav");
    const auto flac = bench.folder().getChildFile ("render.flac");
    wav.replaceWithText ("wave data");
    flac.replaceWithText ("flac data");

    struct Case
    {
        juce::File rendered;
        const char* typed;
        const char* written;
    };
    for (const auto& c : { Case { wav, "take.WAV", "take.wav" }, Case { wav, "take", "take.wav" }, Case { flac, "take.wav", "take.flac" } })
    {
        SCOPED_TRACE (c.typed);
        chooser.answer = out.getChildFile (c.typed);
        audio.saveAudioAs (c.rendered);
        EXPECT_EQ (chooser.lastRequest.title, "Save Audio As");
        EXPECT_EQ (chooser.lastRequest.patterns, "*." + c.rendered.getFileExtension().substring (1));
        EXPECT_TRUE (chooser.lastRequest.forSaving);
        const auto written = out.getChildFile (c.written);
        EXPECT_EQ (written.loadFileAsString(), c.rendered.loadFileAsString());
        EXPECT_EQ (bench.views().roll.currentWarningTitle(), juce::String ("Saved ") + c.written);
        EXPECT_TRUE (c.rendered.existsAsFile()); // the render stays for another save or a drag
        written.deleteFile();
    }

    // A render that is gone by now, and a cancelled chooser.
    chooser.answer = out.getChildFile ("lost.wav");
    audio.saveAudioAs (bench.folder().getChildFile ("gone.wav"));
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Could not save the audio");
    EXPECT_EQ (bench.views().roll.currentWarningDetail(), "The file to copy is gone.");
    EXPECT_FALSE (out.getChildFile ("lost.wav").exists());
    chooser.answer = juce::File();
    audio.saveAudioAs (wav);
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles), 0);
}

// JUCE's copy reported success when the disk filled while its last bytes were written: "Saved"
// showed, and the previous file was now the first megabyte of the new one.
TEST (AudioExportResult, SaveAsOntoAFullDiskSaysSoAndKeepsThePreviousFile)
{
    test::EditorBench bench;
    auto& audio = bench.parts().files.audio;
    const auto rendered = bench.folder().getChildFile ("render.wav");
    const juce::MemoryBlock threeMegabytes (3 << 20, true);
    ASSERT_TRUE (rendered.replaceWithData (threeMegabytes.getData(), threeMegabytes.getSize()));
    const auto previous = bench.folder().getChildFile ("take.wav");
    ASSERT_TRUE (previous.replaceWithText ("the take saved yesterday"));
    bench.choosers().answer = previous;
    {
        const test::FileSizeLimit fullDisk (1 << 20);
        audio.saveAudioAs (rendered);
    }
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Could not save the audio");
    EXPECT_TRUE (bench.views().roll.currentWarningDetail().contains ("The file that was there is unchanged"))
        << bench.views().roll.currentWarningDetail();
    EXPECT_EQ (previous.loadFileAsString(), "the take saved yesterday");
    EXPECT_EQ (bench.folder().getNumberOfChildFiles (juce::File::findFiles, "take.wav.tmp-*"), 0);

    // With room, the same save goes through.
    audio.saveAudioAs (rendered);
    EXPECT_EQ (bench.views().roll.currentWarningTitle(), "Saved take.wav");
    EXPECT_EQ (previous.getSize(), rendered.getSize());
}
