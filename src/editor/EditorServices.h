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
class ToastSink;
} // namespace glimmerkey::platform

namespace glimmerkey::editor
{
struct OnlineServices;

/** Everything outside itself that the window uses, handed to its parts by reference: the editor
    makes one over the real objects (DefaultEditorServices); a test makes one over fakes. Parts
    take only the members they need, never the whole editor. */
struct EditorServices
{
    processor::WindowFacingProcessor& processor;
    prefs::Preferences& preferences;
    prefs::ThemeStore& themes;
    prefs::ShortcutRegistry& shortcuts;
    platform::TimeSource& clock;
    platform::ToastSink& toasts;
    platform::FileChooserPresenter& fileChoosers;
    platform::JobRegistry& jobs;
    OnlineServices& online;
};
} // namespace glimmerkey::editor
