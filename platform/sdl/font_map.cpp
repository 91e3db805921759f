#include "platform/sdl/font_map.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/log.h"

namespace platform::sdl {

namespace {

std::string unescapeXml(std::string s) {
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (auto [from, to] : kEntities) {
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) {
            s.replace(at, std::char_traits<char>::length(from), to);
        }
    }
    return s;
}

}  // namespace

std::map<std::string, std::string> loadFontMap(const std::string& plistPath) {
    std::map<std::string, std::string> result;
    std::ifstream in(plistPath);
    if (!in) {
        log("fonts: cannot read font map %s", plistPath.c_str());
        return result;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string xml = buf.str();
    // The map is one flat dict of <key>name</key><string>file</string> pairs.
    static const std::regex kPair(R"(<key>([^<]*)</key>\s*<string>([^<]*)</string>)");
    const auto folder = std::filesystem::path(plistPath).parent_path();
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), kPair);
         it != std::sregex_iterator(); ++it) {
        result[unescapeXml((*it)[1])] = (folder / unescapeXml((*it)[2])).string();
    }
    if (result.empty()) log("fonts: font map %s has no entries", plistPath.c_str());
    return result;
}

}  // namespace platform::sdl
