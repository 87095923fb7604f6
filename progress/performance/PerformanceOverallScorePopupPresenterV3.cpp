/*
 * Takes the score popup from a submitted score to the moment the player may leave. OnEnable keeps
 * the old scores, the session's signal starts OnRefreshPerformance, and two requests then run side
 * by side for the new highest score and the new overall score. A risen overall score leads through
 * zoom, dial count and bounce to PlaySheenFX, with the dial calling back for the last steps. The
 * exit button is locked at the start, so a branch that ends the sequence has to unlock it, and a
 * new one must do the same.
 */
#include "progress/performance/PerformanceOverallScorePopupPresenterV3.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "model/CoreGameModel.h"
#include "model/performance/PerformanceModel.h"
#include "model/records/GameData.h"
#include "platform/json/JsonRecord.h"
#include "progress/performance/PerformanceOverallScorePresenterV3.h"
#include "progress/ports/IRolePlayFeedbackSheen.h"
#include "services/audio/AudioManager.h"
#include "services/session/PersistentService.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"

bool PerformanceOverallScorePopupPresenterV3::EarnsSheen(float before, float after)
{
    // 55 to 61 earns it and 55 to 60 does not; 70 to 80 earns it and 70 to 79 does not.
    return (before < 60 && after > 60) || (before > 60 && after >= 80);
}

void PerformanceOverallScorePopupPresenterV3::Awake()
{
    _rect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    // Zero scale keeps the popup out of sight without deactivating its object; OnZoomInAnimation
    // brings it up.
    transform()->SetLocalScale({0, 0, 0});
    if (auto* session = PersistentService::Instance()) {
        engine::Ref<PerformanceOverallScorePopupPresenterV3> self{this};
        _scoreSubmitted = session->OnScoreSubmitted.Connect([self] {
            if (auto* popup = self.Get())
                popup->OnRefreshPerformance();
        });
    }
}

void PerformanceOverallScorePopupPresenterV3::OnEnable()
{
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    if (const auto& core = session->GetCoreGameModel())
        if (const auto& game = core->CurrentGameData())
            if (auto* progress = core->FindGameProgressById(game->DatabaseId)) {
                // A copy, because the result after the upload must be compared with the values
                // from before it; its GameId is also the key for finding the new progress.
                _srcGameProgress = *progress;
                _srcHighestScore = static_cast<float>(progress->HighestScore);
            }
    _eventSystem = engine::Ref<engine::EventSystem>(engine::EventSystem::current());
    if (const auto& performance = session->GetPerformanceModel())
        if (const auto& data = performance->GetPerformanceDataV3(); data && data->Overall) {
            _srcPerformanceOverall = data->Overall;
            if (auto* dial = _performanceOverallScore.Get())
                dial->Construct(*_srcPerformanceOverall, true);
        }
}

void PerformanceOverallScorePopupPresenterV3::OnDestroy()
{
    // The signal belongs to the session, so this end has to let go of it; the requests and the
    // timer end through TakeUntilDestroy.
    _scoreSubmitted.Disconnect();
}

void PerformanceOverallScorePopupPresenterV3::SetExitInteractable(bool interactable)
{
    if (auto* exit = _btnExitFeedback.Get())
        exit->SetInteractable(interactable);
}

void PerformanceOverallScorePopupPresenterV3::OnRefreshPerformance()
{
    // One upload per popup.
    _scoreSubmitted.Disconnect();
    SetExitInteractable(false);
    auto* session = PersistentService::Instance();
    const auto core = session ? session->GetCoreGameModel() : nullptr;
    const auto performance = session ? session->GetPerformanceModel() : nullptr;
    if (!core || !performance) {
        SetExitInteractable(true);
        return;
    }
    engine::Ref<PerformanceOverallScorePopupPresenterV3> self{this};
    // The new highest score only matters to PlaySheenFX. Nothing waits for this answer: if it
    // fails or comes late, _destHighestScore is still 0, EarnsSheen is false and the sequence goes
    // on without the sheen.
    _progress = core->RefreshTrainingProgress().TakeUntilDestroy(this).Subscribe(
        [self](const UserProgress&) {
            auto* popup = self.Get();
            auto* s = PersistentService::Instance();
            if (!popup || !s || !s->GetCoreGameModel() || !popup->_srcGameProgress)
                return;
            if (auto* progress =
                    s->GetCoreGameModel()->FindGameProgressById(popup->_srcGameProgress->GameId)) {
                popup->_destGameProgress = *progress;
                popup->_destHighestScore = static_cast<float>(progress->HighestScore);
            }
        },
        [](std::exception_ptr) {});
    _overall = performance->GetPerformanceOverall().TakeUntilDestroy(this).Subscribe(
        [self](const std::string& text) {
            auto* popup = self.Get();
            if (!popup)
                return;
            auto dest = std::make_shared<PerformanceOverallV3>();
            if (auto status = platform::json::JsonRecord::Parse(text, *dest); !status) {
                engine::Debug::LogError("The overall score could not be read: " + status.error());
                popup->SetExitInteractable(true);
                return;
            }
            popup->_destPerformanceOverall = dest;
            // A missing earlier score counts as a rise, so a first score of 1 or more plays the
            // popup; a new score of 0 does not, nor does 120 after 120.
            const bool rose =
                dest->OverallScore >= 1 && (!popup->_srcPerformanceOverall ||
                                            popup->_srcPerformanceOverall->OverallScore < dest->OverallScore);
            if (rose)
                popup->OnZoomInAnimation();
            else
                popup->SetExitInteractable(true);
        },
        [self](std::exception_ptr error) {
            engine::Debug::LogError("The overall score request failed: " + engine::rx::ErrorMessage(error));
            if (auto* popup = self.Get())
                popup->SetExitInteractable(true);
        });
}

