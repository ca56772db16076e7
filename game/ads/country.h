#pragma once

#include <string>

namespace engine {
struct WebResponse;
}

namespace game {

// The geolocation service's answer: every member as text, empty when it is missing.
struct Country {
    std::string businessName, businessWebsite, city, continent, country, countryCode, ipName, ipType, isp, lat, lon,
        org, query, region, status;

    // False, with `why` saying what was wrong, when the answer is not a JSON object.
    static bool Read(const engine::WebResponse& answer, Country& out, std::string& why);
};

}  // namespace game
