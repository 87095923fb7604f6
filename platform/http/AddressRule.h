#pragma once

#include <string_view>

namespace platform::http {

// Plain http to this machine only: the host of the URL is "localhost", an address of 127.0.0.0/8
// or "[::1]". The host is read as the transport reads it, so "http://127.0.0.1:80@example.com/"
// is example.com.
bool IsLoopbackHttp(std::string_view url);

// An address fetched without further thought: https anywhere, or plain http on loopback.
bool IsSecureOrLoopback(std::string_view url);

// Whether a redirect from `firstUrl` may go to `hopUrl`. A request that started at an address
// of IsSecureOrLoopback never leaves that rule on the way: no hop to plain http elsewhere.
bool MayRedirect(std::string_view firstUrl, std::string_view hopUrl);

} // namespace platform::http
