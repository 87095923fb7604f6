/*
 * Builds a canvas with a header, a stage area and a table whose entries pair an id and a title
 * with a function that fills a stage object. Each function builds one component and gives it
 * sample data where it needs some. Most presenters are added to an inactive object, have their
 * fields set, and are then activated, so that they find those fields when they wake; calls that
 * pass sample data come after the wiring. Without the developer tools macro, only a Build that
 * returns null is compiled.
 */
#include "scenes/GalleryOverlay.h"

#ifdef VOXLA_DEVELOPER_TOOLS

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MeshTextLabel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"
#include "engine/video/VideoPlayer.h"
#include "model/CoreGameModel.h"
#include "model/content/ContentfulAsset.h"
#include "model/performance/PerformanceOverallV3.h"
#include "model/records/FtxContextScreenData.h"
#include "model/records/ProgramData.h"
#include "model/records/TrainingModuleData.h"
#include "progress/badges/BadgesDetailPresenter.h"
#include "progress/performance/PerformanceGraphBarPresenterV2.h"
#include "progress/performance/PerformanceOverallScorePopupPresenterV3.h"
#include "progress/performance/PerformanceOverallScorePresenterV3.h"
#include "progress/performance/PerformanceSubSkillPresenterV2.h"
#include "progress/settings/SelectProfilePresenter.h"
#include "progress/sounds/VolumeTestPresenter.h"
#include "scenes/BadgePanels.h"
#include "scenes/EarlierEpisodePanels.h"
#include "scenes/FtxPanels.h"
#include "scenes/MediaPanels.h"
#include "scenes/PerformancePanels.h"
#include "scenes/SettingPanels.h"
#include "services/devtools/GalleryPresenter.h"
#include "services/session/PersistentService.h"
#include "services/ui/UiLayout.h"
#include "training/ftx/ContextSliders.h"
#include "training/ftx/FTXPanelPresenter.h"
#include "training/summary/GameChartItemPresenter.h"
#include "training/summary/TrainingSumaryPresenter.h"
#include "training/widgets/CurvedText2.h"
#include "training/widgets/Equalizer.h"
#include "training/widgets/StaticLayoutGroup.h"
#include "webviews/links/MeshTextOpenHyperlinks.h"
#include "webviews/video/CustomVideoPlayer.h"

#include <cmath>
#include <vector>

using engine::GameObject;

