// From the pilot trainee's first carousel page to the details of the "Follow ups" card's next
// task, "Send a summary" (module 10's two episodes come first, then its mission cards).
#pragma once

inline constexpr const char* kCarouselToFollowUpsDetails =
    "swipe left\n"
    "swipe left\n"
    "swipe left\n"
    "wait-until text \"Follow ups\" 5\n"
    "wait 1\n"
    "tap \"Details\"\n"
    "wait-until text \"What to do in: Send a summary\" 5\n"
    "wait 1\n";