void PerformanceOverallScorePopupPresenterV3::PlaySample(const PerformanceOverallV3& before,
                                                         const PerformanceOverallV3& after)
{
    // No upload will follow: the sample is the whole road.
    _scoreSubmitted.Disconnect();
    SetExitInteractable(false);
    // Both scores are copied, as the caller's objects need not live until the dial runs after the
    // zoom.
    _srcPerformanceOverall = std::make_shared<PerformanceOverallV3>(before);
    _destPerformanceOverall = std::make_shared<PerformanceOverallV3>(after);
    if (auto* dial = _performanceOverallScore.Get())
        dial->Construct(before, true);
    OnZoomInAnimation();
}

void PerformanceOverallScorePopupPresenterV3::OnZoomInAnimation()
{
    if (auto* fade = _fadeBackground.Get()) {
        fade->gameObject()->SetActive(true);
        fade->SetValue(0, 0.5f, kZoomSeconds, engine::tween::EaseType::Linear);
    }
    engine::Ref<PerformanceOverallScorePopupPresenterV3> self{this};
    // OutBack runs past 1 before it settles, so the popup swells slightly and falls back. The dial
    // starts only from the completion callback, when the popup has its full size.
    engine::tween::Tween::Value<float>(
        gameObject(), 0.0f, 1.0f, {kZoomSeconds, 0, engine::tween::EaseType::OutBack},
        [self](const float& v) {
            if (auto* popup = self.Get())
                popup->OnPopupZooming(v);
        },
        [self] {
            if (auto* popup = self.Get())
                popup->OnPlayChartAnimation();
        });
}

void PerformanceOverallScorePopupPresenterV3::OnPopupZooming(float value)
{
    transform()->SetLocalScale({value, value, 0});
}

void PerformanceOverallScorePopupPresenterV3::OnPlayChartAnimation()
{
    // From here the dial leads: its OnChartBouncing calls back PlaySheenFX or
    // OnSequenceEndedEarly. Without a dial or a new score nobody would call, so the exit is freed
    // here.
    if (auto* dial = _performanceOverallScore.Get(); dial && _destPerformanceOverall)
        dial->OnChartProgressing(*_destPerformanceOverall);
    else
        SetExitInteractable(true);
}

void PerformanceOverallScorePopupPresenterV3::OnSequenceEndedEarly()
{
    SetExitInteractable(true);
}

void PerformanceOverallScorePopupPresenterV3::PlaySheenFX()
{
    engine::Ref<PerformanceOverallScorePopupPresenterV3> self{this};
    _sheenTimer =
        engine::rx::Timer(kSheenDelaySeconds).TakeUntilDestroy(this).Subscribe([self](const int64_t&) {
            auto* popup = self.Get();
            if (!popup)
                return;
            if (auto* fade = popup->_fadeBackground.Get())
                fade->Hide();
            // When the change earns nothing, only the sound and the sheen are left out; the exit
            // is still freed afterwards.
            if (EarnsSheen(popup->_srcHighestScore, popup->_destHighestScore)) {
                AudioManager::PlaySFX(popup->_unlockBadgeSFX, true);
                // The cast gives null for a screen without the interface, which then gets the
                // sound alone.
                if (auto* sheen = dynamic_cast<IRolePlayFeedbackSheen*>(popup->_feedbackPresenter.Get()))
                    sheen->PlaySheenFX();
            }
            popup->SetExitInteractable(true);
        });
}
