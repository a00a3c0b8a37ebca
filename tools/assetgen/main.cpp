// assetgen: writes every picture and sound the game loads, from code alone.
//
// Regenerate all assets (from the repository root, after building):
//     build-assets/tools/assetgen/assetgen all assets/
// Parts: faces, avatars, sounds, tutorial, ui (each takes the assets folder).
// Review aid: assetgen sheet OUT.png CELL COLUMNS IN.png... tiles pictures on a checkerboard.
// The output is deterministic: the same command writes byte-identical files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "avatar_painter.hpp"
#include "face_painter.hpp"
#include "face_stages.hpp"
#include "icon_painter.hpp"
#include "png_file.hpp"
#include "sounds.hpp"
#include "tutorial_painter.hpp"
#include "wav_file.hpp"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Turns one command word into files below an assets folder. main picks the Write functions to run,
// and each makes its folder through MakeDir, which reports a failure on stderr and returns false
// instead of throwing. Every picture is painted on a fresh Canvas and saved, and a failed save is
// remembered while the remaining ones are still tried. WriteSheet stands apart: it reads finished
// PNG files and tiles them into one picture. The exit code is 0 for success, 1 for a failed write
// or read and 2 for wrong usage.
bool MakeDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return !ec;
}

// A folder that cannot be made ends the whole part, so later stages are not tried. The folder name
// comes from the stage number, for example "group3".
bool WriteFaces(const fs::path& assets) {
    bool ok = true;
    for (int stage = 1; stage <= kStageCount; ++stage) {
        const fs::path dir = assets / "Game images" / ("group" + std::to_string(stage));
        if (!MakeDir(dir)) return false;
        for (const FaceParams& f : StageFaces(stage)) {
            Canvas canvas(512, 512);
            FacePainter(f).Draw(Painter(canvas));
            // WritePng stands to the left of && so that it still runs when an earlier picture has
            // failed. The other Write functions depend on the same order.
            ok = WritePng(canvas, (dir / (f.name + ".png")).string()) && ok;
        }
    }
    return ok;
}

bool WriteAvatars(const fs::path& assets) {
    const fs::path dir = assets / "avatar";
    if (!MakeDir(dir)) return false;
    bool ok = true;
    for (const std::string& name : AvatarPainter::Names()) {
        Canvas canvas(256, 256);
        AvatarPainter::Draw(Painter(canvas), name);
        ok = WritePng(canvas, (dir / (name + ".png")).string()) && ok;
    }
    return ok;
}

bool WriteSounds(const fs::path& assets) {
    const fs::path dir = assets / "sounds";
    if (!MakeDir(dir)) return false;
    bool ok = true;
    for (const SoundEffect& s : AllSounds()) ok = WriteWav(s.samples, (dir / (s.name + ".wav")).string()) && ok;
    return ok;
}

bool WriteTutorial(const fs::path& assets) {
    const fs::path dir = assets / "tutorial";
    if (!MakeDir(dir)) return false;
    bool ok = true;
    const std::vector<std::string>& names = TutorialPainter::Names();
    // Each scene is painted twice, on a wide and on a tall canvas, and the tall one gets the
    // "_portrait" suffix. The index passed to Draw is the name's position in Names().
    for (std::size_t i = 0; i < names.size(); ++i) {
        Canvas landscape(1600, 900);
        TutorialPainter::Draw(landscape, i);
        ok = WritePng(landscape, (dir / (names[i] + ".png")).string()) && ok;
        Canvas portrait(900, 1600);
        TutorialPainter::Draw(portrait, i);
        ok = WritePng(portrait, (dir / (names[i] + "_portrait.png")).string()) && ok;
    }
    return ok;
}

bool WriteUi(const fs::path& assets) {
    const fs::path dir = assets / "ui";
    if (!MakeDir(dir)) return false;
    bool ok = true;
    {
        // 9-slice panel: 32-pixel corners on a 96-pixel square leave a 32-pixel stretchable middle.
        Canvas c(96, 96);
        Painter(c).Fill(Path().AddRoundedRect(0, 0, 96, 96, 32), palette::kWhite);
        ok = WritePng(c, (dir / "rounded_rect.png").string()) && ok;
    }
    {
        Canvas c(128, 128);
        // Radius 64 makes the disc touch all four edges of the canvas.
        Painter(c).Fill(Path().AddCircle({64, 64}, 64), palette::kWhite);
        ok = WritePng(c, (dir / "circle.png").string()) && ok;
    }
    for (const std::string& name : IconPainter::Names()) {
        Canvas c(128, 128);
        // The result can be ignored: the names come from the same table that Draw searches.
        IconPainter::Draw(Painter(c), name);
        ok = WritePng(c, (dir / (name + ".png")).string()) && ok;
    }
    {
        // The marks are laid out in 256 units, so they need a canvas twice as wide as the icons'.
        Canvas c(256, 256);
        IconPainter::DrawSameMark(Painter(c));
        ok = WritePng(c, (dir / "mark_same.png").string()) && ok;
    }
    {
        Canvas c(256, 256);
        IconPainter::DrawDifferentMark(Painter(c));
        ok = WritePng(c, (dir / "mark_different.png").string()) && ok;
    }
    return ok;
}

