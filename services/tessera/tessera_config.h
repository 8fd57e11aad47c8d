#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/settings.h"

// A named value the vendors' dashboards could change. Nothing fetches into them: each keeps the value
// it was built with.
class ATesseraRemoteConfig {
public:
    ATesseraRemoteConfig() = default;
    explicit ATesseraRemoteConfig(std::string key) : Key(std::move(key)) {}
    virtual ~ATesseraRemoteConfig() = default;
    std::string Key;
};

template <class V>
class TesseraRemoteConfigValue : public ATesseraRemoteConfig {
public:
    TesseraRemoteConfigValue() = default;
    TesseraRemoteConfigValue(std::string key, V value) : ATesseraRemoteConfig(std::move(key)), Value(std::move(value)) {}
    V Value{};
};

class TesseraRemoteConfigBool : public TesseraRemoteConfigValue<bool> {
public:
    using TesseraRemoteConfigValue::TesseraRemoteConfigValue;
    static void Describe(engine::Settings<TesseraRemoteConfigBool>& s) {
        s.Field("Key", &TesseraRemoteConfigBool::Key);
        s.Field("Value", &TesseraRemoteConfigBool::Value);
    }
};
class TesseraRemoteConfigInteger : public TesseraRemoteConfigValue<int32_t> {
public:
    using TesseraRemoteConfigValue::TesseraRemoteConfigValue;
};
class TesseraRemoteConfigLong : public TesseraRemoteConfigValue<int64_t> {
public:
    using TesseraRemoteConfigValue::TesseraRemoteConfigValue;
};
class TesseraRemoteConfigString : public TesseraRemoteConfigValue<std::string> {
public:
    using TesseraRemoteConfigValue::TesseraRemoteConfigValue;
};

// A plain copy of the vendor settings, without the two debug switches.
struct TesseraConfig {
    std::string usercentrics_settingsId;
    std::string adjust_appToken;
    std::string adjust_firstLaunchEventToken;
    std::string ironsource_appKeyAndroid;
    std::string ironsource_appKeyIos;
    std::optional<bool> ironsource_enableAdmob;
    std::string ironsource_admobAppIdAndroid;
    std::string ironsource_admobAppIdIos;
    std::string firebase_googleServicesJson;
    std::string firebase_googleServicesPlist;
    std::string gameanalytics_androidSecretKey;
    std::string gameanalytics_androidGameKey;
    std::string gameanalytics_iosSecretKey;
    std::string gameanalytics_iosGameKey;
    std::string maxsdk_adUnitIosRewarded;
    std::string maxsdk_adUnitIosInterstitial;
    std::string maxsdk_adUnitIosBanner;
    std::string maxsdk_adUnitAndroidRewarded;
    std::string maxsdk_adUnitAndroidInterstitial;
    std::string maxsdk_adUnitAndroidBanner;
    std::string maxsdk_applovinSdkKey;
    std::optional<bool> maxsdk_enableAdmob;
    std::string maxsdk_admobAppIdAndroid;
    std::string maxsdk_admobAppIdIos;
    std::string facebook_appName;
    std::string facebook_clientToken;
    std::string facebook_appId;
};

// The vendor settings the boot hands to the SDK manager. Keys and tokens are never kept in the game's
// files: the fields stay empty in content and the boot fills the ones the game reads from the
// environment (FillFromEnvironment). Only the two debug switches come from content.
struct TesseraConfigObject {
    std::string usercentrics_settingsId;
    TesseraRemoteConfigBool usercentrics_debugMode{"usercentrics_debugMode", false};
    std::string adjust_appToken;
    std::string adjust_firstLaunchEventToken;
    TesseraRemoteConfigBool adjust_debugMode{"adjust_debugMode", false};
    std::string ironsource_appKeyAndroid;
    std::string ironsource_appKeyIos;
    bool ironsource_enableAdmob = false;
    std::string ironsource_admobAppIdAndroid;
    std::string ironsource_admobAppIdIos;
    std::string firebase_googleServicesJson;
    std::string firebase_googleServicesPlist;
    std::string gameanalytics_androidSecretKey;
    std::string gameanalytics_androidGameKey;
    std::string gameanalytics_iosSecretKey;
    std::string gameanalytics_iosGameKey;
    std::string maxsdk_adUnitIosRewarded;
    std::string maxsdk_adUnitIosInterstitial;
    std::string maxsdk_adUnitIosBanner;
    std::string maxsdk_adUnitAndroidRewarded;
    std::string maxsdk_adUnitAndroidInterstitial;
    std::string maxsdk_adUnitAndroidBanner;
    std::string maxsdk_applovinSdkKey;
    bool maxsdk_enableAdmob = false;
    std::string maxsdk_admobAppIdAndroid;
    std::string maxsdk_admobAppIdIos;
    std::string facebook_appName;
    std::string facebook_clientToken;
    std::string facebook_appId;

    // Content may set only the debug switches; a value for any other field is refused, so no key or
    // token ends up in a content file.
    static void Describe(engine::Settings<TesseraConfigObject>& s) {
        s.Field("usercentrics_debugMode", &TesseraConfigObject::usercentrics_debugMode);
        s.Field("adjust_debugMode", &TesseraConfigObject::adjust_debugMode);
    }

    TesseraConfig ToTesseraConfig() const;
    void FromTesseraConfig(const TesseraConfig& config);
    // Empties every vendor field and both enable switches; the debug switches stay.
    void Clear();

    // The variables the boot reads the game's own fields from.
    static constexpr const char* kEnvFirstLaunchEventToken = "OXYDOME_ATTRIBUTION_FIRST_LAUNCH_TOKEN";
    static constexpr const char* kEnvAttributionAppToken = "OXYDOME_ATTRIBUTION_APP_TOKEN";
    static constexpr const char* kEnvMediationSdkKey = "OXYDOME_MEDIATION_SDK_KEY";
    static constexpr const char* kEnvMediationRewardedUnit = "OXYDOME_MEDIATION_REWARDED_UNIT";
    static constexpr const char* kEnvMediationBannerUnit = "OXYDOME_MEDIATION_BANNER_UNIT";
    // Fills the fields the running game reads from those variables (unset leaves a field as it is).
    void FillFromEnvironment();
};
