#include "pianoroll/panels/PreferencesModal.h"

#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/panels/PreferenceRowKit.h"
#include "pianoroll/panels/RollLinks.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingSettings.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace glimmerkey::pianoroll::preferencesmodal
{
float sliderPosition (int index, float value) noexcept
{
    if (index == 0)
        return juce::jlimit (0.0f, 1.0f, (value - 1.0f) / 4.0f);
    return juce::jlimit (0.0f, 1.0f, (std::log2 (juce::jmax (value, 0.01f)) + 2.0f) / 4.0f);
}

float sliderValue (int index, float fraction) noexcept
{
    const float f = std::isfinite (fraction) ? juce::jlimit (0.0f, 1.0f, fraction) : 0.0f;
    if (index == 0)
        return juce::jlimit (1.0f, 5.0f, 1.0f + 4.0f * f);
    if (std::abs (f - 0.5f) < 0.02f)
        return 1.0f;
    return juce::jlimit (0.25f, 4.0f, std::exp2 (4.0f * f - 2.0f));
}

juce::String versionLine (processor::WindowFacingProcessor* processor)
{
    const juce::String dot = juce::String::fromUTF8 ("  \xc2\xb7  ");
    juce::String line = "Glimmerkey v0.9.10.1";
    if (processor != nullptr)
    {
        switch (processor::settingsFacet (processor)->pluginWrapperType())
        {
            case juce::AudioProcessor::wrapperType_Undefined: line << dot << "CLAP"; break;
            case juce::AudioProcessor::wrapperType_VST3: line << dot << "VST3"; break;
            case juce::AudioProcessor::wrapperType_AudioUnit: line << dot << "AU"; break;
            case juce::AudioProcessor::wrapperType_AAX: line << dot << "AAX"; break;
            case juce::AudioProcessor::wrapperType_Standalone: line << dot << "Standalone"; break;
            default: break;
        }
    }
    return line << dot << "MIDI FX";
}

PrefsLayout layOut (const PrefsInputs& in)
{
    PrefsLayout l;
    const float s = juce::jmax (0.25f, in.geometry.uiScale());
    l.s = s;
    const prefrows::Metrics m (s);
    const float W = (float) in.geometry.width(), H = (float) in.geometry.height();
    const float cw = juce::jmin (juce::jmax (W - 32.0f * s, 240.0f * s), 580.0f * s);
    const float cardX = std::floor ((W - cw) / 2.0f);
    l.contentX = cardX + 26.0f * s;
    l.contentWidth = juce::jmax (cw - 52.0f * s, 40.0f * s);
    l.tabHeight = m.tab;
    l.page = juce::jlimit (0, 4, in.preferences.prefsTab2);
    const float header = m.title + 18.0f * s + 8.0f * s + m.tab + 8.0f * s;

    // Measured first: the rows' height sets the card's.
    std::vector<PrefsItem> measured;
    l.contentHeight = layRows (in, l, 0.0f, measured);
    const float ch = juce::jmin (juce::jmax (H - 32.0f * s, 160.0f * s), l.contentHeight + header + 16.0f * s);
    const float cardY = std::floor ((H - ch) / 2.0f);
    l.card = { cardX, cardY, cw, ch };

    const float q = juce::jmax (m.title, 24.0f * s);
    const float titleTop = cardY + 18.0f * s;
    l.close = { cardX + cw - 26.0f * s - q, titleTop + (m.title - q) / 2.0f, q, q };
    const float tabTop = titleTop + m.title + 8.0f * s;
    const float tw = (l.contentWidth - 12.0f * s) / 5.0f;
    for (int i = 0; i < 5; ++i)
        l.tabs[(size_t) i] = { l.contentX + (float) i * (tw + 3.0f * s), tabTop, tw, m.tab };

    const float vh = juce::jmax (ch - header - 16.0f * s, 0.0f);
    l.viewport = { cardX, cardY + header, cw, vh };
    l.maxScroll = juce::jmax (l.contentHeight - vh, 0.0f);
    l.scroll = juce::jlimit (0.0f, l.maxScroll, std::isfinite (in.scroll) ? in.scroll : 0.0f);
    layRows (in, l, l.viewport.getY() - l.scroll, l.items);

    if (l.maxScroll > 0.0f && vh > 0.0f)
    {
        const float bw = juce::jmax (3.0f * s, 3.0f);
        const float barX = l.card.getRight() - 13.0f * s - bw / 2.0f;
        l.track = { barX, l.viewport.getY(), bw, vh };
        const float th = juce::jmax (vh * vh / l.contentHeight, 20.0f * s);
        l.thumb = { barX, l.viewport.getY() + l.scroll / l.maxScroll * (vh - th), bw, th };
        l.barArea = { barX - 5.0f * s, l.viewport.getY(), 10.0f * s + bw, vh };
    }
    return l;
}

PreferencesModalDrags& modalOf (const RollContext& context)
{
    return context.registries.folderStates.get<PreferencesModalDrags>();
}

PrefsLayout currentLayout (const RollContext& context)
{
    const auto& links = rolllinks::linksOf (context);
    auto& scroll = context.state.panels.preferencesModal;
    const PrefsInputs in { context.surface.geometry(), *context.services.preferences, *context.services.shortcuts,
                           context.services.processor, static_cast<bool> (links.toggleFullscreen),
                           links.isFullscreen && links.isFullscreen(), scroll.offset, links.privacyAddress };
    auto l = layOut (in);
    // The wheel scrolls within what this layout allows.
    scroll.shown = true;
    scroll.bounds = l.card;
    scroll.maximum = l.maxScroll;
    scroll.offset = l.scroll;
    return l;
}
} // namespace glimmerkey::pianoroll::preferencesmodal
