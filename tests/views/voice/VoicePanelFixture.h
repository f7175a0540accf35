/*
 * Sets up a voice panel for tests and writes WAV files with a synthetic sung line. The context
 * ties the panel to the fixture's own recorder, engine and state, and its callbacks note what the
 * panel asks for in the fixture's fields, where a test can read it. A test calls open() to get a
 * panel; teardown destroys that panel before the folder override is lifted.
 */
#pragma once

#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/TempFolder.h"
#include "views/voice/VoiceSettingsComponent.h"
#include "voice/engine/VoiceEngine.h"
#include "voice/recorder/InputRecorder.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace glimmerkey::test
{
/** A voice panel over a real recorder and engine, with the window's services recorded. */
struct VoicePanelFixture : ::testing::Test
{
    TempFolder root;
    voice::InputRecorder recorder;
    voice::VoiceEngine engine;
    views::VoiceEditorState state;
    // Built from the recorder, engine and state, so it must stay declared after them.
    views::VoicePanelContext ctx { recorder, engine, state, prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    std::vector<std::pair<juce::String, juce::String>> warnings;
    // -1 means no bus has been chosen yet; voiceBusIndex then reports 0.
    int busChosen = -1;
    std::unique_ptr<views::VoiceSettingsComponent> panel;

    VoicePanelFixture()
    {
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs::Preferences::resetForTesting();
        ctx.showWarning = [this] (const juce::String& t, const juce::String& d) { warnings.push_back ({ t, d }); };
        ctx.voiceBusIndex = [this] { return busChosen < 0 ? 0 : busChosen; };
        ctx.setVoiceBus = [this] (int i) { busChosen = i; };
        ctx.setVoiceInputEnabled = [this] (bool on) { state.voiceInputEnabled = on; };
    }
    ~VoicePanelFixture() override
    {
        // The panel goes first, while the objects it uses and the temporary root are still in
        // place.
        panel.reset();
        platform::AppFolders::overrideRootForTesting ({});
    }

    views::VoiceSettingsComponent& open()
    {
        // A second call replaces the panel, and references from the first one then dangle.
        panel = std::make_unique<views::VoiceSettingsComponent> (ctx);
        panel->setSize (480, 850);
        return *panel;
    }

    /** A mono 16-bit WAV of the given MIDI notes, each held `seconds`, sung as a sine with a
        little vibrato and separated by short gaps of silence. */
    static juce::File writeSungLine (const juce::File& file, const std::vector<int>& notes, double seconds = 0.45,
                                     double rate = 44100.0)
    {
        // An output stream opened on an existing file appends to it, so old content has to go.
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::FileOutputStream> stream (file.createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 1, 16, {}, 0));
        if (writer == nullptr)
            return {};
        // The writer owns the stream once it exists; released any earlier, the stream would leak
        // on failure.
        stream.release();
        const int held = (int) (seconds * rate), gap = (int) (0.12 * rate);
        juce::AudioBuffer<float> buffer (1, (int) notes.size() * (held + gap) + gap);
        // The gaps are never written, so their silence comes from here.
        buffer.clear();
        double phase = 0.0;
        int at = gap;
        for (int note : notes)
        {
            for (int i = 0; i < held; ++i)
            {
                const double t = i / rate;
                // Note 69 gives 440 Hz and 81 gives 880; the vibrato sways by 0.4 %. Adding up the
                // phase avoids jumps as the pitch moves.
                const double hz = 440.0 * std::pow (2.0, (note - 69) / 12.0) * (1.0 + 0.004 * std::sin (2.0 * juce::MathConstants<double>::pi * 5.5 * t));
                phase += 2.0 * juce::MathConstants<double>::pi * hz / rate;
                // Ramps of 10 ms, 441 samples at 44100, keep notes from clicking.
                const double envelope = std::min ({ 1.0, i / (0.01 * rate), (held - i) / (0.01 * rate) });
                buffer.setSample (0, at + i, (float) (0.5 * envelope * (std::sin (phase) + 0.3 * std::sin (2.0 * phase))));
            }
            at += held + gap;
        }
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }
};
} // namespace glimmerkey::test
