#pragma once
// The text of every line the game shows, in the current language. Each language is one
// table "<folder>/<code>.csv" in the game data folder (see LanguageTable.h). The language
// is chosen from the setting "Language.Custom", then the user's interface language, then
// the setting "Language.Fallback". After init, a change of "Language.Custom" (the command
// line's or the console's set) makes its language current, as the languages screen does;
// a code without a usable table is refused with a warning naming it, as the set command
// refuses a value its setting cannot hold: the language and the setting keep what they
// held, so the refused code is never saved. The empty code follows the user's interface
// language again, then the fallback.

#include "Framework/core/AbstractSingleton.h"
#include "Framework/core/events/EventList.h"
#include "Framework/core/localization/LanguageTable.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace zor {

struct OptionalSettingValue;

class LocalizationHandler : public AbstractSingleton<LocalizationHandler> {
public:
    LocalizationHandler();

    // Stores the table folder and loads the first language whose table loads: the chosen
    // one ("Language.Custom"; a warning names its table and why when it does not load, also
    // when it is gone), the system's, the fallback. Throws CheckReleaseError "Default
    // language file not present: <path>: <why>" when the fallback's table is not there (no
    // such file or folder, no language code), and "Could not read language table <path>:
    // <why>" when it cannot be read (a link that leads nowhere, an empty file, a folder, a
    // named pipe, a device, a file too large) or is refused.
    void init(const std::string& folder);

    // Loads the code's table and makes it current. Asking for the current language reads
    // nothing; the empty code is never a language. A code with a region ("en-GB") falls back
    // to its language ("en"). Only short codes of letters, "-" and "_" are accepted: the
    // code becomes part of a path. A table is refused when it is no UTF-8 text (a byte-order
    // mark of UTF-16 or UTF-32, a zero byte, malformed UTF-8) or holds no line, and so is
    // a file that cannot be read (empty, a folder, a named pipe, a device, too large): a
    // warning names the file and why. A language without a table is no fault and is not
    // told. False, keeping the current table, when no table was loaded.
    bool setLanguage(const std::string& code);
    // setLanguage for a language the player chose: a table that is not there is no less a
    // fault than one that cannot be read, and is told the same way.
    bool chooseLanguage(const std::string& code);

    // The line's text, or "!LINE MISSING!".
    const std::string& getLine(const std::string& id) const;
    // The line's text, or null.
    const std::string* findLine(const std::string& id) const;

    std::string fallbackLanguage() const;
    // The code of the user's interface language when the game has it, else the fallback.
    std::string uiLanguage() const;

    const std::string& currentLanguage() const { return m_currentLanguage; }
    // Counts the tables made current in the process: a text read while the count was
    // different may be in another language. Screens compare it to re-read their texts.
    static std::uint32_t languageChanges() { return s_languageChanges.load(std::memory_order_acquire); }
    // Whether an overlong text line may be broken only at blanks (every language but "ja").
    bool breaksAtSpaces() const { return m_breaksAtSpaces; }

private:
    // Why a language's table was not loaded.
    struct TableProblem {
        std::string where;  // the table's path, or the code when it names no file
        std::string why;
        bool missing = false;  // nothing is there to load
        bool refused = false;  // the file was read, and its content is no table
    };

    // setLanguage without the warning.
    bool load(const std::string& code, TableProblem& problem);
    static void warnNotUsed(const TableProblem& problem);
    void followCustomLanguage(const OptionalSettingValue& previous);

    LanguageTable m_table;
    std::string m_currentLanguage;
    std::string m_folder;
    bool m_breaksAtSpaces = true;
    EventConnection m_settingConnection;
    inline static std::atomic<std::uint32_t> s_languageChanges{0};
};

// The language part of a locale name ("sv_SE.UTF-8" -> "sv") when it is one of the
// languages the game knows; empty otherwise.
std::string knownLanguageOfLocale(const std::string& locale);
// Whether a language code may become part of a file name: 1 to 16 ASCII letters, "-"
// and "_", so that no code reaches outside the language folder.
bool isAcceptedCode(const std::string& code);

} // namespace zor