namespace {

// Serves both as the key the media is registered under and as the path given to the player, so the
// two uses must stay the same string.
constexpr const char* kSampleVideo = "gallery/sample-video.mp4";

// One chart item: icon, name, best score, the score line over ten grid lines, the markers.
GameObject* ChartItem(engine::Transform* parent)
{
    // Runs as a prefab factory, so the parent can be null; the item is then created without a
    // parent object.
    auto* item = UiLayout::Sized("GameChart", parent ? parent->gameObject() : nullptr, {1000, 560});
    // Stays inactive until every field below is set; the presenter must not wake with half of them
    // empty.
    item->SetActive(false);
    auto* chart = item->AddComponent<GameChartItemPresenter>();
    // The header takes the top 15 percent of the item and the plot the remaining 85, so the 0.85
    // here and in the plot's band must change together.
    auto* header = UiLayout::Band("ChartHeader", item, 0.85f, 1);
    UiLayout::Row(header);
    chart->_gameIcon = UiLayout::Sized("GameIcon", header, {80, 80})->AddComponent<engine::Image>();
    chart->_gameName = UiLayout::AddText("GameName", header, "", {500, 80});
    chart->_highScoreText = UiLayout::AddText("HighScore", header, "Best: ", {300, 80});
    auto* plot = UiLayout::Band("Plot", item, 0, 0.85f);
    // Makes GridLine0 to GridLine9. Each is stretched over the whole plot; none gets a position or
    // points here.
    for (int k = 0; k < 10; ++k)
        chart->_columns.emplace_back(UiLayout::Stretched("GridLine" + std::to_string(k), plot)
                                         ->AddComponent<engine::UILineRenderer>());
    // Created after the grid lines and before the marker group, so the sibling order is grid,
    // score line, markers, and later siblings are drawn over earlier ones.
    chart->_chart = UiLayout::Stretched("ScoreLine", plot)->AddComponent<engine::UILineRenderer>();
    chart->_circleGroup = UiLayout::Stretched("Markers", plot);
    // A nested factory for one marker, called once for each marker wanted. Its image ignores
    // raycasts so that the markers don't take touches meant for what lies beneath.
    chart->_circle = engine::Prefab([](engine::Transform* at) {
        auto* marker = UiLayout::Sized("Marker", at ? at->gameObject() : nullptr, {20, 20});
        marker->AddComponent<engine::Image>()->SetRaycastTarget(false);
        return marker;
    });
    chart->_drawChartSpeed = 0.3f;
    item->SetActive(true);
    return item;
}

// Passes no scores: the presenter only receives the column to fill and ChartItem as the prefab for
// its rows, both before the root is activated.
void SummaryChart(GameObject* stage)
{
    auto* root = UiLayout::Stretched("TrainingSummary", stage);
    root->SetActive(false);
    auto* content = UiLayout::Stretched("Charts", root);
    UiLayout::Column(content);
    auto* summary = root->AddComponent<TrainingSumaryPresenter>();
    summary->_content = content;
    summary->_chartPrefab = engine::Prefab(ChartItem);
    root->SetActive(true);
}

// Rich text with two links that open and one that the link component refuses.
void Links(GameObject* stage)
{
    auto* go = UiLayout::Centred("LinkText", stage, {0.5f, 0.6f}, {900, 300});
    auto* label = go->AddComponent<engine::MeshTextLabel>();
    label->SetFontSize(40);
    label->SetText("Read the <link=\"https://help.voxla.local/guide\">guide</link>, "
                   "<link=\"mailto:feedback@voxla.local\">write to us</link> or "
                   "<link=\"javascript:void(0)\">run this</link>.");
    go->AddComponent<MeshTextOpenHyperlinks>();
}

void ApplicationBadges(GameObject* stage)
{
    BadgePanels::BuildApplicationBadgesScreen(stage);
}

// Wires the popup while its root is inactive, activates it and only then calls Construct, which
// needs the text and image fields to be in place.
void BadgePopup(GameObject* stage)
{
    auto* root = UiLayout::Centred("BadgeDetail", stage, {0.5f, 0.5f}, {900, 900});
    root->SetActive(false);
    root->AddComponent<engine::Image>();
    UiLayout::Column(root);
    auto* popup = root->AddComponent<BadgesDetailPresenter>();
    popup->_badgeDetailTitle = UiLayout::AddText("Title", root, "", {800, 80});
    auto* icon = UiLayout::Sized("Icon", root, {200, 200});
    popup->_icon = icon->AddComponent<engine::Image>();
    // A child of the icon rather than of the column, so it covers exactly the icon's 200 by 200
    // area and takes no row of its own.
    popup->_transparentImage = UiLayout::Stretched("LockedCover", icon);
    popup->_transparentImage->AddComponent<engine::Image>()->SetRaycastTarget(false);
    popup->_badgeTitleOnCenter = UiLayout::AddText("CentreTitle", root, "", {800, 80});
    popup->_badgeDescription = UiLayout::AddText("Description", root, "", {800, 160});
    popup->_time = UiLayout::AddText("Time", root, "", {800, 80});
    root->SetActive(true);
    popup->Construct("Steady learner", nullptr, "Play on five days in a row.",
                     platform::DateTime::FromParts(2021, 3, 9), true);
}

// Makes a result in which only the score varies, so two samples can be compared against the same
// maxima. Against the 200 attempted points, 140 is 70 percent and 190 is 95 percent; against the
// full 600 they are about 23 and 32 percent.
PerformanceOverallV3 Overall(int32_t score)
{
    PerformanceOverallV3 overall;
    overall.OverallScore = score;
    overall.MaxPossibleAttemptedScore = 200;
    overall.MaxPossibleScore = 600;
    return overall;
}

// The overall-score popup from 140 to 190 points, as after a better result.
void ScorePopup(GameObject* stage)
{
    auto* root = UiLayout::Centred("OverallScorePopup", stage, {0.5f, 0.55f}, {900, 900});
    root->SetActive(false);
    root->AddComponent<engine::Image>();
    // The dial is built under the still inactive root, so it is ready to be handed to the popup
    // before either of them becomes active.
    auto* dial = PerformancePanels::BuildDial("OverallScoreDial", root);
    auto* popup = root->AddComponent<PerformanceOverallScorePopupPresenterV3>();
    popup->_performanceOverallScore = dial;
    popup->_btnExitFeedback = UiLayout::AddButton("ExitButton", root, "Exit", {240, 80});
    root->SetActive(true);
    // Comes after the activation; the first result is the starting score and the second the one it
    // moves to.
    popup->PlaySample(Overall(140), Overall(190));
}

// The older graph: three bars by the colour scale and their sub-skill rows.
void GraphBars(GameObject* stage)
{
    auto* column = UiLayout::Band("GraphBars", stage, 0.2f, 0.9f, 0.1f, 0.9f);
    UiLayout::Column(column);
    struct Sample {
        const char* name;
        int score;
    };
    // One sample feeds both the bar and its sub-skill row, so the two agree: Greeting passes 85 to
    // Animate as a float and 85 to Construct as an integer.
    for (const Sample& s : {Sample{"Greeting", 85}, Sample{"Rapport", 65}, Sample{"Questions", 30}}) {
        auto* row = UiLayout::Sized(std::string(s.name) + "Bar", column, {800, 160});
        UiLayout::Column(row);
        auto* bar = row->AddComponent<PerformanceGraphBarPresenterV2>();
        bar->_scoreText = UiLayout::AddText("ScoreText", row, "Score");
        bar->_score = UiLayout::AddText("Score", row, "");
        bar->_percent = UiLayout::AddText("Percent", row, "");
        bar->_graphBar = UiLayout::AddBar("GraphBar", row);
        // Both fields point at the same bar, so its length and its colour are changed on one
        // object.
        bar->_colorBar = bar->_graphBar;
        // Must follow the assignments above: this row is never deactivated, so the call is the
        // first point at which the bar can rely on its fields.
        bar->Animate(static_cast<float>(s.score), false);
        auto* skill = UiLayout::Sized(std::string(s.name) + "SubSkill", column, {800, 60});
        UiLayout::Row(skill);
        auto* sub = skill->AddComponent<PerformanceSubSkillPresenterV2>();
        sub->_subSkillNameText = UiLayout::AddText("Name", skill, "", {500, 60});
        sub->_subSkillScoreText = UiLayout::AddText("Score", skill, "", {200, 60});
        sub->Construct(s.name, s.score);
    }
}

// Half a second of a 440 Hz tone: something for the sound check and the equalizer to play.
std::shared_ptr<engine::AudioClip> SampleTone()
{
    // Samples per second. Half of it, 11025 samples on one channel, gives the clip its half
    // second.
    constexpr int kRate = 22050;
    auto clip = engine::AudioClip::Create("gallery-tone", kRate / 2, 1, kRate);
    // Has to hold as many samples as the clip was created with, 11025, since it is written from
    // offset 0 to fill the whole clip.
    std::vector<float> samples(static_cast<size_t>(kRate / 2));
    // The peak of 0.6 stays below full scale. Half a second at 440 Hz is 220 whole periods, so the
    // wave ends where it began and the clip can loop without a click; another length or pitch may
    // break that.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.6f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / kRate);
    clip->SetData(samples, 0);
    return clip;
}

// Gives the presenter a button, an animator and a source with the tone already loaded. No sample
// result is passed, as the check starts from its button.
void SoundCheck(GameObject* stage)
{
    auto* root = UiLayout::Centred("SoundCheck", stage, {0.5f, 0.5f}, {800, 400});
    root->SetActive(false);
    UiLayout::Column(root);
    auto* check = root->AddComponent<VolumeTestPresenter>();
    check->_checkButton = UiLayout::AddButton("CheckSoundButton", root, "Check the sound", {500, 100});
    auto* playing = UiLayout::AddText("Playing", root, "Playing...", {500, 80});
    // The animator sits on the "Playing..." text's own object, so what it animates is that text
    // and not the whole panel.
    playing->gameObject()->AddComponent<engine::Animator>();
    check->_soundAnimator = playing->gameObject()->GetComponent<engine::Animator>();
    auto* source = root->AddComponent<engine::AudioSource>();
    source->SetClip(SampleTone());
    // Cleared while the root is still inactive, so that activating it does not start the tone by
    // itself.
    source->SetPlayOnAwake(false);
    check->_audioSource = source;
    root->SetActive(true);
}

// Avatars from the trainee's sample media: the module icons.
void AvatarPicker(GameObject* stage)
{
    auto* picker = SettingPanels::AvatarPicker(stage);
    std::vector<std::shared_ptr<ContentfulAsset>> avatars;
    auto* session = PersistentService::Instance();
    const auto core = session ? session->GetCoreGameModel() : nullptr;
    // Walks the programs and their modules in order. A null module or one without an icon is
    // skipped; an icon used by two modules is added twice, as nothing removes duplicates.
    if (core)
        for (const auto& program : core->Programs())
            for (const auto& module : program->Modules)
                if (auto icon = module ? module->IconData() : nullptr)
                    avatars.push_back(icon);
    // Used only when no icon at all was found; a single real icon is enough to leave these three
    // out. Init therefore never receives an empty list.
    if (avatars.empty())
        for (const char* id : {"avatar-1", "avatar-2", "avatar-3"}) {
            // Only the id is filled in, so these assets carry no other content.
            auto asset = std::make_shared<ContentfulAsset>();
            asset->ContentfulId = id;
            avatars.push_back(asset);
        }
    picker->Init(avatars);
}

// The equalizer fed by a looping sample tone, a curved label and two cards laid over each other.
void DisplayWidgets(GameObject* stage)
{
    auto* column = UiLayout::Band("DisplayWidgets", stage, 0.1f, 0.9f, 0.1f, 0.9f);
    UiLayout::Column(column);
    auto* area = UiLayout::Sized("EqualizerBars", column, {600, 200});
    // Inactive until the equalizer has its parent, its eight bars and the audio source beside it.
    area->SetActive(false);
    UiLayout::Row(area);
    auto* equalizer = area->AddComponent<Equalizer>();
    equalizer->barParent = UiLayout::Rect(area);
    // The equalizer is given the layout elements, not the images, so a bar's height is governed by
    // its preferred height. Each starts at 40 in a row 200 high.
    for (int i = 0; i < 8; ++i) {
        auto* bar = UiLayout::Sized("Bar" + std::to_string(i), area, {60, 200});
        bar->AddComponent<engine::Image>()->SetRaycastTarget(false);
        auto* element = bar->AddComponent<engine::LayoutElement>();
        element->SetPreferredHeight(40);
        equalizer->bars.emplace_back(element);
    }
    auto* source = area->AddComponent<engine::AudioSource>();
    source->SetClip(SampleTone());
    // The tone lasts only half a second; without the loop the equalizer would soon have nothing to
    // show.
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    area->SetActive(true);
    // The equalizer is attached to the source before playback starts, which is why play-on-awake
    // is off and Play is called by hand.
    equalizer->Begin(source);
    source->Play();
    UiLayout::AddText("EqualizerCaption", column, "Equalizer (a 440 Hz tone)", {600, 60});

    auto* curved = UiLayout::Sized("CurvedText", column, {300, 60});
    auto* label = curved->AddComponent<CurvedText2>();
    // In degrees: 180 bends the text around half a circle, as the label says.
    label->wrapAngle = 180;
    label->SetText("Curved around half a circle");

    auto* cards = UiLayout::Sized("StackedCards", column, {600, 200});
    // Both cards go into this one group and not into a row or column, so they share its area: with
    // 10 of padding on each side, 580 by 180 remains. The card added second lies on top.
    auto* group = cards->AddComponent<StaticLayoutGroup>();
    group->SetPadding({10, 10, 10, 10});
    UiLayout::AddText("BackCard", cards, "Card below");
    UiLayout::AddText("FrontCard", cards, "Card above");
}

// The first-time experience's screen with its own steps switched off: only the popup asked for
// shows, and nothing of the screen's finishing (which records and reports) can run.
FTXPanelPresenter* QuietFtxScreen(GameObject* stage)
{
    auto* panel = UiLayout::Stretched("FtxScreen", stage);
    // The screen starts when its object becomes active, so it has to be built inactive and its
    // component disabled before the activation. Swapping those last two steps would let the
    // screen's own steps begin.
    panel->SetActive(false);
    auto* ftx = FtxPanels::BuildScreen(panel);
    ftx->SetEnabled(false);
    panel->SetActive(true);
    return ftx;
}

// Opens the profile screen and its popup by hand, since the disabled presenter won't. Each part is
// looked up separately, and a missing one is skipped without stopping the rest. The icon gets a
// placeholder sprite because no profile has been chosen.
void FtxProfilePopup(GameObject* stage)
{
    auto* ftx = QuietFtxScreen(stage);
    if (auto* screen = ftx->_selectProfileScreen.Get())
        screen->SetActive(true);
    if (auto* icon = ftx->_ftxEmployeePopupIcon.Get())
        icon->SetSprite(engine::Sprite::Placeholder("sample-avatar", 300, 300));
    if (auto* popup = ftx->_selectProfileEmployPopup.Get())
        popup->SetActive(true);
}

// Its start button only closes it here.
void FtxReadyPopup(GameObject* stage)
{
    auto* ftx = QuietFtxScreen(stage);
    auto* popup = ftx->_readyToStartPopup.Get();
    if (!popup)
        return;
    popup->SetActive(true);
    // The handler holds a Ref and asks for the object again on each click, so a popup that is gone
    // by then is simply skipped. The subscription itself ends with the button.
    engine::Ref<GameObject> shown{popup};
    if (auto* start = ftx->_readyToStartLetgoButton.Get())
        start->OnClickAsObservable().TakeUntilDestroy(start).Subscribe([shown](const engine::rx::Unit&) {
            if (auto* p = shown.Get())
                p->SetActive(false);
        });
}

void FtxOlderSlides(GameObject* stage)
{
    auto* slides = FtxPanels::BuildOlderSlideShow(stage);
    // The slide show is built closed, so it is opened here before Init hands it the slides.
    slides->gameObject()->SetActive(true);
    std::vector<std::shared_ptr<FtxContextScreenData>> screens;
    // Each text becomes one slide with only its description set; the slides keep this order.
    for (const char* text :
         {"Welcome to your training", "Play a little every day", "Practise with customers"}) {
        auto screen = std::make_shared<FtxContextScreenData>();
        screen->Description = text;
        screens.push_back(screen);
    }
    slides->Init(screens);
}

void VideoPlayer(GameObject* stage)
{
    // Registered before PlayVideo so that the path is already known when playback is asked for.
    // This function shares its name with the engine type, so the type must stay qualified.
    engine::VideoPlayer::RegisterMedia(kSampleVideo, 3.0);
    auto* player = MediaPanels::BuildCustomVideoPlayer(stage);
    player->PlayVideo(kSampleVideo);
}

} // namespace

