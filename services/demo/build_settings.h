#pragma once

#include <string>
#include <vector>

#include "engine/core/settings.h"

// Settings of developer tools outside the running game. No key, token or secret is kept in them: those
// fields are filled at run time from the environment (FillCredentialsFromEnvironment), content cannot
// set them, and nothing writes them back.

struct TesseraSettings {
    static constexpr const char* kEnvSdkKey = "OXYDOME_TESSERA_SDK_KEY";
    std::string SdkKey;

    static void Describe(engine::Settings<TesseraSettings>&) {}
    void FillCredentialsFromEnvironment();
};

struct AutoBuildInitializerSettings {
    static constexpr const char* kEnvApiToken = "OXYDOME_BUILD_SERVICE_API_TOKEN";
    static constexpr const char* kEnvTeamId = "OXYDOME_BUILD_SERVICE_TEAM_ID";
    static constexpr const char* kEnvSshKey = "OXYDOME_BUILD_SSH_KEY";
    static constexpr const char* kEnvConsumerKey = "OXYDOME_SOURCE_HOST_CONSUMER_KEY";
    static constexpr const char* kEnvConsumerSecret = "OXYDOME_SOURCE_HOST_CONSUMER_SECRET";

    std::string buildServiceAppCreationEndpoint = "/apps";
    std::string buildServiceApiToken;
    std::string buildServiceTeamId;
    std::string sshKey;
    std::string buildServiceWebhookBaseEndpoint = "/hooks/{app_id}";
    std::string workspaceName = "brindlegames";
    std::string repositoryCloneUrl = "{workspace_name}/{repo_name}.git";
    std::string sourceHostAccessTokenEndpoint = "/site/oauth2/access_token";
    std::string sourceHostWebhookEndpoint = "/2.0/repositories/{workspace_name}/{repo_name}/hooks";
    std::string sourceHostBranchEndpoint = "/2.0/repositories/{workspace_name}/{repo_name}/refs/branches";
    std::string sourceHostCommitEndpoint = "/2.0/repositories/{workspace_name}/{repo_name}/src";
    std::string sourceHostConsumerKey;
    std::string sourceHostConsumerSecret;
    std::string ipaBranchName = "build-ios-ipa";
    std::string tfBranchName = "build-ios-tf";
    std::string bundleBranchName = "build-android-bundle";
    std::string apkBranchName = "build-android-apk";
    std::string internalBranchName = "build-android-internal";

    static void Describe(engine::Settings<AutoBuildInitializerSettings>& s);
    void FillCredentialsFromEnvironment();
    // The names of the fields the tool needs that are empty, in field order.
    std::vector<std::string> EmptyFields() const;
    bool AreThereAnyEmptyEmptyFields() const { return !EmptyFields().empty(); }
};

struct Folder {
    std::string name;
    std::vector<Folder> subFolders;

    static void Describe(engine::Settings<Folder>& s) {
        s.Field("name", &Folder::name);
        s.Field("subFolders", &Folder::subFolders);
    }
};

struct FolderStructure {
    std::vector<Folder> folders;

    static void Describe(engine::Settings<FolderStructure>& s) { s.Field("folders", &FolderStructure::folders); }
};
