// MoviePlayerContext: full-screen movie playback on the Linux player, a stand-in for the phone's
// movie player: it "plays" a movie file for the length its header gives, with nothing on screen,
// and tells the player when it starts and ends as the phone does. URLs and files that cannot be
// read end at once through the load error.
//
// A movie requested less than 0.75 s after the last one ended starts 0.1 s after that gap would
// have passed (the phone's player needs the pause between movies). The platform's notifications
// (loaded, finished) arrive between frames, from Update. A cancel-on-touch movie ends at the
// first touch that ends 0.5 s or more after it started.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Math/Color.h"

#include <limits>
#include <string>

class MoviePlayerContext
{
public:
    typedef double (*Clock)();
    typedef void (*PauseSetter)(int state);

    // The clock (seconds) and the player's pause setter; the process-wide context uses the
    // high-resolution clock and the player's pause state.
    MoviePlayerContext(Clock clock, PauseSetter setPause);

    bool IsPlaying() const { return m_Playing; }
    // movieControlMode and scalingMode are the platform player's values.
    void InitAndPlay(const std::string& path, bool isURL, ColorRGBA32 background, int movieControlMode,
                     int scalingMode, bool cancelOnTouch);
    // A turn of the platform's run loop: the delayed start, the load and the end of the movie.
    void Update();
    // A touch ended on the window; true when a movie's view took it.
    bool TouchEnded();
    bool HasCancelView() const { return m_CancelView; }
    int GetMovieControlMode() const { return m_MovieControlMode; }
    int GetScalingMode() const { return m_ScalingMode; }

private:
    enum Stage
    {
        kIdle,
        kWaitingToStart,
        kLoading,
        kShowing,
    };
    void ActuallyStartTheMovie();
    void MoviePreloadDidFinish();
    void MoviePlayBackDidFinish();
    void Finish();

    Clock m_Clock;
    PauseSetter m_SetPause;
    bool m_Playing = false;
    // Our clock starts with the process, not with the device: before the first movie ended
    // there is no gap to wait for.
    double m_LastEndTime = -std::numeric_limits<double>::infinity();

    Stage m_Stage = kIdle;
    std::string m_Path;
    bool m_IsURL = false;
    ColorRGBA32 m_BackgroundColor = ColorRGBA32(0, 0, 0, 255);
    int m_MovieControlMode = 0;
    int m_ScalingMode = 0;
    bool m_CancelOnTouch = false;
    double m_StartTime = 0.0; // the delayed start
    bool m_LoadFailed = false;
    std::string m_LoadError;
    double m_Duration = 0.0;
    double m_EndTime = 0.0;
    bool m_CancelView = false;
    double m_CancelViewStartTime = 0.0;
};

// The process-wide movie player.
MoviePlayerContext& GetMoviePlayerContext();
// Between frames: the movie player's run-loop turn.
void UpdateMoviePlayback();
// While a cancel-on-touch movie plays, its view over the window takes every touch; true when
// taken.
bool DeliverTouchToMovie(int phase);
