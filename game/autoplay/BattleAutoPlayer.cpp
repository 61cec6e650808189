#include "game/autoplay/BattleAutoPlayer.h"

#include "game/autoplay/TapFinder.h"
#include "game/autoplay/WindowsRecord.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiComponent.h"
#include "uikit/UiImage.h"
#include "uikit/UiRoot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/scene/Scene.h"
#include "engine/util/Random.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleChapter.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoal.h"
#include "game/battle/BattleTank.h"
#include "game/battle_ui/BattleUI.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string_view>
#include <utility>

namespace Tankorb {
namespace {

// Goal choice weights: a goal holding others up is worth one point per goal above it, each unit
// of height above the lowest goal costs three, each unit of distance from the eye a fifth; the
// seeded jitter adds up to 0.3, enough to break near ties but not to pick a poor goal.
constexpr float kDefaultHalfSize = 0.06f; // a goal without a collider
constexpr float kHeldWeight = 1.0f;
constexpr float kHeightWeight = 3.0f;
constexpr float kDistanceWeight = 0.2f;
constexpr float kJitter = 0.3f;

// A shot whose shell did not launch within this many seconds was refused (a skill shell still
// flying, shooting locked); the player aims again.
constexpr double kLaunchTimeout = 1.0;
// Seconds before a player who found nothing to aim at looks again.
constexpr double kLookAgainSeconds = 0.5;
// A shot counts as settled once everything has been slow for this long: a goal that has just
// lost its support is slow too while it starts to fall (gravity 2 takes it to 0.5 units/s in a
// quarter of a second), and shooting at it again would waste a shell.
constexpr double kSettleQuiet = 0.5;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Half the extents of the object's first collider, in world units along the world axes (the
// object's rotation left aside: goals stand mostly upright).
glm::vec3 halfExtents(const engine::GameObject& object) {
    const engine::Collider* collider = object.getBehaviour<engine::Collider>();
    if (!collider)
        return glm::vec3(kDefaultHalfSize);
    const engine::ColliderDef& d = collider->def();
    const glm::vec3 scale = glm::abs(object.transform().lossyScale());
    switch (d.shape) {
    case engine::ColliderShape::Box:
        return 0.5f * d.size * scale;
    case engine::ColliderShape::Sphere:
        return glm::vec3(d.radius) * std::max({scale.x, scale.y, scale.z});
    case engine::ColliderShape::Convex:
        return glm::vec3(kDefaultHalfSize) * scale;
    default:
        return glm::vec3(d.radius * scale.x, 0.5f * d.height * scale.y, d.radius * scale.z);
    }
}

struct Placed {
    glm::vec3 at;
    glm::vec3 half;
};

Placed placedOf(const engine::GameObject& goal) {
    return {goal.transform().position(), halfExtents(goal)};
}

// `upper` stands on `lower` or higher up in its column: its centre is above the top half of
// `lower`, and their footprints overlap over the middle of the narrower one.
bool standsAbove(const Placed& upper, const Placed& lower) {
    if (upper.at.y <= lower.at.y + 0.5f * lower.half.y)
        return false;
    const glm::vec2 reach =
        glm::max(glm::vec2(lower.half.x, lower.half.z), glm::vec2(upper.half.x, upper.half.z));
    return std::abs(upper.at.x - lower.at.x) < reach.x && std::abs(upper.at.z - lower.at.z) < reach.y;
}

void collectGoals(engine::GameObject& node, std::vector<engine::GameObject*>& out) {
    if (startsWith(node.tag(), "kwib_goal"))
        out.push_back(&node);
    for (engine::GameObject* child : node.children())
        collectGoals(*child, out);
}

} // namespace

struct BattleAutoPlayer::Impl {
    enum class Phase {
        Loading,   // the chapter is not in place yet
        Ready,     // may aim as soon as the controller lets it
        SkillTap,  // the skill button is being tapped
        WaitRobot, // the robot was armed; waiting for "LAB_ROBOT_PREPARED"
        Touching,  // the shooting area is being touched
        Launching, // the touch is done; waiting for "SHOOTED"
        Settling,  // a shell is out; waiting for things to come to rest
        Standing,  // the stand check runs
        Judged,    // verdict reached: the end of a battle run, or a wait for the next chapter
        Done,      // counting down to the stop
    };

