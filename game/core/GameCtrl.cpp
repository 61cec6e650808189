#include "game/core/GameCtrl.h"

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "game/ads/ADUtils.h"
#include "game/ads/AdNames.h"
#include "game/audio/GameAudio.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameSettings.h"
#include "game/core/TankorbUI.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/i18n/GameStrings.h"
#include "game/i18n/Languages.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "game/sdk/PlatformUtils.h"
#include "game/store/GameData.h"
#include "game/ui/BaseWindow.h"
#include "game/service/ServiceWindows.h"
#include "game/ui/LayerManager.h"
#include "game/ui/UIFrameDriver.h"
#include "game/util/WebManager.h"
#include "uikit/UiButton.h"
#include "uikit/UiPackage.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextField.h"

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
    return t + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
}

// The engine's seconds since launch, as the 32-bit float the network clock adds.
float secondsSinceLaunch() {
    return static_cast<float>(engine::Engine::get().time().realtimeSinceStartup());
}

} // namespace

GameCtrl::GameCtrl() = default;
GameCtrl::~GameCtrl() {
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
    resSourndPath = "tankorb/sounds/";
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
    GetDateTimeFromNet();

    std::string channel = PlatformUtils::GetChannel();
    engine::log("GetChannel = " + channel);
    if (!channel.empty()) {
        isTestEnabled = channel.find("test") != std::string::npos;
        isAdEnabled = channel.find("testad") == std::string::npos;
        isOverSeaVersion = channel.find("google") != std::string::npos;
        if (channel == "bh")
            DataConfig::SetBanhaoPingce();
    }
    engine::log("isTestEnabled = " + boolText(isTestEnabled));
    engine::log("isAdEnabled = " + boolText(isAdEnabled));
    engine::log("isOverSeaVersion = " + boolText(isOverSeaVersion));
    if (isTestEnabled)
        isOverSeaVersion = true; // every test build runs as the overseas edition

    if (auto error = GameStrings::Load()) {
        fail(*error);
        return false;
    }
    BaseWindow::eventNameOnOpen = std::string(GameEvents::WINDOW_OPENED);

    if (auto error = DataConfig::LoadConfigs()) {
        fail(error->message);
        return false;
    }
    DataConfig::SetChapterConfigVer(4, DataConfig::CHAPTER_COUNT_NEW_PLAYER);

    PlayerData::Init();
    // The cash layer: balance changes report to the cash server, and lab tasks pay cash points
    // only while the layer is on.
    HongbaoData::Init();
    PlayerLabTask::isCashLayerEnabled = [] { return PlayerCashPoint::isEnabled; };
    {
        // Restores the task book of the lab being activated.
        PlayerLab& lab = PlayerLab::inst();
        lab.SetDoingId(lab.doingId());
    }

    init();

    std::string fallback =
        !firstStartLanguage.empty() ? firstStartLanguage : (isOverSeaVersion ? "en" : "cn");
    SetLanguage(GameData::GetString(GameData::OPT_LANGUAGE, fallback));

    startTask(keyEnableAfterDelay());
    return true;
}

void GameCtrl::init() {
    // The frame cap (60), single touch and the desktop window size belong to the window, which
    // sets them when it starts; headless there is nothing to set.
    initUI();
    scene().dontDestroyOnLoad(gameObject());
    startTask(savePlayerDataLoop());
    SetMute(!GameData::GetData<bool>(GameData::OPT_SOUND));
}

void GameCtrl::initUI() {
    uikit::UiRoot& root = uikit::UiRoot::inst();
    root.setContentScale({uikit::UiRoot::kDesignWidth, uikit::UiRoot::kDesignHeight},
                         uikit::UiScaleMode::MatchWidthOrHeight);
    root.setScreenSize(engine::Engine::get().renderer().screenSize());
    uikit::UiTextField::setDefaultFont("DIN-Medium");
    // The layers exist from now on, below everything the game opens.
    (void)LayerManager::getInst();
    layerChildCount = [](std::string_view layer) { return LayerManager::getInst().childCount(layer); };
    // The loading window, the exit confirmation and the cash layer's tips.
    InstallServiceWindows();
    Languages::InstallUIHooks();
    // Button sounds are package sound items, played like every short sound (muted with it).
    uikit::UiButton::setSoundPlayer([](const std::string& url) {
        const uikit::UiPackageItem* item = uikit::UiPackage::getItemByUrl(url);
        if (item != nullptr && item->type == uikit::UiItemType::Sound)
            GameAudio::PlayShortSound(engine::Engine::get().resources().loadClip(item->assetPath));
    });
    // On this object, so that the UI runs every frame in every scene, and web pictures load.
    if (gameObject().getBehaviour<UIFrameDriver>() == nullptr)
        gameObject().addBehaviour<UIFrameDriver>();
    if (gameObject().getBehaviour<WebManager>() == nullptr)
        gameObject().addBehaviour<WebManager>();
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
            if (op->isDone())
                break;
            co_await engine::nextFrame();
        }
        if (loading)
            loading->Close();
        if (op->failed())
            engine::log("load scene failed: " + op->error());
        if (callback)
            callback();
    };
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

void GameCtrl::loadTemplateAsync(std::string path, std::function<void(TemplatePtr)> done) {
    auto request = engine::Engine::get().resources().loadTemplateAsync(std::move(path));
    request->onLoaded(
        [done = std::move(done)](std::shared_ptr<const engine::Template> asset) { done(asset); });
}

