#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <string>
#include <vector>

namespace engine {

// One character of a mesh-text label's visible text (tags left out; spaces and line breaks kept).
struct MeshTextCharacterInfo {
    char32_t character{0};
    int index{0}; // byte offset in the label's source text
    int lineNumber{0};
    // Blanks and line breaks are not visible: they have no vertices.
    bool isVisible{false};
    // Which mesh (one per font) holds the character's vertices, and where its four start.
    int materialReferenceIndex{0};
    int vertexIndex{0};
    // The character's cell in the label's local space.
    Vector2 bottomLeft{};
    Vector2 topRight{};
    Color32 color{};
};

// A <link="id">...</link> span: the markup target and the characters it covers.
struct MeshTextLinkInfo {
    std::string linkId;
    int linkTextfirstCharacterIndex{0};
    int linkTextLength{0};
};

// The vertices of the characters drawn with one font: four per visible character (lower-left,
// upper-left, upper-right, lower-right) and their 8-bit colours, which callers may rewrite and
// then push with MeshTextLabel::UpdateVertexData.
struct MeshTextMeshInfo {
    std::string fontName;
    std::vector<Vector3> vertices;
    std::vector<Color32> colors32;
};

// What laying out a mesh-text label produced.
struct MeshTextInfo {
    std::vector<MeshTextCharacterInfo> characterInfo;
    std::vector<MeshTextLinkInfo> linkInfo;
    std::vector<MeshTextMeshInfo> meshInfo;
    int lineCount{0};

    int characterCount() const { return static_cast<int>(characterInfo.size()); }
    int linkCount() const { return static_cast<int>(linkInfo.size()); }
};

} // namespace engine
