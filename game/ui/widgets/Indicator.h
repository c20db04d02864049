#pragma once
// A button prompt at one point of the screen: for each virtual button of its list the icons
// of the inputs bound to it right now (the first gamepad button while the player plays with
// one; otherwise every key and mouse button, "/" between them, so that a player on the
// keyboard sees his key beside the mouse button), "plus" icons between the buttons, and an
// optional label beside or above. The row is rebuilt when the input mode flips; per step the
// prompt only moves, pulses and animates what it has.

#include "Framework/graphics/sprite/Sprite.h"
#include "Framework/input/InputState.h"
#include "Framework/graphics/text/TextMesh.h"
#include "game/ui/widgets/KeyFrame.h"

#include <string>
#include <vector>

namespace zor {

class Font;
class ISpriteBasicManager;
class ITextureBatch;
class SystemComponents;
struct UpdateRecord;

// One icon of the row: a sprite of "Sprites/buttons", or a key cap drawn as a key frame
// around the input's name. A joint stands between inputs: the "plus" sprite between two
// buttons, or the bare text "/" between two inputs of one button. Offsets are from the
// prompt's position.
struct IndicatorElement {
    SpritePtr sprite;
    TextMeshPtr keyCap;
    bool joint = false;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class Indicator {
public:
    // The label's font of a prompt in a screen's corner; one over the miner takes the bolder
    // one of the world's floating texts (WorldLabelFont), legible in the smallest window.
    static constexpr const char* SmallLabelFont = "smalllight";
    static constexpr const char* WorldLabelFont = "ingame";

    enum Alignment {
        Centred = 0,      // row centred on the anchor, label above it
        RowLeft = 1,      // row ends at the anchor, label to its right
        RowRight = 2,     // row starts at the anchor, first button rightmost, label to its left
    };

    // `buttons`: virtual button names joined by "+" (or by "_xx_", which layout names can
    // hold), pressed together; such lists joined by "|" are alternatives, shown with the
    // joint between the inputs of one button; `label`: already localised, empty for none, each
    // "{button}" in it shown as that button's inputs (withButtonsNamed), in the named font, a
    // line feed starting a new line, the lines centred on one another.
    Indicator(SystemComponents* game, std::string buttons, std::string label, int alignment,
              InputState& input = InputState::global(), const char* labelFont = SmallLabelFont);
    Indicator(const Indicator&) = delete;
    Indicator& operator=(const Indicator&) = delete;

    // Builds the icon row and the label again (after a label change).
    void build();
    // After the owner has written position and alpha.
    void update(const UpdateRecord& record);
    // Queues everything into the batch; the caller flushes.
    void draw(ITextureBatch& batch) const;

    // The smallest rectangle holding every element's box; a zero-sized one at the position
    // for an empty row.
    fpRect iconBounds() const;
    // Where the label's text box goes: centred just above the icons, or a sixth of their
    // height right or left of them, vertically centred; inside labelRoom where it fits.
    fpVector2 labelTopLeft() const;

    void setLabel(std::string label) { m_label = std::move(label); }
    // The widest the label may stand, taken by the next build: its lines wrap at their
    // blanks within it. 0: only its line feeds break it.
    float labelWidth = 0.0f;
    const std::string& label() const { return m_label; }
    const std::vector<IndicatorElement>& elements() const { return m_elements; }
    // The row as words, for the log: each input as its cap or icon names it, the joints as
    // "+" and "/" ("Left click / J"); empty for an empty row.
    std::string rowText() const;
    const TextMeshPtr& labelMesh() const { return m_labelMesh; }
    bool gamepadMode() const { return m_gamepadMode; }
    float pulseScale() const { return m_pulseScale; }
    int alignment() const { return m_alignment; }

    float x = 0.0f;
    float y = 0.0f;
    float alpha = 1.0f;
    // Where a label that fits it is kept whole, slid sideways (the view, for a row over a
    // miner at its side); an empty one leaves the label where its row puts it.
    fpRect labelRoom;

private:
    IndicatorElement makeElement(const std::string& input, ISpriteBasicManager* icons, const Font* keyFont) const;
    IndicatorElement makeJoint(ISpriteBasicManager* icons, const Font* keyFont, bool betweenButtons) const;
    void sizeElement(IndicatorElement& element) const;
    void placeRow();
    void releaseRow();

    SystemComponents* m_game;
    InputState* m_input;
    std::string m_buttons;
    std::string m_label;
    const char* m_labelFont;
    bool m_gamepadMode = false;
    KeyFrameTextures m_keyFrame{};
    std::vector<IndicatorElement> m_elements;
    TextMeshPtr m_labelMesh;
    float m_keyPaddingX = 0.0f;
    float m_keyPaddingY = 0.0f;
    int m_alignment = Centred;
    float m_pulseScale = 1.0f;
};

// A key cap's text is the language table's line of this prefix and the input name, when
// there is one.
inline constexpr const char* KeyCapLinePrefix = "keycap_";
// The joint between two inputs of one button, when the language table has the line.
inline constexpr const char* InputJointLine = "prompt_input_or";

// Between alternatives of a prompt's list ("weapon_2|cycle_weapon": either chooses).
inline constexpr const char* AlternativeSeparator = "|";

// The text with each "{button}" replaced by the inputs a row shows for that virtual button,
// in words ("R / Mouse button 5"): a label that names a second key beside its row's.
std::string withButtonsNamed(std::string text, const InputState& input);

// The virtual button names of a prompt's list: split at "+", or at "_xx_" when that gives
// one part only; each part trimmed.
std::vector<std::string> splitButtonList(const std::string& buttons);

} // namespace zor