GalleryPresenter* GalleryOverlay::Build()
{
    auto* root = UiLayout::Canvas("Gallery", 25);
    // Nothing here activates the root again: the gallery is returned closed, and opening it is
    // left to its user.
    root->SetActive(false);
    root->AddComponent<engine::Image>()->SetColor({0.95f, 0.95f, 0.95f, 1});
    auto* gallery = root->AddComponent<GalleryPresenter>();
    auto* header = UiLayout::Band("GalleryHeader", root, 0.92f, 1);
    UiLayout::Row(header);
    gallery->_back = UiLayout::AddButton("BackButton", header, "Back", {240, 90});
    gallery->_title = UiLayout::AddText("GalleryTitle", header, "", {800, 90});
    // Takes the 92 percent below the header, so the components shown never lie under the Back
    // button.
    gallery->_stage = UiLayout::Band("Stage", root, 0, 0.92f);
    // Each entry holds an id, a title and a function taking the stage object. The functions are
    // stored and not called, so building the gallery creates none of the components. A new one
    // needs a function of that form and a row with an id not used yet.
    gallery->entries = {
        {"summary-chart", "The training summary chart", SummaryChart},
        {"links", "Rich-text links", Links},
        {"application-badges", "Application badges", ApplicationBadges},
        {"badge-popup", "The older badge popup", BadgePopup},
        {"score-popup", "The overall-score popup, 140 to 190 points", ScorePopup},
        {"graph-bars", "The older graph bars and sub-skill rows", GraphBars},
        {"sound-check", "The sound check", SoundCheck},
        {"avatar-picker", "The avatar picker", AvatarPicker},
        {"video-player", "The video player with a sample video", VideoPlayer},
        {"display-widgets", "The equalizer, a curved label and a static layout group", DisplayWidgets},
        {"earlier-episode-card", "The earlier episode cards and season banner, with the expand effect",
         EarlierEpisodePanels::BuildGalleryStage},
        {"ftx-profile-popup", "The first-time experience's profile-choice popup", FtxProfilePopup},
        {"ftx-ready-popup", "The first-time experience's ready-to-start popup", FtxReadyPopup},
        {"ftx-older-slides", "The first-time experience's older slide show", FtxOlderSlides},
    };
    return gallery;
}

#else

// Keeps the function defined in builds without the tools, so callers link unchanged but have to
// accept null.
GalleryPresenter* GalleryOverlay::Build()
{
    return nullptr;
}

#endif
