/*
 * Builds an on-screen hint for one or more buttons. Each bound input becomes an icon from the
 * button sprite set or its name on a framed key cap. Buttons pressed together are joined by a plus
 * icon, and inputs of one button or alternatives by a separator text; an optional label sits
 * beside the row. build resolves the bindings, sizes every element and lays them out by alignment.
 * update rebuilds when the input switches between gamepad and keyboard, pulses the icons and
 * places their sprites, and draw renders key caps and label from the same offsets.
 */
#include "game/ui/widgets/Indicator.h"

#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/core/math/Anchor.h"
#include "Framework/graphics/batch/CommonBatch.h"
#include "Framework/graphics/font/Font.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/primitive/Primitive.h"
#include "Framework/graphics/sprite/ISpriteManager.h"
#include "Framework/graphics/sprite/NamedShared.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/input/KeyNames.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace zor {

namespace {

// The sprite set holding the input icons, looked up by the input's listed name.
const char* const ButtonSprites = "Sprites/buttons";
// For the program tests' control runs: a picture check of a key cap must fail without it.
// Declared as the program starts, so the command line finds it.
DebugFlag& keyCapsHidden = declareDebugToggle(DebugToggle("hideKeyCaps", DebugToggle::Toggle, "game debug"));
// Icons and key caps are laid out on one line in a box this size.
const fpRect TextBox{0.0f, 0.0f, 200.0f, 200.0f};
// A label of several lines is set in a box wider than any view, so that only its line feeds
// break it, each line centred on the others.
const fpRect LinesBox{0.0f, 0.0f, 4000.0f, 200.0f};

// Strips leading and trailing spaces, tabs and line breaks; text that is all blank gives an empty
// string.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Keeps empty parts: "a++b" at "+" gives "a", "" and "b", and text without the separator gives one
// part.
std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string::npos;
         start = found + separator.size())
        parts.push_back(text.substr(start, found - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Null without a game or a font set; callers skip whatever would use the font.
const Font* namedFont(const SystemComponents* game, const std::string& name) {
    return game && game->fontSet ? getNamedShared(name, *game->fontSet) : nullptr;
}

// The platform names keys in English whatever the language: the language table names the
// keys it knows ("keycap_Key.Return", in the key list's spelling, as a controls file may
// spell a name in any case); others take the platform's name, else the input's.
std::string keyCapText(const InputState& input, const std::string& inputName) {
    const std::optional<KeyCode> code = findKeyCode(inputName);
    // "key.return" and "Key.Return" both give the prefix plus "Key.Return", so one line serves any
    // spelling; a name the key list lacks is used as it stands.
    const std::string lineId = KeyCapLinePrefix + (code ? keyNameForCode(*code) : inputName);
    if (LocalizationHandler::exists()) {
        if (const std::string* local = LocalizationHandler::instance().findLine(lineId)) return *local;
    }
    std::string text;
    // getKeyDisplayName fills text on success; otherwise the input's own name shows.
    return input.getKeyDisplayName(inputName, text) ? text : inputName;
}

// The input's name as the key list spells it ("Key.J" for "key.j"); a threshold button's as
// the controls file gives it.
std::string listedName(const std::string& input) {
    const std::optional<KeyCode> code = findKeyCode(input);
    // A name that maps to None keeps its own spelling.
    return code && *code != KeyCodes::None ? keyNameForCode(*code) : input;
}

bool isGamepadInput(const std::string& input) {
    // The prefix test ignores case in the input; the prefix alone, with nothing after it, is not a
    // gamepad input.
    static const std::string prefix = "gamepad.";
    return input.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), input.begin(),
                      [](char p, char c) { return p == std::tolower(static_cast<unsigned char>(c)); });
}

// The inputs of one button that its part of the row shows, in binding order: in gamepad
// mode the first gamepad input; otherwise every key and mouse button once, or the first
// input when the button has neither (a gamepad icon still says which button is meant).
std::vector<std::string> shownInputs(const std::vector<std::string>& bindings, bool gamepadMode) {
    std::vector<std::string> shown;
    for (const std::string& binding : bindings) {
        const std::string input = listedName(binding);
        if (isGamepadInput(input) != gamepadMode) continue;
        // Compared after normalising, so "key.j" and "Key.J" give one entry.
        if (std::find(shown.begin(), shown.end(), input) != shown.end()) continue;
        shown.push_back(input);
        if (gamepadMode) break;
    }
    // Keyboard mode only: a button bound to ["gamepad.a"] alone still shows "gamepad.a", while in
    // gamepad mode a button without a gamepad binding stays empty.
    if (shown.empty() && !gamepadMode && !bindings.empty()) shown.push_back(listedName(bindings.front()));
    return shown;
}

