/*
 * Walks the loaded scenes and turns what they show into a flat list of RenderItems in device
 * pixels, in the order they are to be painted. Each build uses a fresh Collector, which first
 * notes what the controls change about their graphics, then visits the hierarchy with a Walk
 * passed by value, so transform, clip, alpha and sorting order flow from parent to child and never
 * to a sibling. Canvas items gather in _ui and are sorted there, while meshes go straight to the
 * output as each camera's turn comes. The UI is slotted in between the cameras.
 */
#include "engine/render/RenderListBuilder.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshTextLabel.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILineRenderer.h"
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// An open dropdown's list lies over the rest of its canvas, as a popup does.
constexpr int kDropdownListOrder = 30000;
// Below this an item's alpha paints nothing that an 8-bit frame could show.
constexpr float kInvisibleAlpha = 1.0f / 512;
constexpr const char* kFadeShader = "Transitions/Fade";

// The parent's map applied after the child's own scale, rotation and position: the first two
// columns are the child's axes seen through the parent, the last is its origin. Under a y-flipping
// parent with y0 800, a child at (10, 20) with scale 2 gets xx 2, yy -2, x0 10 and y0 780.
Affine2 Compose(const Affine2& p, const Transform& t)
{
    const Vector3 pos = t.localPosition();
    const Vector3 s = t.localScale();
    // Orthographic: a rotation out of the screen's plane only foreshortens the axes.
    const Vector3 ax = t.localRotation() * Vector3{s.x, 0, 0};
    const Vector3 ay = t.localRotation() * Vector3{0, s.y, 0};
    Affine2 r;
    r.xx = p.xx * ax.x + p.xy * ax.y;
    r.yx = p.yx * ax.x + p.yy * ax.y;
    r.xy = p.xx * ay.x + p.xy * ay.y;
    r.yy = p.yx * ay.x + p.yy * ay.y;
    r.x0 = p.xx * pos.x + p.xy * pos.y + p.x0;
    r.y0 = p.yx * pos.x + p.yy * pos.y + p.y0;
    return r;
}

// The offset is in local units, so it passes through the scale and rotation first: with xx 2 and
// yy -2, an offset of (3, -3) moves the origin 6 pixels right and 6 down.
Affine2 Translated(Affine2 m, Vector2 local)
{
    m.x0 += m.xx * local.x + m.xy * local.y;
    m.y0 += m.yx * local.x + m.yy * local.y;
    return m;
}

// The device pixels a local rectangle covers, grown by pad pixels for antialiased edges.
PixelRect Bounds(const Affine2& m, const Rect& r, float pad)
{
    // All four corners are mapped because a rotation or a flip can make any of them the outermost
    // one.
    const Vector2 corners[] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMax(), r.yMin()}),
                               m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Converting a float outside int's range is undefined, so the value is clamped first; at 1e8
    // the difference of two edges still fits an int as well.
    auto clampInt = [](float v) { return static_cast<int>(std::clamp(v, -1e8f, 1e8f)); };
    // Rounded outwards so that partly covered pixels count: 10.3 to 20.2 with a pad of 1 gives 9
    // to 22.
    return {clampInt(std::floor(x0 - pad)), clampInt(std::floor(y0 - pad)), clampInt(std::ceil(x1 + pad)),
            clampInt(std::ceil(y1 + pad))};
}

// The square root of the area factor, which is the geometric mean of the two axis scales: 2 by 8
// gives 4. The absolute value is needed because the flip to y down makes the determinant negative.
float ScaleOf(const Affine2& m)
{
    return static_cast<float>(std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx)));
}

// What a node hands down to its children.
struct Walk {
    Affine2 world;
    PixelRect clip;
    float groupAlpha{1};
    // The nearest canvas at or above the node, enabled or not; null outside any canvas, where
    // graphics yield nothing.
    Canvas* canvas{nullptr};
    int sortingOrder{0};
};

// The order serves only the sort in Run and is dropped when the item moves to the output.
struct Ordered {
    int order;
    RenderItem item;
};

// What controls change about their graphics' look: a colour tint, a toggle's mark, a caret.
struct ControlStates {
    // Holds the product when several controls tint the same graphic.
    std::unordered_map<const Graphic*, Color> tints;
    std::unordered_set<const Graphic*> hidden;
    std::unordered_map<const Graphic*, const InputField*> focusedTexts;
    // Keyed by game object so that Visit can add the list when it reaches the dropdown's node.
    std::unordered_map<const GameObject*, const Dropdown*> openDropdowns;

