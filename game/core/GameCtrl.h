// The application controller: the one long-lived behaviour of the game. Created with the first
// scene, it reads the channel, loads strings, configuration and player data, sets the engine up,
// starts the once-a-second save and the network-time detection and shows the main screen. For
// the rest of the run it survives scene loads and offers static services: scene switching,
// cached template and clip loads, sounds, vibration, the network clock and the back key.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/util/Clock.h"
#include "game/core/AssetCache.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Template;
class AudioClip;
struct HttpResponse;
} // namespace engine

namespace Tankorb {

using TemplatePtr = std::shared_ptr<const engine::Template>;
using ClipPtr = std::shared_ptr<engine::AudioClip>;

class GameCtrl : public engine::Behaviour {
public:
    GameCtrl();
    ~GameCtrl() override;

    // The live controller, or null before start-up and after it is gone.
    [[nodiscard]] static GameCtrl* inst();

    // Build flags, set from the SDK's channel at start-up.
    static inline bool isTestEnabled = true;
    static inline bool isAdEnabled = false;
    static inline bool isOverSeaVersion = false;

    // The stored "removed_ad" flag (through the prefixed store); no screen sets it.
    [[nodiscard]] static bool isRemoveAD();
    static void set_isRemoveAD(bool value);

    float DELAY_FOR_BACK_KEY = 1.0f;
    float delayTimeForBackKey = 0.0f;

    static constexpr const char* resEffectPath = "tankorb/effects/";
    static constexpr const char* resBattleEffectPath = "tankorb/effects_battle/";
    static constexpr const char* resAmmoPath = "tankorb/ammos/";
    static constexpr const char* resTankPath = "tankorb/tanks/";
    static constexpr const char* resChapterPath = "tankorb/chapters/";
    static constexpr const char* resSourndPath = "tankorb/sounds/";

    // Caches of assets asked for on every shot, by name (shells by their id in decimal); never
    // evicted. An asset that does not exist is cached as null, so the miss is remembered.
    // Loaded templates of general effects and shells are named after their key.
    static inline TemplateCache effectPrefabs{{resEffectPath, true, true, true}};
    static inline TemplateCache battleEffectPrefabs{{resBattleEffectPath, true, false, false}};
    static inline TemplateCache ammoPrefabs{{resAmmoPath, true, true, false}};
    static inline ClipCache audioClips{{resSourndPath, true, false, false}};
    // Tank and chapter templates are loaded again on every request, named after their key.
    static inline TemplateCache tankPrefabs{{resTankPath, false, true, false}};
    static inline TemplateCache chapterPrefabs{{resChapterPath, false, true, false}};

    // Network time: the launch moment (engine time 0) on the network clock once detected,
    // before that the device clock's launch time.
    static inline bool hasDetectDateTime = false;
    static inline engine::Clock::LocalTime datetimeStart{};
    static inline std::vector<std::string> dateUrls;
    static constexpr int DATE_DETECT_TIMEOUT = 5;

    // Language used when no language was saved yet ("" = the edition's default: "en" overseas,
    // "cn" otherwise). Set by the command line (--lang).
    static inline std::string firstStartLanguage;

    // Why start-up stopped (a missing or malformed asset), or "" when it did not. The controller
    // asks the engine to quit; the program exits non-zero with this message.
    [[nodiscard]] static const std::string& startupError();

    // --- hooks of the layers above this one, installed by the start-up unit (GameStartup) ---
    // While a hook is empty its part is skipped: scene loads show no loading window, the back
    // key opens no confirmation, no layer counts as showing, and start-up sets no UI up.
    class LoadingView {
    public:
        virtual ~LoadingView() = default;
        virtual void Set(float progress) = 0;
        virtual void Close() = 0;
    };
    static inline std::function<std::unique_ptr<LoadingView>()> createLoadingWindow;
    static inline std::function<void()> showExitConfirm;
    // How many children the UI layer of that name ("Top", "Guide") has.
    static inline std::function<int(std::string_view layer)> layerChildCount;
    // Start-up, just before the player data is read: the models' announcements are connected
    // to the layers that listen to them (the cash layer).
    static inline std::function<void()> connectModels;
    // Start-up, in init(): the UI toolkit (content scale, default font), the UI layers and the
    // window base, and the behaviours on the controller's object that run the UI every frame.
    static inline std::function<void(GameCtrl&)> setUpUI;

    // --- behaviour hooks ---
    void awake() override;
    void update() override;
    void onApplicationFocus(bool hasFocus) override;
    void onDestroy() override;

    // Engine set-up of start-up (frame rate, input, UI scale, font, keep across loads, the
    // save timer, the mute option).
    void init();

    // --- start-up and settings ---
    static void SetLanguage(const std::string& lan);
    static void InitLanguage(const std::string& lan);
    static void SetMute(bool isMute);

    // --- scenes ---
    using Callback = std::function<void()>;
    static void GoScene(const std::string& sceneName, Callback callback);
    void LoadSceneAsync(const std::string& sceneName, Callback callback);
    static void GoMainScene(Callback callback);
    static void GoBattleScene(int sceneId, Callback callback);

    // --- resources ---
    using TemplateCallback = std::function<void(TemplatePtr)>;
    using ClipCallback = std::function<void(ClipPtr)>;
    void LoadResource(const std::string& path, TemplateCallback callback);
    void LoadResourceAsync(const std::string& path, TemplateCallback callback);
    void GetEffectPrefab(const std::string& name, TemplateCallback callback);
    void GetBattleEffectPrefab(const std::string& name, TemplateCallback callback);
    void GetAmmoPrefab(int id, TemplateCallback callback);
    void GetTankPrefab(int id, TemplateCallback callback);
    void GetTankPrefabAsync(int id, TemplateCallback callback);
    void GetChapterPrefab(int id, TemplateCallback callback, bool isAsync);
    void GetAudioClip(const std::string& name, ClipCallback callback);
    // "tankorb/tanks/03" for tank 3.
    [[nodiscard]] static std::string TankPrefabPath(int id);
    // The key of tank `id` in its folder: two digits at least ("03", "12").
    [[nodiscard]] static std::string TankPrefabKey(int id);

    // --- sound and vibration ---
    static void PlayShortSound(const std::string& soundName);
    static void PlayMusic(const std::string& soundName);
    static void StopMusic(const std::string& soundName);
    static void StopAllMusic();
    static void StopAll();
    static void Shock();

    // --- network time ---
    // True once a network time was detected; dt = the network time now. When false, dt is the
    // device clock's launch time, which callers must not use as the current time.
    static bool TryGetTimeNow(engine::Clock::LocalTime& dt);
    // As TryGetTimeNow, cut to local midnight.
    static bool TryGetTimeToday(engine::Clock::LocalTime& dt);
    void GetDateTimeFromNet();

    // --- UI questions ---
    [[nodiscard]] static bool isShowingLayerGuide();
    [[nodiscard]] static bool isShowingLayerTop();
    [[nodiscard]] static bool isShowingLayerUpperWindow();

    // Forgets every static of the controller (tests).
    static void Reset();

private:
    bool startUp();
    void fail(std::string message);
    engine::Task savePlayerDataLoop();
    engine::Task detectDateTimeLoop();
    engine::Task keyEnableAfterDelay();
    void requestDateTime(const std::string& url);
    static void onDateTimeResponse(const std::string& url, const engine::HttpResponse& response);
    void handleBackKey();

    bool isLive_ = false;
};

} // namespace Tankorb
