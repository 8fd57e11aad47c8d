/*
 * Provides number texts, countdown texts, random placement and direction helpers. The two
 * countdown formatters share CountdownSeconds, which limits the time before it is split, and ToKMB
 * picks a unit and leaves the rounding to Scaled. Directions use degrees with 0 along +Z and 90
 * along +X. Apart from the shared random generator, the helpers keep no state between calls.
 */
#include "framework/utility/utility.h"

#include <array>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"

namespace {

constexpr float kDegToRad = 0.017453292f;

// Expects a value of zero or more, which CountdownSeconds guarantees; numbers above 99 are written
// in full.
std::string TwoDigits(int64_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

// Whole seconds of a countdown, from zero (a timer can undershoot by a frame, or be NaN) up to
// `longest`, the most its text can show (a timer fed by a rate of zero counts down from infinity).
int64_t CountdownSeconds(float seconds, int64_t longest) {
    // Written as a negated comparison so that NaN, which fails every ordering test, also gives
    // zero.
    if (!(seconds > 0.0f)) return 0;
    const double s = seconds;
    // The limit must come before the cast, because converting infinity or an oversized value to an
    // integer is undefined.
    if (s >= static_cast<double>(longest)) return longest;
    return static_cast<int64_t>(s);
}

// |num| scaled down by 10^(3 * thousands) with up to `decimals` decimals, rounded half away from zero,
// trailing zeros and a bare point dropped. Exact in integers, where binary floating point is not.
std::string Scaled(int64_t num, int thousands, int decimals, const char* suffix) {
    const bool negative = num < 0;
    // Negating INT64_MIN directly would overflow, so one is added before the sign change and again
    // afterwards in the wider type.
    unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-(num + 1)) + 1
                                           : static_cast<unsigned __int128>(num);
    unsigned __int128 divisor = 1;
    for (int i = 0; i < 3 * thousands; ++i) divisor *= 10;
    unsigned __int128 pow = 1;
    for (int i = 0; i < decimals; ++i) pow *= 10;
    // Adding half the divisor rounds the magnitude: 1050 with one decimal gives (10500 + 500) /
    // 1000 = 11, shown as 1.1. The product needs 128 bits, since a large input times 1000 exceeds
    // 64.
    const unsigned __int128 q = (magnitude * pow + divisor / 2) / divisor;
    const auto whole = static_cast<uint64_t>(q / pow);
    auto frac = static_cast<uint64_t>(q % pow);
    std::string out = negative ? "-" : "";
    out += std::to_string(whole);
    if (frac != 0) {
        std::string digits = std::to_string(frac);
        // Restores leading zeros lost in the integer: 1005000 in millions gives q = 101, so frac
        // is 1 and must read "01", not "1".
        digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    return out + suffix;
}

}  // namespace

float Utility::MapValue(float valueToMap, float inValueMin, float inValueMax, float outValueMin, float outValueMax) {
    return (valueToMap - inValueMin) * (outValueMax - outValueMin) / (inValueMax - inValueMin) + outValueMin;
}

engine::Quaternion Utility::GetRandomRotation(bool rotateX, bool rotateY, bool rotateZ) {
    // Separate statements fix the draw order; as arguments of a single call the draws could run in
    // any order.
    const float x = engine::Random::Range(0.0f, 360.0f);
    const float y = engine::Random::Range(0.0f, 360.0f);
    const float z = engine::Random::Range(0.0f, 360.0f);
    return engine::Quaternion::Euler(rotateX ? x : 0.0f, rotateY ? y : 0.0f, rotateZ ? z : 0.0f);
}

std::string Utility::ToKMB(int64_t num) {
    // The unit is chosen before rounding, so 999999 stays in thousands and reads "1000K". Testing
    // both signs avoids negating INT64_MIN.
    if (num > 999'999'999 || num < -999'999'999) return Scaled(num, 3, 3, "B");
    if (num > 999'999 || num < -999'999) return Scaled(num, 2, 2, "M");
    if (num > 999 || num < -999) return Scaled(num, 1, 1, "K");
    return std::to_string(num);
}

std::string Utility::ConvertSecondsToMinSecString(float seconds) {
    // The limit is INT_MAX minutes and 59 seconds. Both fields come from one whole total, so they
    // cannot disagree near a minute boundary.
    const int64_t total = CountdownSeconds(seconds, int64_t{INT_MAX} * 60 + 59);
    return TwoDigits(total / 60) + ":" + TwoDigits(total % 60);
}

std::string Utility::ConvertSecondsToHourMinSecString(float seconds) {
    const int64_t total = CountdownSeconds(seconds, int64_t{INT_MAX} * 3600 + 3599);
    return TwoDigits(total / 3600) + ":" + TwoDigits(total / 60 % 60) + ":" + TwoDigits(total % 60);
}

engine::Vector3 Utility::GetRandomPositionFromPartialDonut(engine::Vector3 center, float minAngle, float maxAngle,
                                                           float minRadius, float maxRadius) {
    // Separate statements keep the radius draw ahead of the angle draw.
    const float radius = maxRadius > minRadius ? engine::Random::Range(minRadius, maxRadius) : minRadius;
    const float angle = maxAngle > minAngle ? engine::Random::Range(minAngle, maxAngle) : minAngle;
    const float a = angle * kDegToRad;
    return center + engine::Vector3(std::sin(a), 0.0f, std::cos(a)) * radius;
}

engine::Vector3 Utility::GetUpDirectionWithNoise(engine::Vector3 position, float radius, float height) {
    const engine::Vector3 n = engine::Random::insideUnitSphere();
    // The Y of the random point is discarded, so height is exact while X and Z scatter within
    // radius.
    return {position.x + n.x * radius, height, position.z + n.z * radius};
}

engine::Vector3 Utility::GetDirectionFromAngle(float angle, engine::Vector3 v) {
    const float a = angle * kDegToRad;
    const float c = std::cos(a), s = std::sin(a);
    // At 90 degrees (0, 0, 2) becomes (2, 0, 0); Y passes through, so a pitched direction keeps
    // its slope.
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

engine::Vector3 Utility::GetDirectionFromAngle(float angle, const engine::Transform& t) {
    return GetDirectionFromAngle(angle, t.forward());
}

engine::Vector3 Utility::GetDirectionFromAngle2(float angle, const engine::Transform& t) {
    // Adding to the heading before taking sine and cosine keeps the result horizontal and of unit
    // length.
    const float h = (t.eulerAngles().y + angle) * kDegToRad;
    return {std::sin(h), 0.0f, std::cos(h)};
}

std::string Utility::GetAssemblyDirectory() {
    std::error_code ec;
    // The error_code overload reports failure without throwing; the current directory then serves
    // as the fallback.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

// Nothing here removes the sphere again; it stays in the scene after the pointer is returned.
engine::GameObject* Utility::CreateDebugSphere(engine::Vector3 position) {
    engine::GameObject* go = engine::GameObject::Create("Sphere");
    go->AddComponent<engine::MeshRenderer>()->mesh = engine::PrimitiveMesh::Sphere;
    go->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
    go->transform()->SetPosition(position);
    return go;
}
