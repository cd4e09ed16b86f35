/*
 * Turns bytes into lower-case hex text: SHA-256 digests through OpenSSL's EVP interface, and
 * random keys from its generator. The digest functions all end in digest, and hex_of writes both
 * kinds of result, two characters a byte. A failure comes back as an empty string.
 */
#include "records/sha256.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace trvpg {

namespace {

std::string hex_of(const unsigned char* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // High four bits first, so 0x3A gives "3a".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string digest(const void* data, std::size_t size) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Empty text cannot be mistaken for a digest, which is 64 characters long.
    if (EVP_Digest(data, size, md, &length, EVP_sha256(), nullptr) != 1) return "";
    return hex_of(md, length);
}

}  // namespace

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
    return digest(bytes.data(), bytes.size());
}

std::string sha256_hex(const std::string& bytes) {
    return digest(bytes.data(), bytes.size());
}

std::string sha256_of_file(const std::string& host_path) {
    std::ifstream in(host_path, std::ios::binary);
    if (!in) return "";
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return "";
    return sha256_hex(bytes);
}

std::string random_hex(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return "";
    return hex_of(bytes.data(), count);
}

}  // namespace trvpg
