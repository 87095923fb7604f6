#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

// The developer builds' gallery: an overlay over Main that shows one component no flow opens,
// built afresh from sample data on its stage, with a back button that closes it. It sends
// nothing.
class GalleryPresenter : public engine::Component {
public:
    struct Entry {
        std::string name;
        std::string description;
        std::function<void(engine::GameObject* stage)> build;
    };

    engine::Ref<engine::GameObject> _stage;
    engine::Ref<engine::Button> _back;
    engine::Ref<engine::Text> _title;
    std::vector<Entry> entries;

    // The gallery of the loaded scenes, or none.
    static GalleryPresenter* Find();
    // Opens the overlay with the entry built on the stage; false for an unknown name.
    bool Show(const std::string& name);
    void Hide();
    bool IsShown() const;
    const std::string& Shown() const { return _shown; }

protected:
    void Start() override;

private:
    void ClearStage();

    std::string _shown;
};
