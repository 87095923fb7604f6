// The text game g-choice of the pilot trainee's Episode 1 played from the first Main screen to
// its result screen, one wrong answer of three (67 %); the second and third questions open their
// context first.
#pragma once

// Adjacent literals join into one script with one command per line. It ends with a newline and
// without `quit`, so a caller can append its own commands directly, from the result screen on. The
// "How to play" pages must be swiped through and closed with "Done" before "Go" starts the
// questions. For the second and third questions the wait is for the context text, because "Go" has
// to close it before the answer can be tapped. The short waits of 0.3 s let the answers settle
// before a tap. Changing an answer changes the score that the test using this script expects.
inline constexpr const char* kTextGameToResult = "wait-until all 60\n"
                                                 "wait 2\n"
                                                 "tap \"Training\"\n"
                                                 "wait 1\n"
                                                 "tap \"Episode 1\"\n"
                                                 "wait 1\n"
                                                 "tap \"Game g-choice\"\n"
                                                 "wait-until scene MultipleChoiceText 10\n"
                                                 "wait-until text \"How to play\" 5\n"
                                                 "wait 1\n"
                                                 "tap \"How to play\"\n"
                                                 "swipe left\n"
                                                 "swipe left\n"
                                                 "tap \"Done\"\n"
                                                 "tap \"Go\"\n"
                                                 "wait-until text \"A price\" 5\n"
                                                 "wait 0.3\n"
                                                 "tap \"A price\"\n"
                                                 "wait-until text \"The customer has just said hello.\" 5\n"
                                                 "tap \"Go\"\n"
                                                 "wait 0.3\n"
                                                 "tap \"About their needs\"\n"
                                                 "wait-until text \"Look at the shop before you answer.\" 5\n"
                                                 "tap \"Go\"\n"
                                                 "wait 0.3\n"
                                                 "tap \"A next step\"\n"
                                                 "wait-until text \"Continue\" 10\n";
