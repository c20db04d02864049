#include "Framework/system/StartUp.h"

#include "Framework/core/Errors.h"
#include "Framework/core/debug/DebugFlags.h"
#include "Framework/core/events/SystemEvents.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/localization/LocalizedFileName.h"
#include "Framework/core/log/LogHandler.h"
#include "Framework/core/text/TextUtils.h"
#include "Framework/graphics/batch/VertexBufferPool.h"
#include "Framework/graphics/render/Renderer.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/platform/CrashHandler.h"
#include "Framework/platform/Debugger.h"
#include "Framework/platform/QuitSignals.h"
#include "Framework/platform/UserFolderLock.h"
#include "Framework/store/StoreService.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/DebugCommand.h"
#include "Framework/system/SettingsSetUp.h"
#include "Framework/system/SystemCore.h"
#include "Framework/system/SystemHandlers.h"
#include "Framework/system/Window.h"

#include <filesystem>
#include <string>

namespace zor {

namespace {

const char* const GameDataFolder = "BundlePC";

// The game data folder: in the working folder, else beside the program, so the game also
// starts from elsewhere (a desktop launcher, another shell folder).
std::string findGameDataFolder() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (fs::is_directory(GameDataFolder, ignored)) return GameDataFolder;
    const fs::path programFolder = fs::read_symlink("/proc/self/exe", ignored).parent_path();
    if (!programFolder.empty() && fs::is_directory(programFolder / GameDataFolder, ignored))
        return (programFolder / GameDataFolder).string();
    const std::string besideProgram =
        programFolder.empty() ? std::string("(unknown)") : escapeWithinLine(programFolder.string());
    throw MainError(std::string("The game data folder ") + GameDataFolder + " was found neither in the working folder " +
                    escapeWithinLine(fs::current_path(ignored).string()) + " nor beside the program in " +
                    besideProgram + ".");
}

// Before anything of the user folder is read: a second game on the folder would save over
// the first one's progress (and it over the second's), so it ends at once, saying why. A
// folder that cannot be locked at all is no reason to keep the player out.
void holdUserFolder() {
    std::string folder = resolvePath("", FileLocation::User);
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const UserFolderLock lock = lockUserFolder(folder);
    // Told as the other user files set aside are.
    for (const UserFolderLock::SetAside& aside : lock.setAside)
        LogHandler::log(LogHandler::Warning, "Files",
                        escapeWithinLine(folder + "/" + aside.from) + " " + aside.reason + "; it was moved aside as " +
                            aside.name);
    if (!lock.keptInPlace.empty())
        LogHandler::log(LogHandler::Warning, "Files",
                        escapeWithinLine(folder + "/" + UserFolderLockName) + " " + lock.keptInPlace +
                            "; the lock is taken on " + UserFolderSpareLockName + " instead");
    if (lock.outcome == UserFolderLock::HeldByOther)
        throw MainError("Another game" +
                        (lock.holder > 0 ? " (process " + std::to_string(lock.holder) + ")" : std::string()) +
                        " is running on the user folder " + escapeWithinLine(folder) +
                        "; this one ends, so that neither saves over the other's progress.");
    if (lock.outcome == UserFolderLock::Unavailable)
        LogHandler::log(LogHandler::Warning, "Files",
                        "The user folder cannot be locked (" + lock.path + ": " + lock.cause +
                            "): a second game started on it would not be stopped");
}

} // namespace

[[noreturn]] void raiseLoadError(const std::string& text) {
    throw MainError("Error while loading: " + escapeWithinLine(text) + "\n\nPlease verify game cache integrity.");
}

void requestQuit() { appState().quit = true; }

void startUp() {
    installQuitSignalHandlers();
    storeInit();
    // An attached debugger should stop at a fault itself.
    if (!isDebuggerAttached()) installCrashTranslator();
    setLoadErrorHandler(&raiseLoadError);
    setQuitHandler(&requestQuit);
    // The log and the system events live until the process ends.
    if (!LogHandler::exists()) new LogHandler();
    if (!SystemEvents::exists()) new SystemEvents();
    initFileSystem(findGameDataFolder());
    holdUserFolder();
    setCrashFileFolder(resolvePath("", FileLocation::User));
    setUpSettings();
    createWindow();
    checkOpenGLSupport();
    Screen::initViewports();
    textureScale = AssetScale;
    textureMapScale = AssetScale;
    setLocalizedFileSuffix("");
    applyScreenSettings(true);
    initSystem();
    // Every buffer waiting out the frames is driver memory; on Mesa's CPU rasterizers
    // (process memory there) nothing reads it after its draw, so it waits one frame.
    VertexBufferPool::init(readsVerticesAtDraw() ? 1 : VertexBufferPool::MappedFramesBeforeReuse);
    coreDebugFlags();
    registerDebugCommand();
}

} // namespace zor
