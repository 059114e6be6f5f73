// SHA-256 of a byte string, for the Content-Security-Policy hash that lets a
// web page run its own inline script and style and nothing else.
#ifndef SEIKKAILU_REPORT_SHA256_H_
#define SEIKKAILU_REPORT_SHA256_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The 32-byte digest (FIPS 180-4).
std::array<uint8_t, 32> Sha256(std::string_view bytes);

// Standard base64 with padding ("+", "/", "=").
std::string Base64(std::string_view bytes);

// "sha256-" and the base64 of the digest: a CSP source for exactly these bytes.
std::string CspHashSource(std::string_view bytes);

#endif  // SEIKKAILU_REPORT_SHA256_H_
