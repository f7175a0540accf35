#pragma once

#include "pianoroll/core/TransportStripLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
} // namespace glimmerkey::prefs

namespace glimmerkey::pianoroll
{
struct RollState;
class RollGeometry;
class RollNotes;

/** A rectangle a press can hit, named by the part that laid it out ("chopButton", "modePill" 2). */
struct HitTarget
{
    const char* id = "";
    int index = 0;
    juce::Rectangle<float> bounds;
    /** What a target on a note refers to (a rail: its note and its first and last point). */
    int noteId = -1, from = -1, to = -1;
};

/** Where a pitch LFO of a note in focus sits on screen: its x span and the y its on-note controls
    hang from (the top of the note's curve over the LFO, or of its depth band while that shows). */
struct LfoPlace
{
    int noteId = -1, index = -1;
    float x0 = 0.0f, x1 = 0.0f;
    float spanY = 0.0f;
    /** The top of the depth band (the span's y when the band is not shown). */
    float bandTop = 0.0f;
    bool bandShown = false;
};

/** Every rectangle of the roll that is drawn or hit: the fixed areas, the docked panels and the
    targets each part lays out. Built by one layout step from the state and the geometry (on resize
    and whenever the state marks the layout stale), so painters draw from it, press and hover
    handling query it, and a test can ask where a control is without painting. An empty rectangle
    never hits. */
class RollLayout
{
public:
    juce::Rectangle<int> bounds;
    juce::Rectangle<int> toolbarRow, navStrip, ruler;
    juce::Rectangle<int> keyColumn;      ///< the piano keys beside the grid
    juce::Rectangle<float> grid;         ///< the note grid
    juce::Rectangle<int> keyboardGrip;   ///< the 6 px column that resizes the keys
    juce::Rectangle<int> bandBelowGrid;  ///< where the velocity panel and the mode pills sit
    juce::Rectangle<int> expressionLanes;
    float modePillsY = 0.0f;
    float statusStripY = 0.0f;
    TransportStripLayout transport;
    /** Docked panels, counted by hitsDockedPanel while shown. */
    juce::Rectangle<int> statesPanel, auditionPanel, linkPanel;

    /** Targets in the order they were laid out (later ones lie on top). */
    std::vector<HitTarget> targets;
    /** The pitch LFOs whose controls are laid out. */
    std::vector<LfoPlace> lfos;

    void addTarget (const char* id, juce::Rectangle<float> area, int index = 0);
    void addTarget (const HitTarget& target) { targets.push_back (target); }
    /** The target of that id and index, or null. */
    const HitTarget* find (const char* id, int index = 0) const noexcept;
    /** The target of that id and index on a note (targets of several notes share ids), or null. */
    const HitTarget* findOnNote (const char* id, int noteId, int index) const noexcept;
    /** The place of a note's pitch LFO, or null when its controls are not laid out. */
    const LfoPlace* lfoPlace (int noteId, int index) const noexcept;
    /** Its rectangle, empty when the target is not laid out. */
    juce::Rectangle<float> boundsOf (const char* id, int index = 0) const noexcept;
    /** The topmost target under a point, or null. */
    const HitTarget* hitTest (juce::Point<float> point) const noexcept;

    /** The keys' resize grip (not over the "EXPRESSION" tab). */
    bool hitsKeyboardResizeGrip (float x, float y, juce::Rectangle<float> expressionTab) const noexcept;
    /** Inside a shown docked panel (never while the help overlay covers them). */
    bool hitsDockedPanel (float x, float y, const RollState& state) const noexcept;
};

/** What a layout step reads. The notes and the preferences are null where a surface has none. */
struct RollLayoutContext
{
    const RollState& state;
    const RollGeometry& geometry;
    const RollNotes* notes = nullptr;
    /** The model version the notes were copied at. */
    std::uint64_t notesVersion = 0;
    const prefs::Preferences* preferences = nullptr;
    /** The key bindings the help lists; null: no help targets. */
    const prefs::ShortcutRegistry* shortcuts = nullptr;
};

/** A 64-bit FNV-1a digest of what a layout step reads beyond the surface's own key. */
class LayoutDigest
{
public:
    void add (std::uint64_t value) noexcept;
    void add (int value) noexcept { add ((std::uint64_t) (std::int64_t) value); }
    void add (bool value) noexcept { add ((std::uint64_t) (value ? 1 : 0)); }
    void add (float value) noexcept;
    void add (double value) noexcept;
    std::uint64_t value() const noexcept { return digest; }

private:
    std::uint64_t digest = 14695981039346656037ull;
};

/** The ordered steps that build the layout: the core's areas first, then what each folder of the
    roll registers (its own targets). */
class RollLayoutSteps
{
public:
    using Step = std::function<void (const RollLayoutContext&, RollLayout&)>;
    /** Digests what a step reads that the surface does not watch itself (the notes, the
        selection): the layout is built again whenever a digest changes. */
    using Inputs = std::function<void (const RollLayoutContext&, LayoutDigest&)>;

    /** Adds a step after those already added. */
    void add (const char* name, Step step, Inputs inputs = {});
    /** Lays everything out again into `layout` (its target list keeps its capacity). */
    void run (const RollLayoutContext& context, RollLayout& layout) const;
    std::size_t size() const noexcept { return steps.size(); }
    /** The digest of every step's inputs. */
    std::uint64_t inputsDigest (const RollLayoutContext& context) const;

private:
    struct Entry
    {
        const char* name;
        Step step;
        Inputs inputs;
    };
    std::vector<Entry> steps;
};

/** The core step: the fixed areas of the roll from the geometry. */
void layoutRollAreas (const RollLayoutContext& context, RollLayout& layout);

/** Whether a point lies inside one of the rectangles (left and top edges inside, right and bottom
    edges outside); false for none. Takes any list of rectangles (a vector, an array of a panel's
    buttons). */
template <typename Rectangles>
bool anyRectContains (const Rectangles& rectangles, juce::Point<float> point) noexcept
{
    for (const auto& r : rectangles)
        if (r.contains (point))
            return true;
    return false;
}

inline bool anyRectContains (std::initializer_list<juce::Rectangle<float>> rectangles, juce::Point<float> point) noexcept
{
    return anyRectContains<std::initializer_list<juce::Rectangle<float>>> (rectangles, point);
}
} // namespace glimmerkey::pianoroll
