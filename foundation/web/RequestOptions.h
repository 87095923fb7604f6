#pragma once

// What a backend request may ask beyond its URL, headers and body.
struct RequestOptions {
    // After this long the whole exchange ends as a failure without a response (status 0), as a
    // refused connection does; 0 sets no limit (the client's stall time-out still applies).
    double timeoutSeconds{0};
};
