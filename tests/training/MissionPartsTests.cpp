// The mission detail, the mission card's buttons and the replay popup, each on objects of its own
// in an engine without a session.
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/records/MissionItemModel.h"
#include "training/missions/MissionDetailPresenter.h"
#include "training/missions/MissionItemPresenterV3.h"
#include "training/missions/ReplayMissionPopupPresenter.h"
#include "training/missions/TaskItemPresenterV2.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Builds small object trees by hand, gives the presenters their buttons, labels and canvas group,
// and compares what is then switched on or written with a table or with fixed texts. Each test
// creates its TestDriver first and its objects after it. A tree's root stays inactive while it is
// wired and goes active once the presenter has its references. From there the tests call the
// presenters' own handlers instead of tapping, and where a fade matters they advance the driver
// step by step. Within a test the same presenter is mostly filled several times, so leftovers of
// an earlier fill show up as failures.
engine::Button* AddButton(const std::string& name, GameObject* parent)
{
    auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent->transform());
    return go->AddComponent<engine::Button>();
}

// The label starts empty unless a text is given. The detail test relies on that: a title that is
// still "" was never filled.
engine::Text* AddText(const std::string& name, GameObject* parent, const std::string& text = {})
{
    auto* go = GameObject::CreateWith<engine::RectTransform>(name, parent->transform());
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    return label;
}

// Makes one task per flag, in the order given, so {true, false, false} is a done "task 1" followed
// by open "task 2" and "task 3". The mission's own Completed, IsLocked and Tag are left untouched;
// a test that depends on them sets them itself.
std::shared_ptr<MissionItemModel> MissionOf(std::initializer_list<bool> completed)
{
    auto mission = std::make_shared<MissionItemModel>();
    mission->Name = "Follow ups";
    int i = 0;
    for (bool done : completed) {
        auto task = std::make_shared<TaskItemModel>();
        task->TaskName = "task " + std::to_string(++i);
        task->Completed = done;
        mission->tasks.push_back(task);
    }
    return mission;
}

// A detail with five task rows, as the scene builds it.
struct Detail {
    MissionDetailPresenter* presenter{nullptr};
    std::vector<TaskItemPresenterV2*> rows;

    Detail()
    {
        auto* root = GameObject::CreateWith<engine::RectTransform>("Detail");
        // Kept inactive until the rows and the presenter are complete, so that the switch at the
        // end activates a finished tree and not one with empty references.
        root->SetActive(false);
        for (int i = 0; i < 5; ++i) {
            auto* go = GameObject::CreateWith<engine::RectTransform>("Task" + std::to_string(i + 1),
                                                                     root->transform());
            auto* row = go->AddComponent<TaskItemPresenterV2>();
            row->_titles = {engine::Ref<engine::Text>(AddText("Name", go))};
            auto* expand = GameObject::CreateWith<engine::RectTransform>("Details", go->transform());
            // Both buttons are children of the expand card, so closing the card takes them away
            // together, whatever their own state is.
            row->_expandCard = expand;
            row->_playButton = AddButton("Play", expand);
            row->_lockedButton = AddButton("Locked", expand);
            rows.push_back(row);
        }
        // The presenter is not handed the rows; they are already children of its object when it is
        // added. The rows member is only the test's own way to them.
        presenter = root->AddComponent<MissionDetailPresenter>();
        root->SetActive(true);
    }

    // Per row: "play", "locked", "done", or "hidden".
    std::vector<std::string> Looks() const
    {
        std::vector<std::string> looks;
        for (auto* row : rows) {
            // The order of the questions matters: a hidden row or a closed card settles the look
            // before the buttons are asked, because their state under it no longer counts.
            if (!row->gameObject()->activeSelf())
                looks.push_back("hidden");
            else if (!row->_expandCard->activeSelf())
                looks.push_back("done");
            else if (row->_playButton->gameObject()->activeSelf() &&
                     !row->_lockedButton->gameObject()->activeSelf())
                looks.push_back("play");
            else if (!row->_playButton->gameObject()->activeSelf() &&
                     row->_lockedButton->gameObject()->activeSelf())
                looks.push_back("locked");
            else
                looks.push_back("both?");
        }
        // A row with both buttons on, or both off, was noted as "both?". No case expects that, so
        // it fails the comparison and is named in the message.
        return looks;
    }
};

