/*
 * Supplies the repeated pieces of the training screens as prefabs, each wrapping a builder
 * function that makes a new object under the parent it is given. The builders follow one path:
 * Root creates the object inactive with a fixed size, the widgets and components are added and
 * joined through fields, then the object is activated and returned. Some templates carry others: a
 * program item brings the template of its season rows, and an episode's game list brings those of
 * its tiles and next-episode button.
 */
#include "scenes/TrainingTemplates.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "minigames/MiniGamePresenterV2.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/ResizeByReferencedRectTransform.h"
#include "training/EpisodeGamesPresenter.h"
#include "training/EpisodePresenterV2.h"
#include "training/NextEpisodeButtonPresenter.h"
#include "training/ProgramItemPresenter.h"
#include "training/SeasonItemPresenter.h"

using engine::GameObject;
using engine::Transform;

namespace {

// The template's root, inactive while its fields are set so that it wakes complete.
GameObject* Root(const std::string& name, Transform* parent, engine::Vector2 size)
{
    // Created with a RectTransform from the start, since the size is set on it right after. Each
    // builder must end by activating the object, or what it makes stays hidden.
    auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    UiLayout::Rect(go)->SetSizeDelta(size);
    go->SetActive(false);
    return go;
}

} // namespace

engine::Prefab TrainingTemplates::GameTile()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("GameTile", parent, {1000, 80});
        UiLayout::Row(root);
        auto* tile = root->AddComponent<MiniGamePresenterV2>();
        // The tap area reads the game's name; the score sits beside it.
        auto* button = UiLayout::AddButton("Tile", root, "", {520, 80});
        // Three images are stacked here: the disc on this 60 by 60 object itself, then the glyph,
        // 12 narrower at 48, then the ring, 4 wider at 64. Raycasts are off on the three so that
        // touches go to the button around them.
        auto* icon = UiLayout::Sized("Icon", button->gameObject(), {60, 60});
        auto* disc = icon->AddComponent<engine::Image>();
        disc->SetRaycastTarget(false);
        auto* glyph = UiLayout::Sized("Glyph", icon, {48, 48})->AddComponent<engine::Image>();
        glyph->SetRaycastTarget(false);
        auto* ring = UiLayout::Sized("Ring", icon, {64, 64})->AddComponent<engine::Image>();
        ring->SetRaycastTarget(false);
        tile->_minigameButton = button;
        tile->_wholeIcon = icon;
        tile->_iconBackground = disc;
        tile->_icon = glyph;
        tile->_iconBorder = ring;
        tile->_gameName = UiLayout::AddText("Name", button->gameObject());
        tile->_scoreText = UiLayout::AddText("Score", root, "", {120, 50});
        // The sign is a text of its own, so the score text needs to hold no more than the number.
        tile->_percentSymbol = UiLayout::AddText("Percent", root, "%", {60, 50});
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::NextEpisodeButton()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("NextEpisode", parent, {400, 100});
        // The presenter goes on the root and the button on a child, so the two are joined by the
        // field.
        auto* next = root->AddComponent<NextEpisodeButtonPresenter>();
        next->_nextEpisodeButton = UiLayout::AddButton("NextEpisodeButton", root, "Next episode");
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::EpisodeGames()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("EpisodeGames", parent, {1080, 600});
        root->AddComponent<engine::CanvasGroup>();
        root->AddComponent<engine::LayoutElement>();
        UiLayout::Column(root);
        auto* games = root->AddComponent<EpisodeGamesPresenter>();
        // These two calls make templates, not tiles. Rows made from them belong under _gamesRoot,
        // which is this same root, so the column stacks them.
        games->_gamePrefab = GameTile();
        games->_nextEpisodePrefab = NextEpisodeButton();
        games->_gamesRoot = root->transform();
        auto* highlight = UiLayout::Sized("GameHighlight", root, {1000, 80});
        // Left out of the column so that the highlight can lie over a tile, which has the same
        // 1000 by 80 size. Inside the layout it would take a row of its own and push the tiles
        // down.
        highlight->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
        games->_gameSelectedHighlightCached = highlight;
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::EpisodeCard(std::shared_ptr<const ScenarioBadgesAsset> badges)
{
    // The badges pointer is captured by value, so the builder shares ownership and the data lives
    // as long as the template does. A capture by reference would dangle once EpisodeCard returns.
    return engine::Prefab([badges](Transform* parent) {
        auto* root = Root("EpisodeCard", parent, {1080, 560});
        // The rows added below have heights of 60 + 50 + 50 + 100 + 70 + 60 = 390 out of the
        // card's 560, which leaves 170 for gaps and margins.
        UiLayout::Column(root);
        auto* card = root->AddComponent<EpisodePresenterV2>();
        card->_badgesDataReference = badges;
        card->_background = root->AddComponent<engine::Image>();
        // The card's own button reads "Episode N" and shows that episode.
        auto* episodeButton = UiLayout::AddButton("EpisodeButton", root, "", {400, 60});
        card->_episodeButton = episodeButton;
        card->_episodeOrderNumber = UiLayout::AddLocalizedText("OrderNumber", episodeButton->gameObject(),
                                                               "episode_order_label", "Episode", false);
        card->_episodeTitle = UiLayout::AddText("Title", root, "", {1000, 50});
        card->_episodeDescription = UiLayout::AddText("Description", root, "", {1000, 50});
        card->_episodeCoreSkills = UiLayout::AddText("CoreSkills", root, "", {1000, 100});

        auto* buttons = UiLayout::Sized("RoleplayButtons", root, {1000, 70});
        UiLayout::Row(buttons);
        auto* quickPlay = UiLayout::AddButton("QuickPlayButton", buttons, "");
        UiLayout::AddLocalizedText("Label", quickPlay->gameObject(), "quick_play_label", "Quick play", false);
        auto* resize = quickPlay->gameObject()->AddComponent<ResizeByReferencedRectTransform>();
        // The button's width follows its first child, so the order of the children under it
        // counts.
        resize->_referencedRectTransform = UiLayout::Rect(quickPlay->gameObject()->child(0));
        resize->_referenceWidth = true;
        card->_roleplayQuickplayButton = quickPlay;
        auto* replay =
            UiLayout::AddLocalizedButton("QuickReplayButton", buttons, "training_replay", "Replay");
        // Replay starts hidden while quick play is visible, so a new card offers quick play until
        // the presenter changes it.
        replay->gameObject()->SetActive(false);
        card->_roleplayQuickreplayButton = replay;
        auto* play = UiLayout::AddButton("RoleplayButton", buttons, "");
        UiLayout::AddLocalizedText("Label", play->gameObject(), "play_label", "Play", true);
        card->_roleplayButton = play;

        auto* result = UiLayout::Sized("Result", root, {1000, 60});
        UiLayout::Row(result);
        auto* award = UiLayout::Sized("AwardIcon", result, {60, 60});
        // The award and the score below both start hidden, so a card shows no empty result before
        // it is filled.
        award->SetActive(false);
        card->_iconAward = award->AddComponent<engine::Image>();
        auto* score = UiLayout::AddText("PercentScore", result, "", {150, 50});
        score->gameObject()->SetActive(false);
        card->_percentScoreText = score;
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::PageToggle()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("PageToggle", parent, {60, 60});
        auto* toggle = root->AddComponent<engine::Toggle>();
        auto* mark = UiLayout::Sized("Mark", root, {30, 30})->AddComponent<engine::Image>();
        // The root's image is the toggle's 60 by 60 surface, and the 30 by 30 mark is the graphic
        // that shows the on state. The number is added last, over the mark, and no field refers to
        // it, so code that sets it must look it up among the children.
        toggle->SetTargetGraphic(root->AddComponent<engine::Image>());
        toggle->SetGraphic(mark);
        UiLayout::AddText("Number", root, "", {60, 60});
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::SeasonItem()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("SeasonItem", parent, {1000, 80});
        UiLayout::Row(root);
        auto* row = root->AddComponent<SeasonItemPresenter>();
        // The row's button reads the module's name; its bars sit beside it.
        auto* button = UiLayout::AddButton("SeasonButton", root, "", {400, 80});
        row->_seasonButton = button;
        // Has the button's own 400 by 80 size, so the name spans the tap area. The other 600 of
        // the row's width is left for the two bars.
        row->_seasonNameLabel = UiLayout::AddText("SeasonName", button->gameObject(), "", {400, 80});
        row->_seasonProgress = UiLayout::AddBar("SessionProgress", root);
        row->_missionProgress = UiLayout::AddBar("MissionProgress", root);
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::ProgramItem()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("ProgramItem", parent, {1000, 500});
        UiLayout::Column(root);
        auto* item = root->AddComponent<ProgramItemPresenter>();
        // Placed on the root, so the theme colour lies behind the icon and the name.
        item->_themeBackground = root->AddComponent<engine::Image>();
        auto* icon = UiLayout::Sized("Icon", root, {100, 100})->AddComponent<engine::Image>();
        icon->SetRaycastTarget(false);
        item->_iconImage = icon;
        item->_nameLabel = UiLayout::AddText("ProgramName", root);
        // An item starts without season rows and holds the template to make them from.
        item->_seasonItemPrefab = SeasonItem();
        root->SetActive(true);
        return root;
    });
}
