/*
 * Builds the object trees of the training screens in code and hands each one back as a prefab.
 * Each prefab wraps a builder that takes a parent, makes an inactive root, adds components and
 * children, writes their pointers into the presenter's fields where there is a presenter, and
 * activates the root as its last step. Templates nest through prefab fields: the games list
 * carries the tile and next-episode prefabs, and the program item carries the season row prefab.
 * The rows and columns leave child sizes alone, so the sizes written here are the ones the layout
 * works with.
 */
#include "training/TrainingTemplates.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "minigames/MiniGamePresenterV2.h"
#include "training/EpisodeGamesPresenter.h"
#include "training/EpisodePresenterV2.h"
#include "training/MissionPagePresenter.h"
#include "training/NextEpisodeButtonPresenter.h"
#include "training/ProgramItemPresenter.h"
#include "training/SeasonItemPresenter.h"
#include "training/TrainingUi.h"
#include "training/widgets/ResizeByReferencedRectTransform.h"

using engine::GameObject;
using engine::Transform;

namespace {

// The template's root, inactive while its fields are set so that it wakes complete.
GameObject* Root(const std::string& name, Transform* parent, engine::Vector2 size)
{
    auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent);
    TrainingUi::Rect(go)->SetSizeDelta(size);
    // Each builder has to undo this with SetActive(true) just before it returns, or its object
    // stays hidden. A field set after that point may come too late for a presenter that reads it
    // on waking.
    go->SetActive(false);
    return go;
}

} // namespace

// The row holds button, score and percent sign: 520 + 120 + 60 plus two gaps of 10 makes 720 of
// the 1000 width. The icon and the name are children of the button, so they take no slot in the
// row.
engine::Prefab TrainingTemplates::GameTile()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("GameTile", parent, {1000, 80});
        TrainingUi::Row(root);
        auto* tile = root->AddComponent<MiniGamePresenterV2>();
        // The tap area reads the game's name; the score sits beside it.
        auto* button = TrainingUi::AddButton("Tile", root, "", {520, 80});
        // The disc is an image on the icon object itself, while glyph and ring are its children.
        // Around the 60 wide disc the glyph leaves a margin of 6 on each side and the ring reaches
        // 2 beyond it.
        auto* icon = TrainingUi::Sized("Icon", button->gameObject(), {60, 60});
        auto* disc = icon->AddComponent<engine::Image>();
        // Disc, glyph and ring all refuse raycasts, which leaves the button's own image as the
        // target of a tap on the icon.
        disc->SetRaycastTarget(false);
        auto* glyph = TrainingUi::Sized("Glyph", icon, {48, 48})->AddComponent<engine::Image>();
        glyph->SetRaycastTarget(false);
        auto* ring = TrainingUi::Sized("Ring", icon, {64, 64})->AddComponent<engine::Image>();
        ring->SetRaycastTarget(false);
        tile->_minigameButton = button;
        tile->_wholeIcon = icon;
        tile->_iconBackground = disc;
        tile->_icon = glyph;
        tile->_iconBorder = ring;
        tile->_gameName = TrainingUi::AddText("Name", button->gameObject());
        tile->_scoreText = TrainingUi::AddText("Score", root, "", {120, 50});
        tile->_percentSymbol = TrainingUi::AddText("Percent", root, "%", {60, 50});
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::NextEpisodeButton()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("NextEpisode", parent, {400, 100});
        auto* next = root->AddComponent<NextEpisodeButtonPresenter>();
        next->_nextEpisodeButton = TrainingUi::AddButton("NextEpisodeButton", root, "Next episode");
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::EpisodeGames()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("EpisodeGames", parent, {1080, 600});
        // Neither the canvas group nor the layout element is kept in a field, so code that needs
        // them has to look them up on the root.
        root->AddComponent<engine::CanvasGroup>();
        root->AddComponent<engine::LayoutElement>();
        TrainingUi::Column(root);
        auto* games = root->AddComponent<EpisodeGamesPresenter>();
        games->_gamePrefab = GameTile();
        games->_nextEpisodePrefab = NextEpisodeButton();
        // The root doubles as the games root, so whatever is parented there becomes an item of the
        // column added above.
        games->_gamesRoot = root->transform();
        auto* highlight = TrainingUi::Sized("GameHighlight", root, {1000, 80});
        // The highlight shares its parent with the column's items. Without this flag it would take
        // a slot of its own, 80 high plus a gap of 10, and shift the items around it.
        highlight->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
        games->_gameSelectedHighlightCached = highlight;
        root->SetActive(true);
        return root;
    });
}