    ControlStates()
    {
        for (Selectable* s : FindObjectsOfType<Selectable>()) {
            if (s->isActiveAndEnabled() && s->transition() == Selectable::Transition::ColorTint)
                if (Graphic* target = s->targetGraphic()) {
                    // try_emplace leaves an existing entry alone, so a second control on the same
                    // target multiplies in: tints of 0.5 and 0.5 give 0.25.
                    auto [it, fresh] = tints.try_emplace(target, s->currentTint());
                    if (!fresh)
                        it->second = it->second * s->currentTint();
                }
            if (auto* toggle = dynamic_cast<Toggle*>(s); toggle && toggle->graphic() && !toggle->isOn())
                hidden.insert(toggle->graphic());
            if (auto* field = dynamic_cast<InputField*>(s); field && field->isFocused() && !field->readOnly())
                if (Text* text = field->textComponent())
                    focusedTexts[text] = field;
            if (auto* dropdown = dynamic_cast<Dropdown*>(s); dropdown && dropdown->isExpanded())
                openDropdowns[dropdown->gameObject()] = dropdown;
        }
    }
};

// Good for one Run: the control states are read at construction, and the collected items are moved
// out at the end.
class Collector {
public:
    Collector(int width, int height) : _width(width), _height(height) {}

    std::vector<RenderItem> Run()
    {
        // Layouts as the frame's own rebuild would leave them (a change made since then shows).
        LayoutRebuilder::RebuildDirty();
        // Root units have y up from the bottom edge; this maps y to height - y, so at height 800 a
        // y of 0 becomes 800 and 800 becomes 0.
        const Affine2 screen{1, 0, 0, -1, 0, static_cast<double>(_height)};
        const PixelRect whole{0, 0, _width, _height};
        for (Scene* scene : SceneManager::LoadedScenes())
            for (GameObject* root : scene->GetRootGameObjects())
                Visit(root, {screen, whole, 1, nullptr, 0});
        // Must be stable: Visit appends in hierarchy order, and items of equal sorting order have
        // to keep it so that later siblings paint over earlier ones.
        std::stable_sort(_ui.begin(), _ui.end(),
                         [](const Ordered& a, const Ordered& b) { return a.order < b.order; });

        std::vector<RenderItem> out;
        auto cameras = FindObjectsOfType<Camera>();
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
        auto renderers = FindObjectsOfType<MeshRenderer>();
        bool uiDone = false;
        for (const Camera* camera : cameras) {
            if (!camera->isActiveAndEnabled())
                continue;
            // The first enabled camera above depth 0 triggers the UI, so its meshes and those of
            // the cameras after it land on top. Disabled cameras were skipped above and cannot
            // trigger it.
            if (!uiDone && camera->depth() > 0) {
                AppendUi(out);
                uiDone = true;
            }
            // A mesh that several cameras' masks admit yields items for each of them. Within one
            // camera, meshes keep the order they were found in, with no sorting by distance.
            for (const MeshRenderer* renderer : renderers)
                AddMesh(*camera, *renderer, out);
        }
        // No enabled camera lies above depth 0, so the UI comes last.
        if (!uiDone)
            AppendUi(out);
        return out;
    }

private:
    void AppendUi(std::vector<RenderItem>& out)
    {
        for (auto& o : _ui)
            out.push_back(std::move(o.item));
        _ui.clear();
    }

