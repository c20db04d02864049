#pragma once
// How the townsfolk look, shared by their figures in the world and their portraits in the
// talk box, so that the face a player talks to is the one walking the streets.

#include "data/src/sprites/draw/ImageDrawing.h"

namespace zor::art {

struct PersonLook {
    const char* name;
    Rgba skin, shirt, trousers, boots, hat, hair;
    bool beard, skirt;
};

inline constexpr Rgba FairSkin{0.95f, 0.78f, 0.64f, 1.0f};
inline constexpr Rgba TannedSkin{0.72f, 0.50f, 0.34f, 1.0f};

inline constexpr PersonLook Townsfolk[] = {
    {"brannoc", TannedSkin, {0.50f, 0.30f, 0.16f, 1.0f}, {0.28f, 0.24f, 0.22f, 1.0f}, {0.20f, 0.14f, 0.10f, 1.0f},
     {0.30f, 0.30f, 0.32f, 1.0f}, {0.55f, 0.28f, 0.12f, 1.0f}, true, false},
    {"wenna", FairSkin, {0.30f, 0.62f, 0.32f, 1.0f}, {0.22f, 0.46f, 0.26f, 1.0f}, {0.35f, 0.22f, 0.12f, 1.0f},
     {0.85f, 0.35f, 0.15f, 1.0f}, {0.85f, 0.35f, 0.15f, 1.0f}, false, true},
    {"isolde", FairSkin, {0.52f, 0.30f, 0.68f, 1.0f}, {0.42f, 0.24f, 0.56f, 1.0f}, {0.25f, 0.18f, 0.30f, 1.0f},
     {0.90f, 0.90f, 0.92f, 1.0f}, {0.90f, 0.90f, 0.92f, 1.0f}, false, true},
    {"crake", TannedSkin, {0.45f, 0.48f, 0.52f, 1.0f}, {0.30f, 0.26f, 0.22f, 1.0f}, {0.15f, 0.12f, 0.10f, 1.0f},
     {0.15f, 0.15f, 0.18f, 1.0f}, {0.20f, 0.18f, 0.16f, 1.0f}, true, false},
};

} // namespace zor::art
