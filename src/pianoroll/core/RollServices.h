#pragma once

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}
namespace glimmerkey::prefs
{
class Preferences;
class ShortcutRegistry;
class ThemeStore;
} // namespace glimmerkey::prefs
namespace glimmerkey::platform
{
class FileChooserPresenter;
class JobRegistry;
class TimeSource;
} // namespace glimmerkey::platform

namespace glimmerkey::spectral
{
class ScanLayerControls;
}

namespace glimmerkey::pianoroll
{
/** What the roll uses outside itself, by reference: the window hands over its services (the
    pianoroll layer cannot see the editor's EditorServices), tests hand over fakes. The processor is
    linked after construction and may be absent: every step that needs it is skipped then. */
struct RollServices
{
    processor::WindowFacingProcessor* processor = nullptr;
    prefs::Preferences* preferences = nullptr;
    prefs::ThemeStore* themes = nullptr;
    prefs::ShortcutRegistry* shortcuts = nullptr;
    platform::TimeSource* clock = nullptr;
    platform::FileChooserPresenter* fileChoosers = nullptr;
    platform::JobRegistry* jobs = nullptr;
    /** The processor's scan layers, linked by the owner; absent until then. */
    spectral::ScanLayerControls* scanLayers = nullptr;

    /** The process-wide stores and the real clock wherever a member was left empty. */
    RollServices withDefaults() const;
};
} // namespace glimmerkey::pianoroll
