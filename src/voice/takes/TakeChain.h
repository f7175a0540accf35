#pragma once

#include "model/NoteData.h"
#include "voice/takes/LFODetect.h"
#include "voice/takes/TakePolish.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace glimmerkey::voice
{
/** What one run of the take chain does, as its caller read it from the settings. */
struct TakeChainSettings
{
    bool captureLfos = true;           ///< run LFO capture on raw takes
    int simplifyMode = 0;              ///< 0 Musical, 1 Geometric, 2 raw
    double strength = 1.0;             ///< pitch strength; polish needs at least 0.999
    double strengthExpr = 0.75;        ///< pressure, slide and pan strength
    bool highSample = false;           ///< High sample capture: small fixed tolerances
    double gridBeats = 0.25;
    LFODetect::Options lfoOptions = LFODetect::Options::standard();
    TakePolishParams polish;           ///< the caller sets the level snap window and step
};

/** Receives one breadcrumb line per stage; may be empty. */
using TakeChainLogger = std::function<void (const juce::String&)>;

/** Turns a recorded note into an editable one: LFO capture, then RecordSimplify, then (at full Musical
    strength) TakePolish. Capture and polish run only for notes that arrive with the raw-take flag set.
    Returns the number of LFOs captured. */
int processTake (model::NoteData& note, const TakeChainSettings& settings, const TakeChainLogger& log = {});
} // namespace glimmerkey::voice
