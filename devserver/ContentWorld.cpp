/*
 * Loads a sample world from a folder of JSON files and turns it into the media, answers and
 * archives a server can hand out. Load first makes the media of media.json, then walks the
 * trainees of world.json: it reads each one's answers, puts the media host in place of the
 * placeholder, checks the media they name, and builds the archives from those answers and media. A
 * trainee joins the world only once complete, so checks against other trainees see the earlier
 * ones. Content errors are reported as ContentError with the file at fault, so a bad folder stops
 * the load.
 */
#include "devserver/ContentWorld.h"

#include "devserver/MediaMaker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string_view>

#ifndef VOXLA_DEVSERVER_CONTENT_DIR
// Without a definition from the build, the folder is relative to the working directory of the
// process.
#define VOXLA_DEVSERVER_CONTENT_DIR "devserver/content"
#endif

namespace devserver {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMediaPlaceholder = "{media}";

// Being noreturn lets callers end on a call to it without returning a value, as ReadJson and
// IdOfFile do.
[[noreturn]] void Fail(const fs::path& file, const std::string& reason)
{
    throw ContentError(file.string() + ": " + reason);
}

nlohmann::json ReadJson(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        Fail(file, "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        Fail(file, std::string("is not valid JSON (") + e.what() + ")");
    }
}

// Gives the lower-case text after the last dot: "/fd/A.PNG" gives "png". A dot in a folder name
// does not count, so "/v1.2/list" gives an empty string, which Load takes as a path that names no
// file.
std::string Extension(const std::string& name)
{
    auto dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return {};
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::string ContentTypeOf(const std::string& name)
{
    static const std::map<std::string, std::string> types = {
        {"png", "image/png"},         {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
        {"pdf", "application/pdf"},   {"xml", "text/xml"},   {"zip", "application/zip"},
        {"wav", "audio/wav"},         {"ogg", "audio/ogg"},  {"mp4", "video/mp4"},
        {"json", "application/json"}, {"html", "text/html"}, {"txt", "text/plain"}};
    auto it = types.find(Extension(name));
    return it == types.end() ? "application/octet-stream" : it->second;
}

// Empty parts are dropped, so "/fd//a/" gives "fd" and "a", and "/" gives nothing.
std::vector<std::string> Segments(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/'))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// A missing key gives the fallback, but a present key of the wrong type throws, so a typing
// mistake is not hidden behind a default. The exception carries no file name; Load catches it and
// adds the file and the medium.
int Number(const nlohmann::json& described, const char* key, int fallback)
{
    auto it = described.find(key);
    if (it == described.end())
        return fallback;
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a whole number");
    return it->get<int>();
}

std::string Text(const nlohmann::json& described, const char* key, const std::string& fallback)
{
    auto it = described.find(key);
    if (it == described.end())
        return fallback;
    if (!it->is_string())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// The packed bytes are what the server sends for the medium; the entries are kept beside them
// because the archives hold a zip medium as a folder, not as a zip.
struct MadeMedium {
    std::string bytes;
    std::vector<ContentArchive::Entry> unpacked; // the entries of a zip medium
};

// A file of the content folder, by a plain relative path that stays inside it.
std::string ContentFile(const fs::path& folder, const nlohmann::json& value)
{
    if (!value.is_string())
        throw std::invalid_argument("\"file\" must be a path in the content folder");
    const fs::path relative(value.get<std::string>());
    // The check goes by path component: "a/../b" is refused even though it ends up inside the
    // folder, while a name such as "a..b" passes.
    if (relative.empty() || relative.is_absolute() ||
        std::any_of(relative.begin(), relative.end(), [](const fs::path& p) { return p == ".."; }))
        throw std::invalid_argument("\"" + value.get<std::string>() + "\" is not a plain relative path");
    std::ifstream in(folder / relative, std::ios::binary);
    if (!in)
        throw std::invalid_argument("\"" + value.get<std::string>() + "\" cannot be read");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One medium from its description; the file name decides the format.
MadeMedium Make(const std::string& name, const nlohmann::json& described, const fs::path& folder)
{
    // Exactly one member is allowed, because the first key alone picks the kind below and a second
    // one would be ignored.
    if (!described.is_object() || described.size() != 1)
        throw std::invalid_argument("a medium is described by one of \"text\", \"json\", \"file\", "
                                    "\"image\", \"sound\", \"video\", \"pdf\" or \"zip\"");
    const auto first = described.begin();
    const std::string kind = first.key();
    const nlohmann::json& value = first.value();
    const std::string ext = Extension(name);
    if (kind == "text") {
        if (!value.is_string())
            throw std::invalid_argument("\"text\" must be a text");
        return {value.get<std::string>(), {}};
    }
    if (kind == "json")
        return {value.dump(), {}};
    if (kind == "file")
        return {ContentFile(folder, value), {}};
    if (kind == "image") {
        // Every member has a default, so {"width": 32} for a .png gives a grey image of 32 by 16
        // pixels.
        auto colour = MediaMaker::ParseColour(Text(value, "colour", "#808080"));
        int width = Number(value, "width", 16);
        int height = Number(value, "height", 16);
        if (ext == "png")
            return {MediaMaker::Png(width, height, colour), {}};
        if (ext == "jpg" || ext == "jpeg")
            return {MediaMaker::Jpeg(width, height, colour), {}};
        throw std::invalid_argument("an image is a .png or .jpg file");
    }
    if (kind == "sound") {
        if (ext != "wav" && ext != "ogg")
            throw std::invalid_argument("a sound is a .wav or .ogg file");
        // Unlike the image sizes, a length or pitch of the wrong type is not an error here: it
        // falls back to half a second or 440 hertz.
        double seconds =
            value.contains("seconds") && value["seconds"].is_number() ? value["seconds"].get<double>() : 0.5;
        double hertz =
            value.contains("hertz") && value["hertz"].is_number() ? value["hertz"].get<double>() : 440;
        return {ext == "ogg" ? MediaMaker::Ogg(seconds, hertz) : MediaMaker::Wav(seconds, hertz), {}};
    }
    if (kind == "video") {
        if (ext != "mp4")
            throw std::invalid_argument("a video is a .mp4 file");
        // A video has no default length, so leaving out its seconds is an error.
        if (!value.is_object() || !value.contains("seconds") || !value["seconds"].is_number())
            throw std::invalid_argument("a video gives its \"seconds\"");
        return {MediaMaker::Mp4(value["seconds"].get<double>()), {}};
    }
    if (kind == "pdf") {
        if (ext != "pdf")
            throw std::invalid_argument("a document is a .pdf file");
        // Shared by both forms of a document below. A page without a title takes the medium's own
        // path as its title, and one without lines stays empty below it.
        auto pageOf = [&name](const nlohmann::json& page) {
            MediaMaker::PdfPage made{Text(page, "title", name), {}};
            if (auto it = page.find("lines"); it != page.end()) {
                if (!it->is_array())
                    throw std::invalid_argument("\"lines\" must be a list of texts");
                for (const auto& line : *it) {
                    if (!line.is_string())
                        throw std::invalid_argument("\"lines\" must be a list of texts");
                    made.lines.push_back(line.get<std::string>());
                }
            }
            return made;
        };
        // Either one page ({"title", "lines"}) or {"pages": [{"title", "lines"}, ...]}.
        if (auto it = value.find("pages"); it != value.end()) {
            if (!it->is_array() || it->empty())
                throw std::invalid_argument("\"pages\" must be a list of at least one page");
            std::vector<MediaMaker::PdfPage> pages;
            for (const auto& page : *it) {
                if (!page.is_object())
                    throw std::invalid_argument("a page is an object with a title and lines");
                pages.push_back(pageOf(page));
            }
            return {MediaMaker::Pdf(pages), {}};
        }
        const auto page = pageOf(value);
        return {MediaMaker::Pdf(page.title, page.lines), {}};
    }
    if (kind == "zip") {
        // Demanding at least one entry also keeps the unpacked list non-empty, which is how Load
        // tells a zip medium from the others.
        if (ext.find("zip") == std::string::npos || !value.is_object() || value.empty())
            throw std::invalid_argument("a zip medium is a .zip file with at least one entry");
        MadeMedium made;
        // Each entry is made like a medium of its own, its name deciding the format, so zips can
        // nest. Only the bytes of an inner zip are kept; it stays packed inside the outer one.
        for (const auto& [entry, entryDescription] : value.items()) {
            if (entry.empty() || entry.find("..") != std::string::npos || entry.front() == '/')
                throw std::invalid_argument("the zip entry \"" + entry + "\" is not a plain relative name");
            made.unpacked.push_back({entry, Make(entry, entryDescription, folder).bytes});
        }
        // The medium itself is not encrypted, so the empty password is not used.
        made.bytes = ContentArchive::Build(made.unpacked, "", ContentArchive::Encryption::None);
        return made;
    }
    throw std::invalid_argument("\"" + kind + "\" is not a kind of medium");
}

// Replaces the placeholder in every text and notes every medium named, by its path.
void Substitute(nlohmann::json& value, const std::string& host, std::set<std::string>& named)
{
    // With HOST as the host, "{media}/fd/a.png?x=1" becomes "HOST/fd/a.png?x=1" and "/fd/a.png" is
    // noted. A placeholder further inside a text is replaced too, but nothing is noted for it.
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        if (text.find(kMediaPlaceholder) == std::string::npos)
            return;
        if (text.starts_with(std::string(kMediaPlaceholder) + "/")) {
            std::string path = text.substr(std::string(kMediaPlaceholder).size());
            named.insert(path.substr(0, path.find('?')));
        }
        // The search starts again from the front after each replacement, so the host must not
        // contain the placeholder itself.
        for (size_t at; (at = text.find(kMediaPlaceholder)) != std::string::npos;)
            text.replace(at, std::string(kMediaPlaceholder).size(), host);
        value = text;
    } else if (value.is_structured()) {
        // Arrays and the values of objects are walked; object keys are left as they are.
        for (auto& item : value)
            Substitute(item, host, named);
    }
}

// The media paths an answer names (after substitution), without their query strings.
void NamedMedia(const nlohmann::json& value, const std::string& host, std::set<std::string>& out)
{
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // The slash after the host is part of the match, so a longer host name that merely begins
        // the same is not taken for this one.
        if (text.starts_with(host + "/")) {
            std::string path = text.substr(host.size());
            out.insert(path.substr(0, path.find('?')));
        }
    } else if (value.is_structured()) {
        for (const auto& item : value)
            NamedMedia(item, host, out);
    }
}

// Keys are matched without regard to case, as the client reads them: the key as written, or "".
std::string KeyOf(const nlohmann::json& object, std::string_view key)
{
    if (!object.is_object())
        return {};
    // When two keys differ only in case, the first in the object's order wins. The spelling found
    // is returned so that callers can write back to the same key.
    for (const auto& [k, value] : object.items())
        if (k.size() == key.size() && std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return k;
    return {};
}

// The pointer leads into the object and is good only while that member stays in place. A value
// that is not an object gives null, as a missing key does.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view key)
{
    std::string k = KeyOf(object, key);
    return k.empty() ? nullptr : &object.at(k);
}

// A missing member, one of another type and an empty text all give an empty string; callers treat
// the three alike.
std::string TextMember(const nlohmann::json& object, const char* key)
{
    auto* m = Member(object, key);
    return m && m->is_string() ? m->get<std::string>() : std::string();
}

// Only JSON integers count: 12 is taken, while the text "12" gives the fallback.
long long NumberMember(const nlohmann::json& object, const char* key, long long fallback)
{
    auto* m = Member(object, key);
    return m && m->is_number_integer() ? m->get<long long>() : fallback;
}

// "12.json" gives 12. "12a.json" converts only two of its three characters and falls through to
// the error, as do names that throw because they are no number or too large.
long long IdOfFile(const fs::path& file)
{
    try {
        size_t used = 0;
        std::string stem = file.stem().string();
        long long id = std::stoll(stem, &used);
        if (used == stem.size())
            return id;
    } catch (const std::logic_error&) {
    }
    Fail(file, "must be named by the id it answers for (a number)");
}

} // namespace

std::string ContentWorld::DefaultFolder()
{
    return VOXLA_DEVSERVER_CONTENT_DIR;
}

// The pointer leads into the list of trainees, so it must not be kept while that list still grows.
const ContentWorld::Trainee* ContentWorld::Find(const std::string& id) const
{
    for (const auto& trainee : _trainees)
        if (trainee.id == id)
            return &trainee;
    return nullptr;
}

// Paths are compared whole, language folder included. If two trainees have an archive at the same
// path, the one listed first answers.
const ContentWorld::Archive* ContentWorld::FindArchive(const std::string& path) const
{
    for (const auto& trainee : _trainees)
        for (const auto& archive : trainee.archives)
            if (archive.path == path)
                return &archive;
    return nullptr;
}

// The media host is given without a slash at its end, since it is put directly before paths such
// as "/fd/a.png".
ContentWorld ContentWorld::Load(const std::string& folderName, const std::string& mediaHost)
{
    const fs::path folder(folderName);
    if (!fs::is_directory(folder))
        throw ContentError(folder.string() + ": the content folder does not exist");
    ContentWorld world;

    // Media first: the answers are checked against them.
    std::map<std::string, std::vector<ContentArchive::Entry>> unpacked;
    const fs::path mediaFile = folder / "media.json";
    const auto media = ReadJson(mediaFile);
    if (!media.is_object())
        Fail(mediaFile, "must be an object of media by path");
    for (const auto& [path, described] : media.items()) {
        // A question mark is refused because query strings are cut off before a medium is looked
        // up, so a key holding one would never be found.
        if (!path.starts_with("/") || path.find("..") != std::string::npos ||
            path.find('?') != std::string::npos || Segments(path).empty())
            Fail(mediaFile, "\"" + path + "\" is not a plain path below the server");
        // The helpers throw without knowing the file; catching here adds media.json and the path
        // of the medium to their reason.
        try {
            auto made = Make(path, described, folder);
            world._media[path] = {std::move(made.bytes), ContentTypeOf(path)};
            if (!made.unpacked.empty())
                unpacked[path] = std::move(made.unpacked);
        } catch (const std::exception& e) {
            Fail(mediaFile, path + ": " + e.what());
        }
    }

    const fs::path worldFile = folder / "world.json";
    const auto description = ReadJson(worldFile);
    const auto* trainees = Member(description, "trainees");
    if (!trainees || !trainees->is_array() || trainees->empty())
        Fail(worldFile, "needs a non-empty list \"trainees\"");
    for (const auto& entry : *trainees) {
        Trainee t;
        t.id = TextMember(entry, "id");
        t.folder = TextMember(entry, "folder");
        t.email = TextMember(entry, "email");
        t.apiLocale = TextMember(entry, "apiLocale");
        // The folder has to be a single name, so that a trainee's files stay directly below the
        // content folder.
        if (t.id.empty() || t.folder.empty() || t.folder.find("..") != std::string::npos ||
            t.folder.find('/') != std::string::npos)
            Fail(worldFile, "every trainee needs an \"id\" and a plain \"folder\" name");
        if (world.Find(t.id))
            Fail(worldFile, "the trainee " + t.id + " is listed twice");
        const fs::path own = folder / t.folder;

        // Reads one answer, fills in the media host and checks the media it names.
        auto answer = [&](const fs::path& file) {
            // Every answer file passes through here, so the media it names are checked at load,
            // not when a client asks for them. The media map must be complete by then.
            auto value = ReadJson(file);
            std::set<std::string> named;
            Substitute(value, mediaHost, named);
            // A path without a file name is a base ("{media}/content"), not a medium.
            for (const auto& path : named)
                if (!Extension(Segments(path).empty() ? "" : Segments(path).back()).empty() &&
                    !world._media.contains(path))
                    Fail(file, "names the medium " + path + ", which media.json does not describe");
            return value;
        };
        // An absent file leaves the member at its initial value, which then goes through the same
        // checks below as a value that was read.
        auto optional = [&](const char* name, nlohmann::json& into) {
            if (fs::exists(own / name))
                into = answer(own / name);
        };
        // Fills a map from a subfolder with one file per id: "training/12.json" becomes the answer
        // for 12. A missing subfolder leaves the map empty, and files without the .json extension
        // are skipped.
        auto byId = [&](const char* sub, std::map<long long, nlohmann::json>& into) {
            if (!fs::is_directory(own / sub))
                return;
            std::vector<fs::path> files;
            for (const auto& item : fs::directory_iterator(own / sub))
                if (item.path().extension() == ".json")
                    files.push_back(item.path());
            // Sorting makes the outcome independent of the directory's order: the same faulty file
            // is reported each time, and of "07.json" and "7.json", both id 7, the latter wins.
            std::sort(files.begin(), files.end());
            for (const auto& file : files)
                into[IdOfFile(file)] = answer(file);
        };

        t.basicInfo = answer(own / "basic-info.json");
        // This pointer is used until the archives are built. It stays good because the code below
        // changes only the inside of the profile and never replaces it.
        const auto* profile = Member(t.basicInfo, "UserProfile");
        if (!profile || !profile->is_object() || !Member(*profile, "Company"))
            Fail(own / "basic-info.json", "needs a \"UserProfile\" with a \"Company\"");
        // The trainee's id is written once, in world.json.
        auto& writable = t.basicInfo[KeyOf(t.basicInfo, "UserProfile")];
        // An id already there is overwritten under its own spelling, "extUserId" for instance, as
        // adding "ExtUserId" beside it would leave two keys that match alike. Without one, the key
        // is added.
        writable[KeyOf(writable, "ExtUserId").empty() ? "ExtUserId" : KeyOf(writable, "ExtUserId")] = t.id;
        optional("progress.json", t.progress);
        optional("tasks.json", t.tasks);
        optional("notes.json", t.notes);
        optional("badges.json", t.badges);
        optional("badge-unlocks.json", t.badgeUnlocks);
        optional("performance.json", t.performance);
        optional("knowledge-base.json", t.knowledgeBase);
        optional("surveys.json", t.surveys);
        if (!t.surveys.is_object())
            Fail(own / "surveys.json", "must be one JSON object of versions");
        optional("action-learning.json", t.learningModules);
        byId("training", t.trainingData);
        byId("notes-by-module", t.notesByModule);
        byId("learning-data", t.learningData);
        optional("profile.json", t.profile);
        // Null is let through, as a trainee may have no profile entries; anything else has to be
        // an object.
        if (!t.profile.is_null() && !t.profile.is_object())
            Fail(own / "profile.json", "must be one JSON object of entries");
        byId("mission-data", t.missionData);
        // Checked after the whole folder is read; the file name in the message is put together
        // again from the id.
        for (const auto& [taskId, data] : t.missionData)
            if (!data.is_object())
                Fail(own / "mission-data" / (std::to_string(taskId) + ".json"),
                     "must be one JSON object of entries");
        // Besides checking each training answer, this collects the number of every game by its
        // content id, over all the trainee's modules. If a content id comes twice, the later
        // number stands.
        for (const auto& [moduleId, data] : t.trainingData) {
            const fs::path file = own / "training" / (std::to_string(moduleId) + ".json");
            const auto* elx = Member(data, "elx");
            const auto* value = elx ? Member(*elx, "value") : nullptr;
            const auto* games = value ? Member(*value, "games") : nullptr;
            if (!games || !games->is_array())
                Fail(file, "needs the games at \"elx\".\"value\".\"games\"");
            for (const auto& game : *games) {
                const std::string cid = TextMember(game, "contentfulId");
                const auto* id = Member(game, "databaseId");
                // Zero stands for no usable number. The id may be written as 42 or as "42";
                // anything else leaves the zero, which the check below refuses.
                long long number = 0;
                if (id && id->is_number_integer())
                    number = id->get<long long>();
                const std::string text = id && id->is_string() ? id->get<std::string>() : std::string();
                // Decimal text of under 19 digits always fits.
                if (!text.empty() && text.size() < 19 &&
                    std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    number = std::stoll(text);
                // This one test catches a missing id, one of another type, a zero or negative
                // number, and text with a sign, other characters or too many digits.
                if (cid.empty() || number <= 0)
                    Fail(file, "every game needs a \"contentfulId\" and a \"databaseId\"");
                t.gameIds[cid] = number;
            }
        }
        // The training-data route answers by module id alone, whoever asks.
        for (const auto& [moduleId, data] : t.trainingData)
            for (const auto& other : world._trainees)
                if (other.trainingData.contains(moduleId))
                    Fail(own / "training" / (std::to_string(moduleId) + ".json"),
                         "the module " + std::to_string(moduleId) + " is " + other.id + "'s already");
        // The archive step below asks whether the tasks are empty and writes them out as a list,
        // so their shape has to be settled here.
        if (!t.tasks.is_array())
            Fail(own / "tasks.json", "must be a list of tasks");

        // The archives, in every language the trainee may use.
        std::vector<std::string> languages;
        // Available languages come first, then the current one if it is not among them. With
        // "en-US" and "zh-CN" available, a current "zh-CN" adds nothing and "fr-FR" makes a third.
        if (auto* locales = Member(*profile, "AvailableLocales"); locales && locales->is_array())
            for (const auto& l : *locales)
                if (l.is_string())
                    languages.push_back(l.get<std::string>());
        if (auto current = TextMember(*profile, "CurrentLocale");
            !current.empty() && std::find(languages.begin(), languages.end(), current) == languages.end())
            languages.push_back(current);
        // Without any language no archive would be published, as each is made once per language.
        if (languages.empty())
            languages.push_back("en-US");
        // The profile was checked for a company above, so this member is there.
        const auto& company = *Member(*profile, "Company");
        std::string base = TextMember(company, "CustomAssetURLBase");
        // The company's own asset base goes first; the one in its nested data is read only when
        // that is missing or empty.
        if (base.empty())
            if (auto* ftx = Member(company, "FtxContentfulData"))
                base = TextMember(*ftx, "AssetURLBase");
        if (!base.starts_with(mediaHost + "/"))
            Fail(own / "basic-info.json", "the company's asset base must start with {media}/");
        // Only the path below the server is kept: "HOST/content" gives "/content", and the tasks
        // in US English are then published at "/content/en-US/tasks.zip".
        const std::string archiveBase = base.substr(mediaHost.size());

        // Media entries: "{asset}_{name}" (or the name alone), a zip medium as its unpacked folder.
        auto addMedia = [&](std::map<std::string, std::string>& entries, const nlohmann::json& from,
                            bool withAsset) {
            std::set<std::string> named;
            NamedMedia(from, mediaHost, named);
            for (const auto& path : named) {
                // Paths without a file name pass the check in answer without being media; they are
                // skipped here.
                if (!world._media.contains(path))
                    continue;
                auto parts = Segments(path);
                std::string name = parts.back();
                // The asset is the second part of the path: "/fd/abc/pic.png" is stored as
                // "abc_pic.png". Media of the same file name but different assets so stay apart in
                // one archive.
                if (withAsset)
                    name = (parts.size() >= 2 ? parts[1] : std::string()) + "_" + name;
                // "/fd/abc/set.zip" holding "a.png" gives the folder entry "abc_set/" and the file
                // "abc_set/a.png". The map keeps each name once, even when several texts name the
                // medium, and sorts a folder before its contents.
                if (auto zip = unpacked.find(path); zip != unpacked.end()) {
                    std::string stem = name.substr(0, name.rfind('.'));
                    entries[stem + "/"] = "";
                    for (const auto& inner : zip->second)
                        entries[stem + "/" + inner.name] = inner.data;
                } else {
                    entries[name] = world._media.at(path).bytes;
                }
            }
        };
        // The same entries go into one archive per language, since the content has no variants by
        // language; only the path differs. Nothing is zipped here: the archive keeps its entries
        // as a list.
        auto publish = [&](const std::string& name, const std::map<std::string, std::string>& entries) {
            for (const auto& language : languages) {
                Archive archive{archiveBase + "/" + language + "/" + name, {}};
                for (const auto& [entryName, data] : entries)
                    archive.entries.push_back({entryName, data});
                t.archives.push_back(std::move(archive));
            }
        };

        if (auto* programs = Member(t.basicInfo, "TrainingPrograms"); programs && programs->is_array())
            for (const auto& program : *programs)
                if (auto* modules = Member(program, "Modules"); modules && modules->is_array())
                    for (const auto& module : *modules) {
                        // A module gets an archive only when it has both a training answer and a
                        // tag, for the tag names the file. A missing or non-integer id is looked
                        // up as -1.
                        auto data = t.trainingData.find(NumberMember(module, "DatabaseId", -1));
                        const std::string tag = TextMember(module, "Tag");
                        if (data == t.trainingData.end() || tag.empty())
                            continue;
                        std::map<std::string, std::string> entries;
                        addMedia(entries, data->second, true);
                        // These members belong to the module's entry in the basic info, not to its
                        // training answer, so the media they name are added separately.
                        for (const char* key : {"VideoUrl", "EndingImageUrl", "Briefs"})
                            if (auto* m = Member(module, key))
                                addMedia(entries, *m, true);
                        auto* combined = Member(module, "IsCombined");
                        // Only a JSON true counts. A module tagged "m1" is published as
                        // "m1-combined.zip" then, and as "m1.zip" otherwise.
                        bool isCombined = combined && combined->is_boolean() && combined->get<bool>();
                        publish(tag + (isCombined ? "-combined.zip" : ".zip"), entries);
                    }
        // The tasks travel with their media in one archive, under bare file names without the
        // asset. A trainee without tasks gets no such archive.
        if (!t.tasks.empty()) {
            std::map<std::string, std::string> entries{{"tasks.json", t.tasks.dump()}};
            addMedia(entries, t.tasks, false);
            publish("tasks.zip", entries);
        }
        if (auto* items = Member(t.learningModules, "ActionModules"); items && items->is_array())
            for (const auto& item : *items) {
                // Learning modules follow the same rule as the training modules: no archive
                // without both data and a tag.
                auto data = t.learningData.find(NumberMember(item, "ActionModuleId", -1));
                const std::string tag = TextMember(item, "Tag");
                if (data == t.learningData.end() || tag.empty())
                    continue;
                // Unlike a training archive, this one carries the answer itself, so tag "a1" gives
                // "a1-tasks.zip" with "a1.json" and the media inside.
                std::map<std::string, std::string> entries{{tag + ".json", data->second.dump()}};
                addMedia(entries, data->second, true);
                publish(tag + "-tasks.zip", entries);
            }
        // Moving comes last, as the profile and company used above lead into this trainee.
        world._trainees.push_back(std::move(t));
    }

    world._defaultTrainee = TextMember(description, "defaultTrainee");
    // The list was checked to be non-empty, so there is a first trainee to fall back on.
    if (world._defaultTrainee.empty())
        world._defaultTrainee = world._trainees.front().id;
    // A default given in world.json may name someone who is not in the list; this turns that into
    // a load error.
    if (!world.Find(world._defaultTrainee))
        Fail(worldFile, "the default trainee " + world._defaultTrainee + " is not listed");
    return world;
}

} // namespace devserver
