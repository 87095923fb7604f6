/*
 * Gives tests of the tasks and notes models a local server, a test device and a fake session that
 * records what the models report. SetUp starts the server before it builds the API service,
 * because the service takes the server's base URL. MakeTasks builds a model over the fixture's
 * data folder, session and media map and registers it in the session. A test then drives the
 * asynchronous work with Pump and reads the session's public fields.
 */
#pragma once

#include "ApiServiceSupport.h"
#include "DownloaderSupport.h"
#include "devserver/ContentRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/MissionRoutes.h"
#include "engine/GameObject.h"
#include "model/content/ContentfulAsset.h"
#include "model/content/MediaPlaceholders.h"
#include "model/notes/NotesModel.h"
#include "model/ports/NotesSession.h"
#include "model/ports/TasksSession.h"
#include "model/tasks/TasksModel.h"
#include "platform/testing/TestDevice.h"
#include "services/ApiService.h"

#include <gtest/gtest.h>

namespace model_test {

// The session as the tasks and notes models see it: the trainee, the content settings, the
// model slots and what reached the download-error route.
class FakeMissionSession : public model::TasksSession, public model::NotesSession {
public:
    void OnDownloadFailed(const model::DownloadFailure& failure, std::function<void()> retry) override
    {
        // Failures add up in order, while only the latest retry is kept. A test calls lastRetry
        // itself to repeat the download.
        failures.push_back(failure);
        lastRetry = std::move(retry);
    }
    std::string UserId() const override { return userId; }
    std::string ContentBaseUrl() const override { return contentBaseUrl; }
    std::string ContentArchivePassword() const override { return password; }
    std::shared_ptr<TasksModel> SessionTasksModel() const override { return tasks; }
    std::shared_ptr<NotesModel> SessionNotesModel() const override { return notes; }
    void SetSessionNotesModel(std::shared_ptr<NotesModel> model) override { notes = std::move(model); }

    // The space and the slash have to be escaped in a URL, so an id used raw there shows up in a
    // test.
    std::string userId{"u 1/x"};
    std::string contentBaseUrl;
    std::string password{"tasks-pass"};
    std::shared_ptr<TasksModel> tasks;
    std::shared_ptr<NotesModel> notes;
    std::vector<model::DownloadFailure> failures;
    std::function<void()> lastRetry;
};

class MissionModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        api = CreateTestApiService(server.BaseUrl());
        device.device().localization().SetCurrentLanguageCode("en");
    }

    std::string DataFolder() const { return device.folder().string(); }
    // Scheme-relative, as the content service writes media URLs.
    std::string Media(const std::string& path) const
    {
        return "//127.0.0.1:" + std::to_string(server.port()) + path;
    }
    std::shared_ptr<TasksModel> MakeTasks()
    {
        auto model = std::make_shared<TasksModel>(DataFolder(), session, TestBackend(), media);
        model->SetAssetProtocol("http:");
        // From here SessionTasksModel() returns this model. A second call to MakeTasks replaces it
        // in the session.
        session->tasks = model;
        return model;
    }
    bool Pump(const std::function<bool()>& done) { return PumpUntil(driver, done); }

    // The order of these members matters: content is built from server, and routes from both. They
    // are destroyed in reverse, so the routes go before the server they refer to.
    devserver::DevServer server;
    devserver::ContentRoutes content{server};
    devserver::MissionRoutes routes{server, content, "/api/"};
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    // Null until SetUp has run; the fixture does not delete it.
    ApiService* api{nullptr};
    std::shared_ptr<FakeMissionSession> session = std::make_shared<FakeMissionSession>();
    // The session's media map the models share.
    std::shared_ptr<model::MediaPlaceholders> media = std::make_shared<model::MediaPlaceholders>();
};

} // namespace model_test
