// The game carries its own fonts, cut down to what it writes: every character of every text in
// the layouts, and all of printable ASCII for what the code writes (scores, times, dialogs).
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "assets/layout_loader.h"
#include "support/game_fonts.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// The code points of a UTF-8 string; a malformed byte becomes U+FFFD, which no font of ours has.
std::set<char32_t> codePoints(const std::string& s) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            out.insert(0xfffd);
            ++i;
            continue;
        }
        char32_t c = b;
        if (extra > 0) c &= 0x3fu >> extra;
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3fu);
        out.insert(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::set<char32_t> layoutCharacters() {
    std::set<char32_t> chars;
    auto add = [&](const std::string& s) {
        auto cps = codePoints(s);
        chars.insert(cps.begin(), cps.end());
    };
    std::function<void(const ClipDef&)> walk = [&](const ClipDef& d) {
        for (const ArtDef& a : d.art)
            if (a.kind == ArtKind::Text) add(a.text);
        if (d.textField) add(d.textField->text);
        for (const ChildDef& c : d.children) {
            if (c.text) add(*c.text);
            if (c.inlineDef) walk(*c.inlineDef);
        }
    };
    const ClipLibrary library = loadLayouts(assetsDir() + "/layouts");
    for (const auto& [name, def] : library.all()) walk(*def);
    for (char32_t c = 0x20; c < 0x7f; ++c) chars.insert(c);
    chars.erase(U'\n');
    return chars;
}

TEST(BundledFonts, HoldEveryCharacterTheGameWrites) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const std::set<char32_t> chars = layoutCharacters();
    for (const char* file : {test::gameFontFile(false), test::gameFontFile(true)}) {
        const fs::path path = fs::path(assetsDir()) / "fonts" / file;
        ASSERT_TRUE(fs::exists(path)) << path;
        EXPECT_LT(fs::file_size(path), 120u * 1024u) << path << " is no subset";
        TTF_Font* font = TTF_OpenFont(path.string().c_str(), 24);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        for (char32_t c : chars)
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)))
                << file << " lacks U+" << std::hex << static_cast<unsigned>(c);
        TTF_CloseFont(font);
    }
    EXPECT_TRUE(fs::exists(fs::path(assetsDir()) / "fonts" / "LICENSE"));
    TTF_Quit();
}

}  // namespace
}  // namespace lk
