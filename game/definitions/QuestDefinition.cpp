/*
 * Reads quest definitions from pugixml elements and exposes the quest registry by name and by
 * position. read takes required keys strictly and optional ones with the current value as
 * fallback. Whether the goal's "Value" is parsed as a number or kept as text depends on the goal
 * type parsed just before it. questIndexByName gives positions into the same vector questByIndex
 * reads.
 */
#include "game/definitions/QuestDefinition.h"

#include <boost/lexical_cast.hpp>

#include "game/definitions/DefinitionLoader.h"
#include "Framework/core/xml/XmlValues.h"

namespace zor {

template class DefinitionRegistry<QuestDefinition>;

// A name's position in the array is its enum value, so the array must follow the enum order:
// "ReachLevel" at position 2 gives ReachLevel (2).
QuestGoalType parseQuestGoalType(const std::string& name) {
    static const char* const names[] = {"Scripted", "TalkTo", "ReachLevel", "HaveUpgrade", "HaveGold", "BackpackValue"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (name == names[i])
            return static_cast<QuestGoalType>(i);
    return QuestGoalType::Unknown;
}

void QuestDefinition::read(const pugi::xml_node& element) {
    name = requireXmlChildText(element, "Name");
    descriptionStringId = xmlChildString(element, "DescriptionStringId", descriptionStringId);
    offeredStringId = xmlChildString(element, "OfferedStringId", offeredStringId);
    requiresPrerequisite = xmlChildBool(element, "RequirePrerequisite", requiresPrerequisite);
    // A missing "Conversations" child gives a null node with no children, so the loop simply does
    // nothing.
    for (const pugi::xml_node conversation : element.child("Conversations").children()) {
        if (conversation.type() != pugi::node_element)
            continue;
        // The name is read into a local first. Function arguments have no fixed evaluation order,
        // so this makes a missing "Name" reported before a missing "NPC".
        std::string conversationName = requireXmlAttributeText(conversation, "Name");
        // emplace does not overwrite, so a character listed twice, or already given a conversation
        // by the template, keeps its first entry.
        conversations.emplace(requireXmlAttributeText(conversation, "NPC"), std::move(conversationName));
    }

    // A missing "Goal" is reported as its missing "Type" on an empty path.
    const pugi::xml_node goal = element.child("Goal");
    goalType = parseQuestGoalType(requireXmlAttributeText(goal, "Type"));
    // Only the two money goals need a numeric Value. Every other type keeps Value as optional
    // text.
    if (goalType == QuestGoalType::HaveGold || goalType == QuestGoalType::BackpackValue)
        goalAmount = parseLenientFloat(requireXmlAttribute(goal, "Value").value());
    else
        goalValue = xmlAttributeString(goal, "Value", goalValue);
    goalTime = xmlAttributeFloat(goal, "Time", goalTime);

    // Without a "Marker" child every marker field keeps its current value.
    if (const pugi::xml_node marker = element.child("Marker")) {
        markerLevel = requireXmlAttributeText(marker, "Level");
        if (const pugi::xml_attribute disable = marker.attribute("DisableInSubCaves"))
            markerDisabledInSubCaves = boost::lexical_cast<bool>(std::string(disable.value()));
        // Precedence is NPC, then Shape, then Resource. A marker with none of them marks its level
        // alone.
        if (const pugi::xml_attribute npc = marker.attribute("NPC")) {
            markerKind = QuestMarkerKind::Npc;
            markerTarget = npc.value();
        } else if (const pugi::xml_attribute shape = marker.attribute("Shape")) {
            markerKind = QuestMarkerKind::Shape;
            markerTarget = shape.value();
        } else if (const pugi::xml_attribute resource = marker.attribute("Resource")) {
            markerKind = QuestMarkerKind::Resource;
            markerTarget = resource.value();
        } else {
            markerKind = QuestMarkerKind::Level;
        }
    }
}

DefinitionRegistry<QuestDefinition>& questRegistry() {
    static DefinitionRegistry<QuestDefinition> registry("QuestDefinitions", "Quest", "Name");
    return registry;
}

bool hasQuest(const std::string& name) { return questRegistry().contains(name); }

int questIndexByName(const std::string& name) { return questRegistry().indexOf(name); }

// at() checks the range: a negative index converts to a huge size and throws as well.
QuestDefinition& questByIndex(int index) { return *questRegistry().definitions().at(static_cast<std::size_t>(index)); }

} // namespace zor
