/*
 * Turns the text of the session file into a GameSession and back. parseSessionText parses the XML
 * and picks the form by whether the Session element has a CurrentProfile child. The element form
 * is read slot by slot through readProfile, with each slot's totals brought into range by
 * bringSlotIntoRange and noted. The attribute form only marks the listed slots as existing. A
 * value that is missing or does not convert refuses the whole text with a reason, so no session is
 * half read; formatSessionText writes the element form, one Profile per slot.
 */
#include "game/simulation/GameSessionFile.h"

#include "Framework/core/xml/XmlTree.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zor {

namespace pt = boost::property_tree;

namespace {

// The value of a required child; nothing when it is missing or does not convert.
template <class T>
std::optional<T> required(const pt::ptree& parent, const char* key) {
    // A missing child and a child whose text does not convert both give nothing, so callers cannot
    // tell them apart; that is why every refusal says "is missing or does not convert".
    const auto child = parent.get_child_optional(key);
    if (!child) return std::nullopt;
    const boost::optional<T> value = child->get_value_optional<T>();
    return value ? std::optional<T>(*value) : std::nullopt;
}

// The value of an optional child: 0 when it is missing, nothing when it does not convert.
std::optional<std::int32_t> countOrZero(const pt::ptree& parent, const char* key) {
    // Example: with no TotalOrbs child the count is 0, while "<TotalOrbs>abc</TotalOrbs>" gives
    // nothing and readProfile refuses the slot.
    return parent.get_child_optional(key) ? required<std::int32_t>(parent, key) : std::optional<std::int32_t>(0);
}

// The totals play adds to, brought into their ranges. The deepest point goes to the claims
// screen, so it is held to the depths play reaches.
void bringSlotIntoRange(GameSession::ProfileSlot& slot, std::size_t index, RangeNotes* notes) {
    // The names passed to bringIntoRange carry the slot index, as in "slot 2 MaxDepth", so each
    // note points at its slot.
    const std::string slotName = "slot " + std::to_string(index) + " ";
    bringIntoRange(slot.timePlayed, 0.0, GameSession::MaxTimePlayed, slotName + "TimePlayed", notes);
    bringIntoRange(slot.maxDepth, 0, GameSession::MaxDepth, slotName + "MaxDepth", notes);
    bringIntoRange(slot.totalExperience, -MaxAmount, MaxAmount, slotName + "TotalExperience", notes);
    bringIntoRange(slot.totalOrbs, -MaxAmount, MaxAmount, slotName + "TotalOrbs", notes);
    bringIntoRange(slot.deaths, -MaxAmount, MaxAmount, slotName + "NrDeaths", notes);
}

// Why a text is no session, for the warning of the file refused.
const char* const DoesNotConvert = " is missing or does not convert";

// All seven values are read before any check, and the chain below names the first failure in its
// own order, Exists first, so a profile with several faults reports only one.
std::optional<GameSession::ProfileSlot> readProfile(const pt::ptree& profile, std::string& refusal) {
    const auto exists = required<bool>(profile, "Exists");
    const auto finished = required<bool>(profile, "Finished");
    const auto timePlayed = required<double>(profile, "TimePlayed");
    const auto maxDepth = required<std::int32_t>(profile, "MaxDepth");
    const auto totalExperience = countOrZero(profile, "TotalExperience");
    const auto totalOrbs = countOrZero(profile, "TotalOrbs");
    const auto deaths = countOrZero(profile, "NrDeaths");
    const char* const fault = !exists            ? "Exists"
                              : !finished        ? "Finished"
                              : !timePlayed      ? "TimePlayed"
                              : !maxDepth        ? "MaxDepth"
                              : !totalExperience ? "TotalExperience"
                              : !totalOrbs       ? "TotalOrbs"
                              : !deaths          ? "NrDeaths"
                                                 : nullptr;
    if (fault) {
        refusal = std::string(fault) + DoesNotConvert;
        return std::nullopt;
    }
    // The values follow ProfileSlot's field order, which aggregate initialisation depends on.
    return GameSession::ProfileSlot{*exists, *finished, *timePlayed, *maxDepth, *totalExperience, *totalOrbs, *deaths};
}

// Every child of Profiles other than the attribute node counts as the next slot, whatever its tag;
// with fewer than three, the later slots stay cleared (all zero).
std::optional<GameSession> readElementForm(const pt::ptree& root, RangeNotes* notes, std::string& refusal) {
    const auto current = required<std::int32_t>(root, "CurrentProfile");
    const auto profiles = root.get_child_optional("Profiles");
    if (!current || !profiles) {
        refusal = std::string(current ? "Profiles" : "CurrentProfile") + DoesNotConvert;
        return std::nullopt;
    }
    GameSession session;
    std::size_t slot = 0;
    for (const auto& [tag, profile] : *profiles) {
        // Only the first three profiles are read; the rest are ignored.
        if (slot == session.profiles.size()) break;
        // Attributes of "Profiles" are no profile.
        if (tag == "<xmlattr>") continue;
        std::string fault;
        auto read = readProfile(profile, fault);
        if (!read) {
            refusal = "the profile of slot " + std::to_string(slot) + ": " + fault;
            return std::nullopt;
        }
        bringSlotIntoRange(*read, slot, notes);
        session.profiles[slot++] = *read;
    }
    // Example: CurrentProfile 5 or -1 becomes 0, and the note below records the value that was
    // replaced.
    session.currentProfile = *current >= 0 && *current < GameSession::ProfileCount ? *current : 0;
    if (session.currentProfile != *current && notes)
        notes->push_back("CurrentProfile " + std::to_string(*current) + " names no slot; slot 0 is taken");
    return session;
}

// The older form is stricter: a current slot outside 0 to 2 refuses the text rather than becoming
// 0. Each Profile only marks its slot as existing, so repeating a slot is harmless, and every
// total stays zero.
std::optional<GameSession> readAttributeForm(const pt::ptree& root, std::string& refusal) {
    const auto inRange = [](const boost::optional<std::int32_t>& slot) {
        return slot && *slot >= 0 && *slot < GameSession::ProfileCount;
    };
    const auto refuse = [&refusal](const std::string& attribute) {
        refusal = attribute + " is missing or names none of the slots 0 to " +
                  std::to_string(GameSession::ProfileCount - 1);
        return std::nullopt;
    };
    // Nothing is returned both when the attribute is missing and when it is not an integer;
    // inRange then refuses either case.
    const auto current = root.get_optional<std::int32_t>("<xmlattr>.CurrentProfile");
    if (!inRange(current)) return refuse("CurrentProfile");
    GameSession session;
    session.currentProfile = *current;
    for (const auto& [tag, child] : root) {
        if (tag != "Profile") continue;
        const auto slot = child.get_optional<std::int32_t>("<xmlattr>.Slot");
        if (!inRange(slot)) return refuse("a Profile's Slot");
        session.profiles[std::size_t(*slot)].exists = true;
    }
    return session;
}

} // namespace

