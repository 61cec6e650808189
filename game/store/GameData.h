// The game's persistent key-value store over the engine's stored preferences: every key is
// stored as "TANKORB_" + name, booleans as the integers 1 and 0. Beside it, `datas`, an
// in-memory cache of typed settings that are read often (sound and vibration options); the
// cache is never written to storage.
//
// The first call of any operation fills the cache with "opt_shake" and "opt_sound" as stored
// (both true when absent), so these two can always be read with GetData<bool>.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tankorb {

namespace detail {
// Cache types that can be null, as references are in the cache's users: raw pointers,
// std::shared_ptr and std::optional (the form for a nullable value such as a string).
template <typename T>
struct IsOptional : std::false_type {};
template <typename U>
struct IsOptional<std::optional<U>> : std::true_type {};
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};
template <typename T>
inline constexpr bool IsNullable = std::is_pointer_v<T> || IsSharedPtr<T>::value || IsOptional<T>::value;
} // namespace detail

class GameData {
public:
    GameData() = delete;

    static constexpr std::string_view DATA_NAME_PREF = "TANKORB_";
    static constexpr std::string_view OPT_SOUND = "opt_sound";
    static constexpr std::string_view OPT_SHAKE = "opt_shake";
    static constexpr std::string_view OPT_LANGUAGE = "opt_language";

    // `name` is the key without the prefix. Setters write the engine's preferences without
    // flushing them; the player-data save flushes every second.
    [[nodiscard]] static int32_t GetInt(std::string_view name, int32_t defaultValue = 0);
    static void SetInt(std::string_view name, int32_t value);
    // True only for a stored 1; any other stored integer is false.
    [[nodiscard]] static bool GetBool(std::string_view name, bool defaultValue = false);
    static void SetBool(std::string_view name, bool value);
    [[nodiscard]] static float GetFloat(std::string_view name, float defaultValue = 0.0f);
    static void SetFloat(std::string_view name, float value);
    [[nodiscard]] static std::string GetString(std::string_view name, std::string_view defaultValue = {});
    static void SetString(std::string_view name, std::string_view value);
    static void Delete(std::string_view name);
    // Removes every key of the preferences, prefixed or not (the player data's bare keys too),
    // and flushes at once. False when the flush failed. The cache is left as it is.
    static bool DeleteAll();

    // The cached value under `name` as T. For a nullable T (pointer, shared_ptr, optional):
    // null when nothing is cached. For any other T, nothing cached is a programmer error, and
    // so is a value of another type for every T: both throw std::logic_error.
    template <typename T>
    [[nodiscard]] static T GetData(std::string_view name);

    // Caches `value` under `name`. Ignored for an empty name and for a null value of a
    // nullable T; an engaged optional caches its contained value.
    template <typename T>
    static void SetData(std::string_view name, const T& value);

    // Forgets the cache; the next call fills it again from the store. Registered with
    // engine::StaticState, so each test starts with a fresh cache.
    static void Reset();

private:
    using Cache = std::map<std::string, std::any, std::less<>>;
    // The cache, filled with the two options on the first call of any operation.
    static Cache& cache();
    [[noreturn]] static void throwDataError(std::string_view name, bool cached);

    static inline Cache datas;
    static inline bool datasFilled = false;
};

template <typename T>
T GameData::GetData(std::string_view name) {
    Cache& d = cache();
    auto it = d.find(name);
    if constexpr (detail::IsOptional<T>::value) {
        using U = typename T::value_type;
        if (it == d.end())
            return std::nullopt;
        if (const U* value = std::any_cast<U>(&it->second))
            return *value;
    } else if constexpr (detail::IsNullable<T>) {
        if (it == d.end())
            return T{};
        if (const T* value = std::any_cast<T>(&it->second))
            return *value;
    } else {
        if (it == d.end())
            throwDataError(name, false);
        if (const T* value = std::any_cast<T>(&it->second))
            return *value;
    }
    throwDataError(name, true);
}

template <typename T>
void GameData::SetData(std::string_view name, const T& value) {
    static_assert(!std::is_same_v<std::decay_t<T>, const char*> && !std::is_same_v<std::decay_t<T>, char*>,
                  "cache texts as std::string (or std::optional<std::string>)");
    Cache& d = cache();
    if (name.empty())
        return;
    if constexpr (detail::IsOptional<T>::value) {
        if (!value)
            return;
        d.insert_or_assign(std::string(name), *value);
    } else if constexpr (detail::IsNullable<T>) {
        if (value == nullptr)
            return;
        d.insert_or_assign(std::string(name), value);
    } else {
        d.insert_or_assign(std::string(name), value);
    }
}

} // namespace Tankorb
