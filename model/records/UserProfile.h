#pragma once

#include "engine/render/Sprite.h"
#include "model/records/CompanyData.h"

#include <memory>
#include <string>
#include <vector>

// The signed-in trainee; ExtUserId is the key of every per-user request.
struct UserProfile {
    static constexpr std::string_view GdprPreferenceKey = "IsViewedGDPR";

    std::string Nickname;
    std::string ExtUserId;
    std::string Name;
    std::string Picture;
    std::string Email;
    std::string Job;
    std::string PhoneNumber;
    bool IsFirstTimePlay{false};
    bool IsShowedMinigameCoachMark{false};
    bool IsShowedBriefCoachMark{false};
    bool IsShowedRoleplayAwardCoachMark{false};
    std::string ProfilePictureContentfulId;
    std::vector<std::string> AvailableLocales;
    std::string CurrentLocale;
    CompanyData Company;
    // A picture held in memory only: never read from JSON, never cached.
    std::shared_ptr<engine::Sprite> PictureSprite;

    UserProfile() = default;
    UserProfile(std::string name, std::string email, std::string phoneNumber, std::string job,
                std::shared_ptr<engine::Sprite> pictureSprite)
        : Name{std::move(name)}, Email{std::move(email)}, Job{std::move(job)},
          PhoneNumber{std::move(phoneNumber)}, PictureSprite{std::move(pictureSprite)}
    {}

    // The consent lives in the device's preferences only and is not declared as a record field,
    // so a profile answer carrying the key never sets it.
    bool IsAcceptGDPR() const;
    void SetIsAcceptGDPR(bool accepted) const;
    // ExtUserId escaped for a URL query: a blank as "+", reserved and non-printing bytes as "%xx".
    std::string EscapeUserId() const;
    const std::string& CompanyGuid() const { return Company.CompanyGuid; }

    VOXLA_RECORD(UserProfile, VOXLA_FIELD(Nickname), VOXLA_FIELD(ExtUserId), VOXLA_FIELD(Name),
                 VOXLA_FIELD(Picture), VOXLA_FIELD(Email), VOXLA_FIELD(Job), VOXLA_FIELD(PhoneNumber),
                 VOXLA_FIELD(IsFirstTimePlay), VOXLA_FIELD(IsShowedMinigameCoachMark),
                 VOXLA_FIELD(IsShowedBriefCoachMark), VOXLA_FIELD(IsShowedRoleplayAwardCoachMark),
                 VOXLA_FIELD(ProfilePictureContentfulId), VOXLA_FIELD(AvailableLocales),
                 VOXLA_FIELD(CurrentLocale), VOXLA_FIELD(Company))
};
