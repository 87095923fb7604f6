#pragma once

// The steps of the start-up load, one of which runs per frame until it hands over.
enum class SessionLoadStep {
    None,
    LoadStart,
    LoadBasicInfoData,
    LoadTrainingModuleData,
    CheckAllDataWasDownloaded
};
