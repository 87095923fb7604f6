#include "scenes/TaskPageHosts.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/ui/UiLayout.h"
#include "webviews/taskpages/WebviewController.h"

WebviewController* TaskPageHosts::Place(engine::GameObject* holder)
{
    auto* host = holder->AddComponent<WebviewController>();
    host->_webViewTransformAndroid = engine::Ref<engine::RectTransform>(UiLayout::Rect(holder));
    auto* dim = UiLayout::Stretched("PageDimming", holder);
    auto* image = dim->AddComponent<engine::Image>();
    image->SetColor({0, 0, 0, 0.6f});
    dim->SetActive(false);
    host->_dumpBackground = engine::Ref<engine::GameObject>(dim);
    return host;
}