// The separator between inputs of one button, localized when the line exists.
std::string inputJointText() {
    if (LocalizationHandler::exists()) {
        if (const std::string* local = LocalizationHandler::instance().findLine(InputJointLine)) return *local;
    }
    return "/";
}

fpMatrix4 translated(float x, float y) { return fpMatrix4::translation(x, y, 0.0f); }

fpMatrix4 product(const fpMatrix4& a, const fpMatrix4& b) {
    fpMatrix4 out;
    a.multiply(b, out);
    return out;
}

} // namespace

// Replaces each "{name}" with the shown inputs of that button, as key-cap texts joined by the
// separator. An unbound name vanishes with its braces, and a "{" without a closing "}" ends the
// scan, leaving the rest unchanged.
std::string withButtonsNamed(std::string text, const InputState& input) {
    // The same mode test build and update use.
    const bool gamepadMode = input.gamepadUsed() > 0.0f;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        std::vector<std::string> bindings;
        input.getBindings(text.substr(open + 1, close - open - 1), bindings);
        std::string words;
        for (const std::string& shown : shownInputs(bindings, gamepadMode)) {
            if (!words.empty()) words += " " + inputJointText() + " ";
            words += keyCapText(input, shown);
        }
        text.replace(open, close - open + 1, words);
        // Resumes after the inserted words, so braces inside them are never expanded.
        open += words.size();
    }
    return text;
}

std::vector<std::string> splitButtonList(const std::string& buttons) {
    std::vector<std::string> parts = splitAt(buttons, "+");
    // "_xx_" is tried only when no "+" is found, so a list holding both splits at "+"; "a + b"
    // gives "a" and "b" after trimming.
    if (parts.size() == 1) parts = splitAt(buttons, "_xx_");
    for (std::string& part : parts) part = trimmed(part);
    return parts;
}

Indicator::Indicator(SystemComponents* game, std::string buttons, std::string label, int alignment,
                     InputState& input, const char* labelFont)
    : m_game(game), m_input(&input), m_buttons(std::move(buttons)), m_label(std::move(label)), m_labelFont(labelFont),
      m_alignment(alignment) {
    // The label is shaped by labelWidth as it stands here; a later change counts from the next
    // build.
    build();
}

void Indicator::releaseRow() {
    // Every old key-cap mesh and the label mesh go to releaseTextMesh before a rebuild replaces
    // them.
    for (IndicatorElement& element : m_elements) releaseTextMesh(element.keyCap);
    m_elements.clear();
    releaseTextMesh(m_labelMesh);
}

void Indicator::build() {
    releaseRow();
    ISpriteBasicManager* icons =
        m_game && m_game->spriteManagers ? m_game->spriteManagers->get(ButtonSprites) : nullptr;
    const Font* keyFont = namedFont(m_game, "ingame");
    m_keyFrame = loadedKeyFrameTextures();
    // The padding a key cap adds around its text is the summed size of frame pieces 0 and 8;
    // without either piece a cap has none.
    m_keyPaddingX = m_keyFrame[0] && m_keyFrame[8] ? m_keyFrame[0]->width() + m_keyFrame[8]->width() : 0.0f;
    m_keyPaddingY = m_keyFrame[0] && m_keyFrame[8] ? m_keyFrame[0]->height() + m_keyFrame[8]->height() : 0.0f;
    // Recorded so that update can tell when the mode flips.
    m_gamepadMode = m_input->gamepadUsed() > 0.0f;

    // Alternatives are joined as the inputs of one button are: either does it.
    for (const std::string& alternative : splitAt(m_buttons, AlternativeSeparator)) {
        bool firstOfAlternative = true;
        // Buttons of one alternative are pressed together.
        for (const std::string& button : splitButtonList(alternative)) {
            std::vector<std::string> bindings;
            m_input->getBindings(button, bindings);
            // An unbound button (in gamepad mode: one without a gamepad binding) shows nothing.
            const std::vector<std::string> inputs = shownInputs(bindings, m_gamepadMode);
            for (std::size_t at = 0; at < inputs.size(); ++at) {
                // No joint before the first element. The first input of a later button in the same
                // alternative gets the plus icon; further inputs of one button and the first of a
                // new alternative get the separator text.
                if (!m_elements.empty()) {
                    IndicatorElement joint = makeJoint(icons, keyFont, at == 0 && !firstOfAlternative);
                    // A joint with neither icon nor text, for want of a plus sprite or a key font,
                    // is dropped.
                    if (joint.sprite || joint.keyCap) m_elements.push_back(std::move(joint));
                }
                m_elements.push_back(makeElement(inputs[at], icons, keyFont));
                firstOfAlternative = false;
            }
        }
    }
    // Placement needs every width, so it waits for the whole loop.
    placeRow();

    const Font* labelFont = namedFont(m_game, m_labelFont);
    const std::string label = withButtonsNamed(m_label, *m_input);
    // No label when the expanded text is empty or its font is missing.
    if (label.empty() || !labelFont) return;
    if (label.find('\n') == std::string::npos) {
        m_labelMesh = Font::buildTextLine(*labelFont, label, TextBox, CompassAnchor::NorthWest);
        // A single line stays when no width limit is set or it fits; a longer one is released and
        // rebuilt wrapped.
        if (labelWidth <= 0.0f || m_labelMesh->bounds.w <= labelWidth) return;
        releaseTextMesh(m_labelMesh);
    }
    // Several lines, each centred on the others, wrapped within the width the label may take.
    const fpRect box(LinesBox.x, LinesBox.y, labelWidth > 0.0f ? labelWidth : LinesBox.w, LinesBox.h);
    m_labelMesh = Font::buildWrappedText(nullptr, *labelFont, label, box, CompassAnchor::North, AlignEachLine);
}

