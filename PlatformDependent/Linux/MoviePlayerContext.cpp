// MoviePlayerContext: the movie stand-in's timeline, and the process-wide player.
#include "PlatformDependent/Linux/MoviePlayerContext.h"

#include "PlatformDependent/Linux/MovieHeader.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The phone's player needs this long between two movies.
const double kMinimumGapBetweenMovies = 0.75;
// Added on top of the remaining gap, so a delayed movie starts 0.85 s after the last one ended.
const double kExtraStartDelay = 0.1;
// Touches on the cancel view are ignored this long after it appears.
const double kCancelViewGracePeriod = 0.5;
} // namespace

// Time and pausing come in as functions, so the timeline can run on a clock other than the
// player's.
MoviePlayerContext::MoviePlayerContext(Clock clock, PauseSetter setPause) : m_Clock(clock), m_SetPause(setPause)
{
}

// Pauses the player at once, even if the movie must wait; Update then has to be called for
// anything further to happen.
void MoviePlayerContext::InitAndPlay(const std::string& path, bool isURL, ColorRGBA32 background,
                                     int movieControlMode, int scalingMode, bool cancelOnTouch)
{
    m_Playing = true;
    m_SetPause(kPlayerPaused);
    m_Path = path;
    m_IsURL = isURL;
    m_BackgroundColor = background;
    m_MovieControlMode = movieControlMode;
    m_ScalingMode = scalingMode;
    m_CancelOnTouch = cancelOnTouch;
    const double sinceLastMovie = m_Clock() - m_LastEndTime;
    if (sinceLastMovie >= kMinimumGapBetweenMovies)
        ActuallyStartTheMovie();
    else
    {
        // If the last movie ended at 10.0 and this call comes at 10.25, the start is 10.25 + 0.75
        // - 0.25 + 0.1 = 10.85.
        m_StartTime = m_Clock() + kMinimumGapBetweenMovies - sinceLastMovie + kExtraStartDelay;
        m_Stage = kWaitingToStart;
    }
}

void MoviePlayerContext::ActuallyStartTheMovie()
{
    // The platform loads the movie now and reports the outcome on a later run-loop turn.
    m_LoadFailed = false;
    m_LoadError.clear();
    if (m_IsURL)
    {
        m_LoadFailed = true;
        m_LoadError = "Movies cannot be streamed from URLs on this platform: '" + m_Path + "'";
    }
    else if (!ReadMovieDuration(m_Path, m_Duration, m_LoadError))
        m_LoadFailed = true;
    // A failed load enters this stage too, so its error is reported from Update and never inside
    // InitAndPlay.
    m_Stage = kLoading;
}

// The checks follow the stage order, so one call can carry a movie through several stages; one of
// zero length loads, shows and finishes in a single Update.
void MoviePlayerContext::Update()
{
    if (m_Stage == kWaitingToStart && m_Clock() >= m_StartTime)
        ActuallyStartTheMovie();
    if (m_Stage == kLoading)
        MoviePreloadDidFinish();
    if (m_Stage == kShowing && m_Clock() >= m_EndTime)
        MoviePlayBackDidFinish();
}

void MoviePlayerContext::MoviePreloadDidFinish()
{
    ConsolePrintf("-> moviePreloadDidFinish()\n");
    if (m_LoadFailed)
    {
        // A failure still goes through Finish, or the player would stay paused.
        ErrorString(m_LoadError);
        Finish();
        return;
    }
    const double now = m_Clock();
    // Counted from now rather than from the request, so waiting does not shorten the movie.
    m_EndTime = now + m_Duration;
    m_Stage = kShowing;
    if (m_CancelOnTouch)
    {
        m_CancelView = true;
        m_CancelViewStartTime = now;
    }
}

// True means the cancel view took the touch, including one too early to cancel.
bool MoviePlayerContext::TouchEnded()
{
    if (!m_CancelView)
        return false;
    if (m_Clock() - m_CancelViewStartTime < kCancelViewGracePeriod)
        return true;
    ConsolePrintf("-> moviePlayBackCancelled()\n");
    m_CancelView = false;
    // Stopping the player sends its playback-finished notification.
    MoviePlayBackDidFinish();
    return true;
}

void MoviePlayerContext::MoviePlayBackDidFinish()
{
    ConsolePrintf("-> moviePlayBackDidFinish()\n");
    Finish();
}

void MoviePlayerContext::Finish()
{
    m_Stage = kIdle;
    m_CancelView = false;
    m_SetPause(kPlayerRunning);
    // Failed and cancelled movies also restart the gap that InitAndPlay measures.
    m_LastEndTime = m_Clock();
    m_Playing = false;
}

MoviePlayerContext& GetMoviePlayerContext()
{
    static MoviePlayerContext s_Context(&GetElapsedTimeInSeconds, &SetPlayerPause);
    return s_Context;
}

void UpdateMoviePlayback()
{
    GetMoviePlayerContext().Update();
}

bool DeliverTouchToMovie(int phase)
{
    MoviePlayerContext& context = GetMoviePlayerContext();
    if (!context.HasCancelView())
        return false;
    // Other phases are swallowed without effect, so touches do not reach the game beneath the
    // cancel view.
    if (phase == kTouchEnded)
        context.TouchEnded();
    return true;
}
