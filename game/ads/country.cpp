/*
 * Turns a web answer's JSON object into a flat record of strings, by a table that pairs keys with
 * the members they fill. The record is built aside and handed over whole at the end, so a failed
 * parse leaves the caller's `out` as it was.
 */
#include "game/ads/country.h"

#include <map>
#include <utility>

#include "engine/platform/web.h"

namespace game {

bool Country::Read(const engine::WebResponse& answer, Country& out, std::string& why) {
    std::map<std::string, std::string> members;
    if (!answer.JsonMembers(members, &why)) return false;
    Country c;
    // A member that has no row here stays empty however the answer spells it, so a new one needs
    // its row too.
    const std::pair<const char*, std::string Country::*> fields[] = {
        {"businessName", &Country::businessName}, {"businessWebsite", &Country::businessWebsite},
        {"city", &Country::city},                 {"continent", &Country::continent},
        {"country", &Country::country},           {"countryCode", &Country::countryCode},
        {"ipName", &Country::ipName},             {"ipType", &Country::ipType},
        {"isp", &Country::isp},                   {"lat", &Country::lat},
        {"lon", &Country::lon},                   {"org", &Country::org},
        {"query", &Country::query},               {"region", &Country::region},
        {"status", &Country::status},
    };
    // Missing keys are no failure: a true result says only that the JSON was read, not that any
    // member was filled.
    for (const auto& [name, field] : fields)
        if (auto it = members.find(name); it != members.end()) c.*field = it->second;
    out = std::move(c);
    return true;
}

}  // namespace game
