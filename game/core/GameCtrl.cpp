/*
 * Runs the game's start-up and then serves the rest of the program through one live controller.
 * awake() claims liveController and calls startUp(), which settles the channel flags, loads
 * strings, configuration and player data, and then shows the UI; a failed load ends the run
 * through fail(). GoScene, PlayShortSound and PlayMusic reach the instance through inst() and do
 * nothing while it is null. Network time is kept as one launch moment, datetimeStart, to which
 * TryGetTimeNow adds the engine's elapsed seconds. Saving, time detection and scene loads run as
 * coroutines started with startTask.
 */
#include "game/core/GameCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/ADUtils.h"
#include "game/ads/AdNames.h"
#include "game/audio/GameAudio.h"
#include "game/config/DataConfig.h"
#include "game/core/GameSettings.h"
#include "game/core/TankorbUI.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/i18n/GameStrings.h"
#include "game/i18n/Languages.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/sdk/PlatformUtils.h"
#include "game/store/GameData.h"

#include <chrono>
#include <fmt/format.h>

namespace Tankorb {
namespace {

GameCtrl* liveController = nullptr;
std::string startupFailure;

engine::StaticState::Registrar resetController{[] { GameCtrl::Reset(); }};

std::string boolText(bool value) {
    return value ? "True" : "False";
}

engine::Clock::LocalTime addSeconds(engine::Clock::LocalTime t, float seconds) {
    // The cast drops what is finer than a millisecond, toward zero: 1.2345 s adds 1234 ms, -1.2345
    // s takes off 1234 ms.
    return t + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
}

// The engine's seconds since launch, as the 32-bit float the network clock adds.
float secondsSinceLaunch() {
    return static_cast<float>(engine::Engine::get().time().realtimeSinceStartup());
}

} // namespace

GameCtrl::GameCtrl() = default;
GameCtrl::~GameCtrl() {
    // A second controller, destroyed from its own awake(), must not clear the pointer to the one
    // that is still running.
    if (liveController == this)
        liveController = nullptr;
}

GameCtrl* GameCtrl::inst() {
    return liveController;
}

const std::string& GameCtrl::startupError() {
    return startupFailure;
}

void GameCtrl::Reset() {
    isTestEnabled = true;
    isAdEnabled = false;
    isOverSeaVersion = false;
    effectPrefabs.clear();
    battleEffectPrefabs.clear();
    ammoPrefabs.clear();
    audioClips.clear();
    hasDetectDateTime = false;
    datetimeStart = {};
    dateUrls.clear();
    firstStartLanguage.clear();
    createLoadingWindow = nullptr;
    showExitConfirm = nullptr;
    layerChildCount = nullptr;
    connectModels = nullptr;
    setUpUI = nullptr;
    startupFailure.clear();
}

bool GameCtrl::isRemoveAD() {
    return GameData::GetBool("removed_ad", false);
}
void GameCtrl::set_isRemoveAD(bool value) {
    GameData::SetBool("removed_ad", value);
}

// --- start-up ---

void GameCtrl::awake() {
    if (liveController != nullptr && liveController != this) {
        // A controller already runs (this scene was loaded again): this one goes at once.
        scene().destroyImmediate(gameObject());
        return;
    }
    liveController = this;
    isLive_ = true;
    if (!startUp())
        return;
}

void GameCtrl::fail(std::string message) {
    engine::log(message);
    startupFailure = std::move(message);
    engine::Engine::get().quit();
}

bool GameCtrl::startUp() {
    // Stores the device clock's launch time in datetimeStart at once, so the steps below have a
    // base time even before a server answers.
    GetDateTimeFromNet();

    std::string channel = PlatformUtils::GetChannel();
    engine::log("GetChannel = " + channel);
    // An empty channel leaves the three flags as they were, by default test on, ads off, not
    // overseas.
    if (!channel.empty()) {
        // Substring tests, case-sensitive: "testad_google" gives test on, ads off, overseas on;
        // "google" gives test off, ads on, overseas on.
        isTestEnabled = channel.find("test") != std::string::npos;
        isAdEnabled = channel.find("testad") == std::string::npos;
        isOverSeaVersion = channel.find("google") != std::string::npos;
        if (channel == "bh")
            DataConfig::SetBanhaoPingce();
    }
    // Logged before the override below: channel "test" prints isOverSeaVersion = False although
    // the build then runs as overseas.
    engine::log("isTestEnabled = " + boolText(isTestEnabled));
    engine::log("isAdEnabled = " + boolText(isAdEnabled));
    engine::log("isOverSeaVersion = " + boolText(isOverSeaVersion));
    if (isTestEnabled)
        isOverSeaVersion = true; // every test build runs as the overseas edition
    // From here on the channel's flags are final: what depends on test mode starts below. The
    // log is a developer's tool: on in test builds only (--verbose forces it on in any edition).
    engine::setLogEnabled(isTestEnabled);

    // Both loaders return an error or nothing; the first error stops start-up, so no player data
    // is read and no save loop starts without strings and configuration.
    if (auto error = GameStrings::Load()) {
        fail(*error);
        return false;
    }

    if (auto error = DataConfig::LoadConfigs()) {
        fail(error->message);
        return false;
    }
    DataConfig::SetChapterConfigVer(4, DataConfig::CHAPTER_COUNT_NEW_PLAYER);

    if (connectModels)
        connectModels();
    PlayerData::Init();
    {
        // Restores the task book of the lab being activated.
        PlayerLab& lab = PlayerLab::inst();
        // Assigns the id the lab already has: the call is made for what the setter does besides,
        // not to change the id.
        lab.SetDoingId(lab.doingId());
    }

    // Has to precede SetLanguage(): the setUpUI hook called in init() prepares the UI that
    // ShowMainUI() then uses.
    init();

    // Used when no language is saved. A test build without a command-line language gets "en",
    // because the override above made it overseas.
    std::string fallback =
        !firstStartLanguage.empty() ? firstStartLanguage : (isOverSeaVersion ? "en" : "cn");
    SetLanguage(GameData::GetString(GameData::OPT_LANGUAGE, fallback));

    startTask(keyEnableAfterDelay());
    return true;
}

void GameCtrl::init() {
    // The frame cap (60), single touch and the desktop window size belong to the window, which
    // sets them when it starts; headless there is nothing to set.
    if (setUpUI)
        setUpUI(*this);
    scene().dontDestroyOnLoad(gameObject());
    startTask(savePlayerDataLoop());
    // The option stores sound on, the setter takes mute, hence the negation: a stored true gives
    // isMute false.
    SetMute(!GameData::GetData<bool>(GameData::OPT_SOUND));
}

engine::Task GameCtrl::savePlayerDataLoop() {
    for (;;) {
        // Real seconds: a paused battle (time scale 0) still saves what changed.
        co_await engine::realSeconds(1.0);
        PlayerData::me().SaveAllPlayerData();
    }
}

engine::Task GameCtrl::keyEnableAfterDelay() {
    co_await engine::realSeconds(3.0);
    PlatformUtils::SetKeyEnable();
}

void GameCtrl::onDestroy() {
    if (liveController == this)
        liveController = nullptr;
}

// --- language and sound ---

void GameCtrl::SetLanguage(const std::string& lan) {
    InitLanguage(lan);
    TankorbUI::ShowMainUI();
}

void GameCtrl::InitLanguage(const std::string& lan) {
    Languages::SetLanguage(lan);
    TankorbUI::SetCurrentLanguage();
}

void GameCtrl::SetMute(bool isMute) {
    GameAudio::inst().set_isMute(isMute);
}

// --- frame: the back key ---

void GameCtrl::update() {
    if (!isLive_)
        return;
    // The frame's real length: a paused battle (time scale 0) must not lock the back key out.
    delayTimeForBackKey += static_cast<float>(engine::Engine::get().time().unscaledDeltaTime());
    // Presses closer than DELAY_FOR_BACK_KEY (1 s) to the last accepted one are dropped, not
    // queued: after a press at 5.0 s, one at 5.4 s is ignored and one at 6.1 s counts. The timer
    // starts at 0, so the key is ignored during the first second too.
    if (!engine::Engine::get().input().backKeyPressed() || delayTimeForBackKey < DELAY_FOR_BACK_KEY)
        return;
    delayTimeForBackKey = 0.0f;
    handleBackKey();
}

void GameCtrl::handleBackKey() {
    if (PlatformUtils::IsSupportExit()) {
        PlatformUtils::OpenExitGame();
        if (!isRemoveAD())
            ADUtils::OpenAd(AdNames::PLAQUE_EXIT_GAME);
        return;
    }
    if (isShowingLayerGuide())
        return; // a tutorial overlay consumes the press
    if (showExitConfirm)
        showExitConfirm();
}

void GameCtrl::onApplicationFocus(bool hasFocus) {
    EventManager::GetInstance().DispatchEvent(hasFocus ? GameEvents::GET_FOCUS : GameEvents::LOSS_FOCUS);
}

// --- scenes ---

void GameCtrl::GoScene(const std::string& sceneName, Callback callback) {
    // With no live controller the request is dropped: no scene is loaded and callback does not
    // run.
    if (GameCtrl* ctrl = inst())
        ctrl->LoadSceneAsync(sceneName, std::move(callback));
}

void GameCtrl::LoadSceneAsync(const std::string& sceneName, Callback callback) {
    std::shared_ptr<LoadingView> loading;
    if (createLoadingWindow)
        loading = createLoadingWindow();
    auto op = engine::Engine::get().scenes().loadSceneAsync(sceneName);
    // Progress is shown at once and then at the end of every frame until the load is done.
    auto follow = [](std::shared_ptr<engine::AsyncOperation> op, std::shared_ptr<LoadingView> loading,
                     Callback callback) -> engine::Task {
        while (!op->isDone()) {
            if (loading)
                loading->Set(op->progress());
            co_await engine::endOfFrame();
            // A load that finished during the wait ends the loop now; otherwise nextFrame() moves
            // on, so that the next endOfFrame() belongs to a new frame.
            if (op->isDone())
                break;
            co_await engine::nextFrame();
        }
        if (loading)
            loading->Close();
        // A failed load is logged and callback still runs, so the UI switch in GoMainScene() and
        // GoBattleScene() happens in both cases.
        if (op->failed())
            engine::log("load scene failed: " + op->error());
        if (callback)
            callback();
    };
    // The lambda captures nothing and takes its data as by-value parameters: a coroutine keeps its
    // parameters in its own frame, while captures would live in the lambda object, which is gone
    // once this function returns.
    startTask(follow(std::move(op), std::move(loading), std::move(callback)));
}

void GameCtrl::GoMainScene(Callback callback) {
    GoScene("Tankorb_Main", [callback = std::move(callback)] {
        TankorbUI::ShowMainUI();
        if (callback)
            callback();
    });
}

void GameCtrl::GoBattleScene(int sceneId, Callback callback) {
    GoScene(fmt::format("Tankorb_Battle{}", sceneId), [sceneId, callback = std::move(callback)] {
        TankorbUI::ShowBattleUI(sceneId);
        if (callback)
            callback();
    });
}

// --- resources ---

void GameCtrl::LoadResource(const std::string& path, TemplateCallback callback) {
    TemplatePtr asset = engine::Engine::get().resources().loadTemplate(path);
    if (callback)
        callback(asset);
}

void GameCtrl::LoadResourceAsync(const std::string& path, TemplateCallback callback) {
    engine::Engine::get().resources().loadTemplateAsync(path)->onLoaded(
        [callback = std::move(callback)](TemplatePtr asset) {
            if (callback)
                callback(asset);
        });
}

void GameCtrl::GetEffectPrefab(const std::string& name, TemplateCallback callback) {
    effectPrefabs.get(name, std::move(callback));
}

void GameCtrl::GetBattleEffectPrefab(const std::string& name, TemplateCallback callback) {
    battleEffectPrefabs.get(name, std::move(callback));
}

void GameCtrl::GetAmmoPrefab(int id, TemplateCallback callback) {
    ammoPrefabs.get(std::to_string(id), std::move(callback));
}

std::string GameCtrl::TankPrefabKey(int id) {
    // Two is a minimum width, not a limit: 7 gives "07", 120 stays "120".
    return fmt::format("{:02}", id);
}

std::string GameCtrl::TankPrefabPath(int id) {
    return tankPrefabs.pathOf(TankPrefabKey(id));
}

void GameCtrl::GetTankPrefab(int id, TemplateCallback callback) {
    tankPrefabs.get(TankPrefabKey(id), std::move(callback), TemplateCache::Load::Now);
}

void GameCtrl::GetTankPrefabAsync(int id, TemplateCallback callback) {
    tankPrefabs.get(TankPrefabKey(id), std::move(callback), TemplateCache::Load::Later);
}

void GameCtrl::GetChapterPrefab(int id, TemplateCallback callback, bool isAsync) {
    chapterPrefabs.get(std::to_string(id), std::move(callback),
                       isAsync ? TemplateCache::Load::Later : TemplateCache::Load::Now);
}

void GameCtrl::GetAudioClip(const std::string& name, ClipCallback callback) {
    audioClips.get(name, std::move(callback));
}

// --- sound and vibration ---

void GameCtrl::PlayShortSound(const std::string& soundName) {
    if (GameCtrl* ctrl = inst())
        ctrl->GetAudioClip(soundName, [](ClipPtr clip) { GameAudio::PlayShortSound(clip); });
}

void GameCtrl::PlayMusic(const std::string& soundName) {
    // The name goes along with the clip because StopMusic() identifies the music by it. It is
    // captured by value, since the clip may arrive after the caller's string is gone.
    if (GameCtrl* ctrl = inst())
        ctrl->GetAudioClip(soundName, [soundName](ClipPtr clip) { GameAudio::PlayMusic(soundName, clip); });
}

void GameCtrl::StopMusic(const std::string& soundName) {
    GameAudio::StopMusic(soundName);
}
void GameCtrl::StopAllMusic() {
    GameAudio::StopAllMusic();
}
void GameCtrl::StopAll() {
    GameAudio::StopAll();
}

void GameCtrl::Shock() {
    try {
        PlatformUtils::ShockPhone();
    } catch (const std::exception& e) {
        // The desktop has no vibration motor of its own: the fallback is a log line.
        engine::log(std::string("vibrate (platform vibration failed: ") + e.what() + ")");
    }
}

// --- network time ---

bool GameCtrl::TryGetTimeNow(engine::Clock::LocalTime& dt) {
    dt = datetimeStart;
    if (!hasDetectDateTime)
        return false;
    // With datetimeStart at 11:58:30 and 120 s since launch, dt is 12:00:30. The device clock is
    // not read here, so changing it during the run does not shift the result.
    dt = addSeconds(datetimeStart, secondsSinceLaunch());
    return true;
}

bool GameCtrl::TryGetTimeToday(engine::Clock::LocalTime& dt) {
    bool detected = TryGetTimeNow(dt);
    // 15:42 becomes 00:00 of the same day. An undetected time is cut as well, so check the result
    // before using dt.
    dt = std::chrono::floor<date::days>(dt);
    return detected;
}

void GameCtrl::GetDateTimeFromNet() {
    datetimeStart = addSeconds(engine::Engine::get().clock().localNow(), -secondsSinceLaunch());
    // Addresses put into dateUrls beforehand win over the settings; otherwise the list is copied
    // here, so settings loaded after this call are not seen.
    if (dateUrls.empty())
        dateUrls = GameSettings::current().timeServers;
    startTask(detectDateTimeLoop());
}

engine::Task GameCtrl::detectDateTimeLoop() {
    // Asks all addresses in one round and repeats until one has given a usable date. The pause of
    // 6 s is longer than the 5 s request timeout. With no addresses it goes on waiting without
    // sending a request.
    while (!hasDetectDateTime) {
        for (const std::string& url : dateUrls)
            requestDateTime(url);
        co_await engine::seconds(6.0);
    }
}

void GameCtrl::requestDateTime(const std::string& url) {
    if (hasDetectDateTime)
        return;
    engine::HttpRequest request;
    request.url = url;
    request.timeoutMs = DATE_DETECT_TIMEOUT * 1000L;
    engine::log("getting datetime from url : " + url);
    // Captures a copy of the address and not this; the handler is static, so a late reply does not
    // need the controller to be alive.
    engine::Engine::get().http().start(std::move(request), [url](const engine::HttpResponse& response) {
        onDateTimeResponse(url, response);
    });
}

void GameCtrl::onDateTimeResponse(const std::string& url, const engine::HttpResponse& response) {
    if (!response.ok || response.status >= 400) {
        std::string error = response.ok ? fmt::format("HTTP status {}", response.status) : response.error;
        engine::log("get datetime failed from url : " + url + " " + error);
        return;
    }
    auto header = response.header("Date");
    auto parsed = header ? engine::parseHttpDate(*header) : std::nullopt;
    if (!parsed)
        return; // a reply without a usable date changes nothing
    // The first usable answer wins; a later one must not move datetimeStart, or the game's clock
    // would jump.
    if (hasDetectDateTime) {
        engine::log("get datetime but slow from url : " + url);
        return;
    }
    engine::Clock::LocalTime now = engine::Clock::toLocal(*parsed);
    // A reply saying 12:00:00 at 90 s since launch stores 11:58:30.
    datetimeStart = addSeconds(now, -secondsSinceLaunch());
    hasDetectDateTime = true;
    engine::log("get datetime " + engine::Clock::formatLocal(now) + " from url : " + url);
    // Sent after both fields are set, so a listener that calls TryGetTimeNow() gets true and the
    // network time.
    EventManager::GetInstance().DispatchEvent(GameEvents::HAVE_DETECT_DATETIME);
}

// --- UI questions ---

bool GameCtrl::isShowingLayerGuide() {
    return layerChildCount && layerChildCount("Guide") > 0;
}
bool GameCtrl::isShowingLayerTop() {
    return layerChildCount && layerChildCount("Top") > 0;
}
bool GameCtrl::isShowingLayerUpperWindow() {
    return isShowingLayerTop() || isShowingLayerGuide();
}

} // namespace Tankorb
