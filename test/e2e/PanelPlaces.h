#pragma once
// Where the operator's finger presses the main window's buttons on the
// 800 x 480 touch panel, from the window's form.
namespace e2e {

struct PanelPoint {
    int x, y;
};

// `pBShowNext`: the right half of `qfButNextPrevTest` (561, 326, 242 x 156),
// which it fills alone on the settings step, where `pBShowPreview` is hidden.
constexpr PanelPoint kNext{770, 404};

// `pbPrintSummary` on the results step: in `qfEyeButtons` (-1, 421,
// 566 x 62), which then shows only the print and the reset-all buttons.
constexpr PanelPoint kPrint{140, 452};

// `pbTest_VisusPLUS`, filling `qfVisusPlus` (-3, 359, 68 x 64).
constexpr PanelPoint kVisusPlus{30, 391};

// `pbTest_VisusMINUS`, filling `qfVisusMinus` (-3, 19, 69 x 66), below the
// top line and above the test area in the window's stacking order.
constexpr PanelPoint kVisusMinus{30, 52};

// The visual-field panel's "Start": its first answer button, 45 high, under
// the LED chart of the form "periteststepGuiClass", at the bottom of the test
// area `qfTestframe` (8, 49, 554 x 349) inside the panel's 10-pixel margins,
// so from (18, 353) to the button beside it or the area's right edge.
constexpr PanelPoint kPeriStart{150, 376};

}  // namespace e2e
