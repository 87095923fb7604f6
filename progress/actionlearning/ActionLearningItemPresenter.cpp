/*
 * Shows one module in its row and turns taps on the row's own button into a signal carrying the
 * module the row holds at the time of the tap.
 */
#include "progress/actionlearning/ActionLearningItemPresenter.h"

#include "engine/GameObject.h"
#include "model/actionlearning/ActionLearningItemModel.h"

void ActionLearningItemPresenter::Construct(std::shared_ptr<ActionLearningItemModel> module)
{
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
    if (!button || _bound)
        return;
    // Set only once a button was found. A second Construct then changes the module without adding
    // a second subscription, which would emit twice per tap.
    _bound = true;
    engine::Ref<ActionLearningItemPresenter> self{this};
    button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
        if (auto* row = self.Get())
            row->_moduleSelected.Emit(row->_module);
    });
}
