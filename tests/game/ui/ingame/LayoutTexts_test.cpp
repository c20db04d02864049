// Every label of the shipped layouts can show its text: its box holds a line of its font
// (also where the game shrinks the box's parent), and a line the layout names fits the box
// whole, wrapped, in every language. A box one line too small shows nothing at all, and a
// German word wider than its button is cut.

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Framework/core/localization/LocalizedFormat.h"
#include "Framework/core/math/Anchor.h"
#include "Framework/graphics/font/Font.h"
#include "Framework/graphics/sprite/SpriteDefinition.h"
#include "Framework/graphics/sprite/SpriteSet.h"
#include "Framework/graphics/text/TextMesh.h"
#include "game/ui/ingame/InventoryMapUI.h"
#include "tests/game/ui/ScreenFixture.h"

namespace zor {
namespace {

struct LayoutLabel {
    std::string where;  // "<set>;<parent>;<label>"
    const Font* font = nullptr;
    CompassAnchor anchor = CompassAnchor::Centre;
    std::string lineId;
    float width = 0.0f;
    float height = 0.0f;
};

// The smallest scale the game gives a layout node's labels (the inventory bar zooms out).
float smallestScale(const std::string& parent) {
    return parent == "inventory_bar" || parent == "inventory_slot" ? InventoryMapUI::SmallZoom : 1.0f;
}

std::vector<std::string> nameParameters(const std::string& name) {
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t next = name.find("__", at);
        pieces.push_back(name.substr(at, next == std::string::npos ? next : next - at));
        at = next == std::string::npos ? next : next + 2;
    }
    return pieces;
}

class LayoutTexts : public test::ScreenFixture {
protected:
    std::vector<LayoutLabel> labelsOf(const char* folder) {
        std::vector<LayoutLabel> labels;
        SpriteManager set(folder);
        for (const auto& definition : set.spriteSet().definitions)
            for (const SpriteNodeDefinition* node : definition->children) {
                const std::vector<std::string> pieces = nameParameters(node->name);
                if (node->name.rfind("label_", 0) != 0 || pieces.size() < 2 || pieces[1].empty()) continue;
                LayoutLabel label;
                label.where = std::string(folder) + ";" + definition->name + ";" + node->name;
                const auto font = fonts->find(pieces[1]);
                label.font = font == fonts->end() ? nullptr : font->second.get();
                if (pieces.size() > 2) label.anchor = parseAnchor(pieces[2]);
                if (pieces.size() > 3) label.lineId = pieces[3];
                if (node->definition)
                    for (const SpriteShape& shape : node->definition->shapes) {
                        if (shape.name != "bounds" || shape.coordinates.size() < 4) continue;
                        float left = shape.coordinates[0], right = left, top = shape.coordinates[1], bottom = top;
                        for (std::size_t i = 0; i + 1 < shape.coordinates.size(); i += 2) {
                            left = std::min(left, shape.coordinates[i]), right = std::max(right, shape.coordinates[i]);
                            top = std::min(top, shape.coordinates[i + 1]), bottom = std::max(bottom, shape.coordinates[i + 1]);
                        }
                        const float scale = smallestScale(definition->name);
                        label.width = (right - left) * node->scaleX * scale;
                        label.height = (bottom - top) * node->scaleY * scale;
                    }
                labels.push_back(label);
            }
        return labels;
    }
};

TEST_F(LayoutTexts, EveryLabelBoxHoldsALineOfItsFont) {
    int checked = 0;
    for (const char* folder : {"Menus/menus", "Sprites/ui"})
        for (const LayoutLabel& label : labelsOf(folder)) {
            ASSERT_NE(label.font, nullptr) << label.where;
            EXPECT_GE(label.height, float(label.font->lineHeight))
                << label.where << ": a box " << label.height << " high shows no line of a font "
                << label.font->lineHeight << " high";
            ++checked;
        }
    EXPECT_GT(checked, 60);
}

TEST_F(LayoutTexts, EveryLineALayoutNamesFitsItsBoxInEveryLanguage) {
    std::vector<LayoutLabel> labels = labelsOf("Menus/menus");
    for (const LayoutLabel& label : labelsOf("Sprites/ui")) labels.push_back(label);
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(localization->setLanguage(language));
        for (const LayoutLabel& label : labels) {
            if (label.lineId.empty() || !label.font) continue;
            const std::string& text = localization->getLine(label.lineId);
            std::string rest;
            const TextMeshPtr mesh = Font::buildWrappedText(&rest, *label.font, text,
                                                            {0.0f, 0.0f, label.width, label.height}, label.anchor, 0);
            EXPECT_TRUE(rest.empty()) << label.where << ": \"" << rest << "\" of \"" << text << "\" is left over";
            EXPECT_LE(mesh->bounds.w, label.width + 0.5f) << label.where << ": \"" << text << "\" is wider than its box";
        }
    }
}

