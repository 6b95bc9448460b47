// The asset check: what the build assembled in the asset folder holds every frame, picture and
// sound the game asks for, and each of them is a real, non-blank file.
#include "AssetProbe.h"
#include "tools/art/Catalogue.h"

#include <algorithm>
#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

using namespace assets_test;

// Parsed on the first call and kept for the rest of the run. Parse errors are not looked at here;
// the catalogue's own tests check that the shipped list reads without any.
const art::Catalogue& catalogue() {
    static const art::Catalogue cat =
        art::loadCatalogue(std::string(M3_SOURCE_ASSET_DIR) + "/../tools/art/catalogue.txt");
    return cat;
}

// Read once and shared by the sheet tests. A sheet that could not be read still gets its entry,
// with ok left false, so the presence test can name it instead of silently passing over it.
const std::map<std::string, Sheet>& sheets() {
    static const std::map<std::string, Sheet> all = [] {
        std::map<std::string, Sheet> out;
        for (const auto& name : art::sheetNames()) {
            out[name] = readSheet(assetDir() + "/plist/" + name + ".plist");
        }
        return out;
    }();
    return all;
}

// Every sprite-frame name as the game asks for it, in whichever sheet holds it.
bool frameExists(const std::string& name) {
    // The search stops at the first sheet that has the name. Which sheet that is does not matter
    // to the callers, so a frame may move between sheets without failing them.
    for (const auto& [sheetName, sheet] : sheets()) {
        if (sheet.frames.count(name)) {
            return true;
        }
    }
    return false;
}

// Turns one table row into the names it stands for: "gem_line_%d.png" with "1..6" gives six names.
// The list "-" yields the single value -1, so a name without "%d" comes out once. The lists have
// to be well formed, as the parser's verdict is not passed on.
std::vector<std::string> expand(const std::string& pattern, const std::string& values) {
    std::vector<int> numbers;
    art::expandValues(values, numbers);
    std::vector<std::string> out;
    for (int v : numbers) {
        out.push_back(art::formatName(pattern, v));
    }
    return out;
}

TEST(BuiltAssets, EverySheetIsPresentWithItsTexture) {
    for (const auto& [name, sheet] : sheets()) {
        // A fatal check, because the texture name and size used below mean nothing for a sheet
        // that was not read. It ends the test at the first bad sheet.
        ASSERT_TRUE(sheet.ok) << "plist/" << name << ".plist is missing or unreadable";
        EXPECT_EQ(sheet.texture, name + ".png");
        const Picture texture = readPicture(assetDir() + "/plist/" + sheet.texture);
        ASSERT_TRUE(texture.ok) << sheet.texture;
        // The size the property list claims must be the size of the real picture. The next test
        // measures frames against the claimed size, so its result holds for the actual texture
        // only together with this check.
        EXPECT_EQ(texture.width, sheet.width) << name;
        EXPECT_EQ(texture.height, sheet.height) << name;
    }
}

TEST(BuiltAssets, FramesFitTheirTextureWithoutOverlapping) {
    for (const auto& [name, sheet] : sheets()) {
        // Copied into a vector so that the loops below can go by index and compare each pair once,
        // taking j from i + 1.
        std::vector<std::pair<std::string, FrameRect>> frames(sheet.frames.begin(),
                                                              sheet.frames.end());
        for (size_t i = 0; i < frames.size(); ++i) {
            const FrameRect& a = frames[i].second;
            // The right and bottom edges are exclusive, so a frame may end exactly on the border:
            // x = 186 with w = 70 fits a texture 256 wide, since 186 + 70 = 256.
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= sheet.width &&
                        a.y + a.h <= sheet.height)
                << name << ": " << frames[i].first << " leaves the texture";
            for (size_t j = i + 1; j < frames.size(); ++j) {
                const FrameRect& b = frames[j].second;
                // Two rectangles are apart when one ends before or where the other begins, on
                // either axis. Frames that touch pass: with a at x = 0 and w = 70, and b at x =
                // 70, the first test is 70 <= 70. One pixel less for b and, if their rows overlap
                // too, the pair is reported.
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart)
                    << name << ": " << frames[i].first << " overlaps " << frames[j].first;
            }
        }
    }
}

