/*
 * Edits a ScanLayerSet at random on the test thread for 1.5 seconds while an audio thread mixes
 * from the same set. The audio side reaches a layer through a ScanPlaybackLease, and the editing
 * side calls reclaimRetired() after each step. Analyses and extraction jobs are started in
 * between, so their work overlaps with the edits. At the end the audio thread is stopped and
 * joined before the set is emptied.
 */
#include "spectral/ScanLayerSet.h"
#include "spectral/extract/ExtractJob.h"

#include "spectral/SpectralFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

using namespace glimmerkey;

// Layers are added, removed, switched, restarted and extracted from while an audio thread leases
// and mixes the active one. Run under ThreadSanitizer by scripts/tsan.sh; under the other
// sanitizers it catches use-after-free of an analyzer or playback buffer still in use.
TEST (ScanLayerStress, layersChangeWhileTheAudioThreadPlays)
{
    test::TempFolder folder;
    std::vector<juce::File> files;
    for (int i = 0; i < 3; ++i)
    {
        files.push_back (folder / ("layer" + juce::String (i) + ".wav"));
        ASSERT_TRUE (test::writeWav (files.back(), { test::spectralTone (220.0 * (i + 1), 48000.0, 24000) }, 48000.0));
    }

    spectral::ScanLayerSet set;
    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> block (2, 256);
        double beat = 0.0;
        while (! done.load())
        {
            block.clear();
            // The lease ends with each pass of the loop, so the audio thread holds on to a layer
            // for one block at a time.
            spectral::ScanPlaybackLease lease (set);
            lease.mixInto (block, beat, 2.0 / 48000.0);
            // Wraps at beat 1, the length of the files: 24000 samples at 48 kHz are half a second,
            // one beat at 120 BPM.
            beat = std::fmod (beat + 256 * 2.0 / 48000.0, 1.0);
            ++blocks;
        }
    });

    std::atomic<int> results { 0 }; // outlives the job, whose worker may still deliver
    extract::ExtractJob job (extract::ExtractJob::deliverDirectly);
    // The fixed seed repeats the sequence of draws, though the timing between threads still
    // varies.
    std::mt19937 random (3);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (1500);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // Two of the six outcomes add and one removes, so the set tends to fill up; addLayer()
        // then gives null unless it was told to replace the active layer.
        switch (random() % 6)
        {
            case 0:
            case 1:
                if (auto* layer = set.addLayer (files[random() % files.size()].getFullPathName(), {}, 0, false, random() % 4 == 0))
                    layer->analyzer->spectralAnalysisStart (layer->path, 120.0, 0.0);
                break;
            case 2:
                if (! set.layers().empty())
                    set.removeLayer (set.layers()[random() % set.layers().size()]->id);
                break;
            case 3:
                if (! set.layers().empty())
                    set.setActiveLayer (set.layers()[random() % set.layers().size()]->id);
                break;
            case 4:
                if (auto* active = set.activeLayer())
                    active->analyzer->reanalyseAtTempo (100.0 + random() % 40);
                break;
            default:
                // A layer whose first analysis has not finished has no snapshot yet, and this step
                // then does nothing.
                if (auto* active = set.activeLayer())
                    if (const auto s = active->analyzer->analysisSnapshot())
                    {
                        extract::ExtractJob::Request r;
                        r.source = s->source;
                        r.sampleCount = s->source->sampleCount;
                        job.submit (r, [&results] (extract::ExtractJob::Result) { ++results; });
                    }
                break;
        }
        set.reclaimRetired();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    // The flag must be set before the join, or the audio loop would not end. After the join no
    // lease is left when the set is cleared.
    done = true;
    audio.join();
    set.clear();
    set.reclaimRetired();
    // Guards against an empty pass in which the audio thread mixed no block.
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (set.activeLayerId(), -1);
}