// The builder captures the shared pointer by value, so the badges asset lives at least as long as
// the prefab does, and every card built from it points to the same asset. The six parts of the
// column add up to 390 in height, or 440 with five gaps of 10, within the 560 of the card.
engine::Prefab TrainingTemplates::EpisodeCard(std::shared_ptr<const ScenarioBadgesAsset> badges)
{
    return engine::Prefab([badges](Transform* parent) {
        auto* root = Root("EpisodeCard", parent, {1080, 560});
        TrainingUi::Column(root);
        auto* card = root->AddComponent<EpisodePresenterV2>();
        card->_badgesDataReference = badges;
        card->_background = root->AddComponent<engine::Image>();
        // The card's own button reads "Episode N" and shows that episode.
        auto* episodeButton = TrainingUi::AddButton("EpisodeButton", root, "", {400, 60});
        card->_episodeButton = episodeButton;
        // The label only carries the key here and does not write the text itself, so a composed
        // text such as "Episode 3" is not overwritten by the bare word. TrainingText::Numbered can
        // read the key back from this object.
        card->_episodeOrderNumber = TrainingUi::AddLocalizedText("OrderNumber", episodeButton->gameObject(),
                                                                 "episode_order_label", "Episode", false);
        card->_episodeTitle = TrainingUi::AddText("Title", root, "", {1000, 50});
        card->_episodeDescription = TrainingUi::AddText("Description", root, "", {1000, 50});
        card->_episodeCoreSkills = TrainingUi::AddText("CoreSkills", root, "", {1000, 100});

        auto* buttons = TrainingUi::Sized("RoleplayButtons", root, {1000, 70});
        TrainingUi::Row(buttons);
        auto* quickPlay = TrainingUi::AddButton("QuickPlayButton", buttons, "");
        TrainingUi::AddLocalizedText("Label", quickPlay->gameObject(), "quick_play_label", "Quick play",
                                     false);
        auto* resize = quickPlay->gameObject()->AddComponent<ResizeByReferencedRectTransform>();
        // Index 0 is the label because the button was made with an empty text, which adds no child
        // of its own. Giving AddButton a text, or adding another child before the label, would
        // make the width follow the wrong object.
        resize->_referencedRectTransform = TrainingUi::Rect(quickPlay->gameObject()->child(0));
        resize->_referenceWidth = true;
        card->_roleplayQuickplayButton = quickPlay;
        auto* replay =
            TrainingUi::AddLocalizedButton("QuickReplayButton", buttons, "training_replay", "Replay");
        // Replay starts hidden, as do the award icon and the score further down, so a fresh card
        // offers just the quick play and play buttons until other code activates the rest.
        replay->gameObject()->SetActive(false);
        card->_roleplayQuickreplayButton = replay;
        auto* play = TrainingUi::AddButton("RoleplayButton", buttons, "");
        TrainingUi::AddLocalizedText("Label", play->gameObject(), "play_label", "Play", true);
        card->_roleplayButton = play;

        auto* result = TrainingUi::Sized("Result", root, {1000, 60});
        TrainingUi::Row(result);
        auto* award = TrainingUi::Sized("AwardIcon", result, {60, 60});
        award->SetActive(false);
        card->_iconAward = award->AddComponent<engine::Image>();
        auto* score = TrainingUi::AddText("PercentScore", result, "", {150, 50});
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
        auto* mark = TrainingUi::Sized("Mark", root, {30, 30})->AddComponent<engine::Image>();
        // The target graphic is the root's own 60 by 60 image, while the smaller mark is the
        // toggle's graphic. The mark is created before the number, so it comes first among the
        // children.
        toggle->SetTargetGraphic(root->AddComponent<engine::Image>());
        toggle->SetGraphic(mark);
        // No field refers to this text, and it starts empty. Code that fills in the page number
        // has to find it under the toggle.
        TrainingUi::AddText("Number", root, "", {60, 60});
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::MissionPage()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("MissionPage", parent, {1080, 560});
        TrainingUi::Column(root);
        root->AddComponent<engine::Image>();
        auto* page = root->AddComponent<MissionPagePresenter>();
        page->_missionName = TrainingUi::AddText("MissionName", root);
        auto* locked = TrainingUi::AddText("Locked", root, "Locked");
        // A new page shows no lock until other code activates this label through the presenter's
        // field.
        locked->gameObject()->SetActive(false);
        page->_lockedLabel = locked;
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::SeasonItem()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("SeasonItem", parent, {1000, 80});
        TrainingUi::Row(root);
        auto* row = root->AddComponent<SeasonItemPresenter>();
        // The row's button reads the module's name; its bars sit beside it.
        auto* button = TrainingUi::AddButton("SeasonButton", root, "", {400, 80});
        row->_seasonButton = button;
        // The text has the same 400 by 80 size as the button and is its only label, since the
        // button was made with an empty one. Both bars start at zero fill.
        row->_seasonNameLabel = TrainingUi::AddText("SeasonName", button->gameObject(), "", {400, 80});
        row->_seasonProgress = TrainingUi::AddBar("SessionProgress", root);
        row->_missionProgress = TrainingUi::AddBar("MissionProgress", root);
        root->SetActive(true);
        return root;
    });
}

engine::Prefab TrainingTemplates::ProgramItem()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = Root("ProgramItem", parent, {1000, 500});
        TrainingUi::Column(root);
        auto* item = root->AddComponent<ProgramItemPresenter>();
        item->_themeBackground = root->AddComponent<engine::Image>();
        auto* icon = TrainingUi::Sized("Icon", root, {100, 100})->AddComponent<engine::Image>();
        icon->SetRaycastTarget(false);
        item->_iconImage = icon;
        item->_nameLabel = TrainingUi::AddText("ProgramName", root);
        // Only the prefab is stored; no season rows are created here, so a new item shows just its
        // icon and name.
        item->_seasonItemPrefab = SeasonItem();
        root->SetActive(true);
        return root;
    });
}
