#pragma once

#include "views/voice/VoiceEditorState.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace glimmerkey::voice
{
struct VoiceEngineSettings;
class VoiceInputControls;
} // namespace glimmerkey::voice

namespace glimmerkey::views
{
/** Everything a voice preset reads from and writes into: the engine's settings, the recorder's
    input chain and analysis settings, and the window's voice state (card layout, panel choices,
    the twelve curve pads, the route rows and their print rates). */
struct VoicePresetTargets
{
    voice::VoiceEngineSettings& engine;
    voice::VoiceInputControls& recorder;
    VoiceEditorState& state;
    /** Copies the route rows into the plug-in's saved state after a preset replaced them. */
    std::function<void()> storeVoiceRouteSlots;
};

/** What reading a preset found. */
struct VoicePresetRead
{
    bool ok = false;
    juce::String error;
    /** The preset's "UI" element was read: its `previewMonitor` says whether live voice input
        should run (a loud load switches it; a quiet one leaves it alone). */
    bool hadUi = false;
    bool previewMonitor = false;
};

/** A voice preset (".gvp"): the whole voice panel in one XML file, root "GKVoicePreset" with the
    elements Layout, Engine, Recorder, UI and the twelve pads. Reading is outside input: the file is
    capped, numbers that are not finite are dropped, documented ranges are clamped, and a missing
    attribute or element leaves the current value (only the route rows are emptied by an Engine
    element without them). Message thread only; engine and recorder values are stored one atomic
    value at a time, as the analysis may read them at any moment. */
struct VoicePresetFile
{
    static constexpr const char* rootTag = "GKVoicePreset";
    /** The pads' element names, in the order of `VoicePad`. */
    static const char* padElementName (int pad);

    static std::unique_ptr<juce::XmlElement> createXml (const VoicePresetTargets& from);
    /** Applies a parsed document; false (nothing changed) when its root is not a preset. */
    static VoicePresetRead applyXml (const juce::XmlElement& root, VoicePresetTargets& to);
    /** Parses text in memory and applies it. */
    static VoicePresetRead applyText (const char* text, size_t size, VoicePresetTargets& to);
    static VoicePresetRead readFile (const juce::File& file, VoicePresetTargets& to);
    /** Writes through a temporary file renamed into place; false when it could not be written. */
    static bool writeFile (const juce::File& file, const VoicePresetTargets& from);

    /** A flag's text: true when it starts (after white space) with 1, y, Y, t or T. */
    static bool flagValue (const juce::String& text);
    /** The route rows of a comma list: distinct kinds 0..10 in order, anything else skipped. */
    static std::vector<int> parseRouteSlots (const juce::String& text);
    static juce::String formatRouteSlots (const std::vector<int>& slots);
};
} // namespace glimmerkey::views