IndicatorElement Indicator::makeElement(const std::string& input, ISpriteBasicManager* icons,
                                        const Font* keyFont) const {
    IndicatorElement element;
    if (icons) element.sprite = icons->createSprite(input);
    if (element.sprite) {
        // Restarted so that a rebuilt icon animates from its start.
        element.sprite->restart();
    } else if (keyFont) {
        // Every bound input shows something: without an icon, its name on a key cap.
        element.keyCap = Font::buildTextLine(*keyFont, keyCapText(*m_input, input), TextBox, CompassAnchor::NorthWest);
    }
    sizeElement(element);
    return element;
}

IndicatorElement Indicator::makeJoint(ISpriteBasicManager* icons, const Font* keyFont, bool betweenButtons) const {
    IndicatorElement joint;
    joint.joint = true;
    if (betweenButtons) {
        if (icons) joint.sprite = icons->createSprite("plus");
        if (!joint.sprite) return joint;
        joint.sprite->restart();
        sizeElement(joint);
        // The plus takes one and a half times its measured room in the row, 20 by 20 becoming 30
        // by 30; the sprite itself is not scaled here.
        joint.width *= 1.5f;
        joint.height *= 1.5f;
    } else if (keyFont) {
        // The separator text gets no key frame, since draw frames no joint.
        joint.keyCap = Font::buildTextLine(*keyFont, inputJointText(), TextBox, CompassAnchor::NorthWest);
        sizeElement(joint);
    }
    return joint;
}

void Indicator::sizeElement(IndicatorElement& element) const {
    if (element.sprite) {
        // Advanced by zero time before measuring, then measured by its visible child; an element
        // without one takes no room.
        element.sprite->update(0.0f, true);
        const Sprite* shown = element.sprite->findVisibleChild();
        const fpRect bounds = shown ? shown->computeBoundsRelative() : fpRect();
        element.width = bounds.w;
        element.height = bounds.h;
    } else if (element.keyCap) {
        // A key cap's size is its text plus the frame padding.
        element.width = element.keyCap->bounds.w + m_keyPaddingX;
        element.height = element.keyCap->bounds.h + m_keyPaddingY;
    }
}

// Lays the elements edge to edge; offsetX is each element's centre from x. Centred with widths 20
// and 40: the total is 60, the start -30, and the centres fall at -20 and 10. RowLeft ends the row
// at x. RowRight starts at total and walks back, so the row lies right of x with the first element
// farthest right.
void Indicator::placeRow() {
    float total = 0.0f;
    for (const IndicatorElement& element : m_elements) total += element.width;
    const float direction = m_alignment == RowRight ? -1.0f : 1.0f;
    float start = m_alignment == RowRight ? total : m_alignment == RowLeft ? -total : -total / 2.0f;
    for (IndicatorElement& element : m_elements) {
        element.offsetX = start + direction * element.width / 2.0f;
        element.offsetY = 0.0f;
        start += direction * element.width;
    }
}

void Indicator::update(const UpdateRecord& record) {
    // A rebuild from scratch makes the icons follow the device in use.
    if ((m_input->gamepadUsed() > 0.0f) != m_gamepadMode) build();
    // A square wave: the icons beat between two sizes rather than breathing smoothly.
    const double wave = std::sin(10.0 * record.totalTime);
    // The sign of the sine picks the size: 0.925 while it is positive, 0.975 while it is negative,
    // and 0.95 only at a crossing, switching every π/10 of totalTime.
    m_pulseScale = 0.95f - 0.025f * float((wave > 0.0) - (wave < 0.0));
    for (IndicatorElement& element : m_elements) {
        if (!element.sprite) continue;
        element.sprite->setAlpha(alpha);
        // Sprites carry their own position and scale, set each step; key caps are placed at draw
        // time instead.
        element.sprite->setPosition(x + element.offsetX, y + element.offsetY);
        element.sprite->setUniformScale(m_pulseScale);
        element.sprite->update(record.stepLength, false);
    }
}

