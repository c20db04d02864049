#include "Framework/core/localization/LocalizationHandler.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/core/text/TextUtils.h"

#include <cstdlib>
#include <vector>

namespace zor {

namespace {

constexpr std::size_t kInitialBuckets = 11;
constexpr std::size_t kLongestCode = 16;
const char* const CustomLanguageKey = "Language.Custom";

// The locale that names the messages language, in the precedence the C library uses.
std::string messagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

const char* const LogSource = "Localization";

// Why the text is no language table, or an empty text; a table it is goes into `table`. The
// text is read as UTF-8, as the XML files are: another encoding read as such gave a table
// of no line, and the game showed "!LINE MISSING!" for every text without a word.
std::string tableRefusal(std::string_view text, LanguageTable& table) {
    if (const auto refused = refusedEncoding(text))
        return refused->reason + " is not allowed (language tables are read as UTF-8) at offset " +
               std::to_string(refused->offset);
    if (const std::size_t malformed = firstMalformedUtf8(text); malformed != std::string_view::npos)
        return "malformed UTF-8 at offset " + std::to_string(malformed);
    readLanguageTable(splitLines(text), table);
    if (table.empty()) return "it holds no line";
    return {};
}

} // namespace

bool isAcceptedCode(const std::string& code) {
    if (code.empty() || code.size() > kLongestCode) return false;
    for (const char c : code) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && c != '-' && c != '_') return false;
    }
    return true;
}

std::string knownLanguageOfLocale(const std::string& locale) {
    static const char* const known[] = {"de", "en", "es", "fr", "it", "ja", "ru", "sv"};
    const std::string language = locale.substr(0, locale.find_first_of("_-.@"));
    for (const char* code : known)
        if (language == code) return language;
    return {};
}

LocalizationHandler::LocalizationHandler() : m_table(kInitialBuckets) { m_table.max_load_factor(1.0f); }

void LocalizationHandler::init(const std::string& folder) {
    m_folder = folder;
    SettingsHandler& settings = SettingsHandler::instance();
    m_settingConnection = settings.settingsChanged().connect(
        this, [](LocalizationHandler* self, const std::string& key, const OptionalSettingValue& previous,
                 const SettingsHandler::Setting&) {
            if (key == CustomLanguageKey) self->followCustomLanguage(previous);
        });
    const std::string custom = settings.getString(CustomLanguageKey);
    if (!custom.empty() && setLanguage(custom)) return;
    const std::string fallback = fallbackLanguage();
    const std::string system = uiLanguage();
    if (system != fallback && setLanguage(system)) return;
    // Without the default table every text would read "!LINE MISSING!": as fatal as broken game data.
    std::string refusal;
    if (load(fallback, refusal)) return;
    throw CheckReleaseError(refusal.empty() ? "Default language file not present"
                                            : "Could not read language table " + refusal);
}

bool LocalizationHandler::setLanguage(const std::string& code) {
    // An empty current language means no table yet: asking for "" must not pass for one.
    if (!m_currentLanguage.empty() && code == m_currentLanguage) return true;
    std::string refusal;
    if (load(code, refusal)) return true;
    if (!refusal.empty()) LogHandler::log(LogHandler::Warning, LogSource, "The language table " + refusal + " is not used");
    return false;
}

void LocalizationHandler::followCustomLanguage(const OptionalSettingValue& previous) {
    SettingsHandler& settings = SettingsHandler::instance();
    const std::string custom = settings.getString(CustomLanguageKey);
    if (custom.empty() ? setLanguage(uiLanguage()) || setLanguage(fallbackLanguage()) : setLanguage(custom)) return;
    const SettingValue kept = previous.isSet ? previous.value : settings.setting(CustomLanguageKey).DefaultValue.value;
    settings.correctValue(CustomLanguageKey, kept);
    LogHandler::log(LogHandler::Warning, LogSource,
                    std::string(CustomLanguageKey) + " '" + escapeWithinLine(custom) +
                        "' names no language the game has a table for; it keeps '" +
                        escapeWithinLine(settingTextForm(kept)) + "' and the game stays in '" + m_currentLanguage +
                        "'");
}

bool LocalizationHandler::load(const std::string& code, std::string& refusal) {
    if (!isAcceptedCode(code)) return false;
    const std::string path = joinPath(m_folder, code) + ".csv";
    std::string text;
    if (readText(path, text) > 0) {
        LanguageTable table(kInitialBuckets);
        table.max_load_factor(1.0f);
        const std::string why = tableRefusal(text, table);
        if (!why.empty()) {
            refusal = resolvePath(path, FileLocation::GameData) + ": " + why;
            return false;
        }
        m_table.swap(table);
        m_currentLanguage = code;
        m_breaksAtSpaces = code != "ja";
        s_languageChanges.fetch_add(1, std::memory_order_acq_rel);
        return true;
    }
    const std::size_t dash = code.find('-');
    return dash != std::string::npos && dash > 0 && load(code.substr(0, dash), refusal);
}

const std::string* LocalizationHandler::findLine(const std::string& id) const {
    const auto found = m_table.find(id);
    return found == m_table.end() ? nullptr : &found->second;
}

const std::string& LocalizationHandler::getLine(const std::string& id) const {
    static const std::string missing = "!LINE MISSING!";
    const std::string* line = findLine(id);
    return line ? *line : missing;
}

std::string LocalizationHandler::fallbackLanguage() const {
    return SettingsHandler::instance().getString("Language.Fallback");
}

std::string LocalizationHandler::uiLanguage() const {
    const std::string code = knownLanguageOfLocale(messagesLocale());
    return code.empty() ? fallbackLanguage() : code;
}

} // namespace zor
