/*
 * Builds the level chooser's list and buttons, and fills the list from both folders. listLevels
 * takes the .xml names from the user folder and then from the game data's Levels folder, and keeps
 * the first of each name. A double click on the selector and the OK button both lead to choose,
 * which sends the name through levelChosenEvent.
 */
#include "game/ui/frontend/DebugLevelMenu.h"

#include <algorithm>

#include "Framework/core/io/Files.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/graphics/font/Font.h"
#include "Framework/system/SystemComponents.h"

namespace zor {
namespace {

constexpr float Margin = 20.0f;
constexpr float ButtonSize = 32.0f;
constexpr const char* LevelFolder = "Levels/";

// The game starts a level only from its description in the game data folder.
bool isPlayableLevel(const std::string& name) {
    return fileExists(LevelFolder + name + ".xml", FileLocation::GameData);
}

} // namespace

DebugLevelMenu::DebugLevelMenu(SystemComponents& gameContext) : DebugMenu(gameContext) {
    const fpRect& view = layoutArea();
    // With an 800 by 600 view at the origin, the frame is 20, 20, 760, 560 and the list is 40, 22,
    // 608, 556.
    m_frame = fpRect(view.x + Margin, view.y + Margin, view.w - 2.0f * Margin, view.h - 2.0f * Margin);
    const fpRect list(m_frame.x + 20.0f, m_frame.y + 2.0f, m_frame.w * 0.8f, m_frame.h - 4.0f);
    const float rowHeight = gameContext.debugFont ? float(gameContext.debugFont->lineHeight) : 16.0f;
    selectorIndex = addSelector(list, rowHeight, {}, nullptr, [this](int, const std::string&) { choose(); });
    listLevels();

    // The buttons stand 4 units right of the list: ^ at its top, v at its bottom and OK centred
    // between them.
    const float x = list.x + list.w + 4.0f;
    const auto button = [&](const char* label, float y, std::function<void()> action) {
        m_buttons.emplace_back(label, addButton(fpRect(x, y, ButtonSize, ButtonSize), label, std::move(action)));
    };
    button("^", list.y, [this] { scrollUp(); });
    button("v", list.y + list.h - ButtonSize, [this] { scrollDown(); });
    button("OK", list.y + list.h / 2.0f - ButtonSize / 2.0f, [this] { choose(); });
    m_buttons.emplace_back("X", addButton(fpRect(m_frame.x + 1.0f, m_frame.y + 1.0f, 18.0f, 18.0f), "X",
                                          [this] { closedEvent.fireNoArgs(); }));
    addLabel(m_frame, std::string(), CompassAnchor::Centre, true);
    backgroundColor = PackedColor::fromChannels(0, 0, 0, 200);
}

DebugLevelMenu::~DebugLevelMenu() = default;

void DebugLevelMenu::listLevels() {
    std::vector<std::string> files;
    listFiles(FileLocation::User, files, "*.xml");
    listFiles(FileLocation::GameData, files, std::string(LevelFolder) + "*.xml");
    levelNames.clear();
    for (const std::string& file : files) {
        const std::string name = removeExtension(fileNameOf(file));
        if (std::find(levelNames.begin(), levelNames.end(), name) != levelNames.end()) continue;
        // A user-folder file is offered only when Levels/<name>.xml also exists in the game data.
        if (!isPlayableLevel(name)) continue;
        levelNames.push_back(name);
    }
    SelectorMenuItem& list = selector();
    list.rows = levelNames;
    list.firstRow = 0;
    list.selectedRow = -1;
}

void DebugLevelMenu::scrollBy(int rows) {
    SelectorMenuItem& list = selector();
    // firstRow stays within 0 .. lastFirstRow. The max comes last, so a list shorter than the view
    // stays at 0.
    list.firstRow = std::max(std::min(list.lastFirstRow(), list.firstRow + rows), 0);
}

void DebugLevelMenu::scrollUp() { scrollBy(-1); }

void DebugLevelMenu::scrollDown() { scrollBy(1); }

void DebugLevelMenu::choose() {
    const int row = selector().selectedRow;
    // After listLevels, selectedRow is -1, so choose does nothing until a row is picked.
    if (row >= 0 && row < int(levelNames.size())) levelChosenEvent.fire(levelNames[std::size_t(row)]);
}

int DebugLevelMenu::buttonIndex(const std::string& label) const {
    for (const auto& [text, index] : m_buttons)
        if (text == label) return index;
    return 0;
}

} // namespace zor