TEST(MissionDetail, OnlyTheFirstTaskNotDoneIsPlayableAndShortMissionsHideTheirSpareRows)
{
    engine::testing::TestDriver driver;
    Detail detail;
    auto* header = AddText("HeaderTitle", detail.presenter->gameObject());
    using Looks = std::vector<std::string>;
    // All cases run on one detail, one after the other. The short mission comes last, so its two
    // spare rows have to be hidden after they were shown for the missions of five.
    const struct {
        std::shared_ptr<MissionItemModel> mission;
        Looks looks;
    } cases[] = {
        {MissionOf({true, true, false, false, false}), {"done", "done", "play", "locked", "locked"}},
        // An open task before a completed one: the completed one shows done, the rest wait.
        {MissionOf({true, false, true, false, false}), {"done", "play", "done", "locked", "locked"}},
        {MissionOf({false, false, false, false, false}), {"play", "locked", "locked", "locked", "locked"}},
        {MissionOf({true, true, true, true, true}), {"done", "done", "done", "done", "done"}},
        {MissionOf({true, false, false}), {"done", "play", "locked", "hidden", "hidden"}},
    };
    for (const auto& c : cases) {
        // For {true, false, true, false, false} the first open task is at index 1 and gets "play";
        // index 2 is "done" although it lies behind it, and 3 and 4 are "locked".
        detail.presenter->Construct(nullptr, c.mission, nullptr, header);
        EXPECT_EQ(detail.Looks(), c.looks);
        EXPECT_EQ(header->text(), "Follow ups");
        EXPECT_EQ(detail.rows[0]->_titles[0]->text(), "task 1");
    }
    // Without a mission nothing is filled again.
    Detail empty;
    // This detail never had Construct called, so the layout update runs without a mission and must
    // leave the title as AddText made it.
    empty.presenter->ForceUpdateLayout();
    EXPECT_EQ(empty.rows[0]->_titles[0]->text(), "");
}

TEST(MissionCardButtons, LockHidesBothElseTheMissionsOwnFlagChoosesPlayOrReplay)
{
    engine::testing::TestDriver driver;
    auto* root = GameObject::CreateWith<engine::RectTransform>("Card");
    root->SetActive(false);
    auto* card = root->AddComponent<MissionItemPresenterV3>();
    card->_playButton = AddButton("Play", root);
    card->_replayButton = AddButton("Replay", root);
    card->_viewDetailButton = AddButton("Details", root);
    card->_progressText = AddText("Progress", root);
    // The mark is the label's object and not its text, since the card switches it on and off as a
    // whole.
    card->_lockedMark = AddText("Locked", root, "Locked")->gameObject();
    card->_missionTitle = AddText("Title", root);
    root->SetActive(true);

    const struct {
        bool locked, missionCompleted;
        // The braced lists stay valid as long as the table does, because initializing the member
        // directly in the aggregate extends the life of the array behind it.
        std::initializer_list<bool> tasks;
        bool play, replay;
        const char* progress;
    } cases[] = {
        {false, false, {true, true, false, false, false}, true, false, "2/5"},
        {false, true, {true, true, true, true, true}, false, true, "5/5"},
        // The card reads the mission's flag, not the task count.
        {false, false, {true, true, true, true, true}, true, false, "5/5"},
        {true, false, {false, false, false, false, false}, false, false, "0/5"},
        {true, true, {true, true, true, true, true}, false, false, "5/5"},
    };
    for (const auto& c : cases) {
        auto mission = MissionOf(c.tasks);
        mission->IsLocked = c.locked;
        mission->Completed = c.missionCompleted;
        // The title comes from the tag and not from Name: the second field of "S1_2" is "2", which
        // gives "Mission 2" while Name is still "Follow ups".
        mission->Tag = "S1_2";
        card->Construct(nullptr, mission);
        // The flags are printed on failure as two digits, locked before completed, so "01" is the
        // unlocked, completed mission.
        EXPECT_EQ(card->_playButton->gameObject()->activeSelf(), c.play) << c.locked << c.missionCompleted;
        EXPECT_EQ(card->_replayButton->gameObject()->activeSelf(), c.replay)
            << c.locked << c.missionCompleted;
        EXPECT_EQ(card->_lockedMark->activeSelf(), c.locked);
        EXPECT_EQ(card->_progressText->text(), c.progress);
        EXPECT_EQ(card->_missionTitle->text(), "Mission 2");
    }
}

// A replay popup with its two text templates, in which %s marks the place of the mission's name.
// Title and Content read the labels as they stand, with the name filled in or not.
struct Popup {
    ReplayMissionPopupPresenter* presenter{nullptr};
    engine::CanvasGroup* group{nullptr};

