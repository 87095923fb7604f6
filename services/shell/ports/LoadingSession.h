#pragma once

// What the "Main" loading screen reads of the session: the start-up load's essential data, the
// welcome screen flag, and the trainee's company. The session object implements it.
class LoadingSession {
public:
    virtual ~LoadingSession() = default;
    virtual bool IsEssentialDataWasLoaded() const = 0;
    virtual bool IsViewedWelcomeScreen() const = 0;
    virtual void SetIsViewedWelcomeScreen(bool viewed) = 0;
    // The company's database id; none signed in reads as 0.
    virtual int CompanyDatabaseId() const = 0;
    virtual bool IsShowMission() const = 0;
};
