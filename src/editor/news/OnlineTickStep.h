#pragma once

namespace glimmerkey::editor
{
struct TickContext;

/** The window's part of the online services, one step of its timer: on the first tick it hands
    the update banner its services and posts the update check (once per process); on every tick
    it starts the news store (once per process) and shows the banner once a newer version is
    known. */
struct OnlineTickStep
{
    static void registerTickStep();
    static void tick (TickContext& t);
};
} // namespace glimmerkey::editor
