#pragma once

#include <chrono>

namespace vorn {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// Every interval, delay and time limit of the app in one place, with the values
// the venue runs on. Tests shorten them; nothing else changes them.
struct Timings {
    // Connection and polling
    Millis dataPoll = 3s;
    Millis configPoll = 60s;
    Millis cloudStatusMaxAge = 30s;
    Millis allTimeMaxAge = 30s;
    Millis requestLimit = 5s;  // status check, each data poll, hand-off
    Millis relaunchWait = 25s;
    Millis watchdogStatusLimit = 2s;
    Millis watchdogRelaunchLimit = 4s;
    Millis scheduleRefreshSettle = 1500ms;
    Millis themeImageRetry = 5s;    // after a theme picture could not be fetched
    Millis moveFailureShown = 8s;   // how long a station says a move did not go through

    // Station search: the pause in typing before the cloud is asked
    Millis lookupPauseIdentifier = 400ms;  // an e-mail, phone number or code
    Millis lookupPauseName = 2s;

    // Start screen
    Millis notFoundAfter = 8s;
    Millis startRetry = 5s;
    Millis startPhaseChange = 350ms;  // cross-fade of the content and resize of its card
    Millis manualEntryFade = 250ms;

    // Connection settings: how long "Discover" counts as scanning
    Millis connectionScan = 5s;

    // Shell and splash
    Millis shellCrossFade = 350ms;
    Millis splashFullRun = 4000ms;  // the bar reaches 0.7 after 70% of this
    Millis splashFinish = 500ms;
    Millis splashLinger = 120ms;

    // Idle slideshow
    Millis idleMinute = 60s;  // one minute of the idle timeout, which is set in minutes
    Millis idleSlide = 7s;
    Millis idleTransition = 900ms;
    // A picture sync request that receives nothing for this long is given up, so a
    // hung Core cannot hold a sync open for good.
    Millis idleSyncStall = 30s;
};

}  // namespace vorn
