// The people of the world: the miner, drawn as a body over separate legs so the body can
// swing its tools while the legs walk, and the townsfolk, drawn whole. Every frame is 24 x 40
// units at three pixels a unit, facing right, feet on the bottom line's origin.

#include "data/src/sprites/draw/PeopleLooks.h"
#include "data/src/sprites/draw/ShapePainting.h"

#include <cmath>
#include <string>

namespace zor::art {
namespace {

// Paints the miner and the townsfolk as RgbaImage frames by layering strokes, circles and ellipses
// on a ShapePainting, then passes each frame to the saver under a numbered name. A Look holds a
// person's colours and a Pose holds one frame's angles and offsets; figure() turns the pair into
// an image through legs(), body() and tool(). The miner's frames are split into body-only and
// legs-only images, while each townsfolk frame holds the whole figure. Coordinates are pixels with
// y growing downward.
constexpr int Width = 72, Height = 120;
// Hip + Leg = 80 + 34 = 114 = Ground, so a leg hanging straight down puts its foot on the ground
// line.
constexpr float Centre = 36.0f, Ground = 114.0f, Hip = 80.0f, Leg = 34.0f;
constexpr float Tau = 6.2831853f;

struct Look {
    Rgba skin, shirt, trousers, boots, hat, hair;
    bool helmetLamp, beard, skirt;
};

enum class Tool { None, Pickaxe, Drill, Fist };

// Angles are measured from straight down, positive swinging forward towards +x. bob lowers the
// figure by that many pixels, lean pushes the neck forward and lookUp raises head and eye. legs
// and body pick which halves figure() paints, and lying replaces everything with a fixed figure.
struct Pose {
    float frontLeg = 0.0f, backLeg = 0.0f; // radians forward of straight down
    float frontArm = 0.3f, backArm = -0.3f;
    float lean = 0.0f, bob = 0.0f, lookUp = 0.0f;
    Tool tool = Tool::None;
    bool legs = true, body = true, lying = false;
};

// Angle 0 points straight down and positive angles point forward: along(p, 1.57, 10) lands about
// 10 pixels right of p, and a negative length goes the opposite way.
Point along(Point from, float angle, float length) {
    return {from.x + std::sin(angle) * length, from.y + std::cos(angle) * length};
}

void legs(ShapePainting& p, const Look& look, const Pose& pose) {
    const Point hip{Centre, Hip + pose.bob};
    // The back leg is painted first so the front leg covers it. The shade test compares angle
    // values, so when both angles are equal, as in a standing pose, both legs take full shade.
    for (const float angle : {pose.backLeg, pose.frontLeg}) {
        const float amount = angle == pose.frontLeg ? 1.0f : 0.75f;
        const Point foot = along(hip, angle, Leg);
        p.stroke(hip, foot, 11.0f, shade(look.trousers, amount));
        p.stroke({foot.x - 1.0f, foot.y - 2.0f}, {foot.x + 6.0f, foot.y - 1.0f}, 8.0f, shade(look.boots, amount));
    }
}

void tool(ShapePainting& p, Point hand, float armAngle, Tool held) {
    const Rgba wood{0.55f, 0.36f, 0.18f, 1.0f}, steel{0.70f, 0.74f, 0.80f, 1.0f};
    if (held == Tool::Pickaxe) {
        // The handle crosses the hand at right angles to the arm, 12 pixels each way, and the
        // steel head lies across the handle's tip along the arm's own direction.
        const Point tip = along(hand, armAngle + 1.57f, 12.0f), butt = along(hand, armAngle + 1.57f, -12.0f);
        p.stroke(butt, tip, 4.0f, wood);
        p.stroke(along(tip, armAngle, 10.0f), along(tip, armAngle, -12.0f), 5.0f, steel);
    } else if (held == Tool::Drill) {
        // The drill body runs 16 pixels out from the hand along the arm, with a 9-pixel bit beyond
        // it.
        const Point front = along(hand, armAngle, 16.0f);
        p.stroke(hand, front, 10.0f, {0.80f, 0.58f, 0.22f, 1.0f});
        p.stroke(front, along(front, armAngle, 9.0f), 4.0f, steel);
    } else if (held == Tool::Fist) {
        p.circle(hand, 7.0f, {0.62f, 0.62f, 0.68f, 1.0f});
    }
}

void body(ShapePainting& p, const Look& look, const Pose& pose) {
    const float lean = pose.lean, bob = pose.bob;
    // The shoulder moves forward by 0.6 of the lean and the neck by the full lean, so lean 5
    // shifts the shoulder 3 pixels and the head 5, tilting the torso.
    const Point waist{Centre, Hip - 2.0f + bob}, shoulder{Centre + lean * 0.6f, 54.0f + bob};
    const Point neck{Centre + lean, 46.0f + bob};
    // The back arm behind the body, the front arm and its tool before it.
    const Point backHand = along(shoulder, pose.backArm, 22.0f);
    p.stroke(shoulder, backHand, 8.0f, shade(look.shirt, 0.7f));
    p.circle(backHand, 4.0f, shade(look.skin, 0.8f));
    // The skirt is drawn before the shirt so the torso covers its top.
    if (look.skirt) p.stroke({Centre - 8.0f, waist.y}, {Centre + 8.0f, waist.y}, 24.0f, look.trousers);
    p.stroke(waist, {shoulder.x, shoulder.y + 2.0f}, 24.0f, look.shirt);
    p.stroke({waist.x - 9.0f, waist.y + 3.0f}, {waist.x + 9.0f, waist.y + 3.0f}, 4.0f, shade(look.boots, 1.2f));
    // lookUp lifts the head 2 pixels per unit and the eye 3 more: lookUp 2 raises the head 4
    // pixels and the eye 10 in all.
    const Point head{neck.x + 2.0f, neck.y - 12.0f - pose.lookUp * 2.0f};
    p.circle(head, 12.0f, look.skin);
    p.circle({head.x - 4.0f, head.y + 1.0f}, 8.0f, look.hair);
    p.circle({head.x + 6.0f, head.y - 1.0f - pose.lookUp * 3.0f}, 2.0f, {0.1f, 0.08f, 0.08f, 1.0f});
    if (look.beard) p.ellipse({head.x + 3.0f, head.y + 9.0f}, 8.0f, 5.0f, look.hair);
    p.ellipse({head.x - 1.0f, head.y - 7.0f}, 14.0f, 7.0f, look.hat);
    if (look.helmetLamp) p.circle({head.x + 10.0f, head.y - 7.0f}, 4.0f, {1.0f, 0.92f, 0.45f, 1.0f});
    const Point hand = along(shoulder, pose.frontArm, 22.0f);
    // The tool goes down before the front arm so the sleeve covers the grip; a Fist replaces the
    // bare hand, which is why the skin circle is skipped below.
    tool(p, hand, pose.frontArm, pose.tool);
    p.stroke(shoulder, hand, 8.0f, shade(look.shirt, 1.1f));
    if (pose.tool != Tool::Fist) p.circle(hand, 4.5f, look.skin);
}

RgbaImage figure(const Look& look, const Pose& pose) {
    ShapePainting p;
    // A lying pose ignores every other Pose field and returns a fixed figure stretched along the
    // ground, head at the right.
    if (pose.lying) {
        const Rgba grey{0.5f, 0.5f, 0.5f, 1.0f};
        p.stroke({14.0f, Ground - 8.0f}, {44.0f, Ground - 8.0f}, 11.0f, look.trousers);
        p.stroke({40.0f, Ground - 10.0f}, {58.0f, Ground - 10.0f}, 22.0f, look.shirt);
        p.circle({64.0f, Ground - 12.0f}, 10.0f, look.skin);
        p.ellipse({62.0f, Ground - 20.0f}, 9.0f, 5.0f, look.hat);
        p.stroke({10.0f, Ground - 6.0f}, {16.0f, Ground - 6.0f}, 7.0f, shade(grey, 0.5f));
        return p.paint(Width, Height);
    }
    if (pose.legs) legs(p, look, pose);
    if (pose.body) body(p, look, pose);
    return p.paint(Width, Height);
}

// Every other field keeps its default, so legs and body both stay on and the frame shows the whole
// figure.
Pose limbs(float frontLeg, float backLeg, float frontArm, float backArm) {
    Pose pose;
    pose.frontLeg = frontLeg;
    pose.backLeg = backLeg;
    pose.frontArm = frontArm;
    pose.backArm = backArm;
    return pose;
}

// One sine cycle over the frames: with 8 frames and reach 2, frames 0 to 7 give 0, 1.41, 2, 1.41,
// 0, -1.41, -2, -1.41. Taking the absolute value for bob gives two dips per cycle, one per step.
float walkSwing(int frame, int frames, float reach) { return reach * std::sin(Tau * float(frame) / float(frames)); }

void saveFrames(const ImageSaver& save, const std::string& name, int frames, const Look& look,
                const std::function<Pose(int)>& pose) {
    // Frames get suffixes 0 to frames - 1, for example char_miner_walk_0 to char_miner_walk_7.
    for (int i = 0; i < frames; ++i) save(name + "_" + std::to_string(i), figure(look, pose(i)));
}

void drawMiner(const ImageSaver& save) {
    const Look miner{{0.93f, 0.74f, 0.58f, 1.0f}, {0.16f, 0.42f, 0.78f, 1.0f}, {0.36f, 0.27f, 0.18f, 1.0f},
                     {0.25f, 0.16f, 0.10f, 1.0f}, {0.98f, 0.76f, 0.12f, 1.0f}, {0.38f, 0.22f, 0.10f, 1.0f},
                     true, false, false};
    // upper keeps only the body and lower only the legs.
    const auto upper = [](Pose pose) { pose.legs = false; return pose; };
    const auto lower = [](Pose pose) { pose.body = false; return pose; };
    const std::string name = "char_miner";
    saveFrames(save, name + "_idle", 2, miner, [&](int i) { Pose p; p.bob = float(i); return upper(p); });
    saveFrames(save, name + "_walk", 8, miner, [&](int i) {
        Pose p;
        p.frontArm = walkSwing(i, 8, -0.6f);
        p.backArm = walkSwing(i, 8, 0.6f);
        p.bob = std::abs(walkSwing(i, 8, 2.0f));
        return upper(p);
    });
    saveFrames(save, name + "_run", 8, miner, [&](int i) {
        Pose p;
        p.frontArm = 0.4f + walkSwing(i, 8, -0.9f);
        p.backArm = 0.4f + walkSwing(i, 8, 0.9f);
        p.lean = 5.0f;
        p.bob = std::abs(walkSwing(i, 8, 3.0f));
        return upper(p);
    });
    saveFrames(save, name + "_look_up", 1, miner, [&](int) { Pose p; p.lookUp = 2.0f; return upper(p); });
    saveFrames(save, name + "_attack_pickaxe", 4, miner, [&](int i) {
        Pose p;
        // The arm starts at 3.0 radians, nearly straight up, and comes forward and down through
        // 2.2 and 1.4 to 0.6, leaning one more pixel each frame.
        p.frontArm = 3.0f - 0.8f * float(i);
        p.tool = Tool::Pickaxe;
        p.lean = float(i);
        return upper(p);
    });
    saveFrames(save, name + "_attack_drill", 2, miner, [&](int i) {
        Pose p;
        p.frontArm = 1.57f;
        p.tool = Tool::Drill;
        p.lean = 2.0f + float(i);
        return upper(p);
    });
    saveFrames(save, name + "_attack_punch", 3, miner, [&](int i) {
        Pose p;
        p.frontArm = 0.6f + 0.5f * float(i);
        p.tool = Tool::Fist;
        p.lean = 2.0f * float(i);
        return upper(p);
    });
    // Whole-figure poses, the legs hidden under them: legs and arms by angle, front then back.
    saveFrames(save, name + "_jump", 1, miner, [](int) { return limbs(0.9f, -0.2f, 2.4f, -1.2f); });
    saveFrames(save, name + "_fall", 1, miner, [](int) { return limbs(0.4f, -0.4f, 2.8f, -2.6f); });
    saveFrames(save, name + "_wallslide", 1, miner, [](int) { return limbs(0.5f, 0.0f, 2.6f, 2.2f); });
    saveFrames(save, name + "_ladder", 2, miner, [](int i) {
        return i == 0 ? limbs(0.5f, 0.0f, 2.8f, 2.3f) : limbs(0.0f, 0.5f, 2.3f, 2.8f);
    });
    saveFrames(save, name + "_death", 1, miner, [&](int) { Pose p; p.lying = true; return p; });
    saveFrames(save, name + "_legs_idle", 1, miner, [&](int) { return lower(Pose{}); });
    saveFrames(save, name + "_legs_walk", 8, miner, [&](int i) {
        Pose p;
        p.frontLeg = walkSwing(i, 8, 0.55f);
        p.backLeg = -p.frontLeg;
        // This bob matches the body-only walk frame for frame, so each walking body stays seated
        // on its legs.
        p.bob = std::abs(walkSwing(i, 8, 2.0f));
        return lower(p);
    });
}

// Townsfolk stand and stroll: two idle frames and eight walking frames each.
void drawTownsperson(const ImageSaver& save, const std::string& who, const Look& look) {
    const std::string name = "char_" + who;
    saveFrames(save, name + "_idle", 2, look, [](int i) { Pose p; p.bob = float(i); return p; });
    saveFrames(save, name + "_walk", 8, look, [](int i) {
        Pose p;
        p.frontLeg = walkSwing(i, 8, 0.45f);
        p.backLeg = -p.frontLeg;
        p.frontArm = walkSwing(i, 8, -0.5f);
        // Each limb pair mirrors the other, and the arms swing against the legs.
        p.backArm = -p.frontArm;
        p.bob = std::abs(walkSwing(i, 8, 1.5f));
        return p;
    });
}

void drawCharacterImages(const ImageSaver& save) {
    drawMiner(save);
    // Every townsperson is copied into a Look with the helmet lamp off; the name only sets the
    // image prefix.
    for (const PersonLook& person : Townsfolk) {
        drawTownsperson(save, person.name,
                        {person.skin, person.shirt, person.trousers, person.boots, person.hat, person.hair, false,
                         person.beard, person.skirt});
    }
}

// Constructing this object at namespace scope passes drawCharacterImages to
// ImageFamilyRegistration under the name characters.
const ImageFamilyRegistration registration("characters", &drawCharacterImages);

} // namespace
} // namespace zor::art
