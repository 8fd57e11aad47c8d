/*
 * Copies the vendor settings to and from a plain TesseraConfig, empties them, and fills five of
 * them from environment variables. The text fields stand in one macro list, and each function
 * defines X for its own action before expanding it, so a string added there is copied and cleared
 * everywhere. The enable switches are not strings and need their own line in each function.
 */
#include "services/tessera/tessera_config.h"

#include <cstdlib>

// Both directions copy the same list of fields.
#define TESSERA_CONFIG_TEXT_FIELDS(X)                                                                     \
    X(usercentrics_settingsId) X(adjust_appToken) X(adjust_firstLaunchEventToken) X(ironsource_appKeyAndroid) \
    X(ironsource_appKeyIos) X(ironsource_admobAppIdAndroid) X(ironsource_admobAppIdIos)                    \
    X(firebase_googleServicesJson) X(firebase_googleServicesPlist) X(gameanalytics_androidSecretKey)       \
    X(gameanalytics_androidGameKey) X(gameanalytics_iosSecretKey) X(gameanalytics_iosGameKey)              \
    X(maxsdk_adUnitIosRewarded) X(maxsdk_adUnitIosInterstitial) X(maxsdk_adUnitIosBanner)                  \
    X(maxsdk_adUnitAndroidRewarded) X(maxsdk_adUnitAndroidInterstitial) X(maxsdk_adUnitAndroidBanner)      \
    X(maxsdk_applovinSdkKey) X(maxsdk_admobAppIdAndroid) X(maxsdk_admobAppIdIos) X(facebook_appName)      \
    X(facebook_clientToken) X(facebook_appId)

TesseraConfig TesseraConfigObject::ToTesseraConfig() const {
    TesseraConfig c;
// X(adjust_appToken), for example, becomes c.adjust_appToken = adjust_appToken;
#define X(f) c.f = f;
    TESSERA_CONFIG_TEXT_FIELDS(X)
#undef X
    c.ironsource_enableAdmob = ironsource_enableAdmob;
    c.maxsdk_enableAdmob = maxsdk_enableAdmob;
    return c;
}

void TesseraConfigObject::FromTesseraConfig(const TesseraConfig& c) {
#define X(f) f = c.f;
    TESSERA_CONFIG_TEXT_FIELDS(X)
#undef X
    ironsource_enableAdmob = c.ironsource_enableAdmob.value_or(false);
    // An unset switch becomes false, so a round trip turns an empty optional into one holding
    // false.
    maxsdk_enableAdmob = c.maxsdk_enableAdmob.value_or(false);
}

void TesseraConfigObject::Clear() {
#define X(f) f.clear();
    TESSERA_CONFIG_TEXT_FIELDS(X)
#undef X
    ironsource_enableAdmob = false;
    maxsdk_enableAdmob = false;
}

void TesseraConfigObject::FillFromEnvironment() {
    auto take = [](const char* name, std::string& field) {
        // Null means unset and keeps the field; a variable set to an empty text still overwrites
        // it.
        if (const char* value = std::getenv(name)) field = value;
    };
    take(kEnvFirstLaunchEventToken, adjust_firstLaunchEventToken);
    take(kEnvAttributionAppToken, adjust_appToken);
    take(kEnvMediationSdkKey, maxsdk_applovinSdkKey);
    take(kEnvMediationRewardedUnit, maxsdk_adUnitAndroidRewarded);
    take(kEnvMediationBannerUnit, maxsdk_adUnitAndroidBanner);
}
