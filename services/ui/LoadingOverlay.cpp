/*
 * Assembles the overlay's object tree in code: a canvas at order 20, a background that fills it
 * and a centred logo with an animator, all wired into the presenter that is returned.
 */
#include "services/ui/LoadingOverlay.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"

LoadingIndicatorPresenter* LoadingOverlay::Build()
{
    auto* root = UiLayout::Canvas("LoadingIndicator", 20);
    // Inactive while it is put together, so the presenter does not start before its fields are
    // set; the activation at the end must stay after those assignments.
    root->SetActive(false);
    root->SetTag(LoadingIndicatorPresenter::kObjectTag);
    auto* background = UiLayout::Stretched("Background", root);
    background->AddComponent<engine::Image>();
    auto* logo = UiLayout::Centred("Logo", root, {0.5f, 0.5f}, {200, 200});
    logo->AddComponent<engine::CanvasGroup>();
    auto* animator = logo->AddComponent<engine::Animator>();
    animator->AddParameter("isLoading", engine::Animator::ParameterType::Bool);
    auto* overlay = root->AddComponent<LoadingIndicatorPresenter>();
    overlay->_backgroundFade = background->AddComponent<MultipliedGraphicFade>();
    overlay->_indicatorLogo = logo->transform();
    overlay->_indicatorAnimation = animator;
    root->SetActive(true);
    return overlay;
}
