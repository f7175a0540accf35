#pragma once

#include "pianoroll/core/RollAuditionState.h"
#include "pianoroll/core/RollCurveEditState.h"
#include "pianoroll/core/RollGestureState.h"
#include "pianoroll/core/RollGridState.h"
#include "pianoroll/core/RollGrooveState.h"
#include "pianoroll/core/RollHeaderMetrics.h"
#include "pianoroll/core/RollHelpOverlayState.h"
#include "pianoroll/core/RollHoverState.h"
#include "pianoroll/core/RollLfoControlState.h"
#include "pianoroll/core/RollLookState.h"
#include "pianoroll/core/RollNavigationState.h"
#include "pianoroll/core/RollOverlayState.h"
#include "pianoroll/core/RollPanelState.h"
#include "pianoroll/core/RollQuickBarState.h"
#include "pianoroll/core/RollQuickSettings.h"
#include "pianoroll/core/RollRepeatSpanState.h"
#include "pianoroll/core/RollScaleState.h"
#include "pianoroll/core/RollSelection.h"
#include "pianoroll/core/RollTimeState.h"
#include "pianoroll/core/RollTimerState.h"
#include "pianoroll/core/RollTimelineMarks.h"
#include "pianoroll/core/RollToolState.h"
#include "pianoroll/core/RollTransport.h"
#include "pianoroll/core/RollViewState.h"
#include "pianoroll/core/RollVoiceTraceState.h"

namespace glimmerkey::pianoroll
{
/** The one place the roll's UI state lives, by concern. Parts read and write the sub-structs they
    own; RollGeometry is computed from `view`, `header` and the panels, RollLayout from all of it.
    A part that needs new state adds it to the sub-struct of its concern. Message thread only. */
struct RollState
{
    RollViewState view;
    RollHeaderMetrics header;
    RollToolState tool;
    RollGridState grid;
    RollGrooveState groove;
    RollScaleState scale;
    RollLookState look;
    RollQuickSettings quick;
    RollTimeState time;
    RollTransport transport;
    RollSelection selection;
    RollHoverState hover;
    RollGestureState gesture;
    RollPanelState panels;
    RollAuditionState audition;
    RollFlashState flashes;
    RollTimerState timer;
    // What painting shows of the other subsystems' work (they keep these; painters read them).
    RollCurveEditState curveEdit;
    RollLfoControlState lfo;
    RollRepeatSpanState repeatSpan;
    RollQuickBarState quickBar;
    RollNavigationState navigation;
    RollHelpOverlayState help;
    RollOverlayState overlays;
    RollTimelineMarks marks;
    RollVoiceTraceState voiceTrace;

    /** Set when something the layout depends on changed; the next layout step clears it. */
    bool layoutStale = true;
};
} // namespace glimmerkey::pianoroll
