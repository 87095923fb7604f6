/*
 * Writes a mission's progress, as MissionProgress works it out, into whichever labels and dots the
 * caller passes, and keeps no state between calls.
 */
#include "training/missions/MissionTaskLines.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshTextLabel.h"
#include "engine/ui/Text.h"
#include "model/records/MissionItemModel.h"
#include "services/localization/LocalizationManager.h"
#include "training/missions/MissionProgress.h"

void MissionTaskLines::FitDescription(engine::Text* description)
{
    // Matches any code starting with "zh", such as "zh-CN"; a null label or another label type
    // fails the cast and stays unchanged.
    if (LocalizationManager::CurrentLanguageCode().starts_with("zh"))
        if (auto* mesh = dynamic_cast<engine::MeshTextLabel*>(description))
            mesh->SetFontSizeMin(45);
}

int MissionTaskLines::Show(const MissionItemModel& mission, const Parts& parts)
{
    const int completed = MissionProgress::CompletedCount(mission);
    // Null for a mission without tasks, which blanks both labels below.
    auto shown = MissionProgress::ShownTask(mission);
    if (parts.taskName)
        parts.taskName->SetText(shown ? shown->TaskName : std::string{});
    if (parts.taskDescription)
        parts.taskDescription->SetText(shown ? shown->Description : std::string{});
    if (parts.progress)
        parts.progress->SetText(MissionProgress::Text(mission));
    // Colours go by count: with 2 completed, children 0 and 1 get `done`, later ones `open`. A
    // child without an image still uses up its index.
    if (auto* dots = parts.dots)
        for (int i = 0; i < dots->transform()->childCount(); ++i)
            if (auto* dot = dots->transform()->GetChild(i)->gameObject()->GetComponent<engine::Image>())
                dot->SetColor(i < completed ? parts.done : parts.open);
    return completed;
}
