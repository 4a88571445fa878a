// A seeded mutator over a copy of the game's content: whatever one file is
// turned into, checking the folder never crashes, and every error it reports
// names a file of the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>

#include "engine/content/format_content.h"
#include "engine/content/scene_loader.h"
#include "game/register.h"
#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;
using engine::content::Json;

// Binary mode and stream buffer iterators keep every byte, whitespace and line ends included, so a
// file restored from this string equals the original. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the file is complete before anything
// reads it. Opening follows a symbolic link and would write to its target.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Literals that must always be refused, wherever a value goes.
const std::vector<std::string> kRefused = {
    "1e400",
    "-1e400",
    "1" + std::string(400, '0'),
    std::string(300, '[') + std::string(300, ']'),
    std::string(100000, '[') + std::string(100000, ']'),
};
// Values that are wrong in most places, or right in a few.
const std::vector<std::string> kHostile = {
    "1e39",
    "-1e39",
    "5000000000",
    "-5000000000",
    "18446744073709551616",
    "-0",
    "0.5",
    "null",
    "true",
    "[]",
    "{}",
    R"("")",
    R"("#")",
    R"("#nobody")",
    R"("../../../etc/passwd")",
    R"("/etc/passwd")",
    R"("templates/../x")",
    R"("items\\Burger")",
    R"({"class": "NoSuchClass"})",
    R"([1, [2, [3]]])",
    R"("\u0000")",
    "\"" + std::string(100000, 'x') + "\"",
    R"({")" + std::string(100000, 'k') + R"(": 1})",
};
// Stands in the tree for the chosen value until the dumped text is patched, since literals such as
// 1e400 can only be put in as raw text. It must not occur in the content itself.
constexpr const char* kMark = "@@mutation@@";

// One random stream makes every choice, so a seed repeats its cases only while the calls to Pick
// keep their number and order; an added call shifts all later cases.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    // Gives 0 to n - 1. n must not be zero, as n - 1 would wrap to the largest size_t.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    // Returns the new text; `mustRefuse` says whether no loader may accept it.
    std::string Mutate(const std::string& text, bool& mustRefuse, std::string& what) {
        mustRefuse = false;
        // Stays empty when the text does not parse, which leaves only the three kinds that work on
        // raw bytes.
        std::optional<Json> json;
        try {
            json = Json::parse(text);
        } catch (const std::exception&) {
        }
        // With a tree, 0 to 2 edit the text, 3 to 6 change or remove a value, and 7 renames or
        // repeats one. Hostile values own two of the eight numbers, so they come up twice as often
        // as any other kind.
        const size_t kind = Pick(json ? 8 : 3);
        switch (kind) {
            case 0: {  // one byte changed
                std::string out = text;
                static const std::string chars = "{}[]\",:0123456789e.-+\\ \n\x01\xff";
                size_t at = Pick(out.size());
                // The new byte may equal the old one, so this kind can return valid content and
                // leaves mustRefuse false.
                out[at] = chars[Pick(chars.size())];
                what = "byte at " + std::to_string(at);
                return out;
            }
            case 1: {  // a span cut out
                // The cut stays within the text: with 100 bytes and at = 90, the limit is min(64,
                // 10) = 10, so Pick gives 0 to 9 and n is 1 to 10.
                size_t at = Pick(text.size()), n = Pick(std::min<size_t>(64, text.size() - at)) + 1;
                what = "cut at " + std::to_string(at);
                return text.substr(0, at) + text.substr(std::min(text.size(), at + n));
            }
            case 2: {  // cut short
                size_t at = Pick(text.size());
                what = "truncated at " + std::to_string(at);
                return text.substr(0, at);
            }
            default:
                break;
        }
        std::vector<Slot> slots;
        Collect(*json, slots);
        // An empty object or a bare number has no member or element to change and goes back as it
        // came.
        if (slots.empty()) return text;
        // The slot is a copy, but its pointers lead into the tree, so edits through it change what
        // is dumped.
        Slot s = slots[Pick(slots.size())];
        what = "value at " + s.path;
        switch (kind) {
            case 3:  // a value that is never acceptable
                *s.node = kMark;
                mustRefuse = true;
                return Replaced(json->dump(), kRefused[Pick(kRefused.size())]);
            case 4:
            case 5:  // a hostile value
                *s.node = kMark;
                return Replaced(json->dump(), kHostile[Pick(kHostile.size())]);
            case 6:  // a member or element removed
                if (s.parent->is_object()) {
                    // After the erase s.node no longer points to a valid value; only the copied
                    // path is used from here on.
                    s.parent->erase(s.key);
                } else {
                    s.parent->erase(s.index);
                }
                what = "removed " + s.path;
                return json->dump(1);
            default: {  // a member renamed, or an element repeated
                if (s.parent->is_array()) {
                    s.parent->push_back(*s.node);
                    what = "repeated " + s.path;
                    return json->dump();
                }
                static const std::vector<std::string> keys = {
                    "class", "id", "enabled", "name", "children", "template", "overrides", "type", "x"};
                std::string key = keys[Pick(keys.size())];
                what = "renamed " + s.path + " to " + key;
                // Compact output puts the colon right after a key, so the search below meets keys
                // and not string values with the same text.
                std::string out = json->dump();
                // Renaming in the text keeps a repeated key a repeat.
                const std::string from = Json(s.key).dump() + ":";
                auto at = out.find(from);
                if (at != std::string::npos) out.replace(at, from.size(), Json(key).dump() + ":");
                return out;
            }
        }
    }