    Phase phase = Phase::Loading;
    bool started = false;
    bool robotPrepared = false;
    bool judged = false; // the current chapter has its verdict
    double phaseStart = 0.0;
    double quietSince = 0.0; // settling: since when everything has been slow
    int shotsAtPress = 0;
    double retryAt = 0.0; // nothing could be aimed at: look again from then on
    glm::vec2 aim{0.0f};
    int framesLeft = 0;
    std::shared_ptr<Tapper> finger;
    bool ownsFinger = false;
    uint64_t request = 0; // the finger request of the skill tap or the touch
    // The stand check: where each goal stood when the check began.
    struct Placed {
        engine::ObjectHandle<engine::GameObject> object;
        std::string name;
        glm::vec3 position;
    };
    std::vector<Placed> placed;
};

namespace {

// The HUD's objects, found on the screen as a person finds them: on the screens' layer.
uikit::UiObject* hudObject(std::string_view name) {
    if (!uikit::UiRoot::exists())
        return nullptr;
    uikit::UiComponent* screens = LayerManager::getInst().getLayer(LayerManager::Sprite);
    return screens ? TapFinder::FindSeen(*screens, name) : nullptr;
}

// A window of the game is up (a person waits for it to go before playing on).
bool windowOpen() {
    for (BaseWindow* w : BaseWindow::OpenWindows())
        if (!w->hasDispose && !w->isClosing && w->mainView && !WindowsRecord::IsServiceWindow(*w))
            return true;
    return false;
}

} // namespace

BattleAutoPlayer::BattleAutoPlayer(Settings settings, std::shared_ptr<Outcome> outcome)
    : settings_(std::move(settings)), outcome_(outcome ? std::move(outcome) : std::make_shared<Outcome>()),
      impl_(std::make_unique<Impl>()) {
    impl_->finger = settings_.finger;
    if (!impl_->finger) {
        impl_->finger = std::make_shared<Tapper>(engine::Engine::get().input(), settings_.seed);
        impl_->ownsFinger = true;
    }
}

BattleAutoPlayer::~BattleAutoPlayer() = default;

void BattleAutoPlayer::awake() {
    // The HUD may have put the first chapter in place before the player came.
    outcome_->chapterLoaded = outcome_->chapterLoaded || BattleChapter::inst() != nullptr;
    EventManager& events = EventManager::GetInstance();
    events.AddEventListener(GameEvents::CHAPTER_LOADED,
                            EventListener::Bind(this, "autoLoaded", [this](const std::any&) {
                                // The HUD also announces the chapter once when it is built,
                                // whether or not one is in place yet.
                                if (BattleChapter::inst() == nullptr)
                                    return;
                                outcome_->chapterLoaded = true;
                                if (settings_.wholeRun && impl_->phase == Impl::Phase::Judged) {
                                    impl_->judged = false;
                                    impl_->phase = Impl::Phase::Ready;
                                }
                            }));
    events.AddEventListener(GameEvents::FU_HUO,
                            EventListener::Bind(this, "autoRelive", [this](const std::any&) {
                                // A relive: the same chapter goes on with more shells.
                                if (impl_->phase == Impl::Phase::Judged) {
                                    impl_->judged = false;
                                    impl_->phase = Impl::Phase::Ready;
                                }
                            }));
    events.AddEventListener(
        GameEvents::SHOOTED,
        EventListener::Bind(this, "autoShooted", [this](const std::any&) { ++outcome_->shots; }));
    events.AddEventListener(
        GameEvents::LAB_ROBOT_PREPARED,
        EventListener::Bind(this, "autoRobot", [this](const std::any&) { impl_->robotPrepared = true; }));
    events.AddEventListener(
        GameEvents::CHAPTER_CLEAR,
        EventListener::Bind(this, "autoClear", [this](const std::any&) { reachVerdict("victory"); }));
    events.AddEventListener(
        GameEvents::CHAPTER_FAIL,
        EventListener::Bind(this, "autoFail", [this](const std::any&) { reachVerdict("defeat"); }));
}

void BattleAutoPlayer::onDestroy() {
    EventManager& events = EventManager::GetInstance();
    events.RemoveEventListener(GameEvents::CHAPTER_LOADED, EventListener::Bind(this, "autoLoaded", {}));
    events.RemoveEventListener(GameEvents::FU_HUO, EventListener::Bind(this, "autoRelive", {}));
    events.RemoveEventListener(GameEvents::SHOOTED, EventListener::Bind(this, "autoShooted", {}));
    events.RemoveEventListener(GameEvents::LAB_ROBOT_PREPARED, EventListener::Bind(this, "autoRobot", {}));
    events.RemoveEventListener(GameEvents::CHAPTER_CLEAR, EventListener::Bind(this, "autoClear", {}));
    events.RemoveEventListener(GameEvents::CHAPTER_FAIL, EventListener::Bind(this, "autoFail", {}));
    if (impl_->ownsFinger)
        impl_->finger->Cancel();
}

void BattleAutoPlayer::reachVerdict(const char* verdict) {
    if (impl_->judged)
        return; // the first verdict of the chapter stands
    impl_->judged = true;
    outcome_->verdict = verdict;
    engine::logf("BattleAutoPlayer chapter {} {} after {} shots",
                 BattleCtrl::inst() ? BattleCtrl::inst()->chapterId() : settings_.chapterId, verdict,
                 outcome_->shots);
    // A rack that falls apart by itself is judged before the stand check's time is up: what it
    // saw until then is its result.
    if (impl_->phase == Impl::Phase::Standing)
        endStandCheck();
    impl_->phase = Impl::Phase::Judged;
    impl_->framesLeft = settings_.framesAfterVerdict;
}

void BattleAutoPlayer::fail(std::string error) {
    engine::log("BattleAutoPlayer: " + error);
    outcome_->error = std::move(error);
    impl_->phase = Impl::Phase::Done;
    impl_->framesLeft = 0;
}

void BattleAutoPlayer::finish() {
    if (outcome_->finished)
        return;
    outcome_->finished = true;
    if (settings_.framesAfterVerdict >= 0)
        engine::Engine::get().quit();
}

bool BattleAutoPlayer::gaugeFull() const {
    if (uikit::UiObject* button = hudObject("btnSkill")) {
        const auto* gauge = button->as<uikit::UiComponent>();
        const uikit::UiObject* energy = gauge ? gauge->getChild("energy") : nullptr;
        const auto* image = energy ? energy->as<uikit::UiImage>() : nullptr;
        return image && image->fillAmount() >= 1.0f - 1e-4f;
    }
    return false;
}

void BattleAutoPlayer::update() {
    if (outcome_->finished)
        return;
    Impl& m = *impl_;
    engine::Engine& engine = engine::Engine::get();
    const double now = engine.time().time();
    if (m.ownsFinger && m.finger->Busy())
        m.finger->Update(engine.time().unscaledTime());

    if (m.phase == Impl::Phase::Judged) {
        if (settings_.wholeRun || settings_.framesAfterVerdict < 0)
            return; // the next chapter or a relive wakes the player up
        m.phase = Impl::Phase::Done;
    }
    if (m.phase == Impl::Phase::Done) {
        if (m.framesLeft-- <= 0)
            finish();
        return;
    }

    // The player is added once the battle scene is up, so its controller exists by now.
    BattleCtrl* ctrl = BattleCtrl::inst();
    if (!ctrl) {
        fail("the battle scene has no BattleCtrl");
        return;
    }

    if (!m.started) {
        m.started = true;
        m.phaseStart = now;
        return;
    }
    if (!outcome_->chapterLoaded) {
        if (!settings_.wholeRun && now - m.phaseStart >= kLoadTimeout)
            fail(fmt::format("chapter {} did not load (template {}{})", settings_.chapterId,
                             GameCtrl::resChapterPath, settings_.chapterId));
        return;
    }

    if (m.phase == Impl::Phase::Loading) {
        if (settings_.checkStandSeconds > 0.0) {
            beginStandCheck();
            m.phase = Impl::Phase::Standing;
            m.phaseStart = now;
        } else {
            m.phase = Impl::Phase::Ready;
        }
    }

    switch (m.phase) {
    case Impl::Phase::Standing:
        if (now - m.phaseStart >= settings_.checkStandSeconds - 1e-9) {
            endStandCheck();
            m.phase = Impl::Phase::Done;
            m.framesLeft = settings_.framesAfterVerdict;
        }
        return;
    case Impl::Phase::Ready:
        // A tutorial overlay is the screen player's to follow: the battle player waits.
        if (!settings_.autoplay || !ctrl->canShoot() || ctrl->ammoCount() <= 0 || m.finger->Busy() ||
            now < m.retryAt || windowOpen() || GameCtrl::isShowingLayerGuide())
            return;
        if (!ctrl->isUseSkill() && gaugeFull()) {
            if (uikit::UiObject* button = hudObject("btnSkill")) {
                m.request = m.finger->Tap(button->shared_from_this(), "btnSkill");
                m.phase = Impl::Phase::SkillTap;
                return;
            }
        }
        pressOrWait(*ctrl, now);
        return;
    case Impl::Phase::SkillTap:
        if (m.finger->Busy())
            return;
        if (m.finger->Tapped(m.request) && ctrl->isUseSkill()) {
            ++outcome_->skills;
            m.robotPrepared = false;
            m.phase = ctrl->isUsingRobot() ? Impl::Phase::WaitRobot : Impl::Phase::Ready;
        } else {
            m.phase = Impl::Phase::Ready;
        }
        if (m.phase == Impl::Phase::Ready && ctrl->isUseSkill())
            pressOrWait(*ctrl, now);
        return;
    case Impl::Phase::WaitRobot:
        if (m.robotPrepared && !m.finger->Busy())
            pressOrWait(*ctrl, now);
        return;
    case Impl::Phase::Touching:
        if (outcome_->shots > m.shotsAtPress) {
            ++outcome_->touches; // the shell went out while the finger was still down
            m.phase = Impl::Phase::Settling;
            m.phaseStart = now;
            m.quietSince = now;
            return;
        }
        if (m.finger->Busy())
            return;
        if (m.finger->Tapped(m.request)) {
            ++outcome_->touches;
            m.phase = Impl::Phase::Launching;
            m.phaseStart = now;
        } else {
            m.phase = Impl::Phase::Ready; // the touch was refused or replaced: aim again
        }
        return;
    case Impl::Phase::Launching:
        if (outcome_->shots > m.shotsAtPress) {
            m.phase = Impl::Phase::Settling;
            m.phaseStart = now;
            m.quietSince = now;
        } else if (now - m.phaseStart >= kLaunchTimeout) {
            m.phase = Impl::Phase::Ready;
        }
        return;
    case Impl::Phase::Settling:
        if (!settled(*ctrl))
            m.quietSince = now;
        if (now - m.phaseStart >= settings_.settleTimeout || now - m.quietSince >= kSettleQuiet)
            m.phase = Impl::Phase::Ready;
        return;
    default:
        return;
    }
}

std::optional<glm::vec2> BattleAutoPlayer::aimPixel(BattleCtrl& ctrl, const uikit::UiObject& area) {
    engine::Engine& engine = engine::Engine::get();
    std::vector<engine::GameObject*> goals;
    for (BattleGoal* goal : BattleGoal::liveGoals())
        goals.push_back(&goal->gameObject());
    const glm::vec2 viewport(engine.renderer().screenSize());
    const engine::Camera camera = engine::Camera::fromScene(scene(), viewport);

    // The shell leaves from the tank's muzzle point (the shell parent's place without a tank).
    glm::vec3 muzzle = ctrl.transPaodan() ? ctrl.transPaodan()->transform().position() : camera.position;
    if (BattleTank* tank = BattleTank::inst(); tank && tank->ammo())
        muzzle = tank->ammo()->transform().position();
    float speed = ctrl.shootVelocity;
    float gravity = ctrl.gravity;
    if (ctrl.isUseSkill()) {
        // The hole flies slowly and weightless; the robot lands where it is aimed.
        speed = ctrl.isUsingRobot() ? 0.0f : ctrl.shootVelocitySkill;
        gravity = 0.0f;
    }
    // The best goal whose aim pixel a touch of the shooting area can reach (a pixel under one of
    // the HUD's panels would touch the panel instead).
    std::vector<engine::GameObject*> candidates = goals;
    while (engine::GameObject* goal = ChooseGoal(candidates, camera.position, engine.random())) {
        const glm::vec3 point = AimPoint(muzzle, StrikePoint(*goal, goals), camera.position, camera.forward(),
                                         ctrl.shootDistance(), speed, gravity);
        const glm::vec3 screen = camera.worldToScreenPoint(point);
        const glm::vec2 pixel(screen.x, screen.y);
        if (TapFinder::Reaches(area, pixel)) {
            engine::logf("BattleAutoPlayer aims at {} ({} goals left)", goal->name(), goals.size());
            return pixel;
        }
        engine::logf("BattleAutoPlayer cannot touch the aim point of {}: something covers it", goal->name());
        candidates.erase(std::find(candidates.begin(), candidates.end(), goal));
    }
    return std::nullopt;
}

void BattleAutoPlayer::pressOrWait(BattleCtrl& ctrl, double now) {
    if (!press(ctrl))
        impl_->retryAt = now + kLookAgainSeconds;
}

bool BattleAutoPlayer::press(BattleCtrl& ctrl) {
    Impl& m = *impl_;
    uikit::UiObject* area = hudObject("shoot");
    if (!area)
        return false; // no HUD on the screen (yet): nothing to touch
    std::optional<glm::vec2> pixel = aimPixel(ctrl, *area);
    if (!pixel)
        return false;
    m.aim = *pixel;
    m.shotsAtPress = outcome_->shots;
    m.request = m.finger->TouchAt(area->shared_from_this(), m.aim, "shoot");
    m.phase = Impl::Phase::Touching;
    return true;
}

bool BattleAutoPlayer::settled(const BattleCtrl& ctrl) const {
    if (engine::GameObject* shells = ctrl.transPaodan()) {
        for (BattleAmmo* ammo : shells->getBehavioursInChildren<BattleAmmo>())
            if (!BattleCtrl::isLittleVelocity(ammo->gameObject()))
                return false;
    }
    for (BattleGoal* goal : BattleGoal::liveGoals())
        if (!BattleCtrl::isLittleVelocity(goal->gameObject()))
            return false;
    return true;
}

void BattleAutoPlayer::beginStandCheck() {
    Impl& m = *impl_;
    m.placed.clear();
    std::vector<engine::GameObject*> goals;
    if (BattleCtrl* ctrl = BattleCtrl::inst(); ctrl && ctrl->transJiazi())
        collectGoals(*ctrl->transJiazi(), goals);
    for (engine::GameObject* goal : goals)
        m.placed.push_back({goal->handle(), goal->name(), goal->transform().position()});
    if (BattleCtrl* ctrl = BattleCtrl::inst(); ctrl && ctrl->transJiazi()) {
        engine::Engine& engine = engine::Engine::get();
        const engine::Camera camera =
            engine::Camera::fromScene(scene(), glm::vec2(engine.renderer().screenSize()));
        outcome_->rackBounds = RackFraming::Measure(*ctrl->transJiazi(), camera);
    }
    if (BattleChapter* chapter = BattleChapter::inst())
        chapter->SetGoalUseGravity();
}

void BattleAutoPlayer::endStandCheck() {
    outcome_->checkedStand = true;
    outcome_->moved.clear();
    for (const Impl::Placed& p : impl_->placed) {
        engine::GameObject* goal = p.object.get();
        bool gone = !goal || goal->isDestroyed() || !goal->getBehaviour<BattleGoal>();
        if (gone || glm::distance(goal->transform().position(), p.position) > kStandTolerance)
            outcome_->moved.push_back(p.name);
    }
    outcome_->stands = outcome_->moved.empty();
    engine::logf("BattleAutoPlayer chapter {} {} ({} of {} goals moved)", settings_.chapterId,
                 outcome_->stands ? "stands" : "does not stand", outcome_->moved.size(),
                 impl_->placed.size());
}

engine::GameObject* BattleAutoPlayer::ChooseGoal(const std::vector<engine::GameObject*>& goals, glm::vec3 eye,
                                                 engine::Random& random) {
    if (goals.empty())
        return nullptr;
    std::vector<Placed> placed;
    placed.reserve(goals.size());
    float lowest = INFINITY;
    for (engine::GameObject* goal : goals) {
        placed.push_back(placedOf(*goal));
        lowest = std::min(lowest, placed.back().at.y);
    }
    engine::GameObject* best = nullptr;
    float bestScore = -INFINITY;
    for (size_t i = 0; i < goals.size(); ++i) {
        int held = 0;
        for (size_t j = 0; j < goals.size(); ++j)
            if (j != i && standsAbove(placed[j], placed[i]))
                ++held;
        // One draw per goal, in order, so that a seed replays the same choice.
        const glm::vec3 at = placed[i].at;
        float score = kHeldWeight * float(held) - kHeightWeight * (at.y - lowest) -
                      kDistanceWeight * glm::distance(eye, at) + kJitter * random.value();
        if (score > bestScore) {
            bestScore = score;
            best = goals[i];
        }
    }
    return best;
}

glm::vec3 BattleAutoPlayer::StrikePoint(const engine::GameObject& goal,
                                        const std::vector<engine::GameObject*>& goals) {
    const Placed lower = placedOf(goal);
    const engine::GameObject* above = nullptr;
    float rise = INFINITY;
    for (const engine::GameObject* other : goals) {
        if (other == &goal)
            continue;
        const Placed upper = placedOf(*other);
        if (standsAbove(upper, lower) && upper.at.y - lower.at.y < rise) {
            rise = upper.at.y - lower.at.y;
            above = other;
        }
    }
    if (!above)
        return lower.at;
    // Where the two meet: the top of the lower goal, under the upper one's centre line.
    const glm::vec3 top = above->transform().position();
    return {0.5f * (lower.at.x + top.x), lower.at.y + lower.half.y, 0.5f * (lower.at.z + top.z)};
}

glm::vec3 BattleAutoPlayer::AimPoint(glm::vec3 muzzle, glm::vec3 target, glm::vec3 cameraPos,
                                     glm::vec3 cameraForward, float depth, float speed, float gravity) {
    glm::vec3 lifted = target;
    if (speed > 0.0f && gravity > 0.0f) {
        // Over a short flight the drop is g t² / 2 with t = distance / speed.
        float t = glm::distance(muzzle, target) / speed;
        lifted.y += 0.5f * gravity * t * t;
    }
    const glm::vec3 dir = lifted - muzzle;
    const float along = glm::dot(dir, cameraForward);
    if (std::abs(along) < 1e-5f)
        return lifted;
    const float s = (depth - glm::dot(muzzle - cameraPos, cameraForward)) / along;
    return muzzle + dir * s;
}

} // namespace Tankorb
