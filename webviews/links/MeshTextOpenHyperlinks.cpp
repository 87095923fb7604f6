/*
 * Highlights the link under the pointer in a text label and opens a link on a click. LateUpdate
 * finds the link each frame and uses SetLinkToColor both to paint the hover colour and to write
 * the old colours back; pCurrentLink and pOriginalVertexColors carry the state between frames. A
 * click looks its link up afresh and goes through OpenLink, which turns away targets that no kind
 * of handler takes.
 */
#include "webviews/links/MeshTextOpenHyperlinks.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MeshTextLabel.h"
#include "engine/ui/RectTransformUtility.h"
#include "platform/intents/UrlHandler.h"

#include <cctype>

namespace {

// The pointer: the first finger while one touches, else the mouse.
engine::Vector2 PointerPosition()
{
    if (engine::Input::touchCount() > 0)
        return engine::Input::GetTouch(0).position;
    return engine::Input::mousePosition();
}

// The scheme as far as it is made of scheme characters, short: it comes from content and goes
// into the log.
std::string SchemeOf(const std::string& target)
{
    std::string scheme;
    for (char c : target) {
        if (c == ':' || scheme.size() == 32)
            break;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return "?";
        scheme += c;
    }
    return scheme;
}

} // namespace

void MeshTextOpenHyperlinks::Awake()
{
    pMeshText = GetComponent<engine::MeshTextLabel>();
    pCanvas = GetComponentInParent<engine::Canvas>();
    // An overlay canvas is drawn without a camera, so the hit tests get null for it; other modes
    // use the canvas's camera.
    if (auto* canvas = pCanvas.Get())
        pCamera =
            canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : canvas->worldCamera();
}

void MeshTextOpenHyperlinks::LateUpdate()
{
    auto* text = pMeshText.Get();
    if (!text)
        return;
    const engine::Vector2 pointer = PointerPosition();
    int found = -1;
    if (engine::RectTransformUtility::RectangleContainsScreenPoint(text->rectTransform(), pointer,
                                                                   pCamera.Get()))
        found = text->FindIntersectingLink(pointer, pCamera.Get());

    // The link just left is restored before the new one is painted, so a move straight from link 1
    // to link 2 does both in one frame. With no saved colours, as when hover colouring is off,
    // only the index is reset.
    if (pCurrentLink != -1 && found != pCurrentLink) {
        if (!pOriginalVertexColors.empty()) {
            const auto saved = pOriginalVertexColors;
            SetLinkToColor(pCurrentLink, [&saved](int character, int vertex) {
                const auto& colors = saved[static_cast<size_t>(character)];
                return static_cast<size_t>(vertex) < colors.size() ? colors[static_cast<size_t>(vertex)]
                                                                   : engine::Color32{};
            });
        }
        pOriginalVertexColors.clear();
        pCurrentLink = -1;
    }
    if (found != -1 && found != pCurrentLink) {
        pCurrentLink = found;
        if (doesColorChangeOnHover) {
            const engine::Color32 hover = engine::Color32::From(hoverColor);
            pOriginalVertexColors = SetLinkToColor(found, [hover](int, int) { return hover; });
        }
    }
}

std::vector<MeshTextOpenHyperlinks::VertexColors>
MeshTextOpenHyperlinks::SetLinkToColor(int linkIndex,
                                       const std::function<engine::Color32(int, int)>& colorForLinkAndVert)
{
    std::vector<VertexColors> saved;
    auto* text = pMeshText.Get();
    if (!text)
        return saved;
    engine::MeshTextInfo& info = text->textInfo();
    if (linkIndex < 0 || linkIndex >= info.linkCount())
        return saved;
    const engine::MeshTextLinkInfo& link = info.linkInfo[static_cast<size_t>(linkIndex)];
    for (int i = 0; i < link.linkTextLength; ++i) {
        const int index = link.linkTextfirstCharacterIndex + i;
        if (index < 0 || index >= info.characterCount())
            break;
        const engine::MeshTextCharacterInfo& character = info.characterInfo[static_cast<size_t>(index)];
        if (character.materialReferenceIndex < 0 ||
            static_cast<size_t>(character.materialReferenceIndex) >= info.meshInfo.size())
            continue;
        auto& colors = info.meshInfo[static_cast<size_t>(character.materialReferenceIndex)].colors32;
        // A copy of the whole mesh's colours, taken before this character is painted. Later copies
        // already hold the hover colour of earlier characters, but the restore reads only the
        // character's own vertices, which are still original. Invisible characters are saved too,
        // as the restore looks entries up by place in the link.
        saved.push_back(colors);
        if (!character.isVisible)
            continue;
        // Four vertices belong to a character: a vertexIndex of 40 covers 40 to 43.
        for (int v = character.vertexIndex; v < character.vertexIndex + 4; ++v)
            if (v >= 0 && static_cast<size_t>(v) < colors.size())
                colors[static_cast<size_t>(v)] = colorForLinkAndVert(i, v);
    }
    text->UpdateVertexData();
    return saved;
}

void MeshTextOpenHyperlinks::OnPointerClick(engine::PointerEventData&)
{
    auto* text = pMeshText.Get();
    if (!text)
        return;
    const int link = text->FindIntersectingLink(PointerPosition(), pCamera.Get());
    if (link < 0 || link >= text->textInfo().linkCount())
        return;
    OpenLink(text->textInfo().linkInfo[static_cast<size_t>(link)].linkId);
}

bool MeshTextOpenHyperlinks::OpenLink(const std::string& target)
{
    // A target without a kind of handler ends here, and only its scheme is logged, not the whole
    // target.
    if (platform::UrlHandler::HandlerFor(target) == platform::UrlHandler::Handler::None) {
        engine::Debug::LogWarning("A link with the scheme \"" + SchemeOf(target) + "\" is not opened");
        return false;
    }
    auto* handler = platform::UrlHandler::Current();
    if (!handler) {
        engine::Debug::LogError("No handler for links on this device");
        return false;
    }
    return handler->OpenURL(target);
}
