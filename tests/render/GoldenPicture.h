// Screens compared with stored pictures at a quarter of their size, with a tolerance that lets a
// change of hinting or anti-aliasing pass and catches a missing label, box or colour.
#pragma once

#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace golden {

// A pixel differs when one of its channels differs by more than this (of 255)...
inline constexpr int kChannelTolerance = 48;
// ... and a picture differs when more than this share of its pixels do: 12 of 270 x 480, fewer
// than one missing label of the usual size makes differ (a 1-pixel shift of a label, about one).
inline constexpr double kDifferingShare = 0.0001;
// The stored pictures are the screens shrunk by this factor (1080 x 1920 to 270 x 480).
inline constexpr int kShrink = 4;

struct Difference {
    long long differing{0};
    long long pixels{0};
    bool sizesDiffer{false};

    bool WithinTolerance() const
    {
        return !sizesDiffer &&
               static_cast<double>(differing) <= kDifferingShare * static_cast<double>(pixels);
    }
};

// Each kShrink x kShrink block averaged into one pixel (a partial block at the edges is dropped).
engine::Texture2D Shrunk(const engine::Texture2D& picture);
Difference Compare(const engine::Texture2D& a, const engine::Texture2D& b);

// A PNG read back; null when the file is missing or no picture.
std::unique_ptr<engine::Texture2D> ReadPng(const std::string& path);
bool WritePng(const std::string& path, const engine::Texture2D& picture);

// The switch that rewrites the stored pictures from what the screens draw now.
bool Regenerating();

} // namespace golden
