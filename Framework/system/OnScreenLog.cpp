/*
 * Adds and removes a log sink that copies each log line into the debug drawing's screen layer,
 * coloured and timed by its level. An error line on the main thread also becomes the error menu's
 * text and switches to that menu at once. The sink's id, kept in the application state, tags the
 * lines it shows, so removing the sink also expires them.
 */
#include "Framework/system/OnScreenLog.h"

#include "Framework/core/text/TextUtils.h"
#include "Framework/graphics/debug/DebugDraw.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/system/ApplicationState.h"
#include "Framework/system/surface/StateMachine.h"

#include <thread>

namespace zor {

namespace {

// The on-screen log's sink number; it takes lines of every level.
constexpr std::int32_t OnScreenSinkNumber = 23;

} // namespace

void setOnScreenLog(bool on) {
    ApplicationState& app = appState();
    // Without a log handler nothing changes, and the stored id stays as it was.
    if (!LogHandler::exists()) return;
    if (on) {
        app.onScreenLogId = LogHandler::instance().addSink(&onScreenLogSink, OnScreenSinkNumber, LogHandler::Verbose, "%1%");
    } else {
        LogHandler::instance().removeSink(app.onScreenLogId);
        // Lines were tagged with the sink id, so this clears the lines this sink put on screen.
        if (DebugDraw::exists()) DebugDraw::instance().screenLayer.expireLog(std::uintptr_t(app.onScreenLogId));
        app.onScreenLogId = 0;
    }
}

void onScreenLogSink(const std::string& line, LogHandler::LevelType level) {
    // White for 10 s, warnings yellow for 60 s, errors red for 1000 s.
    PackedColor color = colorWhite();
    float seconds = 10.0f;
    if (LogHandler::isWarning(level)) {
        color = PackedColor::fromChannels(255, 255, 0, 255);
        seconds = 60.0f;
    } else if (LogHandler::isError(level)) {
        color = PackedColor::fromChannels(255, 0, 0, 255);
        seconds = 1000.0f;
    }
    addOnScreenLogLine(line, std::uintptr_t(appState().onScreenLogId), seconds, color);
    // Only on the main thread, because the application state and the state request belong to it.
    // Errors from other threads are shown but switch nothing.
    if (LogHandler::isError(level) && std::this_thread::get_id() == appState().mainThreadId) {
        appState().lastErrorLine = shownLogLine(line);
        requestState({RequestStateAtOnce, StateErrorMenu});
    }
}

void addOnScreenLogLine(const std::string& line, std::uintptr_t logId, float seconds, const PackedColor& color) {
    if (!DebugDraw::exists()) return;
    fpRect box(0.0f, 50.0f, 0.0f, 0.0f);
    const std::vector<Screen::Viewport>& viewports = Screen::viewports();
    if (!viewports.empty()) {
        // The box starts 50 virtual units down and its height loses those 50. Without viewports it
        // keeps zero width and height.
        const Screen::Viewport& last = viewports[viewports.size() >= 2 ? 1 : 0];
        box.w = last.virtualWidth;
        box.h = last.virtualHeight - box.y;
    }
    DebugDraw& debugDraw = DebugDraw::instance();
    debugDraw.screenLayer.addLogLine(shownLogLine(line), logId, box, seconds, debugDraw.font(), color);
}

std::string shownLogLine(const std::string& line) {
    // The log's layout gives every line its own entry: the line end would only add an empty line.
    std::string_view text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return escapeWithinLine(text);
}

} // namespace zor
