#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "model/knowledge/AskVoxlaGroupModel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KnowledgeSearch;
struct AskVoxlaItemModel;

// One knowledge-base row: its text, the search's match rule and the open action of its kind.
// A guideline fetches its PDF once and hands the file to the open callback; a coaching row
// fetches the conversation files its task lacks and starts the conversation; a note row hands
// the coach-note open string to the open callback.
class AskVoxlaItemPresenter : public engine::Component {
public:
    using GroupType = AskVoxlaGroupModel::AskVoxlaGroupType;
    using OpenItemCallback = std::function<void(const std::string&)>;

    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Button> _button;

    std::shared_ptr<AskVoxlaItemModel> Model;
    std::shared_ptr<AskVoxlaGroupModel> Owner;

    void Construct(std::shared_ptr<AskVoxlaItemModel> model, std::shared_ptr<AskVoxlaGroupModel> owner,
                   OpenItemCallback openItemCallback);
    std::string ModuleName() const;
    GroupType Type() const { return _groupType; }
    bool IsMatch(const std::string& keyWord) const;
    bool IsMatch(const KnowledgeSearch& search) const;
    void OnClickItem();

    // Shows the first `limit` rows that match and hides the others; the number that match.
    static int ShowMatching(const std::vector<engine::Ref<AskVoxlaItemPresenter>>& rows,
                            const KnowledgeSearch& search, int limit);
    // "VirtualCoachNotes;{TaskId};{UserMissionDataId};{Tag};{Url}".
    static std::string CoachNoteOpenString(const AskVoxlaItemModel& item);
    // "<b>{mission}</b>\n<size=40>MM/dd/yyyy</size>" of a note completed on the date, or none
    // when the date does not read in the culture.
    static std::optional<std::string> NoteRowText(const AskVoxlaItemModel& item,
                                                  const std::string& cultureName);
    // Where a guideline's PDF lives on the device: its record's path, else
    // "{folder}/{asset id}_{file name}" of its URL; none when the URL gives no safe name.
    static std::optional<std::string> GuidelineFilePath(const std::string& saveDirPath,
                                                        const ContentfulAsset& pdf);

protected:
    void Awake() override;

private:
    void OnClickNote();
    void OnClickGuideline();
    void OnClickVirtualCoaching();
    void OpenGuideline(const std::string& path);

    GroupType _groupType{GroupType::VirtualCoaching};
    OpenItemCallback _openItemCallback;
    bool _opening{false};
};