void GameCtrl::LoadResource(const std::string& path, TemplateCallback callback) {
    TemplatePtr asset = engine::Engine::get().resources().loadTemplate(path);
    if (callback)
        callback(asset);
}

void GameCtrl::LoadResourceAsync(const std::string& path, TemplateCallback callback) {
    loadTemplateAsync(path, [callback = std::move(callback)](TemplatePtr asset) {
        if (callback)
            callback(asset);
    });
}

void GameCtrl::GetEffectPrefab(const std::string& name, TemplateCallback callback) {
    if (auto it = effectPrefabs.find(name); it != effectPrefabs.end()) {
        if (callback)
            callback(it->second);
        return;
    }
    loadTemplateAsync(resEffectPath + name, [name, callback = std::move(callback)](TemplatePtr asset) {
        engine::log("load resource name: " + name);
        if (asset)
            asset = asset->renamed(name);
        effectPrefabs[name] = asset;
        if (callback)
            callback(asset);
    });
}

void GameCtrl::GetBattleEffectPrefab(const std::string& name, TemplateCallback callback) {
    if (auto it = battleEffectPrefabs.find(name); it != battleEffectPrefabs.end()) {
        if (callback)
            callback(it->second);
        return;
    }
    loadTemplateAsync(resBattleEffectPath + name, [name, callback = std::move(callback)](TemplatePtr asset) {
        battleEffectPrefabs[name] = asset; // a miss is remembered as null
        if (callback)
            callback(asset);
    });
}

void GameCtrl::GetAmmoPrefab(int id, TemplateCallback callback) {
    if (auto it = ammoPrefabs.find(id); it != ammoPrefabs.end()) {
        if (callback)
            callback(it->second);
        return;
    }
    std::string key = std::to_string(id);
    loadTemplateAsync(resAmmoPath + key, [id, key, callback = std::move(callback)](TemplatePtr asset) {
        if (asset)
            asset = asset->renamed(key);
        ammoPrefabs[id] = asset;
        if (callback)
            callback(asset);
    });
}

std::string GameCtrl::TankPrefabPath(int id) {
    return fmt::format("{}{:02}", resTankPath, id);
}

void GameCtrl::GetTankPrefab(int id, TemplateCallback callback) {
    TemplatePtr asset = engine::Engine::get().resources().loadTemplate(TankPrefabPath(id));
    if (asset)
        asset = asset->renamed(fmt::format("{:02}", id));
    if (callback)
        callback(asset);
}

void GameCtrl::GetTankPrefabAsync(int id, TemplateCallback callback) {
    loadTemplateAsync(TankPrefabPath(id), [id, callback = std::move(callback)](TemplatePtr asset) {
        if (asset)
            asset = asset->renamed(fmt::format("{:02}", id));
        if (callback)
            callback(asset);
    });
}

void GameCtrl::GetChapterPrefab(int id, TemplateCallback callback, bool isAsync) {
    std::string path = resChapterPath + std::to_string(id);
    auto named = [id](TemplatePtr asset) { return asset ? asset->renamed(std::to_string(id)) : asset; };
    if (!isAsync) {
        TemplatePtr asset = named(engine::Engine::get().resources().loadTemplate(path));
        if (callback)
            callback(asset);
        return;
    }
    loadTemplateAsync(path, [named, callback = std::move(callback)](TemplatePtr asset) {
        if (callback)
            callback(named(asset));
    });
}

void GameCtrl::GetAudioClip(const std::string& name, ClipCallback callback) {
    if (auto it = audioClips.find(name); it != audioClips.end()) {
        if (callback)
            callback(it->second);
        return;
    }
    auto request = engine::Engine::get().resources().loadClipAsync(resSourndPath + name);
    request->onLoaded([name, callback = std::move(callback)](ClipPtr clip) {
        audioClips[name] = clip; // a miss is remembered as null
        if (callback)
            callback(clip);
    });
}

// --- sound and vibration ---

void GameCtrl::PlayShortSound(const std::string& soundName) {
    if (GameCtrl* ctrl = inst())
        ctrl->GetAudioClip(soundName, [](ClipPtr clip) { GameAudio::PlayShortSound(clip); });
}

void GameCtrl::PlayMusic(const std::string& soundName) {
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
    dt = addSeconds(datetimeStart, secondsSinceLaunch());
    return true;
}

bool GameCtrl::TryGetTimeToday(engine::Clock::LocalTime& dt) {
    bool detected = TryGetTimeNow(dt);
    dt = std::chrono::floor<date::days>(dt);
    return detected;
}

void GameCtrl::GetDateTimeFromNet() {
    datetimeStart = addSeconds(engine::Engine::get().clock().localNow(), -secondsSinceLaunch());
    if (dateUrls.empty())
        dateUrls = GameSettings::current().timeServers;
    startTask(detectDateTimeLoop());
}

engine::Task GameCtrl::detectDateTimeLoop() {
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
    if (hasDetectDateTime) {
        engine::log("get datetime but slow from url : " + url);
        return;
    }
    engine::Clock::LocalTime now = engine::Clock::toLocal(*parsed);
    datetimeStart = addSeconds(now, -secondsSinceLaunch());
    hasDetectDateTime = true;
    engine::log("get datetime " + engine::Clock::formatLocal(now) + " from url : " + url);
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