private:
    // A place in the tree along with its container. Objects use key and arrays use index; the
    // pointers hold only until the container is changed.
    struct Slot {
        Json* parent;
        Json* node;
        std::string key;
        size_t index;
        std::string path;
    };
    static void Collect(Json& root, std::vector<Slot>& out) {
        // A work list instead of recursion keeps nesting depth off the call stack. The root has no
        // parent and gets no slot: {"a": [5]} yields /a and /a/0.
        std::vector<std::pair<Json*, std::string>> work{{&root, ""}};
        while (!work.empty()) {
            // Copied out, not referenced, because pop_back destroys the entry.
            auto [node, path] = work.back();
            work.pop_back();
            if (node->is_object()) {
                for (auto it = node->begin(); it != node->end(); ++it) {
                    out.push_back({node, &*it, it.key(), 0, path + "/" + it.key()});
                    work.push_back({&*it, path + "/" + it.key()});
                }
            } else if (node->is_array()) {
                for (size_t i = 0; i < node->size(); ++i) {
                    out.push_back({node, &(*node)[i], {}, i, path + "/" + std::to_string(i)});
                    work.push_back({&(*node)[i], path + "/" + std::to_string(i)});
                }
            }
        }
    }
    static std::string Replaced(std::string text, const std::string& with) {
        // Dumping the mark adds its quotes, so they are replaced too: "x":"@@mutation@@" becomes
        // "x":1e400, a bare literal and not a string.
        const std::string quoted = Json(kMark).dump();
        auto at = text.find(quoted);
        if (at != std::string::npos) text.replace(at, quoted.size(), with);
        return text;
    }

    std::mt19937 rng_;
};

// Each case alters one file and restores it at the end, so errors in a case come from that one
// change.
TEST(ContentFuzz, MutatedContentIsRefusedWithErrorsNamingItsFilesAndNeverCrashes) {
    game::RegisterGameTypes();
    engine::test::TempDir tmp;
    const fs::path dir = tmp.Path() / "content";
    fs::copy(CARRYALL_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path outside = tmp.Path() / "outside.json";
    std::map<std::string, std::string> originals;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json")
            originals[e.path().lexically_relative(dir).generic_string()] = ReadFile(e.path());
    // Untouched content has to pass first, or later errors would prove nothing about the
    // mutations.
    ASSERT_TRUE(engine::content::CheckContent(dir).empty());
    std::vector<std::string> files;
    // The map is sorted by path, so a pick means the same file whatever order the directory was
    // listed in.
    for (auto& [path, text] : originals) files.push_back(path);

    // file: /json/path: what  (the path is optional)
    const std::regex line(R"(^([A-Za-z0-9_./-]+\.json): .+)");
#if defined(__SANITIZE_ADDRESS__)
    const int cases = 120;  // the sanitizer makes each check several times slower
#else
    const int cases = 400;
#endif
    Mutator mutator(20261224);
    int refused = 0;
    for (int i = 0; i < cases; ++i) {
        const std::string& file = files[mutator.Pick(files.size())];
        bool mustRefuse = false;
        std::string what;
        if (mutator.Pick(20) == 0) {
            // The file becomes a link to a copy of itself outside the folder.
            WriteFile(outside, originals[file]);
            // A link cannot be created under a name that exists. The copy behind it is valid
            // content, so only the link itself can be the reason for refusal.
            fs::remove(dir / file);
            fs::create_symlink(outside, dir / file);
            mustRefuse = true;
            what = "linked outside";
        } else {
            WriteFile(dir / file, mutator.Mutate(originals[file], mustRefuse, what));
        }
        SCOPED_TRACE("case " + std::to_string(i) + ": " + file + ", " + what);

        std::vector<std::string> errors;
        try {
            errors = engine::content::CheckContent(dir);
            // Content that passes the check must also format without trouble.
            if (errors.empty() && i % 5 == 0) {
                auto result = engine::content::FormatContent(dir);
                EXPECT_TRUE(result.errors.empty());
                // Formatting may have rewritten files other than the mutated one; they go back
                // too, so that later cases start from the originals.
                for (const std::string& changed : result.changed)
                    WriteFile(dir / changed, originals[changed]);
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << "threw: " << e.what();
        }
        if (mustRefuse) {
            EXPECT_FALSE(errors.empty());
        }
        if (!errors.empty()) ++refused;
        for (const std::string& error : errors) {
            std::smatch m;
            ASSERT_TRUE(std::regex_search(error, m, line)) << error.substr(0, 300);
            EXPECT_TRUE(originals.count(m[1].str())) << error.substr(0, 300);
            // Some mutations insert strings of 100000 characters; the bound shows that a message
            // does not echo them whole.
            EXPECT_LT(error.size(), 1200u) << error.substr(0, 300);
        }
        // Removed before writing, because writing through a link would change the outside copy and
        // leave the link in place.
        fs::remove(dir / file);
        WriteFile(dir / file, originals[file]);
    }
    // The mutator must mostly produce broken content, or it tests little.
    EXPECT_GT(refused, cases / 2);
}

}  // namespace