    explicit Popup(const std::string& title = "Replay %s?", const std::string& content = "Play %s again?")
    {
        auto* root = GameObject::CreateWith<engine::RectTransform>("ReplayMissionPopup");
        root->SetActive(false);
        group = root->AddComponent<engine::CanvasGroup>();
        // Starts fully transparent, so the first show has the whole way from 0 to 1 to fade.
        group->SetAlpha(0);
        presenter = root->AddComponent<ReplayMissionPopupPresenter>();
        presenter->_canvasGroup = group;
        presenter->_title = AddText("Title", root, title);
        presenter->_content = AddText("Content", root, content);
        presenter->_replayButton = AddButton("Replay", root);
        presenter->_cancelButton = AddButton("Cancel", root);
        root->SetActive(true);
    }
    std::string Title() const { return presenter->_title->text(); }
    std::string Content() const { return presenter->_content->text(); }
};

TEST(ReplayMissionPopup, TheTextsTakeTheLatestMissionNameAndAConfirmPutsThePlaceholderBack)
{
    engine::testing::TestDriver driver;
    Popup popup;
    int replays = 0;
    auto replay = [&replays] { ++replays; };

    popup.presenter->OnShowReplayMissionPopupHandler(replay, "First calls");
    // By now the labels hold the name and no longer %s, so a second show has to cope with text
    // that is already filled in.
    popup.presenter->OnShowReplayMissionPopupHandler(replay, "First calls");
    EXPECT_EQ(popup.Title(), "Replay First calls?") << "the same mission twice: its name once";
    EXPECT_EQ(popup.Content(), "Play First calls again?");
    popup.presenter->OnShowReplayMissionPopupHandler(replay, "Follow ups");
    EXPECT_EQ(popup.Title(), "Replay Follow ups?");
    EXPECT_EQ(popup.Content(), "Play Follow ups again?");

    popup.presenter->OnReplayMission();
    // Three shows and one confirm make exactly one call; a show that ran the callback, or
    // callbacks that piled up, would raise the count.
    EXPECT_EQ(replays, 1);
    EXPECT_EQ(popup.Content(), "Play %s again?") << "the text holds its placeholder again";
    EXPECT_EQ(popup.Title(), "Replay Follow ups?") << "the title keeps the name";
    // After the confirm the two labels start from different states, the content from %s and the
    // title from the last name. Both have to end with the new name.
    popup.presenter->OnShowReplayMissionPopupHandler(replay, "Follow ups");
    EXPECT_EQ(popup.Content(), "Play Follow ups again?");
}

TEST(ReplayMissionPopup, AMissionNamedLikeTheTemplatesOwnWordsLeavesThemAlone)
{
    engine::testing::TestDriver driver;
    Popup popup("Replay %s?", "Play %s again? Play it from the start.");
    popup.presenter->OnShowReplayMissionPopupHandler([] {}, "Play");
    EXPECT_EQ(popup.Content(), "Play Play again? Play it from the start.");
    // The content now has "Play" three times and only the second is the name. Replacing every
    // match of the old name would give "Closing Closing again? Closing it from the start."
    popup.presenter->OnShowReplayMissionPopupHandler([] {}, "Closing");
    EXPECT_EQ(popup.Content(), "Play Closing again? Play it from the start.");
    EXPECT_EQ(popup.Title(), "Replay Closing?");
}

TEST(ReplayMissionPopup, ShowingDuringTheHidesFadeFadesInFromNothing)
{
    engine::testing::TestDriver driver;
    Popup popup;
    popup.presenter->ShowPopup(true);
    driver.Steps(30);
    EXPECT_FLOAT_EQ(popup.group->alpha(), 1);
    EXPECT_TRUE(popup.group->interactable());
    popup.presenter->OnCancel();
    // Input is cut off by the cancel itself, before any further step, so a popup that is still
    // fading out takes no more taps.
    EXPECT_FALSE(popup.group->interactable());
    EXPECT_FALSE(popup.group->blocksRaycasts());
    driver.Steps(6); // part way out
    // The hide must still be under way here; had it finished, the next show would start from 0
    // anyway and the test would prove nothing.
    EXPECT_GT(popup.group->alpha(), 0.1f);
    popup.presenter->ShowPopup(true);
    driver.Step();
    EXPECT_LT(popup.group->alpha(), 0.2f) << "from 0, not from where the hide was";
    // Enough steps for a full fade. Ending at 1 also shows that the interrupted hide no longer
    // pulls the alpha down.
    driver.Steps(30);
    EXPECT_FLOAT_EQ(popup.group->alpha(), 1);
}

} // namespace
