// The processor keeps its scan layers while the window is closed; the roll of a window opened
// later is told when their pictures change, and a closed roll is told nothing.
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/core/RollServices.h"
#include "pianoroll/support/RollBench.h"
#include "spectral/ScanLayerSet.h"
#include "spectral/SpectralAnalyzer.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

TEST (ScanLayerWatch, ARollOpenedOverKeptLayersIsToldOfTheirChanges)
{
    spectral::ScanLayerSet kept;
    kept.addLayer ("/nowhere/take.wav", "take", 0, false, false);
    kept.addLayer ("/nowhere/other.wav", "other", 0, false, false);
    {
        test::RollBench bench ({ 800, 600 });
        pianoroll::RollServices services;
        services.clock = &bench.clock();
        services.scanLayers = &kept;
        bench.roll().linkServices (services);
        for (const auto& layer : kept.layers())
            EXPECT_TRUE (layer->analyzer->hasChangeCallback());
    }
    for (const auto& layer : kept.layers())
        EXPECT_FALSE (layer->analyzer->hasChangeCallback()); // the window closed
    kept.clear();
    test::runPostedMessages();
}