std::optional<GameSession> parseSessionText(const char* text, std::size_t size, RangeNotes* notes,
                                            std::string* refusal) {
    // The reason is stored only when the caller passed somewhere to put it.
    const auto refuse = [refusal](std::string reason) {
        if (refusal) *refusal = std::move(reason);
        return std::nullopt;
    };
    pt::ptree tree;
    try {
        // A ptree_error raised while parsing becomes the refusal, carrying the parser's message.
        parseXmlTree(std::string_view(text, size), tree, "session.xml", FileLocation::User);
    } catch (const pt::ptree_error& error) {
        return refuse(error.what());
    }
    const auto root = tree.get_child_optional("Session");
    if (!root) return refuse("its document element is no Session");
    RangeNotes readNotes;
    std::string fault;
    // The form is chosen by whether a CurrentProfile child element is present; without one, the
    // text is read as the attribute form and is refused there if that attribute is missing too.
    std::optional<GameSession> session = root->get_child_optional("CurrentProfile")
                                             ? readElementForm(*root, &readNotes, fault)
                                             : readAttributeForm(*root, fault);
    if (!session) return refuse(fault);
    // Notes are collected locally and handed over only on success, so a refused text leaves the
    // caller's notes untouched.
    if (notes) *notes = std::move(readNotes);
    return session;
}

// The current slot is written as held, without a range check; slots are written in array order,
// slot 0 first, which is the order readElementForm assigns them back.
std::string formatSessionText(const GameSession& session) {
    pt::ptree tree;
    pt::ptree& root = tree.add_child("Session", pt::ptree());
    root.put("CurrentProfile", session.currentProfile);
    pt::ptree& profiles = root.add_child("Profiles", pt::ptree());
    for (const GameSession::ProfileSlot& slot : session.profiles) {
        pt::ptree& profile = profiles.add_child("Profile", pt::ptree());
        profile.put("Exists", slot.exists);
        profile.put("Finished", slot.finished);
        // The reader takes no "nan" or "inf" (it would move the session aside) and warns of a
        // time past its range.
        profile.put("TimePlayed",
                    std::isfinite(slot.timePlayed) ? std::clamp(slot.timePlayed, 0.0, GameSession::MaxTimePlayed) : 0.0);
        profile.put("MaxDepth", slot.maxDepth);
        profile.put("TotalExperience", slot.totalExperience);
        profile.put("TotalOrbs", slot.totalOrbs);
        profile.put("NrDeaths", slot.deaths);
    }
    std::ostringstream text;
    // Indents with two spaces and declares utf-8 in the XML declaration.
    pt::write_xml(text, tree, pt::xml_writer_make_settings<std::string>(' ', 2, "utf-8"));
    return text.str();
}

} // namespace zor
