#pragma once

// The whole reactive-streams facility; see README.md.
#include "engine/rx/AsyncSubject.h"
#include "engine/rx/Errors.h"
#include "engine/rx/Event.h"
#include "engine/rx/FrameStreams.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"
#include "engine/rx/Unit.h"
#include "engine/rx/WhenAll.h"
