/*
 * Fills one module row and passes its tap on. Construct keeps the panel and the module, sets the
 * name and thumbnail, then connects the button; a tap gives the stored module back to the panel.
 */
#include "progress/actionlearning/ActionLearningItemPresenter.h"

#include "engine/GameObject.h"
#include "model/actionlearning/ActionLearningItemModel.h"
#include "progress/actionlearning/ActionLearningPresenter.h"

void ActionLearningItemPresenter::Construct(ActionLearningPresenter* owner,
                                            std::shared_ptr<ActionLearningItemModel> module)
{
    _owner = engine::Ref<ActionLearningPresenter>(owner);
    _module = std::move(module);
    if (auto* name = _name.Get())
        name->SetText(_module ? _module->Name : std::string{});
    if (auto* thumbnail = _thumbnail.Get(); thumbnail && _module)
        if (auto record = _module->ThumbnailImageData())
            if (auto sprite = record->Sprite())
                thumbnail->SetSprite(sprite);
    RegistryEventHandler();
}

void ActionLearningItemPresenter::RegistryEventHandler()
{
    auto* button = GetComponent<engine::Button>();
    // Keeps a repeated Construct from connecting the button twice; the handler reads _module at
    // tap time, so the first subscription also serves a later module.
    if (!button || _bound)
        return;
    _bound = true;
    engine::Ref<ActionLearningItemPresenter> self{this};
    button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
        auto* row = self.Get();
        if (auto* owner = row ? row->_owner.Get() : nullptr)
            owner->LoadOrDownloadActionLearningModule(row->_module);
    });
}
