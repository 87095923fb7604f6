#pragma once

#include "model/records/GameData.h"
#include "model/records/ModuleGuidelineData.h"
#include "model/records/ProgramData.h"
#include "model/records/TaskItemModel.h"
#include "model/records/TrainingModuleData.h"
#include "model/records/TrainingSessionData.h"
#include "model/records/UserProfile.h"
#include "model/records/UserSetting.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace model {

enum class GuidelinesVersion : int32_t { Briefs = 0, Guidelines = 1 };

// What the core model holds of the trainee: the profile and programmes of the basic information,
// the guideline sets, and the current selection, with the lookups over them. The core model's
// parts share one. Main loop only.
class CoreContent {
public:
    std::shared_ptr<UserProfile> userProfile;
    std::vector<std::shared_ptr<ProgramData>> programs;
    std::shared_ptr<TaskItemModel> task0;
    // The archive base: the company's own, else the first-time content's.
    std::string baseAssetUrl;
    std::map<int32_t, std::shared_ptr<ModuleGuidelineData>> moduleGuidelines;
    GuidelinesVersion guidelinesVersion{GuidelinesVersion::Briefs};
    ::UserSetting userSetting;

    int32_t currentModuleId{-1};
    int32_t currentTrainingProgramId{0};
    int32_t currentTrainingSessionId{0};
    std::shared_ptr<TrainingSessionData> currentTrainingSession;
    std::shared_ptr<GameData> currentGame;

    // The trainee's external id, not escaped; empty without a profile.
    std::string UserId() const;
    std::string EscapedUserId() const;

    // True when the code is one of the profile's locales and not the current one, which it becomes.
    bool ChangeLanguage(const std::string& languageCode);

    std::shared_ptr<TrainingModuleData> CurrentTrainingModule() const;
    void SetCurrentTrainingModule(const std::shared_ptr<TrainingModuleData>& module);
    std::shared_ptr<TrainingSessionData> CurrentTrainingSession();
    void SetCurrentTrainingSession(const std::shared_ptr<TrainingSessionData>& session);
    int32_t GetCurrentTrainingSessionIndex();
    int32_t GetTrainingSessionIndex(int32_t sessionId) const;

    std::shared_ptr<ProgramData> FindProgramById(int64_t id, bool logMissing = true) const;
    std::shared_ptr<TrainingModuleData> FindModuleByContentfulId(const std::string& contentfulId) const;
    // Among the current module's sessions.
    std::shared_ptr<GameData> FindGameDataById(int64_t gameId) const;
    std::shared_ptr<TrainingSessionData> FindSessionDataByGameId(int64_t gameId) const;
    // None when the module has no set yet.
    std::shared_ptr<ModuleGuidelineData> GetModuleGuidelines(int32_t moduleId) const;
    // When several sessions share the id, the last in programme, module and session order wins.
    std::shared_ptr<TrainingSessionData> FindSessionDataById(int64_t sessionId) const;
    std::shared_ptr<TrainingModuleData> FindModuleDataBySession(const TrainingSessionData& session) const;
    std::shared_ptr<TrainingModuleData> FindModuleById(int64_t moduleId) const;
};

} // namespace model