TEST(BuiltAssets, EveryCataloguedFrameAndPictureWasBuilt) {
    // Problems are gathered and checked after the loop, so a single run lists everything that is
    // wrong instead of stopping at the first entry.
    std::vector<std::string> missing, wrongSize, blank;
    for (const auto& e : catalogue().entries) {
        if (e.inSheet()) {
            const auto sheet = sheets().find(e.target);
            // The end test has to come first, as the iterator may not be dereferenced when the
            // catalogue names a sheet that is not among those read.
            if (sheet == sheets().end() || !sheet->second.frames.count(e.name)) {
                missing.push_back(e.target + ":" + e.name);
            } else {
                // A frame is judged by its rectangle alone. The coverage and colour checks further
                // down apply to stand-alone pictures.
                const FrameRect& r = sheet->second.frames.at(e.name);
                if (r.w != e.width || r.h != e.height) {
                    wrongSize.push_back(e.name);
                }
            }
            continue;
        }
        const std::string path = assetDir() + "/" + e.filePath();
        // Existence is tested before decoding so that an absent file is listed as missing and not
        // as undecodable.
        if (!std::filesystem::is_regular_file(path)) {
            missing.push_back(e.filePath());
            continue;
        }
        // A property list in the catalogue is not a picture and cannot be decoded as one, so its
        // presence is all that is checked.
        if (std::filesystem::path(path).extension() == ".plist") {
            continue;
        }
        const Picture pic = readPicture(path);
        // An undecodable picture joins the wrong-size list, which is why that list's message names
        // both causes.
        if (!pic.ok || pic.width != e.width || pic.height != e.height) {
            wrongSize.push_back(e.filePath());
        } else if (pic.coverage < 0.02 || pic.distinctColours < 3) {
            // Blank means almost fully transparent or nearly uniform. A 100x100 picture with 150
            // visible pixels has a coverage of 0.015 and fails; so does a fully opaque one that
            // holds just two different pixel values.
            blank.push_back(e.filePath());
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing: " << join(missing);
    EXPECT_TRUE(wrongSize.empty()) << "undecodable or of the wrong size: " << join(wrongSize);
    EXPECT_TRUE(blank.empty()) << "blank: " << join(blank);
}

// Names the game code asks for, with their "%d" ranges: sprite frames must be in a sheet,
// pictures must resolve through the search paths the game sets up.
TEST(BuiltAssets, TheGamesFrameNamesResolve) {
    // Each row is a pattern and its value list, with "-" for a plain name. Both ends of a range
    // count, so "0..10" asks for eleven frames. A pattern may have several rows, as
    // "block_t_%d_a.png" does for 11..15 and 61..63.
    const std::pair<const char*, const char*> frames[] = {
        {"gem_sprite_%d.png", "1..7"},
        {"gem_line_%d.png", "1..6"},
        {"gem_area_%d.png", "1..6"},
        {"gem_5_%d_a.png", "1..6"},
        {"gem_6_%d_a.png", "1..6"},
        {"gem_7_%d_a.png", "1..6"},
        {"gem_7_%d_c.png", "1..6"},
        {"gem_7_%d_d1.png", "1..6"},
        {"gem_7_%d_d2.png", "1..6"},
        {"gem_7_%d_e_0.png", "1..6"},
        {"gem_7_%d_e_1.png", "1..6"},
        {"gem_8_%d_a.png", "1..6"},
        {"gem_300_%d_a.png", "1..6"},
        {"gem_300_b_%d.png", "0..10"},
        {"normal_bomb_effect_%d.png", "0..8"},
        {"gem_special_h_%d.png", "0..4"},
        {"gem_special_area_%d.png", "0..2"},
        {"block_bomb_effect_t_1_%d.png", "0..4"},
        {"block_bomb_effect_t_2_%d.png", "0..4"},
        {"block_bomb_effect_t_3_%d.png", "0..5"},
        {"block_bomb_effect_t_4_%d.png", "0..3"},
        {"block_door_effect_%d.png", "0..5"},
        {"block_m_%d_a.png", "11..13"},
        {"block_t_%d_a.png", "11..15"},
        {"block_t_%d_a.png", "61..63"},
        {"arrow.png", "-"},
        {"gem_magic.png", "-"},
        {"gem_special_out.png", "-"},
        {"magic_fly.png", "-"},
        {"gem_7_b1.png", "-"},
        {"gem_7_b2.png", "-"},
        {"gem_10_a.png", "-"},
        {"gem_10_b.png", "-"},
        {"gem_10_c.png", "-"},
        {"gem_10_d_0.png", "-"},
        {"gem_11_a.png", "-"},
        {"block.png", "-"},
        {"rope.png", "-"},
        {"block_b_3_a.png", "-"},
        {"block_b_4_a.png", "-"},
        {"block_b_5_a.png", "-"},
        {"block_b_5_b.png", "-"},
        {"block_b_6_a.png", "-"},
        {"block_b_7_a.png", "-"},
        {"block_b_7_b.png", "-"},
        {"block_door_effect.png", "-"},
        {"block_t_21_a.png", "-"},
        {"block_t_21_b.png", "-"},
        {"block_t_31_a.png", "-"},
        {"block_t_41_a.png", "-"},
        {"block_t_51_a.png", "-"},
        {"block_t_51_b1.png", "-"},
        {"block_t_51_b2.png", "-"},
        {"block_t_51_c_0.png", "-"},
        {"block_t_61_b.png", "-"},
        {"block_t_61_c_0.png", "-"},
    };
    std::vector<std::string> missing;
    for (const auto& [pattern, values] : frames) {
        for (const auto& name : expand(pattern, values)) {
            // Looked up by frame name in the sheets, not as a file: a loose picture of the same
            // name in the asset folder would not satisfy this.
            if (!frameExists(name)) {
                missing.push_back(name);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "frames missing from every sheet: " << join(missing);
}

TEST(BuiltAssets, TheGamesPictureNamesResolve) {
    // Same row format as the frame table, but these are files, and fonts and a particle list stand
    // among the pictures. A font listed under several paths must be found under each of them.
    // Finding the file is enough here; nothing is decoded.
    const std::pair<const char*, const char*> files[] = {
        {"game_bg.jpg", "-"},
        {"start_bg.jpg", "-"},
        {"shop_bg.jpg", "-"},
        {"map1_start.jpg", "-"},
        {"map%d.jpg", "1..8"},
        {"level_%dstar.png", "0..3"},
        {"level_current.png", "-"},
        {"level_unlocked.png", "-"},
        {"level_current_foot.png", "-"},
        {"level_tip.png", "-"},
        {"game/combo_label.png", "-"},
        {"game/score_num_green.png", "-"},
        {"game/score_num_blue.png", "-"},
        {"score_effect_%d.png", "0..3"},
        {"image/tool_icon_%d.png", "0..5"},
        {"image/tool_title_%d.png", "0..5"},
        {"image/tool_price_bg.png", "-"},
        {"image/icon_coin_small.png", "-"},
        {"image/tool_selected_button_normal.png", "-"},
        {"image/tool_selected_button_pressed.png", "-"},
        {"image/tool_button_normal.png", "-"},
        {"image/tool_button_pressed.png", "-"},
        {"image/rank_%d.png", "1..3"},
        {"icons/icon_gem_%d.png", "7..11"},
        {"help/help_mask_%d.png", "1..20"},
        {"guide/guide_%d.png", "1..18"},
        {"Resource/Image/GameEndBuy/btn_skip.png", "-"},
        {"Resource/Image/CoinBuy/coins_30.png", "-"},
        {"Resource/Image/CoinBuy/coins_80.png", "-"},
        {"Resource/Image/CoinBuy/coins_200.png", "-"},
        {"Resource/Image/WorldScene/sound_on.png", "-"},
        {"Resource/Image/WorldScene/sound_off.png", "-"},
        {"Resource/Image/WorldScene/effect_on.png", "-"},
        {"Resource/Image/WorldScene/effect_off.png", "-"},
        {"particles/gameWin.plist", "-"},
        {"rank_head_me.png", "-"},
        {"rankpic/me_circle.png", "-"},
        {"normalgame/x.png", "-"},
        {"game/bonusTime_bg.png", "-"},
        {"game/bonusTime_0.png", "-"},
        {"game/bonusTime_1.png", "-"},
        {"game/bonusTime_trail.png", "-"},
        {"shop/title_shop_right.png", "-"},
        {"shop/title_shop_left.png", "-"},
        {"shop/line_bg.png", "-"},
        {"shop/btn_gem.png", "-"},
        {"shop/btn_gem_pressed.png", "-"},
        {"shop/btn_base.png", "-"},
        {"shop/btn_base_pressed.png", "-"},
        {"shop/coins_%d.png", "1..4"},
        {"shop/icon_gem_%d.png", "1..4"},
        {"title_sign.png", "-"},
        {"btn_signed.png", "-"},
        {"btn_signed_pressed.png", "-"},
        {"btn_sign.png", "-"},
        {"btn_sign_pressed.png", "-"},
        {"fonts/MergePro-Bold.ttf", "-"},
        {"fonts/CarterOne.ttf", "-"},
        {"ccs/Resource/Font/MergePro-Bold.ttf", "-"},
        {"Resource/Font/CarterOne.ttf", "-"},
        {"Resource/Font/MergePro-Bold.ttf", "-"},
    };
    std::vector<std::string> missing;
    for (const auto& [pattern, values] : files) {
        for (const auto& name : expand(pattern, values)) {
            // An empty result is how the lookup reports that no search path holds the name.
            if (resolve(name).empty()) {
                missing.push_back(name);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << "not found through the search paths: " << join(missing);
}

TEST(BuiltAssets, EverySoundIsAnMp3OfPlausibleLength) {
    std::ifstream list(std::string(M3_SOURCE_ASSET_DIR) + "/../tools/sound/sounds.txt");
    ASSERT_TRUE(list) << "tools/sound/sounds.txt";
    std::vector<std::string> missing, bad;
    int count = 0;
    for (std::string line; std::getline(list, line);) {
        // Cuts a trailing comment. Without a '#', find gives npos and substr keeps the whole line.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string name;
        // Blank and comment-only lines have no first word and are skipped before the count.
        // Anything after the first word is ignored.
        if (!(fields >> name)) {
            continue;
        }
        ++count;
        const std::string path = resolve(name);
        long bytes = 0;
        if (path.empty()) {
            // The checks run from the most basic to the most specific, so a sound is listed once,
            // under the first problem found.
            missing.push_back(name);
        } else if (!looksLikeMp3(path, bytes) || bytes < 1000) {
            // The probe fills in bytes, so it must stand to the left of the size test; ||
            // evaluates in that order and skips the size test when the probe fails.
            bad.push_back(name);
        } else if (name.find("background") != std::string::npos && bytes < 36000) {
            // Music is recognised by "background" in its name. The limit of 36000 bytes equals 3 s
            // at 12000 bytes a second, which is 96 kbit/s; at another bit rate the same size means
            // another length.
            bad.push_back(name + " (a music loop shorter than 3 s)");
        }
    }
    // Guards against a list that was cut short or misread, which would otherwise pass with fewer
    // sounds checked. Adding or removing a sound means changing this number too.
    EXPECT_EQ(count, 13);
    EXPECT_TRUE(missing.empty()) << "missing sounds: " << join(missing);
    EXPECT_TRUE(bad.empty()) << "not MP3 or too short: " << join(bad);
}

// The shop's and the tool window's price buttons carry a gem; the game writes the price after
// three spaces ("   150"), so the gem must sit in the left part of the picture, clear of the
// number, which starts a little left of the middle.
TEST(BuiltAssets, PriceButtonsKeepTheirGemLeftOfThePrice) {
    // Both button states are measured, since the price is drawn over whichever one is showing.
    for (const char* name : {"shop/btn_gem.png", "shop/btn_gem_pressed.png"}) {
        const std::string path = resolve(name);
        ASSERT_FALSE(path.empty()) << name;
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        // Cairo returns a surface object even when loading fails and reports the failure through
        // its status, so this must pass before the size and pixels are read.
        ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << name;
        const int width = cairo_image_surface_get_width(s);
        const int height = cairo_image_surface_get_height(s);
        // Rows may be padded, so the next row starts a stride further on, not width * 4 bytes.
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        // Stays -1 when no pixel counts as blue, which the check after the loops turns into "no
        // gem drawn".
        int gemRight = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Cairo keeps a pixel as one 32-bit value in native byte order, so blue comes
                // first on a little-endian machine. The colour channels are already multiplied by
                // alpha.
                const unsigned char* p = data + y * stride + x * 4; // B, G, R, A
                // The gem is told from the button by colour: mostly opaque and clearly bluer than
                // it is green or red. B 200, G 120, R 60 passes, as 200 > 140 and 200 > 120; B
                // 200, G 190, R 60 does not, as 200 is not above 210.
                const bool blue = p[3] > 128 && p[0] > p[1] + 20 && p[0] > p[2] + 60;
                if (blue) {
                    gemRight = std::max(gemRight, x);
                }
            }
        }
        // Released before the checks, because a failing ASSERT returns from the test at once. The
        // data pointer is invalid from here on; gemRight is all that is still needed.
        cairo_surface_destroy(s);
        ASSERT_GE(gemRight, 0) << name << ": no gem drawn";
        // The rightmost blue column must lie in the left 38 percent. For a button 200 wide the
        // limit is 76, so column 75 passes and column 76 fails.
        EXPECT_LT(gemRight, width * 0.38) << name << ": the gem reaches into the price";
    }
}

} // namespace