// A label the code fills with a line of its own choosing (the note under the language flags
// that a table is missing) holds that line whole, wrapped, in every language: cut, it
// stopped at "missing or cannot".
TEST_F(LayoutTexts, EveryLineTheCodePutsIntoALabelFitsItsBoxInEveryLanguage) {
    struct Filled {
        const char* where;  // in either set: "<parent>;<label>__"
        const char* lineId;
    };
    const Filled filled[] = {{"ui_language;label_problem__", "ui_language_missing"}};
    std::vector<LayoutLabel> labels = labelsOf("Menus/menus");
    for (const LayoutLabel& label : labelsOf("Sprites/ui")) labels.push_back(label);
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(localization->setLanguage(language));
        for (const Filled& fill : filled) {
            const std::string& text = localization->getLine(fill.lineId);
            int found = 0;
            for (const LayoutLabel& label : labels) {
                if (label.where.find(std::string(";") + fill.where) == std::string::npos || !label.font) continue;
                ++found;
                std::string rest;
                const TextMeshPtr mesh = Font::buildWrappedText(&rest, *label.font, text,
                                                                {0.0f, 0.0f, label.width, label.height}, label.anchor, 0);
                EXPECT_TRUE(rest.empty()) << label.where << ": \"" << rest << "\" of \"" << text << "\" is left over";
                EXPECT_LE(mesh->bounds.w, label.width + 0.5f) << label.where << ": \"" << text << "\" is too wide";
            }
            EXPECT_GT(found, 0) << "no label " << fill.where;
        }
    }
}

// A quest's line is the quest banner's header, the one line its box holds: a quest line
// that wrapped would not show at all. It is the current goal's line in the pause menu and
// over the opened inventory bar's map too, under which a money goal's progress stands.
TEST_F(LayoutTexts, EveryQuestLineFitsTheQuestBannerAndTheGoalsInEveryLanguage) {
    std::vector<std::string> questLines;
    std::ifstream table("BundlePC/Language/en.csv");
    for (std::string line; std::getline(table, line);)
        if (line.rfind("quest_", 0) == 0) questLines.push_back(line.substr(0, line.find('\t')));
    ASSERT_GE(questLines.size(), 10u);
    const std::vector<LayoutLabel> labels = labelsOf("Sprites/ui");
    const auto box = [&](const std::string& where) -> const LayoutLabel* {
        const auto found = std::find_if(labels.begin(), labels.end(),
                                        [&](const LayoutLabel& label) { return label.where.rfind(where, 0) == 0; });
        return found == labels.end() || !found->font ? nullptr : &*found;
    };
    struct Box {
        const char* where;
        bool progress;  // shows a money goal's progress
    };
    const Box boxes[] = {{"Sprites/ui;banner_quest;label_header", false},
                         {"Sprites/ui;pause_goal;label_goal__", false},
                         {"Sprites/ui;pause_goal;label_goal_progress", true},
                         {"Sprites/ui;inventory_goal;label_goal__", false},
                         {"Sprites/ui;inventory_goal;label_goal_progress", true}};
    for (const char* language : {"en", "de"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(localization->setLanguage(language));
        std::vector<std::string> quests;
        for (const std::string& id : questLines) quests.push_back(localization->getLine(id));
        // The most a goal asks and a player holds, as the game writes them.
        const std::vector<std::string> progress = {
            (LocalizedFormat("goal_money_progress") % "$9999999" % "$9999999").str()};
        for (const Box& shown : boxes) {
            const LayoutLabel* label = box(shown.where);
            ASSERT_NE(label, nullptr) << shown.where;
            for (const std::string& text : shown.progress ? progress : quests) {
                std::string rest;
                const TextMeshPtr mesh = Font::buildWrappedText(&rest, *label->font, text,
                                                                {0.0f, 0.0f, label->width, label->height}, label->anchor, 0);
                EXPECT_TRUE(rest.empty()) << shown.where << ": \"" << rest << "\" of \"" << text << "\" is left over";
                EXPECT_LE(mesh->bounds.w, label->width + 0.5f) << shown.where << ": \"" << text << "\" is too wide";
            }
        }
    }
}

} // namespace
} // namespace zor
