/*
 * Sets up a scene in which a test can play a dialogue project and see what the runtime asks of its
 * UI. DialogueScene builds the objects, connects RecordingScreen and EndRecorder to the runtime,
 * loads the project and runs one frame. From then on the runtime's calls reach the screen, which
 * notes each one and passes it on to the standard behaviour. A test steps the driver and compares
 * the notes, which TakeCalls hands over and clears.
 */
#pragma once

#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "platform/dialogue/DialogueScreenBase.h"
#include "platform/dialogue/IConversationEndListener.h"
#include "platform/dialogue/Importer.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/StandardDialogueUi.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// A dialogue UI that records each call of the runtime, then runs the standard behaviour.
class RecordingScreen : public dialogue::DialogueScreenBase {
public:
    // One line per call in the order received: the method's name, then the message, entry title or
    // number of responses where there is one.
    std::vector<std::string> calls;
    // Borrowed pointers to the entries of the subtitles shown; they are not copies and must not be
    // used after their database is gone.
    std::vector<const dialogue::DialogueEntry*> shown;
    const dialogue::Subtitle* lastPrompt{nullptr};
    std::string lastPromptTitle;
    std::vector<std::string> lastResponses;
    // Runs after the call is noted but before the standard behaviour, so a change it makes to the
    // subtitle is what gets displayed.
    std::function<void(dialogue::Subtitle&)> onShowSubtitle;
    bool reverseResponses{false}; // as a screen that shuffles

    void ShowAlert(const std::string& message, float seconds) override
    {
        // Noted before the base class runs, here and in the other overrides, so a call that the
        // base sets off in turn comes later in the list.
        calls.push_back("ShowAlert " + message);
        DialogueScreenBase::ShowAlert(message, seconds);
    }
    void HideAlert() override
    {
        calls.push_back("HideAlert");
        DialogueScreenBase::HideAlert();
    }
    void ShowSubtitle(dialogue::Subtitle& subtitle) override
    {
        calls.push_back("ShowSubtitle " + subtitle.dialogueEntry->Title());
        shown.push_back(subtitle.dialogueEntry);
        if (onShowSubtitle)
            onShowSubtitle(subtitle);
        DialogueScreenBase::ShowSubtitle(subtitle);
    }
    void HideSubtitle(const dialogue::Subtitle& subtitle) override
    {
        calls.push_back("HideSubtitle " + subtitle.dialogueEntry->Title());
        DialogueScreenBase::HideSubtitle(subtitle);
    }
    void ShowResponses(const dialogue::Subtitle* prompt, std::vector<dialogue::Response>& responses,
                       float timeout) override
    {
        // Reverses the caller's own vector, as it is passed by reference: A, B, C becomes C, B, A
        // for the base class and in lastResponses alike.
        if (reverseResponses)
            std::reverse(responses.begin(), responses.end());
        // Kept as a string, so it can be read after the prompt is gone. A missing prompt and a
        // prompt without an entry both give "(none)".
        lastPromptTitle = prompt && prompt->dialogueEntry ? prompt->dialogueEntry->Title() : "(none)";
        lastResponses.clear();
        for (auto& r : responses)
            lastResponses.push_back(r.destinationEntry->Title());
        calls.push_back("ShowResponses " + std::to_string(responses.size()));
        DialogueScreenBase::ShowResponses(prompt, responses, timeout);
    }
    void HideResponses() override
    {
        calls.push_back("HideResponses");
        DialogueScreenBase::HideResponses();
    }
    void OnClick(const dialogue::Response& response) override
    {
        // Names the entry the response leads to, as ShowResponses does, so the two can be matched.
        calls.push_back("OnClick " + response.destinationEntry->Title());
        DialogueScreenBase::OnClick(response);
    }
};

class EndRecorder : public engine::Component, public dialogue::IConversationEndListener {
public:
    int ends{0};
    void OnConversationEnd(engine::Transform*) override { ++ends; }
};

inline std::string ReadFixture(const std::string& name)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
    // not an error.
    std::ifstream in(std::string(VOXLA_FIXTURES_DIR) + "/dialogue/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scene with an event system, a canvas holding the standard dialogue UI, and the runtime, with
// the project's database added.
struct DialogueScene {
    // Owns the scene. The pointers below are borrowed from it and are filled in while the scene
    // loads.
    engine::testing::TestDriver driver;
    dialogue::Runtime* runtime{nullptr};
    RecordingScreen* screen{nullptr};
    EndRecorder* listener{nullptr};

    explicit DialogueScene(const std::string& projectXml, dialogue::RuntimeOptions options = {},
                           double frameStep = engine::testing::TestDriver::kDefaultStep)
        : driver({}, frameStep)
    {
        // The callback must have run by the time LoadScene returns, because the lines after it use
        // the pointers it sets.
        driver.LoadScene("Dialogue", [&](engine::Scene&) {
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
            auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
            canvas->AddComponent<engine::Canvas>();
            auto* ui =
                engine::GameObject::CreateWith<engine::RectTransform>("Dialogue UI", canvas->transform());
            auto* rect = static_cast<engine::RectTransform*>(ui->transform());
            // Anchors at opposite corners with no extra size make the UI fill the canvas.
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetSizeDelta({0, 0});
            screen = ui->AddComponent<RecordingScreen>();
            dialogue::StandardDialogueUi::Build(*screen);
            auto* manager = engine::GameObject::Create("Dialogue Manager");
            runtime = manager->AddComponent<dialogue::Runtime>();
            listener = manager->AddComponent<EndRecorder>();
        });
        runtime->options() = std::move(options);
        runtime->SetDialogueUI(screen);
        runtime->AddEndListener(listener);
        // A project that is refused comes back empty rather than null, so bad XML gives a scene
        // without conversations.
        auto project = dialogue::Importer::ReadText(projectXml);
        runtime->AddDatabase(dialogue::Importer::Convert(*project));
        // The first frame comes last, when the options, UI, listener and database are all in
        // place.
        driver.Step();
    }

    // Leaves the list empty, so the next call returns only what happened in between.
    std::vector<std::string> TakeCalls() { return std::exchange(screen->calls, {}); }
};
