#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The few cryptographic pieces the sign-in needs (random secrets, the PKCE challenge), from
// OpenSSL's libcrypto rather than written by hand.
class Crypto {
public:
    using Digest = std::array<uint8_t, 32>;

    // Bytes from the system's secure random source. Throws std::runtime_error when it fails:
    // a guessable secret is worse than none.
    static std::vector<uint8_t> RandomBytes(size_t count);
    // That many random bytes as unpadded base64url text (43 characters for 32 bytes).
    static std::string RandomToken(size_t bytes = 32);

    static Digest Sha256(std::string_view data);
    // RFC 4648 section 5, without padding.
    static std::string Base64Url(std::span<const uint8_t> data);
    // The PKCE S256 challenge of a verifier: base64url(SHA-256(verifier)).
    static std::string PkceChallenge(std::string_view verifier);
    // Compares in time independent of where the texts differ.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

} // namespace platform