// The first input that cannot be read ends the call before anything is written to out.
bool WriteSheet(const std::string& out, int cell, int columns, const std::vector<std::string>& inputs) {
    const int gap = 8;
    // Rounds up so that a partly filled last row counts: 7 inputs in 3 columns give (7 + 2) / 3 =
    // 3 rows.
    const int rows = (static_cast<int>(inputs.size()) + columns - 1) / columns;
    Canvas sheet(columns * (cell + gap) + gap, rows * (cell + gap) + gap);
    sheet.Clear(Colour::Hex(0x404448));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::optional<Canvas> pic = ReadPng(inputs[i]);
        if (!pic) return false;
        // The leading gap leaves a margin at the left and top. With cell = 100 and 3 columns,
        // input 4 falls in column 1 of row 1, at x = y = 8 + 108 = 116.
        const int x = gap + static_cast<int>(i % columns) * (cell + gap);
        const int y = gap + static_cast<int>(i / columns) * (cell + gap);
        // A checkerboard shows where the picture is transparent.
        Canvas back(cell, cell);
        back.Clear(Colour::Hex(0x7A8088));
        std::vector<Polyline> squares;
        // Odd rows start 16 pixels further right, which staggers the squares. Squares may stick
        // out past the cell, since Mask::Fill clips them to its canvas.
        for (int cy = 0; cy < cell; cy += 16)
            for (int cx = (cy / 16) % 2 * 16; cx < cell; cx += 32)
                squares.push_back({{double(cx), double(cy)},
                                   {double(cx + 16), double(cy)},
                                   {double(cx + 16), double(cy + 16)},
                                   {double(cx), double(cy + 16)}});
        back.Fill(Mask::Fill(squares, cell, cell), Colour::Hex(0x959BA3));
        sheet.Draw(back, x, y, 1.0);
        // The longer side fills the cell and the shorter one is centred. A 512 x 256 picture in a
        // 128 cell gets scale 0.25, becomes 128 x 64 and starts 32 pixels down. Small pictures are
        // enlarged by the same rule.
        const double scale = static_cast<double>(cell) / std::max(pic->Width(), pic->Height());
        sheet.Draw(*pic, x + (cell - pic->Width() * scale) / 2, y + (cell - pic->Height() * scale) / 2, scale);
    }
    return WritePng(sheet, out);
}

// Returns the exit code so that main can print the help and leave in one statement.
int Usage() {
    std::fprintf(stderr,
                 "usage: assetgen all|faces|avatars|sounds|tutorial|ui ASSETS_DIR\n"
                 "       assetgen sheet OUT.png CELL COLUMNS IN.png...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command == "sheet") {
        if (argc < 6) return Usage();
        std::vector<std::string> inputs(argv + 5, argv + argc);
        return WriteSheet(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), inputs) ? 0 : 1;
    }
    const fs::path assets = argv[2];
    bool ok = true;
    // Tells an unknown command, which prints the usage, from a known one whose writing failed.
    bool known = false;
    if (command == "all" || command == "faces") {
        known = true;
        // The call comes before ok, so under "all" a failed part does not keep the later ones from
        // running.
        ok = WriteFaces(assets) && ok;
    }
    if (command == "all" || command == "avatars") {
        known = true;
        ok = WriteAvatars(assets) && ok;
    }
    if (command == "all" || command == "sounds") {
        known = true;
        ok = WriteSounds(assets) && ok;
    }
    if (command == "all" || command == "ui") {
        known = true;
        ok = WriteUi(assets) && ok;
    }
    if (command == "all" || command == "tutorial") {
        known = true;
        ok = WriteTutorial(assets) && ok;
    }
    if (!known) return Usage();
    return ok ? 0 : 1;
}