    // Pre-order: a node's own graphics are pushed before its children's and so lie beneath them.
    // Returning early drops the whole subtree.
    void Visit(GameObject* go, Walk walk)
    {
        if (!go->activeSelf())
            return;
        // A switched-off graphic hides what lies under it too, as the console's screen reads it
        // (a badge's look is a picture with its label below).
        if (auto* own = go->GetComponent<Graphic>(); own && !own->enabled())
            return;
        walk.world = Compose(walk.world, *go->transform());
        // A disabled canvas still replaces the inherited one, so graphics under it stay hidden
        // until a nested enabled canvas takes over. A nested canvas that does not override sorting
        // keeps its parent's order.
        if (auto* canvas = go->GetComponent<Canvas>()) {
            walk.canvas = canvas;
            if (canvas->isActiveAndEnabled() && (canvas->overrideSorting() || canvas->isRootCanvas()))
                walk.sortingOrder = canvas->sortingOrder();
        }
        // Alphas multiply down the tree, 0.5 inside 0.5 giving 0.25; a group that ignores its
        // parents starts again from its own alpha.
        for (CanvasGroup* group : go->GetComponents<CanvasGroup>())
            if (group->enabled())
                walk.groupAlpha =
                    group->ignoreParentGroups() ? group->alpha() : walk.groupAlpha * group->alpha();

        auto* rt = go->transform()->AsRect();
        const Mask* mask = go->GetComponent<Mask>();
        // A disabled mask counts as none: it neither clips nor hides its own graphic.
        if (mask && !mask->enabled())
            mask = nullptr;
        const RectMask2D* rectMask = go->GetComponent<RectMask2D>();
        const bool clips = rt && (mask || (rectMask && rectMask->enabled()));

        // Runs before the clip is narrowed below, so a mask's own graphic is cut only by the masks
        // above it.
        if (walk.canvas && walk.canvas->isActiveAndEnabled() && rt && !walk.clip.empty())
            for (Graphic* g : go->GetComponents<Graphic>())
                if (g->isActiveAndEnabled() && !(mask && !mask->showMaskGraphic()))
                    AddGraphic(*g, *rt, walk);

        // Clipping is by the upright bounding box in device pixels, so a rotated mask clips to the
        // box around it, and a Mask clips to its rectangle, not to its graphic's shape.
        if (clips)
            walk.clip = walk.clip.Intersect(Bounds(walk.world, rt->rect(), 0));
        if (auto it = _controls.openDropdowns.find(go); it != _controls.openDropdowns.end() && rt)
            AddDropdownList(*it->second, *rt, walk);
        // Children are visited even when the clip is empty, since an open dropdown among them
        // paints its list outside the clip.
        for (size_t i = 0; i < go->childCount(); ++i)
            Visit(go->child(i), walk);
    }

    // The one way into _ui. Callers set item.clip to the pixels the item may touch; here it is cut
    // to the inherited clip, and items with nothing left to show are dropped.
    void Push(const Walk& walk, RenderItem item, int order)
    {
        item.clip = item.clip.Intersect(walk.clip);
        if (item.clip.empty() || item.color.a < kInvisibleAlpha)
            return;
        _ui.push_back({order, std::move(item)});
    }

