// AfterLoadMode: how an object became usable, the mode Object::AfterLoad receives (a set of bits
// each class interprets). Its own header so that the queues that wake objects name it without
// the object model.
//
// Threads: constants; any thread.
#pragma once

#include "Runtime/Utilities/FlagSet.h"

// Bits of the mode Object::AfterLoad receives; none of them (kAfterLoadDefault) for an object
// made or attached in place.
typedef FlagSet<struct AfterLoadModeTag> AfterLoadMode;
constexpr AfterLoadMode kAfterLoadDefault = AfterLoadMode();
// Read from its file.
constexpr AfterLoadMode kAfterLoadFromFile = AfterLoadMode::FromBits(1);
// Read on the loading thread, which did part of the work.
constexpr AfterLoadMode kAfterLoadOnLoadingThread = AfterLoadMode::FromBits(2);
constexpr AfterLoadMode kAfterLoadIntegrated = kAfterLoadFromFile | kAfterLoadOnLoadingThread;
// Made by code or cloned.
constexpr AfterLoadMode kAfterLoadMadeByCode = AfterLoadMode::FromBits(4);
// A component joining an active game object.
constexpr AfterLoadMode kAfterLoadJoiningActive = AfterLoadMode::FromBits(8);
