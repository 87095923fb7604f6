/*
 * Records how far the trainee has got in one module: a status number, the progress of its sessions
 * and missions, and flags for what was already shown or awarded. The status methods work from the
 * number at each call, so changing it needs no other update.
 */
#pragma once

#include "model/records/MissionItemModel.h"
#include "model/records/ProgressStates.h"
#include "model/records/TrainingSessionProgress.h"

#include <cstdint>
#include <memory>
#include <vector>

// The trainee's progress in one module.
struct ModuleProgress {
    // 1 means started and 2 completed. Every other number counts as locked: 7 gives LOCKED, and
    // IsLocked returns true.
    int32_t ProgressStatus{0};
    int64_t ModuleId{0};
    std::vector<TrainingSessionProgress> SessionProgresses;
    std::vector<std::shared_ptr<MissionItemModel>> MissionProgresses;
    bool IsModuleAchievedFullAward{false};
    bool IsModuleBriefShowed{false};
    bool IsModuleTrailerPlayed{false};
    bool IsModulePreSurveyShowed{false};
    bool IsModulePostSurveyShowed{false};

    TrainingProgressStatus GetProgressStatus() const
    {
        if (ProgressStatus == 1)
            return TrainingProgressStatus::STARTED;
        if (ProgressStatus == 2)
            return TrainingProgressStatus::COMPLETED;
        return TrainingProgressStatus::LOCKED;
    }
    bool IsLocked() const { return ProgressStatus != 1 && ProgressStatus != 2; }
    // A completed module also counts as started: for 2 both IsStarted and IsCompleted are true, so
    // test for completion first when the two must differ.
    bool IsStarted() const { return ProgressStatus == 1 || ProgressStatus == 2; }
    bool IsCompleted() const { return ProgressStatus == 2; }

    VOXLA_RECORD(ModuleProgress, VOXLA_FIELD(ProgressStatus), VOXLA_FIELD(ModuleId),
                 VOXLA_FIELD(SessionProgresses), VOXLA_FIELD(MissionProgresses),
                 VOXLA_FIELD(IsModuleAchievedFullAward), VOXLA_FIELD(IsModuleBriefShowed),
                 VOXLA_FIELD(IsModuleTrailerPlayed), VOXLA_FIELD(IsModulePreSurveyShowed),
                 VOXLA_FIELD(IsModulePostSurveyShowed))
};
