#pragma once

namespace roleplay {

// The custom entry fields every conversation project declares on every entry, empty where unused.
namespace fields {
inline constexpr const char* kResponseScore = "Response Score";
inline constexpr const char* kInteractionFeedback = "Interaction Feedback";
inline constexpr const char* kDeathState = "Death State";
inline constexpr const char* kEmotionalCue = "Emotional Cue";
inline constexpr const char* kAudioFiles = "Audio Files";
inline constexpr const char* kDescription = "Description";
inline constexpr const char* kKeySubmit = "Key Submit";
inline constexpr const char* kPlaceholder = "Placeholder";
inline constexpr const char* kMenuText = "Menu Text";

inline constexpr const char* kAll[] = {kResponseScore, kInteractionFeedback, kDeathState,
                                       kEmotionalCue,  kAudioFiles,          kDescription,
                                       kKeySubmit,     kPlaceholder,         kMenuText};
} // namespace fields

// The virtual coach's actor name: never staged as a customer.
inline constexpr const char* kCoachActorName = "Voxa";
// Where an actor's character template is loaded from: this prefix and the actor name.
inline constexpr const char* kCharactersPath = "RolePlay/Characters/";

} // namespace roleplay