    // One graphic gives up to three items, pushed in painting order: shadow, the graphic itself,
    // caret.
    void AddGraphic(const Graphic& g, const RectTransform& rt, const Walk& walk)
    {
        if (_controls.hidden.contains(&g))
            return;
        Color tint = Color::white();
        if (auto it = _controls.tints.find(&g); it != _controls.tints.end())
            tint = it->second;
        Color color = g.color() * tint;
        color.a *= walk.groupAlpha;
        // Returning here also drops the shadow and the caret.
        if (color.a < kInvisibleAlpha)
            return;

        RenderItem item;
        item.owner = &g;
        item.transform = walk.world;
        item.rect = rt.rect();
        item.color = color;
        // One pixel of padding for soft edges; text and lines replace this below because they can
        // reach outside the rectangle.
        item.clip = Bounds(walk.world, item.rect, 1);

        if (auto* image = dynamic_cast<const Image*>(&g)) {
            item.kind = RenderItem::Kind::Image;
            item.sprite = image->overrideSprite();
            if (item.sprite && item.sprite->texture()) {
                item.texture = item.sprite->texture();
                item.revision = item.texture->revision();
            } else if (item.sprite) {
                // A sprite that stands for a picture we do not have: its name marks the place.
                item.text = item.sprite->name();
            }
            item.imageType = image->type();
            item.fillMethod = image->fillMethod();
            item.fillAmount = image->fillAmount();
            item.preserveAspect = image->preserveAspect();
        } else if (auto* text = dynamic_cast<const Text*>(&g)) {
            if (auto* label = dynamic_cast<const MeshTextLabel*>(text); label && label->enableAutoSizing())
                label->textInfo(); // settles the fitted font size
            // An empty focused text goes on, because its settings and rectangle are needed to
            // place the caret; the empty item itself is not pushed.
            if (text->text().empty() && !_controls.focusedTexts.contains(&g))
                return;
            item.kind = RenderItem::Kind::Text;
            item.text = text->text();
            item.settings = text->GetGenerationSettings();
            item.alignment = text->alignment();
            // A mesh-text label's drawn vertex colours carry what was written into them (a hovered
            // link's colour); the groups' and tints' alpha still apply.
            if (auto* label = dynamic_cast<const MeshTextLabel*>(text)) {
                item.characterColors = label->DrawnCharacterColors();
                // The graphic's own alpha is left out here and stays in item.color.
                item.characterOpacity = walk.groupAlpha * tint.a;
            }
            // Overflowing text can reach anywhere, so only the inherited clip bounds it. Other
            // text gets half a font size of slack for glyphs leaving the rectangle: size 20 at
            // scale 2 pads 20 * 2 / 2 + 1 = 21 pixels.
            if (item.settings.horizontalOverflow == HorizontalWrapMode::Overflow ||
                item.settings.verticalOverflow == VerticalWrapMode::Overflow)
                item.clip = walk.clip;
            else
                item.clip =
                    Bounds(walk.world, item.rect, item.settings.fontSize * ScaleOf(walk.world) / 2 + 1);
        } else if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
            if (raw->texture()) {
                item.kind = RenderItem::Kind::Texture;
                item.texture = raw->texture();
                item.revision = item.texture->revision();
                item.uv = raw->uvRect();
            } else if (std::string label = BoxLabel(*raw); !label.empty()) {
                item.kind = RenderItem::Kind::Box;
                item.text = std::move(label);
            } else {
                return; // a place no picture is known to stand for (an unused character slot)
            }
        } else if (auto* line = dynamic_cast<const UILineRenderer*>(&g)) {
            if (line->points().size() < 2)
                return;
            item.kind = RenderItem::Kind::Line;
            item.points = line->points();
            item.thickness = line->lineThickness();
            // Starts inverted, so the first point sets all four edges.
            float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
            for (Vector2 p : item.points) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            // The points mark the middle of the stroke, so the bounds grow by half its thickness:
            // points from 0 to 100 with thickness 4 cover -2 to 102.
            const float half = item.thickness / 2;
            item.clip = Bounds(walk.world, {x0 - half, y0 - half, x1 - x0 + 2 * half, y1 - y0 + 2 * half}, 2);
        } else {
            return;
        }

