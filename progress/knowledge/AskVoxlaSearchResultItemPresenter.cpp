/*
 * Fills one result row: the title first, then, if there is a click handler, the icon of the
 * matching group and the button's click. Without a handler it stops after the title and leaves the
 * button not interactable.
 */
#include "progress/knowledge/AskVoxlaSearchResultItemPresenter.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

void AskVoxlaSearchResultItemPresenter::Construct(const std::string& title, const std::string& type,
                                                  std::function<void()> onClick)
{
    if (auto* text = _title.Get())
        text->SetText(title);
    _onClick = std::move(onClick);
    auto* button = _actionButton.Get();
    if (button)
        button->SetInteractable(static_cast<bool>(_onClick));
    if (!_onClick)
        return;
    // The first entry with the same type wins; with no match the icon stays as it was.
    for (const auto& entry : _categoryIcons) {
        if (entry.type != type)
            continue;
        if (auto* colour = _iconColor.Get()) {
            colour->SetColor(entry.backgroundColor);
            // The object switched on is two levels above the colour image, so this depends on the
            // row's hierarchy.
            if (auto* parent = colour->transform()->parent(); parent && parent->parent())
                parent->parent()->gameObject()->SetActive(true);
        }
        if (auto* icon = _icon.Get())
            icon->SetSprite(entry.image);
        break;
    }
    if (!button)
        return;
    // The click looks the row up again through the Ref, so nothing runs once the row is gone.
    engine::Ref<AskVoxlaSearchResultItemPresenter> self{this};
    _click = button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
        if (auto* row = self.Get(); row && row->_onClick)
            row->_onClick();
    });
}
