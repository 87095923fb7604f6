#pragma once

#include "devserver/ContentArchive.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace devserver {

// A source file of the sample world that is missing or wrong. The message names the file.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The sample world read from its sources: "world.json" lists the trainees and the folder of each,
// "media.json" describes every medium (generated at load), and each trainee's folder holds the
// backend's answers for that trainee. Every "{media}" in a source becomes the media host
// ("//127.0.0.1:{port}"); every medium an answer names must be described in "media.json".
// The archives (modules, tasks, missions) are put together from the answers and the media.
class ContentWorld {
public:
    struct Medium {
        std::string bytes;
        std::string contentType;
    };
    struct Archive {
        std::string path; // below the server, e.g. "/content/en-US/S1-combined.zip"
        std::vector<ContentArchive::Entry> entries;
    };
    struct Trainee {
        std::string id;
        std::string email;
        std::string apiLocale; // the region claim: "en" or "zh"
        std::string folder;
        nlohmann::json basicInfo;
        nlohmann::json progress = nlohmann::json::object();
        nlohmann::json tasks = nlohmann::json::array();
        nlohmann::json notes = nlohmann::json::object();
        nlohmann::json badges = nlohmann::json::array();
        nlohmann::json badgeUnlocks = nlohmann::json::array();
        nlohmann::json performance = nlohmann::json::object();
        nlohmann::json knowledgeBase; // null: the backend's empty answer
        nlohmann::json learningModules;
        std::map<long long, nlohmann::json> trainingData; // module id -> {"elx", "alx"}
        std::map<std::string, long long> gameIds;         // the games' ids by content id
        std::map<long long, nlohmann::json> notesByModule;
        std::map<long long, nlohmann::json> learningData; // action module id -> missions
        nlohmann::json profile;                           // the mission profile; null: none yet
        std::map<long long, nlohmann::json> missionData;  // task id -> the task's mission data
        nlohmann::json surveys = nlohmann::json::object(); // {"v3"|"v4": {"task/mission": answer}}
        std::vector<Archive> archives;
    };

    // Throws ContentError for a missing or malformed source.
    static ContentWorld Load(const std::string& folder, const std::string& mediaHost);
    // The sources that ship with the devserver.
    static std::string DefaultFolder();

    const std::vector<Trainee>& Trainees() const { return _trainees; }
    const Trainee* Find(const std::string& id) const;
    // The trainee the identity service signs in unless told otherwise.
    const std::string& DefaultTrainee() const { return _defaultTrainee; }
    // Media by path below the server ("/sp/prog1/h1/programme.png").
    const std::map<std::string, Medium>& Media() const { return _media; }
    // The archive at the path, or none.
    const Archive* FindArchive(const std::string& path) const;

private:
    std::vector<Trainee> _trainees;
    std::string _defaultTrainee;
    std::map<std::string, Medium> _media;
};

} // namespace devserver
