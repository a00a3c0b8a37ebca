// The game's look in one place: colours, type sizes, control sizes and spacing.
#pragma once

#include "engine/geometry.hpp"

namespace scenes::style {

using engine::Color;

// Colours: a warm light page, near-black text, and the Okabe–Ito hues (distinct for colour-blind
// players), darkened where white text sits on them so every text has at least 7:1 contrast.
inline constexpr Color kPage = Color::Hex(0xF4F1EA);
inline constexpr Color kCard = Color::Hex(0xFFFFFF);
inline constexpr Color kShadow = Color::Hex(0x000000, 0.10f);
inline constexpr Color kInk = Color::Hex(0x1B1B1B);      // 15:1 on the page
inline constexpr Color kInkSoft = Color::Hex(0x474747);  // 8:1 on the page
inline constexpr Color kOnDark = Color::Hex(0xFFFFFF);
inline constexpr Color kBlue = Color::Hex(0x005A8C);  // Okabe–Ito blue, darkened: 7.4:1 with white
inline constexpr Color kSky = Color::Hex(0x56B4E9);
inline constexpr Color kOrange = Color::Hex(0xE69F00);      // 9:1 with near-black text
inline constexpr Color kGreen = Color::Hex(0x00603F);       // Okabe–Ito green, darkened: 7.6:1 with white
inline constexpr Color kVermillion = Color::Hex(0xD55E00);  // icons only: 3.8:1 on white
inline constexpr Color kDanger = Color::Hex(0x8F3500);      // vermillion, darkened: 7.8:1 with white
inline constexpr Color kYellow = Color::Hex(0xF0E442);
inline constexpr Color kPurple = Color::Hex(0xCC79A7);
inline constexpr Color kVeil = Color::Hex(0x000000, 0.55f);  // behind popups
inline constexpr Color kFieldLine = Color::Hex(0x767676);
inline constexpr Color kFieldFill = Color::Hex(0xF7F5F0);  // text fields and inset lists
inline constexpr Color kQuiet = Color::Hex(0xE4DFD3);      // quiet buttons, empty pictures
inline constexpr Color kPlum = Color::Hex(0x7A3E63);       // the hardest stages: 8:1 with white
inline constexpr Color kNotice = Color::Hex(0xFCEFD2);     // a calm note on a card: pale amber, ink on it 15:1

// Type sizes in canvas units (the canvas is at least 1920 × 1080 or 1080 × 1920).
inline constexpr float kTitle = 84.0f;
inline constexpr float kHeading = 64.0f;
inline constexpr float kBody = 52.0f;
inline constexpr float kSmall = 44.0f;
inline constexpr float kButtonText = 56.0f;
inline constexpr float kCountdown = 200.0f;
inline constexpr float kTimer = 72.0f;
inline constexpr float kAnswerText = 64.0f;  // the two answer buttons
inline constexpr float kToolText = 34.0f;    // captions under the menu's tool icons

// Controls: a 6-inch phone shows 1 canvas unit per pixel at about 400 dpi, so 150 units is
// about 9.5 mm, above the 9 mm a fingertip needs.
inline constexpr float kButtonHeight = 160.0f;
inline constexpr float kIconButton = 170.0f;
inline constexpr float kAnswerHeight = 220.0f;
inline constexpr float kRadius = 36.0f;       // corner radius of cards and buttons
inline constexpr float kMargin = 56.0f;       // distance from the screen's edges
inline constexpr float kGap = 32.0f;          // between controls
inline constexpr float kWideButton = 540.0f;  // an icon and a caption of a few words at body size

// Filled rectangles: a colour and the radius of the corners (0: square corners).
struct PanelLook {
    Color color;
    float radius = 0.0f;
};
inline constexpr PanelLook kPagePanel{kPage};
inline constexpr PanelLook kVeilPanel{kVeil};
inline constexpr PanelLook kShadowPanel{kShadow, kRadius};
inline constexpr PanelLook kCardPanel{kCard, 48.0f};    // a screen's main card, popups
inline constexpr PanelLook kListPanel{kCard, 40.0f};    // lists, stage cards, graphs
inline constexpr PanelLook kToolPanel{kCard, kRadius};  // the menu's tool buttons
inline constexpr PanelLook kSearchPanel{kCard, 28.0f};  // search and range boxes
inline constexpr PanelLook kFieldPanel{kFieldFill, 24.0f};
inline constexpr PanelLook kLanguagePanel{kFieldFill, kRadius};
inline constexpr PanelLook kNoticePanel{kNotice, kRadius};  // the result screen's note that a game is not saved
inline constexpr PanelLook kSwatchPanel{kCard, 12.0f};      // colour keys of the graphs: give a colour
inline constexpr PanelLook kBadgePanel{kGreen, 28.0f};      // stage badges: give the stage's colour
// The profile chooser: tiles, the ring of the selected one, and round page buttons whose
// colour tells the current page (ink text on both, at least 7:1).
inline constexpr PanelLook kTilePanel{kFieldFill, kRadius};
inline constexpr PanelLook kTileMarkPanel{kBlue, kRadius};
inline constexpr PanelLook kTileMarkInner{kCard, 28.0f};
inline constexpr PanelLook kCheckBadgePanel{kBlue, 40.0f};
inline constexpr PanelLook kPageButtonPanel{kQuiet, 60.0f};
inline constexpr Color kPageCurrent = kSky;
inline constexpr PanelLook kEntryPanel{kCard, 24.0f};     // entries of the joypad scan list
inline constexpr PanelLook kSignalBarPanel{kBlue, 4.0f};  // a scan list entry's signal bars: lit in blue
inline constexpr Color kSignalBarOff = kQuiet;
inline constexpr PanelLook kStatusPanel{kCard, kRadius};  // the menu's joypad status button
inline constexpr float kStatusRowHeight = 120.0f;         // upright phones: the status button's own row
inline constexpr float kListEntryHeight = 150.0f;         // a scan list entry: a fingertip and two lines
inline constexpr float kListEntryGap = 16.0f;
inline constexpr float kSameRadius = 90.0f;       // "same" is round ...
inline constexpr float kDifferentRadius = 14.0f;  // ... "different" square: a cue besides colour
// The colour of a stage's badge: easier stages green, middle ones blue, the hardest plum.
constexpr Color StageColor(int stage) { return stage <= 2 ? kGreen : stage <= 4 ? kBlue : kPlum; }
// A look with another colour (swatches and badges take the colour they stand for).
constexpr PanelLook WithColor(PanelLook look, Color color) {
    look.color = color;
    return look;
}

// The rounded-rectangle picture's corner, in its own pixels (it is drawn as nine slices).
inline constexpr float kRoundedSliceBorder = 32.0f;
// The circle picture is 128 pixels across; two pixels stay in the middle for the stretched part.
inline constexpr float kCircleSliceBorder = 63.0f;

// The results screen. The two segment colours are dark enough to stand out at least 3:1 from
// every panel they lie on, and white value labels keep at least 7:1 on either of them, so a
// label that overlaps the other segment still reads. The rest of the screen's text is ink on
// the light track and group panels. Colour is never the only cue: the correct segment carries
// a check mark and the incorrect one a cross.
inline constexpr Color kGraphCorrect = kBlue;               // 7.4:1 with white, 6:1 on the group panel
inline constexpr Color kGraphIncorrect = kDanger;           // 7.8:1 with white, 6.3:1 on the group panel
inline constexpr Color kGraphOnBar = kOnDark;               // value labels and the legend's marks
inline constexpr Color kGraphTrack = Color::Hex(0xE4E0D8);  // 13:1 with ink
inline constexpr Color kGraphGroup = Color::Hex(0xEDE9E0);  // 14:1 with ink
inline constexpr float kGraphValue = 40.0f;
inline constexpr float kGraphDate = 36.0f;
inline constexpr float kGraphAxis = 40.0f;
inline constexpr PanelLook kGraphGroupPanel{kGraphGroup};  // square: cheap to draw by the thousand
inline constexpr PanelLook kGraphTrackPanel{kGraphTrack};

// What the colours above promise, pairing by pairing: a text on what lies behind it at least
// 7:1, a bar or a picture that carries meaning at least 3:1 against its panel. A test holds
// every pairing to its figure; a new text or bar colour is added here with what it lies on.
inline constexpr float kTextContrast = 7.0f;
inline constexpr float kShapeContrast = 3.0f;
struct Pairing {
    const char* what;
    Color front;
    Color back;
    float least;
};
inline constexpr Pairing kPairings[] = {
    {"ink on the page", kInk, kPage, kTextContrast},
    {"ink on a card", kInk, kCard, kTextContrast},
    {"ink in a text field", kInk, kFieldFill, kTextContrast},
    {"ink on a quiet button", kInk, kQuiet, kTextContrast},
    {"ink on a note", kInk, kNotice, kTextContrast},
    {"ink on the different button", kInk, kOrange, kTextContrast},
    {"ink on the current page button", kInk, kPageCurrent, kTextContrast},
    {"ink on a graph track", kInk, kGraphTrack, kTextContrast},
    {"ink on a graph group", kInk, kGraphGroup, kTextContrast},
    {"soft ink on the page", kInkSoft, kPage, kTextContrast},
    {"soft ink on a card", kInkSoft, kCard, kTextContrast},
    {"soft ink in a text field", kInkSoft, kFieldFill, kTextContrast},
    {"soft ink on a note", kInkSoft, kNotice, kTextContrast},
    {"white on blue", kOnDark, kBlue, kTextContrast},
    {"white on green", kOnDark, kGreen, kTextContrast},
    {"white on plum", kOnDark, kPlum, kTextContrast},
    {"white on the danger colour", kOnDark, kDanger, kTextContrast},
    {"green words on a card", kGreen, kCard, kTextContrast},
    {"a value on the correct segment", kGraphOnBar, kGraphCorrect, kTextContrast},
    {"a value on the incorrect segment", kGraphOnBar, kGraphIncorrect, kTextContrast},
    {"the correct segment on a card", kGraphCorrect, kCard, kShapeContrast},
    {"the incorrect segment on a card", kGraphIncorrect, kCard, kShapeContrast},
    {"the correct segment on a graph group", kGraphCorrect, kGraphGroup, kShapeContrast},
    {"the incorrect segment on a graph group", kGraphIncorrect, kGraphGroup, kShapeContrast},
    {"the correct segment on its track", kGraphCorrect, kGraphTrack, kShapeContrast},
    {"the incorrect segment on its track", kGraphIncorrect, kGraphTrack, kShapeContrast},
    {"a right answer's mark on its badge", kGreen, kCard, kShapeContrast},
    {"a wrong answer's mark on its badge", kDanger, kCard, kShapeContrast},
};

}  // namespace scenes::style
