#pragma once

#include "devserver/ContentArchive.h"
#include "devserver/ContentWorld.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devserver {

class ContentRoutes;
class TrainingRoutes;

// The pilot trainee's part of the sample world in devserver/content, for tests that serve it
// through their own route sets:
//
//   programme 1 "Sales Foundations"
//     module 10 "Season One" (tag S1, combined, content id mod-s1)
//       session 100 (order 1): game 1000 role-play, game 1001 multiple choice (text)
//       session 101 (order 2): game 1010 listening
//     module 11 "Season Two" (tag S2): one game of every kind (served by the local backend only)
struct SampleWorld {
    static constexpr const char* kUserId = "dev-trainee";
    static constexpr const char* kLanguage = "en-US";

    // The sample world from the shipped sources; `mediaHost` is the scheme-relative host of the
    // media and archives ("//127.0.0.1:{port}").
    static ContentWorld Load(const std::string& mediaHost);

    static nlohmann::json BasicInfo(const std::string& userId, const std::string& mediaHost);
    // The first module's training-data answer ({"elx", "alx"}).
    static nlohmann::json TrainingData(const std::string& mediaHost);
    // The first module's archive entries: every medium its games name, as "{asset}_{name}".
    static std::vector<ContentArchive::Entry> ModuleArchiveEntries();
    // The archive path of the first module below the server ("/content/en-US/S1-combined.zip").
    static std::string ModuleArchivePath();
    // The bytes of a sample medium ("/sp/prog1/h1/programme.png"); empty when there is none.
    static std::string MediumBytes(const std::string& path);

    // Serves the user's basic information, the first module's training data, every sample
    // medium and the first module's archive (encrypted with `archivePassword`).
    static void Install(TrainingRoutes& training, ContentRoutes& content, const std::string& mediaHost,
                        const std::string& accessToken, const std::string& archivePassword,
                        const std::string& userId = kUserId);
};

} // namespace devserver