        if (auto* shadow = g.GetComponent<Shadow>();
            shadow && shadow->enabled() &&
            (item.kind == RenderItem::Kind::Image || item.kind == RenderItem::Kind::Text)) {
            RenderItem copy = item;
            copy.part = 1;
            copy.silhouette = true;
            copy.color = shadow->effectColor();
            // The shadow fades with the groups, and with its graphic if asked: an effect alpha of
            // 0.5, a group at 0.5 and a graphic at 0.8 give 0.2.
            copy.color.a *= walk.groupAlpha * (shadow->useGraphicAlpha() ? g.color().a * tint.a : 1);
            copy.transform = Translated(item.transform, shadow->effectDistance());
            // Subtracting the mapped origin cancels the translation and leaves the shift in device
            // pixels.
            const Vector2 d = walk.world.Apply(shadow->effectDistance()) - walk.world.Apply({0, 0});
            // Rounded apart so that a fractional shift stays covered: 2.5 moves the left edge by 2
            // and the right edge by 3.
            copy.clip = {item.clip.x0 + static_cast<int>(std::floor(d.x)),
                         item.clip.y0 + static_cast<int>(std::floor(d.y)),
                         item.clip.x1 + static_cast<int>(std::ceil(d.x)),
                         item.clip.y1 + static_cast<int>(std::ceil(d.y))};
            Push(walk, std::move(copy), walk.sortingOrder);
        }
        const bool focused = _controls.focusedTexts.contains(&g);
        RenderItem caret;
        // Built before the item is moved into the list below.
        if (focused)
            caret = Caret(item);
        if (!item.text.empty() || item.kind != RenderItem::Kind::Text)
            Push(walk, std::move(item), walk.sortingOrder);
        if (focused)
            Push(walk, std::move(caret), walk.sortingOrder);
    }

    // After the last character the text lays out, placed as the text's alignment places lines.
    static RenderItem Caret(const RenderItem& text)
    {
        const TextGenerationSettings& s = text.settings;
        const float lineHeight = s.fontSize * s.lineSpacing;
        const auto laid = TextGenerator::Layout(text.text, s, text.rect.width);
        int line = 0;
        float x = 0, lineWidth = 0;
        if (!laid.empty()) {
            line = laid.back().line;
            // The right edge of the last character is both the caret's place and the width of its
            // line, which alignment needs below.
            x = laid.back().x + laid.back().width;
            lineWidth = x;
        }
        if (!text.text.empty() && text.text.back() == '\n') {
            ++line;
            x = lineWidth = 0;
        }
        const int lines = std::max(line + 1, 1);
        // The anchors count in rows of three, so value 5 is column 2, row 1. Column and row 0, 1
        // and 2 put none, half or all of the free space before the text.
        const int column = static_cast<int>(text.alignment) % 3;
        const int row = static_cast<int>(text.alignment) / 3;
        // With a width of 200, a line of 80 and column 1, the line starts 60 in and the caret
        // stands at 140.
        const float left = text.rect.x + (text.rect.width - lineWidth) * static_cast<float>(column) / 2;
        // Measured down from the upper edge as y points up: height 100, two lines of 20 and row 1
        // leave 30 above the text.
        const float top =
            text.rect.yMax() - (text.rect.height - lines * lineHeight) * static_cast<float>(row) / 2;
        // The copy keeps the text's owner, transform and colour; the part number tells the two
        // apart.
        RenderItem caret = text;
        caret.kind = RenderItem::Kind::Caret;
        caret.part = 2;
        caret.text.clear();
        const float width = std::max(2.0f, s.fontSize / 12);
        caret.rect = {left + x, top - (line + 1) * lineHeight, width, lineHeight};
        caret.clip = Bounds(caret.transform, caret.rect, 1);
        return caret;
    }

    static std::string BoxLabel(const RawImage& raw)
    {
        if (auto* video = raw.GetComponent<VideoPlayer>()) {
            std::string source = video->clip() ? video->clip()->name : video->url();
            // Keeps what follows the last slash: "a/b.mp4" gives "b.mp4".
            if (auto slash = source.find_last_of('/'); slash != std::string::npos)
                source = source.substr(slash + 1);
            return source.empty() ? "Video" : "Video: " + source;
        }
        if (!raw.standInLabel().empty())
            return raw.standInLabel();
        return raw.renderTexture() ? raw.gameObject()->name() : std::string{};
    }

    // The panel, the chosen row's mark and the labels share one sorting order, so the order of the
    // pushes stacks them. Rows are as tall as the control itself.
    void AddDropdownList(const Dropdown& dropdown, const RectTransform& rt, const Walk& walk)
    {
        const Rect r = rt.rect();
        const auto& options = dropdown.options();
        if (options.empty() || r.height <= 0)
            return;
        Walk open = walk;
        // The list may leave the masks around its dropdown, so only the screen's edges clip it.
        open.clip = {0, 0, _width, _height};
        RenderItem panel;
        panel.owner = &dropdown;
        panel.part = 10;
        panel.transform = walk.world;
        // Hangs from the control's lower edge: with r.y -20, height 40 and three options it spans
        // -140 to -20.
        panel.rect = {r.x, r.y - r.height * static_cast<float>(options.size()), r.width,
                      r.height * static_cast<float>(options.size())};
        panel.color = Color{1, 1, 1, walk.groupAlpha};
        panel.clip = Bounds(walk.world, panel.rect, 1);
        // Pushed as a copy, because the panel is the template for the marks and labels below.
        Push(open, panel, kDropdownListOrder);

        const Text* caption = dropdown.captionText();
        TextGenerationSettings settings =
            caption ? caption->GetGenerationSettings() : TextGenerationSettings{};
        if (!caption)
            settings.fontSize = r.height * 0.4f;
        // Overrides the caption's own overflow so that a long option stays within its row.
        settings.horizontalOverflow = HorizontalWrapMode::Wrap;
        settings.verticalOverflow = VerticalWrapMode::Truncate;
        for (size_t i = 0; i < options.size(); ++i) {
            // Continuing those numbers, option 0 has its lower edge at -60 and option 2 at -140.
            const Rect row{r.x, r.y - r.height * static_cast<float>(i + 1), r.width, r.height};
            // A value outside the options marks no row.
            if (static_cast<int>(i) == dropdown.value()) {
                RenderItem mark = panel;
                mark.part = 11;
                mark.rect = row;
                mark.color = Color{0.85f, 0.89f, 0.95f, walk.groupAlpha};
                mark.clip = Bounds(walk.world, row, 1);
                Push(open, mark, kDropdownListOrder);
            }
            RenderItem label = panel;
            label.kind = RenderItem::Kind::Text;
            label.part = 20 + static_cast<int>(i);
            // A tenth of the width up to 20 units: 150 wide gives 15, 300 wide gives 20.
            const float inset = std::min(20.0f, r.width / 10);
            label.rect = {row.x + inset, row.y, row.width - 2 * inset, row.height};
            label.color = Color{0.2f, 0.2f, 0.2f, walk.groupAlpha};
            label.text = options[i].text;
            label.settings = settings;
            label.alignment = TextAnchor::MiddleLeft;
            label.clip = Bounds(walk.world, row, 1);
            if (!label.text.empty())
                Push(open, std::move(label), kDropdownListOrder);
        }
    }

    // Reduces the mesh to the screen rectangle around its projected vertices. Items bypass Push,
    // so the checks for an empty clip and a faint colour are made here.
    void AddMesh(const Camera& camera, const MeshRenderer& renderer, std::vector<RenderItem>& out) const
    {
        // The mask has one bit per layer: layer 5 is shown when the bit of value 32 is set.
        if (!renderer.isActiveAndEnabled() || !(camera.cullingMask() & (1 << renderer.gameObject()->layer())))
            return;
        auto* filter = renderer.GetComponent<MeshFilter>();
        const auto& mesh = filter ? filter->mesh() : nullptr;
        const auto& material = renderer.material();
        if (!mesh || mesh->vertices.empty() || !material)
            return;
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const Vector3& v : mesh->vertices) {
            const Vector3 s = camera.WorldToScreenPoint(renderer.transform()->TransformPoint(v));
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
        }
        RenderItem item;
        item.owner = &renderer;
        // The rectangle is already in screen units with y up, so only the flip to y down remains.
        item.transform = {1, 0, 0, -1, 0, static_cast<double>(_height)};
        item.rect = {x0, y0, x1 - x0, y1 - y0};
        item.clip = Bounds(item.transform, item.rect, 1).Intersect({0, 0, _width, _height});
        if (item.clip.empty())
            return;
        const bool fade = material->shader() && material->shader()->name() == kFadeShader;
        if (material->mainTexture()) {
            item.kind = RenderItem::Kind::Texture;
            item.texture = material->mainTexture();
            item.revision = item.texture->revision();
            // The fade shader blends the picture to its colour; the others tint the picture.
            item.color = fade ? Color::white() : material->color();
        } else if (!fade) {
            item.kind = RenderItem::Kind::Box;
            item.color = material->color();
            item.text = renderer.gameObject()->name();
        }
        // A fade without a picture has nothing to show beneath its veil, so it skips this item.
        if (item.color.a >= kInvisibleAlpha && (material->mainTexture() || !fade))
            out.push_back(item);
        if (fade) {
            // Shares the picture's owner, rectangle and clip, and follows it in the list so that
            // it paints over it.
            RenderItem veil = item;
            veil.kind = RenderItem::Kind::Fade;
            veil.part = 1;
            veil.texture = nullptr;
            veil.text.clear();
            veil.color = material->color();
            // Progress scales the colour's alpha: an alpha of 0.8 at progress 0.5 gives 0.4, and
            // at 0 no veil is added.
            veil.color.a *= std::clamp(material->GetFloat("_Progress"), 0.0f, 1.0f);
            if (veil.color.a >= kInvisibleAlpha)
                out.push_back(std::move(veil));
        }
    }

    int _width;
    int _height;
    ControlStates _controls;
    // Filled in hierarchy order during the walk, then sorted once and emptied by AppendUi.
    std::vector<Ordered> _ui;
};

} // namespace

RenderListBuilder::RenderListBuilder(int screenWidth, int screenHeight)
    : _width(screenWidth), _height(screenHeight)
{}

std::vector<RenderItem> RenderListBuilder::Build()
{
    return Collector(_width, _height).Run();
}

} // namespace engine
