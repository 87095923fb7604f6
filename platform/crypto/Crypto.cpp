/*
 * Builds text secrets and digests on OpenSSL: RandomToken encodes RandomBytes, and PkceChallenge
 * encodes a Sha256 digest, both through Base64Url.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <stdexcept>

namespace platform {

std::vector<uint8_t> Crypto::RandomBytes(size_t count)
{
    std::vector<uint8_t> out(count);
    // count must fit an int, the length type RAND_bytes takes; a count of zero skips the call.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("The secure random source failed");
    return out;
}

std::string Crypto::RandomToken(size_t bytes)
{
    auto random = RandomBytes(bytes);
    return Base64Url(random);
}

Crypto::Digest Crypto::Sha256(std::string_view data)
{
    Digest out{};
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data());
    return out;
}

std::string Crypto::Base64Url(std::span<const uint8_t> data)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    // Room for the padded length, at times a little more than needed: 32 bytes reserve 44 and use
    // 43.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (size_t rest = data.size() - i; rest > 0) {
        // One byte left gives two characters and two bytes give three: 0xFF alone becomes 63 and
        // 48, "_w".
        uint32_t v = uint32_t{data[i]} << 16;
        if (rest == 2)
            v |= uint32_t{data[i + 1]} << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        if (rest == 2)
            out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::string Crypto::PkceChallenge(std::string_view verifier)
{
    auto digest = Sha256(verifier);
    return Base64Url(digest);
}

bool Crypto::ConstantTimeEquals(std::string_view a, std::string_view b)
{
    // Texts of unequal length are told apart at once; CRYPTO_memcmp needs equal lengths, and its
    // time depends on the length alone.
    if (a.size() != b.size())
        return false;
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace platform
