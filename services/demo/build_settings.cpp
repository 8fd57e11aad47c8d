/*
 * Fills the credential fields of the tool settings from environment variables, describes the
 * remaining fields to the settings system and reports which ones are still empty. The credentials
 * start empty, so FillCredentialsFromEnvironment has to run before EmptyFields can give a useful
 * answer.
 */
#include "services/demo/build_settings.h"

#include <cstdlib>
#include <utility>

namespace {
void Take(const char* name, std::string& field) {
    // An unset variable leaves the field as it was. One that is set but empty overwrites the field
    // with an empty string, which EmptyFields then reports.
    if (const char* value = std::getenv(name)) field = value;
}
}  // namespace

void TesseraSettings::FillCredentialsFromEnvironment() { Take(kEnvSdkKey, SdkKey); }

// The five credential fields are left out deliberately: a field listed here could be set from
// content. A new credential belongs in FillCredentialsFromEnvironment and EmptyFields, but not
// here.
void AutoBuildInitializerSettings::Describe(engine::Settings<AutoBuildInitializerSettings>& s) {
    using A = AutoBuildInitializerSettings;
    s.Field("buildServiceAppCreationEndpoint", &A::buildServiceAppCreationEndpoint);
    s.Field("buildServiceWebhookBaseEndpoint", &A::buildServiceWebhookBaseEndpoint);
    s.Field("workspaceName", &A::workspaceName);
    s.Field("repositoryCloneUrl", &A::repositoryCloneUrl);
    s.Field("sourceHostAccessTokenEndpoint", &A::sourceHostAccessTokenEndpoint);
    s.Field("sourceHostWebhookEndpoint", &A::sourceHostWebhookEndpoint);
    s.Field("sourceHostBranchEndpoint", &A::sourceHostBranchEndpoint);
    s.Field("sourceHostCommitEndpoint", &A::sourceHostCommitEndpoint);
    s.Field("ipaBranchName", &A::ipaBranchName);
    s.Field("tfBranchName", &A::tfBranchName);
    s.Field("bundleBranchName", &A::bundleBranchName);
    s.Field("apkBranchName", &A::apkBranchName);
    s.Field("internalBranchName", &A::internalBranchName);
}

void AutoBuildInitializerSettings::FillCredentialsFromEnvironment() {
    Take(kEnvApiToken, buildServiceApiToken);
    Take(kEnvTeamId, buildServiceTeamId);
    Take(kEnvSshKey, sshKey);
    Take(kEnvConsumerKey, sourceHostConsumerKey);
    Take(kEnvConsumerSecret, sourceHostConsumerSecret);
}

std::vector<std::string> AutoBuildInitializerSettings::EmptyFields() const {
    // Credentials are included here, unlike in Describe. The order of the rows is the order of the
    // result, and a field without a row is never reported as missing. The pointers refer to this
    // object's own strings, so the values are not copied.
    const std::pair<const char*, const std::string*> fields[] = {
        {"buildServiceAppCreationEndpoint", &buildServiceAppCreationEndpoint},
        {"buildServiceApiToken", &buildServiceApiToken},
        {"buildServiceTeamId", &buildServiceTeamId},
        {"sshKey", &sshKey},
        {"buildServiceWebhookBaseEndpoint", &buildServiceWebhookBaseEndpoint},
        {"workspaceName", &workspaceName},
        {"repositoryCloneUrl", &repositoryCloneUrl},
        {"sourceHostAccessTokenEndpoint", &sourceHostAccessTokenEndpoint},
        {"sourceHostWebhookEndpoint", &sourceHostWebhookEndpoint},
        {"sourceHostBranchEndpoint", &sourceHostBranchEndpoint},
        {"sourceHostCommitEndpoint", &sourceHostCommitEndpoint},
        {"sourceHostConsumerKey", &sourceHostConsumerKey},
        {"sourceHostConsumerSecret", &sourceHostConsumerSecret},
        {"ipaBranchName", &ipaBranchName},
        {"tfBranchName", &tfBranchName},
        {"bundleBranchName", &bundleBranchName},
        {"apkBranchName", &apkBranchName},
        {"internalBranchName", &internalBranchName},
    };
    std::vector<std::string> empty;
    // On a default object this finds the five credentials, since the other fields have default
    // values. Only emptiness is tested, so a malformed value passes.
    for (const auto& [name, value] : fields)
        if (value->empty()) empty.emplace_back(name);
    return empty;
}
