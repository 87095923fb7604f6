#pragma once

// What the consent popup changes on the session's core model: the profile's consent flag (kept
// in the "IsViewedGDPR" preference), the notification setting (which passes it to analytics),
// the cache save, and the privacy-policy request. The core model implements it.
class ConsentUserModel {
public:
    virtual ~ConsentUserModel() = default;
    virtual void SetIsAcceptGDPR(bool accepted) = 0;
    virtual void SetNotification(bool enable) = 0;
    virtual void SaveCache() = 0;
    // PUT "Users/TermsAndPolicy?extUserId={escaped id}&accepted={True|False}", no body.
    virtual void PutUserTermsAndPolicy(bool accepted) = 0;
};
