/*
 * Polls on each late update until a session reports its essential data, then acts once: it swaps
 * the loading text for the opening text, opens the welcome panel or the previous session's, and
 * switches its own object off, which ends the polling.
 */
#include "services/loading/LoadingPresenter.h"

#include "engine/Lifetime.h"
#include "services/audio/AudioManager.h"
#include "services/navigation/NavigationController.h"

void LoadingPresenter::Start()
{
    if (auto* text = _openingText.Get())
        text->gameObject()->SetActive(false);
    if (auto* button = _startButton.Get())
        button->gameObject()->SetActive(false);
}

void LoadingPresenter::LateUpdate()
{
    // Looked up again while still unset, so a session that appears some frames later is picked up.
    if (!Session)
        Session = engine::FindObjectOfType<LoadingSession>();
    auto* session = Session.Get();
    if (!session || !session->IsEssentialDataWasLoaded())
        return;

    if (auto* text = _loadingText.Get())
        text->SetActive(false);
    if (auto* text = _openingText.Get())
        text->gameObject()->SetActive(true);
    auto* navigation = NavigationController::Instance();
    // The welcome needs both company 21 and an unset viewed flag. Company 7 with the flag unset
    // goes to its previous session, and the flag stays unset.
    if (session->IsViewedWelcomeScreen() || session->CompanyDatabaseId() != kWelcomeCompanyDatabaseId) {
        if (navigation) {
            navigation->ShowMissionButton(session->IsShowMission());
            navigation->ShowPreviousSession();
        }
    } else {
        session->SetIsViewedWelcomeScreen(true);
        if (navigation)
            navigation->OpenPanel(kWelcomePanel);
        AudioManager::SwapMusic(_coachThemeMusic, kMusicFade, kMusicFade);
    }
    // Once per "Main" scene.
    gameObject()->SetActive(false);
}

void LoadingPresenter::SwapMusicTheme()
{
    if (auto* audio = AudioManager::instance())
        AudioManager::SwapMusic(audio->defaultMusic, kMusicFade, kMusicFade);
}
