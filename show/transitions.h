#pragma once
// Picture transitions: the change from the shown picture (Image1) to the
// staged one (Image2) as a wipe from a side, a fade through black or a cross
// fade. With transitions on both pictures are FormatWidth x FormatHeight
// 24-bit pictures; nothing here rescales a picture.
//
// Every frame is repainted at once and then shown through platform::Wait,
// which pumps messages (input meanwhile is deferred by the navigation) and
// is the hook through which tests watch the frames.
#include <cstdint>

namespace platform {
class ImageBox;
}

namespace show {

class TForm1;

// On screens wider than this each wipe step is one pixel larger.
constexpr int WideScreenWidth = 1700;
// A frame stays at least this long on the screen (longer when drawing it
// takes longer).
constexpr std::uint64_t TransitionFrameMs = 5;

// Pixels a wipe advances per frame at the speed: speed times the
// acceleration (TransitionAccel), one more on a wide screen; never below 1,
// so a speed of 0 or below still ends.
int WipeStepSize(int speed);

// The new picture (source) slides over the old one (target) from a side.
void WipeFromLeft(platform::ImageBox* source, platform::ImageBox* target, int speed);
void WipeFromRight(platform::ImageBox* source, platform::ImageBox* target, int speed);
void WipeFromBottom(platform::ImageBox* source, platform::ImageBox* target, int speed);
void WipeFromTop(platform::ImageBox* source, platform::ImageBox* target, int speed);
// Image2 over Image1 at TransitionSpeed: from the left (bottom) on odd page
// numbers, from the right (top) on even ones.
void WipeAlternateH(TForm1& form);
void WipeAlternateV(TForm1& form);

// The fades run only when steps > 0, TransitionsOnPrev equals TransitionsOn
// and every picture they read or write is width x height (a zoomed picture
// is not: the fade is then skipped and the new picture simply replaces it).
// steps + 1 frames each.
//
// Darkens the image's picture to black.
void FadeToBlack(platform::ImageBox* image, int width, int height, int steps);
// Brightens the source's picture from black into the target.
void FadeFromBlack(platform::ImageBox* source, platform::ImageBox* target, int width, int height,
                   int steps);
// Blends Image1's picture into Image2's, shown in Image1.
void CrossFade(TForm1& form, int steps, int width, int height);

// The transition TransitionKind from Image1 to Image2; the page engine then
// copies Image2 into Image1.
void RunTransition(TForm1& form);

}  // namespace show
