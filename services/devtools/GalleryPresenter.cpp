/*
 * Puts one named entry at a time on the stage. Showing empties the stage, activates the overlay,
 * sets the title and lets the entry build its objects; hiding empties the stage and deactivates
 * the overlay. The back button leads to that same hiding.
 */
#include "services/devtools/GalleryPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

GalleryPresenter* GalleryPresenter::Find()
{
    return engine::FindObjectOfType<GalleryPresenter>(true);
}

void GalleryPresenter::Start()
{
    engine::Ref<GalleryPresenter> self(this);
    if (auto* back = _back.Get())
        back->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (auto* gallery = self.Get())
                gallery->Hide();
        });
}

bool GalleryPresenter::Show(const std::string& name)
{
    const Entry* entry = nullptr;
    // The search does not stop at a match, so of two entries with the same name the later one is
    // shown.
    for (const Entry& e : entries)
        if (e.name == name)
            entry = &e;
    auto* stage = _stage.Get();
    // Checked before anything changes, so an unknown name leaves the current entry on show.
    if (!entry || !stage)
        return false;
    ClearStage();
    gameObject()->SetActive(true);
    if (auto* title = _title.Get())
        title->SetText(entry->description);
    _shown = entry->name;
    engine::Debug::Log("Gallery shows " + entry->name);
    entry->build(stage);
    return true;
}

void GalleryPresenter::Hide()
{
    ClearStage();
    _shown.clear();
    gameObject()->SetActive(false);
}

bool GalleryPresenter::IsShown() const
{
    return gameObject()->activeInHierarchy();
}

void GalleryPresenter::ClearStage()
{
    auto* stage = _stage.Get();
    if (!stage)
        return;
    // Deferred: the objects go at the end of the frame; hidden at once so nothing of them shows.
    for (int i = stage->transform()->childCount() - 1; i >= 0; --i) {
        auto* child = stage->transform()->GetChild(i)->gameObject();
        child->SetActive(false);
        // Detached now because destruction comes later: the next entry then starts on a stage with
        // no children. Each removal shortens the child list, so the loop runs downwards; with
        // three children the indices 2, 1 and 0 are each still valid when used.
        child->transform()->SetParent(nullptr);
        engine::Destroy(child);
    }
}