// One word per element, separated by spaces: the cap text, "+" for a plus icon, else the sprite's
// name.
std::string Indicator::rowText() const {
    std::string text;
    for (const IndicatorElement& element : m_elements) {
        if (!text.empty()) text += ' ';
        if (element.keyCap)
            text += element.keyCap->text;
        else if (element.joint)
            text += '+';
        else if (element.sprite)
            text += element.sprite->name();
    }
    return text;
}

// The union of the element boxes around their centres; an empty row gives a zero-size box at x, y.
fpRect Indicator::iconBounds() const {
    if (m_elements.empty()) return fpRect(x, y, 0.0f, 0.0f);
    float left = std::numeric_limits<float>::max();
    float top = left;
    float right = -left;
    float bottom = -left;
    for (const IndicatorElement& element : m_elements) {
        const float cx = x + element.offsetX;
        const float cy = y + element.offsetY;
        left = std::min(left, cx - element.width / 2.0f);
        right = std::max(right, cx + element.width / 2.0f);
        top = std::min(top, cy - element.height / 2.0f);
        bottom = std::max(bottom, cy + element.height / 2.0f);
    }
    return fpRect(left, top, right - left, bottom - top);
}

// Widens the icon box by the label's width plus a margin of one sixth of the icon height on each
// side, and by its height above and below. The label is then anchored east for RowLeft, west for
// RowRight and north when centred; icons 30 high give a margin of 5.
fpVector2 Indicator::labelTopLeft() const {
    if (!m_labelMesh) return fpVector2(x, y);
    const fpRect& text = m_labelMesh->bounds;
    const fpRect icons = iconBounds();
    const float margin = icons.h / 6.0f;
    const fpRect around(icons.x - text.w - margin, icons.y - text.h, icons.w + 2.0f * (text.w + margin),
                        icons.h + 2.0f * text.h);
    const CompassAnchor side = m_alignment == RowLeft    ? CompassAnchor::East
                               : m_alignment == RowRight ? CompassAnchor::West
                                                         : CompassAnchor::North;
    fpVector2 at = anchorPosition(around, fpVector2(text.w, text.h), side);
    // A label that fits labelRoom's width slides sideways to stay inside it; a wider one keeps its
    // anchored place.
    if (labelRoom.w > 0.0f && text.w <= labelRoom.w) at.x = std::clamp(at.x, labelRoom.x, labelRoom.right() - text.w);
    return at;
}

void Indicator::draw(ITextureBatch& batch) const {
    // Key caps and label take the alpha here; sprites took it in update.
    const PackedColor color = packColor(1.0f, 1.0f, 1.0f, alpha);
    CommonBatch* frames = batch.commonBatch();
    for (const IndicatorElement& element : m_elements) {
        if (element.sprite) {
            element.sprite->draw(batch);
            continue;
        }
        // With the "hideKeyCaps" toggle on, neither caps nor separator texts are drawn.
        if (!element.keyCap || keyCapsHidden) continue;
        const fpRect& box = element.keyCap->bounds;
        // The text box's top-left once the cap is centred on its element, allowing for the mesh's
        // own bounds offset.
        const float left = x + element.offsetX - box.w / 2.0f + box.x;
        const float top = y + element.offsetY - box.h / 2.0f + box.y;
        // The frame follows the pulse: at 0.925 it gives up 7.5% of the text's width on each side.
        const float growX = box.w * (m_pulseScale - 1.0f);
        const float growY = box.h * (m_pulseScale - 1.0f);
        if (frames && !element.joint)
            drawKeyFrame(*frames, m_keyFrame, color, left - growX, top - growY, box.w + 2.0f * growX,
                         box.h + 2.0f * growY);
        // The text's own box lands on the frame's and pulses about its centre.
        const fpMatrix4 pulse = fpMatrix4::scaling(m_pulseScale, m_pulseScale, 1.0f);
        element.keyCap->draw(batch, color,
                             product(product(translated(left + box.w / 2.0f, top + box.h / 2.0f), pulse),
                                     translated(-box.x - box.w / 2.0f, -box.y - box.h / 2.0f)));
    }
    if (!m_labelMesh) return;
    const fpVector2 at = labelTopLeft();
    const fpRect& text = m_labelMesh->bounds;
    // Offsets by the mesh's bounds so that its visible text starts at labelTopLeft.
    m_labelMesh->draw(batch, color, translated(at.x - text.x, at.y - text.y));
}

} // namespace zor
