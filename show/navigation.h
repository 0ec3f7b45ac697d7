#pragma once
// Starting a show and moving through it: paging with wrap-around, jumps,
// the timed slideshow, the navigator's labels and the help banners.
#include <functional>
#include <string>

namespace show {

class TForm1;

// Messages of the navigator.
inline const std::string SlideshowMessage = "Zuerst die Slideshow mit [~] anhalten ...";
inline const std::string LockMessage = "Funktion gesperrt !";
inline const std::string GradingMessage = "Zuerst <<Bewerten>> ausf\xFChren!";
inline const std::string CancelMessage = "SHOW wurde abgebrochen!";

// "Start SHOW": unpack through the archive window, prepare, show page 1.
void StartShow(TForm1& form);
void ShowNextPage(TForm1& form);
void ShowPreviousPage(TForm1& form);
// Shows the page already chosen in PageIndex with the jump rules.
void JumpToPage(TForm1& form);
// The first steps of a jump, up to the choice of the page (refusals,
// modes); false, after its message, when the jump is refused.
bool JumpPrepare(TForm1& form);
// A jump into the question blocks: the page index (never the first page,
// with offLastPage never the last) names the block shown; the answer and
// side panels close.
void JumpToQuestionBlock(TForm1& form, bool offLastPage);
// The last steps of a jump: the page in PageIndex loaded, the page text
// closed or the picture shown in the side panel.
void JumpLoad(TForm1& form);
// Page changes by the navigator and the keys hide the manual and the
// brightness panel.
void HideManualAndPanel2(TForm1& form);
// Starts or stops the slideshow by SlideshowOn (the settings menu, F3).
void ControlSlideshow(TForm1& form);

// The help texts; set once at start-up.
void AssignBanners();

// Input that arrives while a handler runs (a page load pumps messages) is
// run after that handler returns, never inside it. Entries with the same
// non-empty key are kept once (timer ticks).
void DispatchInput(const std::function<void()>& action, const std::string& key = {});
// True while a handler dispatched above runs.
bool InputBusy();
// Forgets deferred input (tests).
void ResetNavigation();

}  // namespace show
